// Times the attendance viewer's two heavy operations over a generated database of 1,000
// employees and a month of scheduled records, each against the plain database work it rests on:
//   - ShowRecords of every employee (offscreen) against Db::query of the same rows;
//   - the reset to schedule of the same selection against a prepared INSERT of its rows into a
//     copy of the table, in one transaction.
// Prints one "ratio" line per operation and engine. Not a test: run it by hand.
//   attendance_viewer_bench [--employees N] [--pg "host=127.0.0.1 port=P dbname=postgres user=postgres"]
#include "AttendanceRecordModel.h"
#include "AttendanceReset.h"
#include "AttendanceViewerLogic.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "BenchServer.h"
#include "Db.h"
#include "FrmAttendanceViewer.h"
#include "Migrations.h"
#include "NumericLocale.h"
#include "ServerObjects.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int Operator = 7;
const QDate First(2024, 5, 1);
const QDate Last(2024, 5, 31);

bool run(const QString &sql, const QVariantList &params = {})
{
    const Db::Result r = Db::exec(Db::SqlText(Db::dialect().expandDdl(sql), params));
    if (!r.ok)
        std::fprintf(stderr, "attendance_viewer_bench: %s: %s\n", qPrintable(sql), qPrintable(r.error));
    return r.ok;
}

// The schema, one branch, a Monday-to-Saturday group of two periods and the employees.
bool fill(int employees)
{
    QString error;
    if (!Db::migrate(&error)) {
        std::fprintf(stderr, "attendance_viewer_bench: %s\n", qPrintable(error));
        return false;
    }
    Db::Transaction tx;
    bool ok = run(QStringLiteral("INSERT INTO {q:User} (ID, Name, Pass) VALUES (?, 'Bench operator', 'x')"), {Operator}) &&
              run(QStringLiteral("INSERT INTO Ponto (ID, Name) VALUES (1, 'Central')")) &&
              run(QStringLiteral("INSERT INTO User_Ponto (UserID, PontoID) VALUES (?, 1)"), {Operator}) &&
              run(QStringLiteral("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Clerk', 185000)")) &&
              run(QStringLiteral("INSERT INTO {q:Group} (ID, Name) VALUES (1, 'Day shift')"));
    for (int day = 2; ok && day <= 7; ++day)
        ok = run(QStringLiteral("INSERT INTO Schedule (GroupID, DayID, In1, Out1, In2, Out2, Periodo, WorkingTimes)"
                                " VALUES (1, ?, '08:00', '12:00', '14:00', '18:00', 2, 8)"),
                 {day});
    for (int id = 1; ok && id <= employees; ++id)
        ok = run(QStringLiteral("INSERT INTO Employee (ID, Name, PontoID, CategoryID, GroupID) VALUES (?, ?, 1, 1, 1)"),
                 {id, QStringLiteral("Employee %1").arg(id, 5, 10, QLatin1Char('0'))});
    ok = ok &&
         run(QStringLiteral("CREATE TABLE AttendanceCopy (ID {pk}, EmployeeID {int} NOT NULL, MaquinaID {int},"
                            " Time {datetime} NOT NULL, UserID {int})")) &&
         run(QStringLiteral("CREATE UNIQUE INDEX UX_AttendanceCopy ON AttendanceCopy (EmployeeID, Time, MaquinaID)"));
    return ok && tx.commit();
}

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

