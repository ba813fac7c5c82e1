/*
 * Provides the base fixture for the lifecycle tests. On top of DbTest's database, SetUp clears the
 * window registry and replaces program end with a no-op. It installs a 1280×1024 test display and
 * a clock fixed at 20/06/2024 10:00, and sets the edition, work date and report folder. It then
 * seeds three branches, operator 3 holding branches 1 and 2, four categories, seven employees and
 * four dismissals. The helpers run SQL after the dialect's expandDdl, and openList starts a main
 * frame and clicks a toolbar key. TearDown restores all of this global state so each test starts
 * alike.
 */
#pragma once

#include "BasData.h"
#include "BasGlobals.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Dialect.h"
#include "Edition.h"
#include "FixedClock.h"
#include "FrmDespedidosViewer.h"
#include "FrmMain.h"
#include "LifecycleWindows.h"
#include "RecordingEngine.h"
#include "ShellCommands.h"
#include "TestDatabase.h"
#include "TestDisplay.h"
#include "TestLogin.h"
#include "TestPrompter.h"
#include "WindowRegistry.h"

#include <memory>

// Three branches, of which the operator (user 3) holds 1 and 2; employees with realistic pay in
// all three, some of them dismissed.
class LifecycleFixture : public DbTest {
protected:
    // The seeded rows use this user ID as their UserID, and every log-in uses it.
    static constexpr int Operator = 3;

    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WindowRegistry::clear();
        // Program end is a no-op while the test runs; TearDown sets it back to empty.
        FrmMain::setProgramEnd([] {});
        m_display = std::make_unique<TestDisplay>(QSize(1280, 1024));
        m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 6, 20), QTime(10, 0)));
        setEdition(Edition::Pelmora);
        BasMain::WorkDate = QDate(2024, 6, 20);
        BasData::ReportPath = QStringLiteral(HR_REPORT_FOLDER "/");
        exec(QStringLiteral("INSERT INTO Ponto (ID, Name) VALUES (1, 'Ponto Central'), (2, 'Ponto Norte'), (3, 'Ponto Sul')"));
        // These two branches decide which rows the list windows show.
        ASSERT_TRUE(TestLogin::store({.id = Operator, .name = QStringLiteral("op3"), .branches = {1, 2}}));
        // Category 3 has a long name and a fractional salary, and category 4 has zero pay.
        exec(QStringLiteral("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Caixa', 180000), (2, 'Gerente', 450000), "
                            "(3, 'Técnico de Recursos Humanos Principal', 185000.50), (4, 'Estagiario', 0)"));
        // ID, name, branch, category, active, dismissed
        addEmployee(12, "Ana Silva", 1, 1, 1, 0);
        addEmployee(112, "Bruno Costa", 1, 2, 1, 0);
        addEmployee(120, "Carla Neto", 2, 3, 0, 1);
        addEmployee(312, "Daniel Sousa", 3, 2, 0, 1);
        addEmployee(21, "Eva Lopes", 2, 1, 0, 1);
        // Helena has category 0, which becomes NULL; Ivo, on the next line, has branch 0, which
        // also becomes NULL.
        addEmployee(7, "Helena Dias", 2, 0, 1, 0);
        addEmployee(9, "Ivo Matos", 0, 1, 1, 0);
        // Employee 120 is dismissed twice, under IDs 1 and 4.
        exec(QStringLiteral("INSERT INTO Despedidos (ID, EmployeeID, Date, ByAdminID, Law, Note, UserID) VALUES "
                            "(1, 120, ?, 112, 'Cap. IV art. 225', 'Faltas repetidas', 3), "
                            "(2, 312, ?, 112, 'Cap. IV art. 226', 'Fim de contrato', 3), "
                            "(3, 21, ?, 12, 'Cap. II art. 10', NULL, 3), "
                            "(4, 120, ?, 12, 'Cap. IV art. 225', 'Segunda nota', 3)"),
             {QDate(2024, 3, 1), QDate(2024, 3, 15), QDate(2024, 3, 31), QDate(2024, 4, 1)});
        Db::resyncIdentity(QStringLiteral("Despedidos"));
    }
    void TearDown() override
    {
        // Each piece of global state set in SetUp is undone here, the edition being set back to
        // the same value SetUp gives it.
        WindowRegistry::clear();
        m_frame.reset();
        m_display.reset();
        m_clock.reset();
        FrmMain::setProgramEnd({});
        BasSecurity::ResetLoginState();
        BasData::ReportPath.clear();
        setEdition(Edition::Pelmora);
        DbTest::TearDown();
    }

    void exec(const QString &sql, const QVariantList &params = {})
    {
        const Db::Result r = Db::exec(Db::SqlText(Db::dialect().expandDdl(sql), params));
        // An ASSERT inside a void helper returns only from the helper, so the calling test goes on
        // after a failed statement; the failure is still recorded.
        ASSERT_TRUE(r.ok) << qPrintable(sql) << ": " << qPrintable(r.error);
    }
    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        return Db::scalar(Db::SqlText(Db::dialect().expandDdl(sql), params));
    }
    QList<QVariantList> rows(const QString &sql, const QVariantList &params = {})
    {
        Db::Recordset rs;
        // A failed query is recorded, and the rows of the recordset are returned as they stand.
        EXPECT_TRUE(Db::query(Db::SqlText(Db::dialect().expandDdl(sql), params), rs));
        return rs.rows();
    }
    void addEmployee(int id, const char *name, int branch, int category, int active, int dismissed)
    {
        const QVariant none(QMetaType(QMetaType::Int));
        // A branch or category of 0 is bound as a typed NULL; StartDate is 01/03/2019 for every
        // employee.
        exec(QStringLiteral("INSERT INTO Employee (ID, Name, PontoID, CategoryID, Active, Despedido, StartDate) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {id, QString::fromUtf8(name), branch ? QVariant(branch) : none, category ? QVariant(category) : none, active,
              dismissed, QDate(2019, 3, 1)});
    }
    // Makes every change of an employee's dismissal flag to 1 (or, with the send-back, the delete of
    // his dismissals) fail, as a lost connection would.
    void refuseDismissalFlag()
    {
        // The engine parameter chooses the trigger syntax: a PL/pgSQL function for PostgreSQL,
        // RAISE(ABORT) otherwise.
        if (engine() == Db::Engine::PostgreSQL) {
            exec(QStringLiteral("CREATE FUNCTION refuse_flag() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                "RAISE EXCEPTION 'refused'; END $$"));
            exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF Despedido ON Employee FOR EACH ROW "
                                "EXECUTE FUNCTION refuse_flag()"));
        } else {
            exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF Despedido ON Employee "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        }
    }
    static void logIn(bool admin = false)
    {
        // Right 7, needed by the history dialog, is not in this list; FrmEmpHistoryTest logs in
        // with it separately.
        TestLogin::logIn({.id = Operator, .name = QStringLiteral("op3"), .admin = admin, .rights = {6, 14, 30}});
    }
    QList<QVariantList> history(int employee)
    {
        // Gives type, note and user per row, in ID order.
        return rows(QStringLiteral("SELECT HistoryTypeID, Note, UserID FROM EmployeeHistory WHERE EmployeeID = ? ORDER BY ID"),
                    {employee});
    }
    // The list window of a toolbar key, opened by that key in a frame started as the log-in starts it.
    template <class W> W &openList(const char *key, Cmd::Key cmd)
    {
        registerLifecycleWindows();
        // A second call replaces the frame, destroying the previous one.
        m_frame = std::make_unique<FrmMain>();
        m_frame->StartApplication();
        m_frame->TB_ButtonClick(QString::fromLatin1(key));
        // The window is found through the registry by command, not by the key clicked.
        auto *w = dynamic_cast<W *>(WindowRegistry::existingListWindow(QString(cmd)));
        EXPECT_NE(w, nullptr);
        return *w;
    }
    FrmDespedidosViewer &openDismissed() { return openList<FrmDespedidosViewer>("DESPEDIDOS", Cmd::FrmDespedidosViewer); }

    std::unique_ptr<TestDisplay> m_display;
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<FrmMain> m_frame;
};
