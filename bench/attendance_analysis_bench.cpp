// attendance_analysis_bench: times the attendance viewer's analysis over the demonstration company.
//   attendance_analysis_bench [--employees N] [--days D] [--rounds R] [--db DATABASE] [--csv FILE]
// Fills DATABASE (default: a new SQLite file in a temporary folder) with the demonstration data
// of N employees (1,000) unless it has employees already, selects every active employee in the
// attendance viewer (offscreen) for the D days (31) before the demonstration's reference date, and
// times in R interleaved rounds (5) after a warm-up of each:
//   - X: the read of the same Attendance rows into memory, the way the analysis reads them
//     (Db::RowReader: each row's employee and wall-clock date and time);
//   - Y: GenerateRecords, the viewer's analysis in one transaction;
//   - Z: the engine's floor for the analysis's own write: its result's rows (read back from
//     TmpRecord once, before the rounds) cleared from and inserted again into a copy of TmpRecord
//     through the engine's own interface (Bench::RawInsert), in one transaction.
// The last line reads  read X ms, analysis Y ms, ratio R, result insert Z ms, over both F  (the
// medians; R the median of the rounds' Y / X, the goal: at most 1.5; F the median of the rounds'
// Y / (X + Z), the analysis over what the engine alone takes to read its records and write its
// result); the line before it gives their ranges, and one before that the load average the rounds
// ran at.
// --csv FILE writes the analysis result (VwTmp) as CSV, for hr-report --csv.
#include "Admin.h"
#include "AttendanceAnalysis.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "Bench.h"
#include "BenchDb.h"
#include "BenchList.h"
#include "BenchRaw.h"
#include "Db.h"
#include "Demo.h"
#include "FrmAttendanceViewer.h"
#include "Migrations.h"
#include "NumericLocale.h"
#include "RowReader.h"
#include "Scratch.h"
#include "ServerObjects.h"
#include "Settings.h"
#include "WholeFile.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const QDate Today(2024, 6, 20);

int fail(const QString &what)
{
    std::fprintf(stderr, "attendance_analysis_bench: %s\n", qPrintable(what));
    return 1;
}

QString csvField(const QVariant &v)
{
    QString s = v.isNull() ? QString() : v.toString();
    if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n')))
        s = QLatin1Char('"') + s.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    return s;
}