bool bench(const char *engine, int employees)
{
    if (!fill(employees))
        return false;
    QList<AttendanceViewerLogic::SelectedEmployee> everyone;
    for (int id = 1; id <= employees; ++id)
        everyone << AttendanceViewerLogic::SelectedEmployee{id, 1};

    // A first reset fills the month; the timed one replaces it.
    QString error;
    if (AttendanceReset::run(everyone, First, Last, Operator, &error) <= 0) {
        std::fprintf(stderr, "attendance_viewer_bench: reset: %s\n", qPrintable(error));
        return false;
    }
    QElapsedTimer t;
    t.start();
    const int rows = AttendanceReset::run(everyone, First, Last, Operator, &error);
    const double reset = ms(t);
    if (rows <= 0) {
        std::fprintf(stderr, "attendance_viewer_bench: reset: %s\n", qPrintable(error));
        return false;
    }

    // The same rows through one prepared INSERT into the copy.
    AttendanceReset::Input input;
    input.employees = everyone;
    input.first = First;
    input.last = Last;
    if (!AttendanceReset::readInput(input, &error))
        return false;
    const QList<AttendanceReset::Sign> signs = AttendanceReset::scheduledSigns(input);
    t.restart();
    {
        Db::Transaction tx;
        QSqlQuery q(Db::connection());
        q.prepare(QStringLiteral("INSERT INTO AttendanceCopy (EmployeeID, MaquinaID, Time, UserID) VALUES (?, NULL, ?, ?)"));
        for (const AttendanceReset::Sign &s : signs) {
            q.bindValue(0, s.employeeId);
            q.bindValue(1, Db::toDbValue(s.time));
            q.bindValue(2, Operator);
            if (!q.exec()) {
                std::fprintf(stderr, "attendance_viewer_bench: copy: %s\n", qPrintable(q.lastError().text()));
                return false;
            }
        }
        tx.commit();
    }
    const double raw = ms(t);

    // ShowRecords of everyone against the plain read of the same rows.
    FrmAttendanceViewer viewer;
    viewer.resize(1200, 800);
    viewer.LoadLists();
    viewer.CmdCheckPonto_Click();
    viewer.CmdCheck_Click(1);
    viewer.Dt1->setDate(First);
    viewer.Dt2->setDate(Last);
    t.restart();
    Db::Recordset rs;
    Db::query(AttendanceViewerLogic::recordQuery(AttendanceViewerLogic::employeeIds(everyone), First, Last), rs);
    const double read = ms(t);
    t.restart();
    viewer.ShowRecords();
    const double shown = ms(t);
    if (viewer.recordModel()->rowCount() != rs.rowCount() || rs.rowCount() != rows) {
        std::fprintf(stderr, "attendance_viewer_bench: %d rows shown, %d read, %d written\n", viewer.recordModel()->rowCount(),
                     int(rs.rowCount()), rows);
        return false;
    }

    std::printf("%s: %d employees, %d records\n", engine, employees, rows);
    std::printf("%s ShowRecords %.0f ms, Db::query %.0f ms, ratio %.2f\n", engine, shown, read, shown / read);
    std::printf("%s Reset %.0f ms, prepared INSERT %.0f ms, ratio %.2f\n", engine, reset, raw, reset / raw);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // What is written to files never follows the office's locale: LC_NUMERIC stays "C" (NumericLocale.h).
    NumericLocale::keepC();
    int employees = 1000;
    QString pg;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--employees"))
            employees = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--pg"))
            pg = args[++i];
    }
    Db::ServerObjects::install();
    BasSecurity::CurrentUserID = Operator;
    BasSecurity::CurrentUserName = QStringLiteral("Bench operator");
    // The reset checks its right itself.
    BasSecurity::UserRights = {int(Right::ResetAttendance)};
    BasSecurity::UserRightsLoaded = true;
    BasMain::WorkDate = Last;

    QTemporaryDir dir;
    Db::DbTarget sqlite;
    sqlite.path = dir.filePath(QStringLiteral("bench.db"));
    sqlite.mayCreate = true; // the benchmark builds its own database
    Db::setTarget(sqlite);
    bool ok = bench("SQLite", employees);
    Db::closeAllConnections();

    if (!pg.isEmpty()) {
        Bench::ServerDatabase own(pg, QStringLiteral("hr_attendance_bench"));
        ok = own.ok() && bench("PostgreSQL", employees) && ok;
    }
    return ok ? 0 : 1;
}
