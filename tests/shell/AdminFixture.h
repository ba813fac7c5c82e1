/*
 * Fixture for administrator-window tests. Once the base database setup has succeeded, it fixes the
 * edition and logs in user 1 as administrator, and it saves BasData::ReportPath so that tests may
 * change it. TearDown restores that path and resets windows, login, language and edition before
 * the base teardown. The SQL helpers expand DDL for the current dialect; a failed statement fails
 * the test fatally, while a failed read only records a failure.
 */
#pragma once

#include "BasData.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "ModalSteps.h"
#include "TestDatabase.h"
#include "TestLogin.h"
#include "TestPrompter.h"
#include "WindowRegistry.h"

#include <QWidget>

// A fresh database on each engine with user 1 logged in as the administrator holding right 35,
// and helpers to write and read rows directly.
class AdminFixture : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        setEdition(Edition::Pelmora);
        loginAs(1, true, {35});
        m_oldReportPath = BasData::ReportPath;
    }
    void TearDown() override
    {
        BasData::ReportPath = m_oldReportPath;
        WindowRegistry::clear();
        BasSecurity::ResetLoginState();
        BasMain::CurrentLanguageID = 1;
        setEdition(Edition::Pelmora);
        DbTest::TearDown();
    }
    // Also resets the language to 1, so a test can switch to another operator partway through
    // under the same language.
    static void loginAs(int id, bool admin, const QList<int> &rights)
    {
        TestLogin::logIn({.id = id, .admin = admin, .rights = rights});
        BasMain::CurrentLanguageID = 1;
    }
    void exec(const QString &sql, const QVariantList &params = {})
    {
        const Db::Result r = Db::exec(Db::SqlText(Db::dialect().expandDdl(sql), params));
        ASSERT_TRUE(r.ok) << qPrintable(sql) << ": " << qPrintable(r.error);
    }
    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        QString error;
        const QVariant v = Db::scalar(Db::SqlText(Db::dialect().expandDdl(sql), params), &error);
        EXPECT_TRUE(error.isEmpty()) << qPrintable(sql) << ": " << qPrintable(error);
        return v;
    }
    int count(const QString &sql, const QVariantList &params = {}) { return scalar(sql, params).toInt(); }

    QString m_oldReportPath;
};