bool writeCsv(const QString &path, QString *error)
{
    Db::Recordset rs;
    if (!Db::query(QStringLiteral("SELECT * FROM VwTmp ORDER BY EmployeeID, Date"), rs, error))
        return false;
    QStringList line = rs.fields();
    QByteArray csv = line.join(QLatin1Char(',')).toUtf8() + '\n';
    for (const QVariantList &row : rs.rows()) {
        line.clear();
        for (const QVariant &v : row)
            line << csvField(v);
        csv += line.join(QLatin1Char(',')).toUtf8() + '\n';
    }
    return WholeFile::write(path, csv, error);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // What is written to files never follows the office's locale: LC_NUMERIC stays "C" (NumericLocale.h).
    NumericLocale::keepC();
    Db::ServerObjects::install();
    int employees = 1000, days = 31, rounds = 5;
    QString database, csv;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--employees") && i + 1 < args.size())
            employees = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--days") && i + 1 < args.size())
            days = std::clamp(args[++i].toInt(), 1, 366);
        else if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--db") && i + 1 < args.size())
            database = args[++i];
        else if (args[i] == QLatin1String("--csv") && i + 1 < args.size())
            csv = args[++i];
        else {
            std::fprintf(stderr, "usage: attendance_analysis_bench [--employees N] [--days D] [--rounds R] [--db DATABASE] "
                                 "[--csv FILE]\n");
            return 2;
        }
    }
    QTemporaryDir dir;
    if (database.isEmpty())
        database = dir.filePath(QStringLiteral("attendance_analysis_bench.db"));
    Db::DbTarget target;
    QString err;
    if (!Bench::openDemo(database, employees, Today, &err, &target))
        return fail(err);
    // User 1 sees every branch in the viewer.
    if (!Bench::giveEveryBranchToOperatorOne(&err))
        return fail(QStringLiteral("cannot give user 1 the branches: ") + err);
    BasSecurity::CurrentUserID = 1;
    BasMain::WorkDate = Today;
    const QDate first = Today.addDays(-days), last = Today.addDays(-1);

    FrmAttendanceViewer viewer;
    viewer.resize(1200, 800);
    viewer.LoadLists();
    viewer.CmdCheckPonto_Click();
    viewer.CmdCheck_Click(1);
    viewer.Dt1->setDate(first);
    viewer.Dt2->setDate(last);
    const QList<int> ids = AttendanceViewerLogic::employeeIds(viewer.selectedEmployees());
    if (ids.isEmpty())
        return fail(QStringLiteral("no employee to analyse"));

    // X: the analysis's read of the records, into memory, through the same reader.
    struct Punch {
        int employee;
        QDate day;
        QTime time;
    };
    std::vector<Punch> punches;
    const auto read = [&](std::vector<Punch> &into) {
        into.clear();
        Db::Transaction t;
        Db::RowReader rows;
        if (!Db::Scratch::setEmployees(ids, &err) ||
            !rows.exec(Db::SqlText(QStringLiteral("SELECT EmployeeID, %1 FROM Attendance WHERE EmployeeID IN (SELECT ID "
                                                  "FROM TblIDs) AND Time >= ? AND Time < ?")
                                       .arg(Db::dialect().dateTimeText(QStringLiteral("Time"))),
                                   {first, last.addDays(1)}),
                       &err))
            return false;
        while (rows.next()) {
            Punch p{rows.toInt(0), {}, {}};
            rows.wallClock(1, p.day, p.time);
            into.push_back(p);
        }
        if (rows.failed()) {
            err = rows.error();
            return false;
        }
        return t.commit();
    };
    // Y: GenerateRecords.
    const auto analyse = [&] {
        bool ok = false;
        viewer.GenerateRecords(ok);
        if (!ok)
            err = QStringLiteral("the analysis failed");
        return ok;
    };
    // Z: the result's rows, as the analysis leaves them, into a copy of TmpRecord.
    if (!analyse())
        return fail(err);
    const QString columns =
        QStringLiteral("EmployeeID, Date, Periodo, RequiredHours, Note, In1, Out1, In2, Out2, D1, D2, DoneTime, TimeDiff");
    Db::Recordset result;
    if (!Db::query(QStringLiteral("SELECT %1 FROM TmpRecord").arg(columns), result, &err))
        return fail(err);
    if (const Db::Result made = Db::exec(QStringLiteral("CREATE TEMPORARY TABLE TmpRecordRaw AS SELECT %1 FROM TmpRecord "
                                                        "LIMIT 0")
                                             .arg(columns));
        !made.ok)
        return fail(made.error);
    const Bench::RawInsert raw(QStringLiteral("TmpRecordRaw"), columns.split(QStringLiteral(", ")), result.rows());
    const auto rawWrite = [&] {
        Db::Transaction t;
        const Db::Result cleared = Db::exec(Db::dialect().emptyTempTable(QStringLiteral("TmpRecordRaw")));
        if (!cleared.ok) {
            err = cleared.error;
            return false;
        }
        return raw.run(&err) && t.commit();
    };
    Bench::Rounds r;
    if (!r.run(rounds, {[&] { return read(punches); }, analyse, rawWrite}))
        return fail(err);
    // The analysis over the engine's read of its records and insert of its result, round by round.
    QList<double> overFloor;
    for (int i = 0; i < rounds; ++i)
        overFloor << r.times[1][i] / std::max(r.times[0][i] + r.times[2][i], 1e-3);
    const int rows = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM TmpRecord")).toInt();
    if (rows != ids.size() * days)
        return fail(QStringLiteral("%1 rows for %2 employees and %3 days").arg(rows).arg(ids.size()).arg(days));
    if (!csv.isEmpty() && !writeCsv(csv, &err))
        return fail(err);

    std::printf("%s: %lld employees, %d days, %d records, %d analysis rows\n",
                target.engine == Db::Engine::PostgreSQL ? "PostgreSQL" : "SQLite", qlonglong(ids.size()), days,
                int(punches.size()), rows);
    // The load the rounds ran at: the machine's load averages as they end.
    if (double load[3]; getloadavg(load, 3) == 3)
        std::printf("load average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    std::printf("rounds %d: read %s ms, analysis %s ms, ratio %s, result insert %s ms, over both [%.2f-%.2f]\n", rounds,
                qPrintable(r.msText(0)), qPrintable(r.msText(1)), qPrintable(r.ratioText(1, 0)), qPrintable(r.msText(2)),
                *std::min_element(overFloor.begin(), overFloor.end()), *std::max_element(overFloor.begin(), overFloor.end()));
    std::printf("read %.0f ms, analysis %.0f ms, ratio %.2f, result insert %.0f ms, over both %.2f\n", r.medianMs(0),
                r.medianMs(1), r.medianRatio(1, 0), r.medianMs(2), Bench::median(overFloor));
    return 0;
}
