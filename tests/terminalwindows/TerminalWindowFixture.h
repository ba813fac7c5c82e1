/*
 * Builds DbTest's database into the shared setup of the terminal-window tests, then takes it down
 * again. SetUp returns early when the base setup failed or was skipped. Otherwise it points the
 * data and simulator folders at the temporary folder, logs in, and inserts branches, the operator,
 * employees and terminals. It then installs an opener that reads `terminal` at every call.
 * TearDown works in reverse, clearing the opener first and ending with DbTest's own teardown.
 */
#pragma once

#include "BasMain.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "EnvGuard.h"
#include "OpenTerminal.h"
#include "SimulatedTerminal.h"
#include "TestDatabase.h"
#include "TestLogin.h"
#include "TestPrompter.h"

#include <QTemporaryDir>
#include <memory>
#include <optional>

// The terminals of the tests. Operator 7 holds branches 1 "Central" and 2 "Harbour" but not
// 3 "North". Employees 201..212 work at Central, 301 at North. Terminals:
//   5  Central  sim:gate-5   "Entrada"
//   6  Harbour  sim:gate-6   "" (no description)
//   9  North    10.0.0.9     "Armazém"
// The data folder (records/) and the simulator folder are fresh temporary folders; the terminal
// opening is the test's own while `terminal` is set: every address then opens it.
class TerminalWindowFixture : public DbTest {
protected:
    static constexpr int Operator = 7;

    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(m_data.isValid());
        // Each guard lives in its optional until TearDown resets it, so both variables cover the
        // whole test and end before DbTest::TearDown runs.
        m_dataDir.emplace("HR_DATA_DIR", m_data.path().toUtf8());
        m_simDir.emplace("HR_TERMINAL_SIM_DIR", m_data.filePath(QStringLiteral("terminals")).toUtf8());
        setEdition(Edition::Pelmora);
        logIn({5, 23});
        exec("INSERT INTO Ponto (ID, Name) VALUES (1, 'Central'), (2, 'Harbour'), (3, 'North')");
        ASSERT_TRUE(TestLogin::store({.id = Operator, .name = QStringLiteral("Operator Seven"), .branches = {1, 2}}));
        for (int i = 1; i <= 12; ++i)
            exec("INSERT INTO Employee (ID, Name, PontoID, Active, Despedido) VALUES (?, ?, 1, 1, 0)",
                 {200 + i, QStringLiteral("Person %1").arg(200 + i)});
        exec("INSERT INTO Employee (ID, Name, PontoID, Active, Despedido) VALUES (301, 'Rosa', 3, 1, 0)");
        exec("INSERT INTO Maquina (ID, PontoID, IP, Note) VALUES (5, 1, 'sim:gate-5', 'Entrada'), (6, 2, 'sim:gate-6', ''),"
             " (9, 3, '10.0.0.9', ?)",
             {QString::fromUtf8("Armazém")});
        // The lambda captures this and reads terminal at every call, so a test can set or swap the
        // terminal after SetUp. With terminal empty, each address goes to the real openTerminal
        // with default options.
        Terminals::setOpener([this](const QString &address) -> std::shared_ptr<Terminals::TerminalDriver> {
            if (terminal)
                return terminal;
            return Terminals::openTerminal(address, Terminals::defaultOptions());
        });
    }

    void TearDown() override
    {
        // The opener is cleared before terminal is reset, so no later open can reach this fixture
        // or the terminal it held.
        Terminals::setOpener({});
        terminal.reset();
        BasSecurity::ResetLoginState();
        setEdition(Edition::Pelmora);
        m_simDir.reset();
        m_dataDir.reset();
        DbTest::TearDown();
    }

    void logIn(const QList<int> &rights, int user = Operator)
    {
        TestLogin::logIn({.id = user, .name = QStringLiteral("Operator Seven"), .rights = rights});
    }

    // The SQL goes through the dialect's DDL expansion first. The ASSERT returns only from exec,
    // so a failed statement marks the test failed but the caller's following lines still run.
    void exec(const char *sql, const QVariantList &params = {})
    {
        const Db::Result r = Db::exec(Db::SqlText(Db::dialect().expandDdl(QString::fromUtf8(sql)), params));
        ASSERT_TRUE(r.ok) << sql << ": " << qPrintable(r.error);
    }

    int count(const QString &sql, const QVariantList &params = {}) { return Db::scalar(Db::SqlText(sql, params)).toInt(); }

    // Twelve punches on 5 March 2011 by employees 201..212, one a minute from 08:00.
    static std::shared_ptr<Terminals::SimulatedTerminal> twelvePunches(qint32 machine = 5)
    {
        // Employee 200+i punches at 08:(i-1), so 201 at 08:00 and 212 at 08:11. The terminal is
        // returned, not stored in terminal, so the caller decides whether the opener hands it out.
        auto t = std::make_shared<Terminals::SimulatedTerminal>(machine);
        for (int i = 1; i <= 12; ++i) {
            t->enrol(200 + i, QString());
            t->punch(200 + i, QDateTime(QDate(2011, 3, 5), QTime(8, i - 1)));
        }
        return t;
    }

    QString recordsDir() const { return m_data.filePath(QStringLiteral("records")); }
    QString simDir() const { return m_data.filePath(QStringLiteral("terminals")); }

    std::shared_ptr<Terminals::TerminalDriver> terminal;
    QTemporaryDir m_data;
    std::optional<EnvGuard> m_dataDir;
    std::optional<EnvGuard> m_simDir;
};
