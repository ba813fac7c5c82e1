#pragma once
// The main window's tests: a fresh database on each engine, a screen of 1280 x 1024, no window
// registered; after each test the frame gone and the login and the edition as they were.
#include "BasMain.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "FrmMain.h"
#include "TestDatabase.h"
#include "TestDisplay.h"
#include "WindowRegistry.h"

#include <memory>

class FrmMainFixture : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WindowRegistry::clear();
        BasMain::ActiveViewName.clear();
        m_display = std::make_unique<TestDisplay>(QSize(1280, 1024));
    }
    void TearDown() override
    {
        m_frame.reset();
        m_display.reset();
        WindowRegistry::clear();
        BasSecurity::ResetLoginState();
        setEdition(Edition::Pelmora);
        DbTest::TearDown();
    }
    // A new frame in place of the one before, with the window instances of the one before gone.
    FrmMain &newFrame()
    {
        m_frame.reset();
        WindowRegistry::deleteInstances();
        m_frame = std::make_unique<FrmMain>();
        return *m_frame;
    }
    void exec(const QString &sql, const QVariantList &params = {})
    {
        const Db::Result r = Db::exec(Db::SqlText(Db::dialect().expandDdl(sql), params));
        ASSERT_TRUE(r.ok) << qPrintable(sql) << ": " << qPrintable(r.error);
    }

    std::unique_ptr<FrmMain> m_frame;
    std::unique_ptr<TestDisplay> m_display;
};
