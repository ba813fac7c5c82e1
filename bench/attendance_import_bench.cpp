// Times the import of a record file (RecordImport::importFile: reading the file, the checks of
// every row, the one-transaction write through AttendanceWriter and the file's removal) against
// a prepared INSERT of the same, already parsed rows into a copy of Attendance in one
// transaction, on a database of 1,000 employees. Prints "ratio R", the import's rows per second
// over the plain INSERT's, per engine. Not a test: run it by hand.
//   attendance_import_bench [ROWS] [--pg "host=127.0.0.1 port=P dbname=postgres user=postgres"]
#include "BasSecurity.h"
#include "Db.h"
#include "Migrations.h"
#include "Prompter.h"
#include "RecordFile.h"
#include "RecordImport.h"
#include "ServerObjects.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int Operator = 7;
constexpr int Employees = 1000;

// Answers every message with its first button and keeps the texts for the check at the end.
class QuietPrompter : public Prompter {
public:
    QStringList texts;
    MsgAnswer message(const QString &text, MsgIcon, MsgButtons buttons, const QString &) override
    {
        texts << text;
        return buttons == MsgButtons::RetryCancel ? MsgAnswer::Cancel : MsgAnswer::Ok;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return std::nullopt; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
};

bool run(const QString &sql, const QVariantList &params = {})
{
    const Db::Result r = Db::exec(Db::SqlText(Db::dialect().expandDdl(sql), params));
    if (!r.ok)
        std::fprintf(stderr, "attendance_import_bench: %s: %s\n", qPrintable(sql), qPrintable(r.error));
    return r.ok;
}

bool fill()
{
    QString error;
    if (!Db::migrate(&error)) {
        std::fprintf(stderr, "attendance_import_bench: %s\n", qPrintable(error));
        return false;
    }
    Db::Transaction tx;
    bool ok = run(QStringLiteral("INSERT INTO Ponto (ID, Name) VALUES (1, 'Central')")) &&
              run(QStringLiteral("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Clerk', 185000)"));
    for (int id = 1; ok && id <= Employees; ++id)
        ok = run(QStringLiteral("INSERT INTO Employee (ID, Name, PontoID, CategoryID) VALUES (?, ?, 1, 1)"),
                 {id, QStringLiteral("Employee %1").arg(id, 5, 10, QLatin1Char('0'))});
    // The copy has Attendance's columns, key, unique index and foreign key.
    ok = ok &&
         run(QStringLiteral("CREATE TABLE AttendanceCopy (ID {pk}, EmployeeID {int} NOT NULL REFERENCES Employee(ID),"
                            " MaquinaID {int}, Time {datetime} NOT NULL, UserID {int})")) &&
         run(QStringLiteral("CREATE UNIQUE INDEX UX_AttendanceCopy ON AttendanceCopy (EmployeeID, Time, MaquinaID)"));
    return ok && tx.commit();
}

// ROWS punches of the employees in turn, a minute apart per employee, from 1 March 2024 06:00.
LogTable punches(int rows)
{
    LogTable t;
    t.reserve(rows);
    const QDateTime start(QDate(2024, 3, 1), QTime(6, 0));
    for (int i = 0; i < rows; ++i) {
        const QDateTime at = start.addSecs(qint64(i / Employees) * 60);
        t.append(LogTable::record(1 + i % Employees, 1 + i % 4, at.date().year(), at.date().month(), at.date().day(),
                                  at.time().hour(), at.time().minute()));
    }
    return t;
}

double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

bool bench(const char *engine, int rows, const QString &folder)
{
    if (!fill())
        return false;
    const LogTable table = punches(rows);
    const QString path = folder + QStringLiteral("/bench.TESSIP");
    QString error;
    if (!RecordFile::write(path, table, &error)) {
        std::fprintf(stderr, "attendance_import_bench: %s\n", qPrintable(error));
        return false;
    }

    QuietPrompter prompter;
    setPrompter(&prompter);
    QElapsedTimer t;
    t.start();
    const RecordImport::Result imported = RecordImport::importFile(path);
    const double import = seconds(t);
    setPrompter(nullptr);
    if (imported.outcome != RecordImport::Outcome::Imported || imported.write.stored != rows || QFile::exists(path)) {
        std::fprintf(stderr, "attendance_import_bench: the import stored %d of %d rows: %s\n", imported.write.stored, rows,
                     qPrintable(prompter.texts.join(QStringLiteral(" / "))));
        return false;
    }

    // The plain baseline: the same rows, their times already made, through one prepared INSERT.
    QList<QString> times;
    times.reserve(rows);
    for (const LogRow &r : table)
        times << AttendanceWriter::boundTime(*AttendanceWriter::recordTime(r));
    t.restart();
    {
        Db::Transaction tx;
        QSqlQuery q(Db::connection());
        q.prepare(QStringLiteral("INSERT INTO AttendanceCopy (EmployeeID, MaquinaID, Time, UserID) VALUES (?, ?, ?, ?)"));
        for (int i = 0; i < rows; ++i) {
            q.bindValue(0, table.at(i).EmployeeID);
            q.bindValue(1, table.at(i).MaquinaID);
            q.bindValue(2, times.at(i));
            q.bindValue(3, Operator);
            if (!q.exec()) {
                std::fprintf(stderr, "attendance_import_bench: copy: %s\n", qPrintable(q.lastError().text()));
                return false;
            }
        }
        q.finish();
        if (!tx.commit())
            return false;
    }
    const double raw = seconds(t);

    std::printf("%s: %d rows: import %.2f s (%.0f rows/s), prepared INSERT %.2f s (%.0f rows/s), ratio %.2f\n", engine, rows,
                import, rows / import, raw, rows / raw, raw / import);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rows = 200000;
    QString pg;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--pg") && i + 1 < args.size())
            pg = args[++i];
        else
            rows = std::max(1, args[i].toInt());
    }
    Db::ServerObjects::install();
    BasSecurity::CurrentUserID = Operator;

    QTemporaryDir dir;
    Db::DbTarget sqlite;
    sqlite.path = dir.filePath(QStringLiteral("bench.db"));
    sqlite.mayCreate = true; // the benchmark builds its own database
    Db::setTarget(sqlite);
    bool ok = bench("SQLite", rows, dir.path());
    Db::closeAllConnections();

    if (!pg.isEmpty()) {
        // A database of its own on the server, dropped afterwards.
        Db::DbTarget server = Db::DbTarget::parse(pg, QStringLiteral("postgres"));
        server.mayCreate = true; // the server's own database holds no HR schema
        const QString name = QStringLiteral("hr_import_bench_%1").arg(QCoreApplication::applicationPid());
        Db::setTarget(server);
        if (!Db::exec(Db::SqlText(QStringLiteral("CREATE DATABASE ") + name)).ok) {
            std::fprintf(stderr, "attendance_import_bench: cannot make the PostgreSQL database\n");
            return 1;
        }
        Db::DbTarget own = server;
        own.dbname = name;
        Db::setTarget(own);
        ok = bench("PostgreSQL", rows, dir.path()) && ok;
        Db::closeAllConnections();
        Db::setTarget(server);
        Db::exec(Db::SqlText(QStringLiteral("DROP DATABASE ") + name));
        Db::closeAllConnections();
    }
    return ok ? 0 : 1;
}
