// Opening the employee list over a large database against the bare query of its rows.
//
//   employee_list_bench DATABASE
//
// DATABASE as hrdb takes it (an SQLite file or a PostgreSQL connection string), for example a
// file made by "hrdb demo /tmp/d.db --employees 10000". It logs in as user 1, gives him every
// branch, and measures (five interleaved rounds after one warm-up of each;
// the last line gives the medians and the median of the rounds' ratios):
//   - the bare query: Db::query of the list's SQL;
//   - the opening: ShowDialog and setFilter("") until the model holds every row and one event
//     pass has laid out the view.
#include "BasSecurity.h"
#include "Db.h"
#include "DbTarget.h"
#include "EmployeeListLogic.h"
#include "EmployeeListModel.h"
#include "EmployeeWindows.h"
#include "FrmEmployee.h"
#include "FrmMain.h"
#include "ListFilters.h"
#include "NumericLocale.h"
#include "Prompter.h"
#include "ServerObjects.h"
#include "Settings.h"
#include "WindowRegistry.h"

#include "Bench.h"
#include "BenchList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    Db::ServerObjects::install();
    // No screen is needed: the window is laid out off screen.
    Settings::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    // What is written to files never follows the office's locale: LC_NUMERIC stays "C" (NumericLocale.h).
    NumericLocale::keepC();
    if (argc < 2) {
        std::fprintf(stderr, "usage: employee_list_bench DATABASE\n");
        return 2;
    }
    const Db::DbTarget target = Db::DbTarget::parse(QString::fromLocal8Bit(argv[1]), Settings::defaultDbUser());
    if (!target.isValid()) {
        std::fprintf(stderr, "employee_list_bench: no database in \"%s\"\n", argv[1]);
        return 2;
    }
    Db::setTarget(target);
    BasSecurity::CurrentUserID = 1;
    BasSecurity::CurrentUserIsAdmin = true;
    BasSecurity::UserRights = {1, 3};
    BasSecurity::UserRightsLoaded = true;
    QString error;
    if (!Bench::giveEveryBranchToOperatorOne(&error)) {
        std::fprintf(stderr, "employee_list_bench: %s\n", qPrintable(error));
        return 1;
    }

    const Db::SqlText sql = EmployeeList::listQuery(ListFilters::UserSitesFilter(), QStringLiteral("ID"));
    int rows = -1;
    FrmMain frame;
    frame.resize(1280, 900);
    // Each round runs the bare query, then opens the list: both meet the machine as it is then.
    Bench::Rounds rounds;
    const bool ok =
        rounds.run(5, {Bench::bareQuery(sql, rows, error), [&] {
                           WindowRegistry::clear();
                           registerEmployeeWindows();
                           auto *w = dynamic_cast<FrmEmployee *>(WindowRegistry::listWindow(QStringLiteral("FrmEmployee")));
                           w->ShowDialog();
                           w->setFilter(Db::SqlText());
                           QCoreApplication::processEvents();
                           if (w->model()->rowCount() != rows) {
                               error =
                                   QStringLiteral("the list holds %1 rows, the query %2").arg(w->model()->rowCount()).arg(rows);
                               return false;
                           }
                           return true;
                       }});
    WindowRegistry::clear();
    if (!ok) {
        std::fprintf(stderr, "employee_list_bench: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("employee_list_bench: rows=%d open_ms=%.0f query_ms=%.0f ratio=%.2f\n", rows, rounds.medianMs(1),
                rounds.medianMs(0), rounds.medianRatio(1, 0));
    return 0;
}
