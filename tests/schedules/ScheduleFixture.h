/*
 * Fixture for schedule-window tests. SetUp runs the base database setup first and goes no further
 * if that failed or was skipped; only then does it fix the edition and language and log in an
 * administrator holding rights 16 and 18. TearDown clears windows and the login and puts edition
 * and language back before the base teardown. The exec, scalar and count helpers pass each
 * statement through the current dialect's DDL expansion, so one SQL text serves every engine.
 */
#pragma once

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

// A fresh database on each engine, an operator holding the rights of the schedule and branch
// windows, and helpers to write and read rows directly.
class ScheduleFixture : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        setEdition(Edition::Pelmora);
        BasMain::CurrentLanguageID = 1;
        TestLogin::logIn({.id = 1, .admin = true, .rights = {16, 18}});
    }
    void TearDown() override
    {
        WindowRegistry::clear();
        BasSecurity::ResetLoginState();
        BasMain::CurrentLanguageID = 1;
        setEdition(Edition::Pelmora);
        DbTest::TearDown();
    }
    void exec(const QString &sql, const QVariantList &params = {})
    {
        const Db::Result r = Db::exec(Db::SqlText(Db::dialect().expandDdl(sql), params));
        // An ASSERT inside a void helper returns only from this helper, so the calling test goes
        // on after a failed statement unless it checks for a fatal failure itself.
        ASSERT_TRUE(r.ok) << qPrintable(sql) << ": " << qPrintable(r.error);
    }
    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        QString error;
        const QVariant v = Db::scalar(Db::SqlText(Db::dialect().expandDdl(sql), params), &error);
        // A failed read is only an EXPECT, so the test continues; v is then whatever Db::scalar
        // gave back on error.
        EXPECT_TRUE(error.isEmpty()) << qPrintable(sql) << ": " << qPrintable(error);
        return v;
    }
    int count(const QString &sql, const QVariantList &params = {}) { return scalar(sql, params).toInt(); }
};
