// Times the import of a record file (RecordImport::importFile: reading the file, the checks of
// every row, the one-transaction write through AttendanceWriter and the file's removal) against
// the raw insert of the same, already parsed rows through the engine's own interface (SQLite's C
// interface, one row a statement, with the page cache of a long write as the import has it;
// PostgreSQL's COPY) into a copy of Attendance in one committed transaction, on a database of
// 1,000 employees, in interleaved rounds (with --pg each round runs both engines, SQLite first).
// Prints per engine the median import time and "ratio R [min-max]", the median over the rounds of
// the import's time over the raw insert's (the goal on SQLite: at most 1.5), with --pg the
// PostgreSQL import over the SQLite import round by round (the goal: at most 2), and the 1-minute
// load average as the rounds started and ended; the last line reads
//   attendance_import_bench: rows=N sqlite_ms=A sqlite_ratio=R [pg_ms=B pg_ratio=S pg_over_sqlite=Q] load=L
// (Q the median of the rounds' PostgreSQL import over SQLite import, L the median load average).
// Given several sizes (each on a database of its own), it also prints how the SQLite import grows:
// a line "growth" with each size's median time over the smallest's (the goal: four times the rows
// in at most 4.5 times the time). Not a test: run it by hand.
//   attendance_import_bench [ROWS ...] [--rounds N] [--pg "host=127.0.0.1 port=P dbname=postgres user=postgres"]
#include "BasSecurity.h"
#include "Bench.h"
#include "BenchRaw.h"
#include "BenchServer.h"
#include "Db.h"
#include "Migrations.h"
#include "NumericLocale.h"
#include "PrintMemory.h"
#include "Prompter.h"
#include "RecordFile.h"
#include "RecordImport.h"
#include "Rights.h"
#include "ServerObjects.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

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

// One engine's database and its figures: the rounds' import times (task 0) and raw insert times
// (task 1).
struct Engine {
    const char *name = "";
    Db::DbTarget target;
    QString folder; // where the record file is written
    std::unique_ptr<Bench::RawInsert> raw;
    Bench::Rounds rounds;
    double importMs() const { return rounds.medianMs(0); }
    double ratio() const { return rounds.medianRatio(0, 1); }
};

// The raw baseline: the same rows, their times already made and in the order the import writes
// them, through the engine's own interface
// into the copy of Attendance, with the cache of a long write, in one committed transaction.
bool rawInsert(const Bench::RawInsert &raw)
{
    const Db::LongWrite longWrite;
    Db::Transaction tx;
    QString error;
    if (!raw.run(&error)) {
        std::fprintf(stderr, "attendance_import_bench: copy: %s\n", qPrintable(error));
        return false;
    }
    return tx.commit();
}

// Fills the engine's database and puts the rows of the raw baseline in the engine's form.
bool prepare(Engine &e, const LogTable &table)
{
    Db::setTarget(e.target);
    if (!fill())
        return false;
    QList<QVariantList> values;
    values.reserve(table.size());
    for (const LogRow &r : table)
        values << QVariantList{r.EmployeeID, r.MaquinaID, AttendanceWriter::boundTime(*AttendanceWriter::recordTime(r)),
                               Operator};
    // In the unique index's order (employee, time, terminal), as the import writes them.
    std::sort(values.begin(), values.end(), [](const QVariantList &a, const QVariantList &b) {
        const int ea = a[0].toInt();
        const int eb = b[0].toInt();
        if (ea != eb)
            return ea < eb;
        const QString &ta = *static_cast<const QString *>(a[2].constData());
        const QString &tb = *static_cast<const QString *>(b[2].constData());
        if (ta != tb)
            return ta < tb;
        return a[1].toInt() < b[1].toInt();
    });
    e.raw = std::make_unique<Bench::RawInsert>(
        QStringLiteral("AttendanceCopy"),
        QStringList{QStringLiteral("EmployeeID"), QStringLiteral("MaquinaID"), QStringLiteral("Time"), QStringLiteral("UserID")},
        values);
    e.rounds.times = QList<QList<double>>(2);
    return true;
}

