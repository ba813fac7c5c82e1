// Times the attendance viewer's two heavy operations over a generated database of 1,000
// employees and a month of scheduled records, each against the plain database work it rests on,
// in five interleaved rounds after a warm-up (medians, and the median of the rounds' ratios):
//   - ShowRecords of every employee (offscreen) against Db::query of the same rows;
//   - the reset to schedule of the same selection against the raw insert of its rows into a copy
//     of the table through the engine's own interface (Bench::RawInsert), in one transaction.
// Prints one "ratio" line per operation and engine, and with --pg the reset on PostgreSQL over
// the reset on SQLite (the goal: at most 3). Not a test: run it by hand.
//   attendance_viewer_bench [--employees N] [--rounds R] [--pg "host=127.0.0.1 port=P dbname=postgres user=postgres"]
#include "AttendanceRecordModel.h"
#include "AttendanceReset.h"
#include "AttendanceViewerLogic.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "Bench.h"
#include "BenchRaw.h"
#include "BenchServer.h"
#include "Db.h"
#include "FrmAttendanceViewer.h"
#include "Migrations.h"
#include "NumericLocale.h"
#include "ServerObjects.h"

#include <QApplication>
#include <QDateEdit>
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

// What one engine's rounds give for the comparison of the engines: the reset's median.
struct Figures {
    double resetMs = 0;
};

bool bench(const char *engine, int employees, int rounds, Figures &out)
{
    if (!fill(employees))
        return false;
    QList<AttendanceViewerLogic::SelectedEmployee> everyone;
    for (int id = 1; id <= employees; ++id)
        everyone << AttendanceViewerLogic::SelectedEmployee{id, 1};

    // A first reset fills the month; the timed ones replace it.
    QString error;
    if (AttendanceReset::run(everyone, First, Last, Operator, &error) <= 0) {
        std::fprintf(stderr, "attendance_viewer_bench: reset: %s\n", qPrintable(error));
        return false;
    }
    AttendanceReset::Input input;
    input.employees = everyone;
    input.first = First;
    input.last = Last;
    if (!AttendanceReset::readInput(input, &error))
        return false;
    QList<QVariantList> rowsOfSigns;
    for (const AttendanceReset::Sign &s : AttendanceReset::scheduledSigns(input))
        rowsOfSigns << QVariantList{s.employeeId, QVariant(QMetaType(QMetaType::Int)), s.time, Operator};
    const Bench::RawInsert raw(
        QStringLiteral("AttendanceCopy"),
        {QStringLiteral("EmployeeID"), QStringLiteral("MaquinaID"), QStringLiteral("Time"), QStringLiteral("UserID")},
        rowsOfSigns);

    FrmAttendanceViewer viewer;
    viewer.resize(1200, 800);
    viewer.LoadLists();
    viewer.CmdCheckPonto_Click();
    viewer.CmdCheck_Click(1);
    viewer.Dt1->setDate(First);
    viewer.Dt2->setDate(Last);
    int written = 0;
    Db::Recordset read;

    Bench::Rounds r;
    const bool ok =
        r.run(rounds,
              {[&] {
                   written = AttendanceReset::run(everyone, First, Last, Operator, &error);
                   return written > 0;
               },
               [&] {
                   const Db::LongWrite longWrite;
                   Db::Transaction tx;
                   return raw.run(&error) && tx.commit();
               },
               [&] {
                   return Db::query(AttendanceViewerLogic::recordQuery(AttendanceViewerLogic::employeeIds(everyone), First, Last),
                                    read, &error);
               },
               [&] {
                   viewer.ShowRecords();
                   return true;
               }},
              true, [&] {
                  // Neither the copy's rows nor the last read's are left for the next task to pay for.
                  read = Db::Recordset();
                  run(QStringLiteral("DELETE FROM AttendanceCopy"));
              });
    if (!ok) {
        std::fprintf(stderr, "attendance_viewer_bench: %s\n", qPrintable(error));
        return false;
    }
    if (viewer.recordModel()->rowCount() != written || raw.rows() != written) {
        std::fprintf(stderr, "attendance_viewer_bench: %d rows shown, %lld inserted, %d written\n",
                     viewer.recordModel()->rowCount(), qlonglong(raw.rows()), written);
        return false;
    }

    std::printf("%s: %d employees, %d records\n", engine, employees, written);
    std::printf("%s ShowRecords %s ms, Db::query %s ms, ratio %s\n", engine, qPrintable(r.msText(3)), qPrintable(r.msText(2)),
                qPrintable(r.ratioText(3, 2)));
    std::printf("%s Reset %s ms, raw insert %s ms, ratio %s\n", engine, qPrintable(r.msText(0)), qPrintable(r.msText(1)),
                qPrintable(r.ratioText(0, 1)));
    out.resetMs = r.medianMs(0);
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
    int employees = 1000, rounds = 5;
    QString pg;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--employees"))
            employees = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--rounds"))
            rounds = std::max(1, args[++i].toInt());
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
    Figures lite, server;
    bool ok = bench("SQLite", employees, rounds, lite);
    Db::closeAllConnections();

    if (!pg.isEmpty()) {
        Bench::ServerDatabase own(pg, QStringLiteral("hr_attendance_bench"));
        ok = own.ok() && bench("PostgreSQL", employees, rounds, server) && ok;
        if (ok)
            std::printf("Reset PostgreSQL over SQLite: %.2f (medians %.0f and %.0f ms)\n", server.resetMs / lite.resetMs,
                        server.resetMs, lite.resetMs);
    }
    return ok ? 0 : 1;
}
