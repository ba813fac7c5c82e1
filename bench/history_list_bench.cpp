// Opening the history list over 200,000 entries against the bare query of its rows.
//
//   history_list_bench DATABASE [--entries N] [--grab FILE]
//
// DATABASE as hrdb takes it (an SQLite file or a PostgreSQL connection string), for example a
// file made by "hrdb demo /tmp/d.db --employees 10000". The history is topped up to N entries
// (200,000) spread over the employees, in one transaction. It logs in as user 1, gives him every
// branch, and measures (five interleaved rounds after one warm-up of each;
// the last line gives the medians and the median of the rounds' ratios):
//   - the bare query: Db::query of the list's SQL into a Recordset;
//   - the opening: ShowDialog and setFilter("") until the model holds every row and one event
//     pass has laid out the view.
// Before each step, untimed, the rows the step before holds are released (the list window is
// closed, the query's Recordset emptied), so that both steps start from the same memory.
// --grab FILE saves a picture of the opened list.
#include "BasSecurity.h"
#include "ChildListWindow.h"
#include "Db.h"
#include "DbTarget.h"
#include "FrmDespedidosViewer.h"
#include "FrmMain.h"
#include "LifecycleWindows.h"
#include "ListFilters.h"
#include "NumericLocale.h"
#include "ServerObjects.h"
#include "Settings.h"
#include "WindowRegistry.h"

#include "Bench.h"
#include "BenchList.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Adds generated entries until the history holds `wanted` of them: a cross join of the employees
// with a counter, one statement in one transaction.
bool topUpHistory(int wanted, QString &error)
{
    const int have = Db::scalar(Db::SqlText(QStringLiteral("SELECT COUNT(*) FROM EmployeeHistory")), &error).toInt();
    if (!error.isEmpty())
        return false;
    if (have >= wanted)
        return true;
    const int employees = Db::scalar(Db::SqlText(QStringLiteral("SELECT COUNT(*) FROM Employee")), &error).toInt();
    if (employees == 0) {
        error = QStringLiteral("the database has no employees");
        return false;
    }
    const int missing = wanted - have;
    const int rounds = (missing + employees - 1) / employees;
    Db::Transaction tx;
    const Db::Result r = Db::exec(Db::SqlText(
        QStringLiteral("INSERT INTO EmployeeHistory (EmployeeID, Date, HistoryTypeID, UserID, Note) "
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                       "SELECT e.ID, ?, (SELECT MIN(ID) FROM HistoryType), 1, 'NO COMMENT' FROM Employee e CROSS JOIN n "
                       "ORDER BY n.i, e.ID LIMIT ?"),
        {rounds, QDate(2024, 6, 20), missing}));
    if (!r.ok) {
        error = r.error;
        return false;
    }
    if (!tx.commit()) {
        error = tx.error();
        return false;
    }
    const QString analyse = Db::dialect().refreshStatistics(QStringLiteral("EmployeeHistory"));
    return analyse.isEmpty() || Db::exec(Db::SqlText(analyse)).ok;
}

} // namespace

int main(int argc, char **argv)
{
    Db::ServerObjects::install();
    // No screen is needed: the window is laid out off screen.
    Settings::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    // What is written to files never follows the office's locale: LC_NUMERIC stays "C" (NumericLocale.h).
    NumericLocale::keepC();
    int entries = 200000;
    const char *database = nullptr;
    const char *grab = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--entries") == 0 && i + 1 < argc)
            entries = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--grab") == 0 && i + 1 < argc)
            grab = argv[++i];
        else
            database = argv[i];
    }
    if (!database || entries <= 0) {
        std::fprintf(stderr, "usage: history_list_bench DATABASE [--entries N] [--grab FILE]\n");
        return 2;
    }
    const Db::DbTarget target = Db::DbTarget::parse(QString::fromLocal8Bit(database), Settings::defaultDbUser());
    if (!target.isValid()) {
        std::fprintf(stderr, "history_list_bench: no database in \"%s\"\n", database);
        return 2;
    }
    Db::setTarget(target);
    BasSecurity::CurrentUserID = 1;
    BasSecurity::CurrentUserIsAdmin = true;
    BasSecurity::UserRights = {1, 3};
    BasSecurity::UserRightsLoaded = true;
    QString error;
    if (!Bench::giveEveryBranchToOperatorOne(&error) || !topUpHistory(entries, error)) {
        std::fprintf(stderr, "history_list_bench: %s\n", qPrintable(error));
        return 1;
    }

    // The same statement the window runs.
    const Db::SqlText sql = Db::SqlText(QStringLiteral("SELECT * FROM VwEmpHistory")) +
                            ListFilters::BranchFilter(ListFilters::BranchColumns::Employee, ListFilters::AllSitesTag) +
                            QStringLiteral(" ORDER BY ID");
    int rows = -1;
    FrmMain frame;
    frame.resize(1280, 900);
    Db::Recordset held; // the bare query's rows, kept until the next step like the window's
    const auto release = [&] {
        WindowRegistry::clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        registerLifecycleWindows();
        held = Db::Recordset();
    };
    // Each round runs the bare query, then opens the list: both meet the machine as it is then.
    Bench::Rounds rounds;
    const bool ok =
        rounds.run(5,
                   {[&] {
                        if (!Db::query(sql, held, &error))
                            return false;
                        rows = held.rowCount();
                        return true;
                    },
                    [&] {
                        auto *w = dynamic_cast<ChildListWindow *>(WindowRegistry::listWindow(QStringLiteral("FrmHistoryViewer")));
                        if (!w) {
                            error = QStringLiteral("the history list is not registered");
                            return false;
                        }
                        w->ShowDialog();
                        w->setFilter(Db::SqlText());
                        QCoreApplication::processEvents();
                        if (w->rowCount() != rows) {
                            error = QStringLiteral("the list holds %1 rows, the query %2").arg(w->rowCount()).arg(rows);
                            return false;
                        }
                        return true;
                    }},
                   true, release);
    if (ok && grab)
        frame.grab().save(QString::fromLocal8Bit(grab));
    WindowRegistry::clear();
    if (!ok) {
        std::fprintf(stderr, "history_list_bench: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("history_list_bench rounds: open_ms=%s query_ms=%s ratio=%s\n", qPrintable(rounds.msText(1)),
                qPrintable(rounds.msText(0)), qPrintable(rounds.ratioText(1, 0)));
    std::printf("history_list_bench: rows=%d open_ms=%.0f query_ms=%.0f ratio=%.2f\n", rows, rounds.medianMs(1),
                rounds.medianMs(0), rounds.medianRatio(1, 0));
    return 0;
}