// Empties a table as SQLite empties it on a DELETE without WHERE (dropping its pages): PostgreSQL's
// DELETE would leave the round before's rows in the table and its indexes as dead tuples, which the
// next import would have to step over (each new key meets its dead twin in the unique index) and
// an autovacuum would clean up while the next round runs.
bool empty(const QString &table)
{
    return run((Db::dialect().isPostgres() ? QStringLiteral("TRUNCATE ") : QStringLiteral("DELETE FROM ")) + table);
}

// One round on the engine: the import of a freshly written record file into an empty Attendance,
// then the raw insert of the same rows into an empty copy. Untimed before them: the switch to
// the engine's database (a new connection) and the emptying of both tables on it (empty()).
bool round(Engine &e, const LogTable &table, int n)
{
    Db::setTarget(e.target);
    const int rows = int(table.size());
    const QString path = e.folder + QStringLiteral("/bench.TESSIP");
    QString error;
    if (!empty(QStringLiteral("Attendance")) || !empty(QStringLiteral("AttendanceCopy")) ||
        !RecordFile::write(path, table, &error)) {
        std::fprintf(stderr, "attendance_import_bench: %s\n", qPrintable(error));
        return false;
    }
    QuietPrompter prompter;
    setPrompter(&prompter);
    RecordImport::Result imported;
    const double import = Bench::timeMs([&] {
        imported = RecordImport::importFile(path);
        return true;
    });
    setPrompter(nullptr);
    if (imported.outcome != RecordImport::Outcome::Imported || imported.write.stored != rows || QFile::exists(path)) {
        std::fprintf(stderr, "attendance_import_bench: the import stored %d of %d rows: %s\n", imported.write.stored, rows,
                     qPrintable(prompter.texts.join(QStringLiteral(" / "))));
        return false;
    }
    const double insert = Bench::timeMs([&] { return rawInsert(*e.raw); });
    if (insert < 0)
        return false;
    e.rounds.times[0] << import;
    e.rounds.times[1] << insert;
    std::printf("%s round %d: import %.0f ms, raw insert %.0f ms\n", e.name, n, import, insert);
    std::fflush(stdout);
    return true;
}

void summary(const Engine &e, int rows)
{
    std::printf("%s: %d rows: import %s ms (%.0f rows/s), raw insert %s ms, ratio %s\n", e.name, rows,
                qPrintable(e.rounds.msText(0)), rows / e.importMs() * 1000, qPrintable(e.rounds.msText(1)),
                qPrintable(e.rounds.ratioText(0, 1)));
}

// The machine's load average over the last minute.
double loadNow()
{
    double load[3];
    return getloadavg(load, 3) == 3 ? load[0] : -1;
}

// Rounds over the engines in turn, each round running every engine once, so that a busy machine
// weighs on the engines alike; the load average is taken as each round starts and after the last.
bool interleaved(QList<Engine *> engines, const LogTable &table, int rounds, QList<double> &loads)
{
    for (Engine *e : engines)
        if (!prepare(*e, table))
            return false;
    for (int r = 1; r <= rounds; ++r) {
        loads << loadNow();
        for (Engine *e : engines)
            if (!round(*e, table, r))
                return false;
    }
    loads << loadNow();
    for (Engine *e : engines)
        summary(*e, int(table.size()));
    return true;
}

QString loadText(const QList<double> &loads)
{
    if (loads.isEmpty())
        return QStringLiteral("-");
    return QStringLiteral("%1 [%2-%3]")
        .arg(Bench::median(loads), 0, 'f', 2)
        .arg(*std::min_element(loads.begin(), loads.end()), 0, 'f', 2)
        .arg(*std::max_element(loads.begin(), loads.end()), 0, 'f', 2);
}

} // namespace

