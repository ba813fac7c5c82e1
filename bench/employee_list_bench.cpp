// Opening the employee list over a large database against the bare query of its rows.
//
//   employee_list_bench DATABASE
//
// DATABASE as hrdb takes it (an SQLite file or a PostgreSQL connection string), for example a
// file made by "hrdb demo /tmp/d.db --employees 10000". It logs in as user 1, gives him every
// branch, and measures (medians of five runs after one warm-up):
//   - the bare query: Db::query of the list's SQL;
//   - the opening: ShowDialog and setFilter("") until the model holds every row and one event
//     pass has laid out the view.
#include "BasSecurity.h"
#include "Db.h"
#include "DbTarget.h"
#include "EmployeeListLogic.h"
#include "EmployeeListModel.h"
#include "FrmEmployee.h"
#include "FrmMain.h"
#include "ListFilters.h"
#include "Prompter.h"
#include "ServerObjects.h"
#include "Settings.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    Db::ServerObjects::install();
    // No screen is needed: the window is laid out off screen.
    Settings::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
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
    const Db::Result grant =
        Db::exec(Db::SqlText(QStringLiteral("INSERT INTO User_Ponto (UserID, PontoID) SELECT 1, ID FROM Ponto p WHERE NOT EXISTS "
                                            "(SELECT 1 FROM User_Ponto u WHERE u.UserID = 1 AND u.PontoID = p.ID)")));
    if (!grant.ok) {
        std::fprintf(stderr, "employee_list_bench: %s\n", qPrintable(grant.error));
        return 1;
    }

    const Db::SqlText sql = EmployeeList::listQuery(ListFilters::UserSitesFilter(), QStringLiteral("ID"));
    std::vector<double> bare, open;
    int rows = 0;
    for (int run = 0; run < 6; ++run) {
        QElapsedTimer t;
        t.start();
        Db::Recordset rs;
        if (!Db::query(sql, rs, &error)) {
            std::fprintf(stderr, "employee_list_bench: %s\n", qPrintable(error));
            return 1;
        }
        const double ms = double(t.nsecsElapsed()) / 1e6;
        rows = rs.rowCount();
        if (run > 0)
            bare.push_back(ms);
    }

    FrmMain frame;
    frame.resize(1280, 900);
    for (int run = 0; run < 6; ++run) {
        WindowRegistry::clear();
        registerEmployeeWindows();
        QElapsedTimer t;
        t.start();
        auto *w = dynamic_cast<FrmEmployee *>(WindowRegistry::listWindow(QStringLiteral("FrmEmployee")));
        w->ShowDialog();
        w->setFilter(Db::SqlText());
        QCoreApplication::processEvents();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (w->model()->rowCount() != rows) {
            std::fprintf(stderr, "employee_list_bench: the list holds %d rows, the query %d\n", w->model()->rowCount(), rows);
            return 1;
        }
        if (run > 0)
            open.push_back(ms);
    }
    WindowRegistry::clear();
    const double o = median(open), b = median(bare);
    std::printf("employee list %d rows: open %.0f ms, bare query %.0f ms, ratio %.2f\n", rows, o, b, o / b);
    return 0;
}