int main(int argc, char **argv)
{
    // The C library keeps freed memory as the programs that import keep it (PrintMemory.h).
    if (!qEnvironmentVariableIsSet("HR_BENCH_DEFAULT_MALLOC"))
        Reports::keepMemoryBetweenPages();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // What is written to files never follows the office's locale: LC_NUMERIC stays "C" (NumericLocale.h).
    NumericLocale::keepC();
    int rounds = 3;
    QList<int> sizes;
    QString pg;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--pg") && i + 1 < args.size())
            pg = args[++i];
        else if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = std::max(1, args[++i].toInt());
        else
            sizes << std::max(1, args[i].toInt());
    }
    if (sizes.isEmpty())
        sizes << 200000;
    std::sort(sizes.begin(), sizes.end());
    const int rows = sizes.last();
    Db::ServerObjects::install();
    BasSecurity::CurrentUserID = Operator;
    // The operator holds the right that guards the store of punches.
    BasSecurity::UserRights = {int(Right::AttendanceData)};
    BasSecurity::UserRightsLoaded = true;

    // Each size on an SQLite database of its own, the smallest first; the largest also on
    // PostgreSQL when given, its rounds interleaved with SQLite's.
    QList<double> bySize;
    QList<double> loads;
    Engine lite;
    Engine server;
    QList<double> serverOverLite;
    bool ok = true;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const int size = sizes[i];
        const bool last = i == sizes.size() - 1;
        QTemporaryDir dir;
        QTemporaryDir serverDir;
        lite = Engine();
        lite.name = "SQLite";
        lite.folder = dir.path();
        lite.target.path = dir.filePath(QStringLiteral("bench.db"));
        lite.target.mayCreate = true; // the benchmark builds its own database
        const LogTable table = punches(size);
        std::optional<Bench::ServerDatabase> own;
        QList<Engine *> engines{&lite};
        if (last && !pg.isEmpty()) {
            own.emplace(pg, QStringLiteral("hr_import_bench"));
            if (!own->ok()) {
                ok = false;
                break;
            }
            server.name = "PostgreSQL";
            server.folder = serverDir.path();
            server.target = Db::target();
            engines << &server;
        }
        QList<double> sizeLoads;
        ok = interleaved(engines, table, rounds, sizeLoads) && ok;
        loads << sizeLoads;
        bySize << lite.importMs();
        if (ok && engines.size() > 1) {
            // The PostgreSQL import over the SQLite import of the same round.
            Bench::Rounds both;
            both.times = {lite.rounds.times[0], server.rounds.times[0]};
            serverOverLite = both.ratios(1, 0);
            std::printf("PostgreSQL import / SQLite import, round by round: %s\n", qPrintable(both.ratioText(1, 0)));
        }
        Db::closeAllConnections();
        if (!ok)
            break;
    }
    if (ok && sizes.size() > 1) {
        std::printf("growth (SQLite import, median time over that of %d rows):", sizes.first());
        for (qsizetype i = 0; i < sizes.size(); ++i)
            std::printf(" %d=%.2fx", sizes[i], bySize[i] / bySize.first());
        std::printf("\n");
    }
    if (!ok)
        return 1;
    // The load the rounds ran at: the 1-minute load average as each round started and at the end.
    std::printf("load average (1 min) over the rounds: %s\n", qPrintable(loadText(loads)));
    std::printf("attendance_import_bench: rows=%d sqlite_ms=%.0f sqlite_ratio=%.2f", rows, lite.importMs(), lite.ratio());
    if (!pg.isEmpty())
        std::printf(" pg_ms=%.0f pg_ratio=%.2f pg_over_sqlite=%.2f", server.importMs(), server.ratio(),
                    Bench::median(serverOverLite));
    std::printf(" load=%.2f\n", Bench::median(loads));
    return 0;
}
