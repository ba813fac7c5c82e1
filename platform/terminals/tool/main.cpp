// hr-terminal-sim: the simulated fingerprint terminals kept in the simulator folder
// (HR_TERMINAL_SIM_DIR, else the data folder's terminals/), one NAME.json each. A terminal whose
// address (Maquina.IP) is "sim:NAME" is read from that file by the programs.
//   hr-terminal-sim create NAME [--machine N]
//   hr-terminal-sim enrol NAME NUMBER [PERSON]
//   hr-terminal-sim punch NAME NUMBER [YYYY-MM-DD HH:MM]
//   hr-terminal-sim switch NAME on|off
//   hr-terminal-sim show NAME
//   hr-terminal-sim serve NAME [--port P]
//   hr-terminal-sim demo DATABASE [--date YYYY-MM-DD]
#include "Db.h"
#include "DbTarget.h"
#include "FailureLog.h"
#include "NumericLocale.h"
#include "OpenTerminal.h"
#include "ServerObjects.h"
#include "Settings.h"
#include "SimDemo.h"
#include "SimulatedTerminal.h"
#include "SimulatorServer.h"
#include "WallClock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <cstdio>

namespace {

using Terminals::SimulatedTerminal;

// One text serves both --help (on stdout, exit 0) and a usage error (on stderr, exit 2).
const char *usageText()
{
    return "usage: hr-terminal-sim create NAME [--machine N]\n"
           "       hr-terminal-sim enrol NAME NUMBER [PERSON]\n"
           "       hr-terminal-sim punch NAME NUMBER [YYYY-MM-DD HH:MM]\n"
           "       hr-terminal-sim switch NAME on|off\n"
           "       hr-terminal-sim show NAME\n"
           "       hr-terminal-sim serve NAME [--port P]\n"
           "       hr-terminal-sim demo DATABASE [--date YYYY-MM-DD]\n"
           "The terminals live in HR_TERMINAL_SIM_DIR, else the data folder's terminals/, one NAME.json each;\n"
           "a terminal whose address is \"sim:NAME\" is read from there. serve answers on 127.0.0.1 only (port 5005).\n";
}

// Exit status 2 marks misuse of the command line, apart from the 1 of a failed action.
int usage()
{
    std::fputs(usageText(), stderr);
    return 2;
}

// Logs under the tool's name and gives 1, so a command can end with return fail(...).
int fail(const QString &text)
{
    Log::failure(QStringLiteral("hr-terminal-sim"), text);
    return 1;
}

QString simDir()
{
    return Settings::terminalSimDir();
}

// The terminal NAME from its file; nullptr after saying why.
std::unique_ptr<SimulatedTerminal> loadTerminal(const QString &name)
{
    if (!Terminals::isValidSimulatorName(name)) {
        fail(QStringLiteral("\"%1\" is no terminal name (letters, digits, \".\", \"_\" and \"-\")").arg(name));
        return nullptr;
    }
    const QString path = Terminals::simulatorFile(simDir(), name);
    // A missing file is told apart from an unreadable one, so the message can point to create.
    if (!QFileInfo::exists(path)) {
        fail(QStringLiteral("there is no terminal %1 (%2); make it with create").arg(name, path));
        return nullptr;
    }
    QString error;
    std::unique_ptr<SimulatedTerminal> t = SimulatedTerminal::load(path, &error);
    if (!t)
        fail(error);
    return t;
}

int saveTerminal(const SimulatedTerminal &t, const QString &path)
{
    QString error;
    return t.save(path, &error) ? 0 : fail(error);
}

// Parses as 64-bit first, so a value past qint32 such as 3000000000 is refused instead of
// wrapping. Zero and negative numbers are refused too.
std::optional<qint32> positiveNumber(const QString &text)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok || v < 1 || v > 2147483647)
        return std::nullopt;
    return qint32(v);
}

// Accepts only "create NAME" or "create NAME --machine N"; anything else is a usage error. The
// machine number is 1 unless given.
int create(const QStringList &a)
{
    qint32 machine = 1;
    if (a.size() == 4 && a[2] == QLatin1String("--machine")) {
        const auto n = positiveNumber(a[3]);
        if (!n)
            return fail(QStringLiteral("the machine number must run from 1 to 2147483647"));
        machine = *n;
    } else if (a.size() != 2) {
        return usage();
    }
    if (!Terminals::isValidSimulatorName(a[1]))
        return fail(QStringLiteral("\"%1\" is no terminal name (letters, digits, \".\", \"_\" and \"-\")").arg(a[1]));
    if (!QDir().mkpath(simDir()))
        return fail(QStringLiteral("cannot make the folder %1").arg(simDir()));
    const QString path = Terminals::simulatorFile(simDir(), a[1]);
    // An existing file is never overwritten, so create cannot wipe a terminal's users and records.
    if (QFileInfo::exists(path))
        return fail(QStringLiteral("the terminal %1 exists already (%2)").arg(a[1], path));
    return saveTerminal(SimulatedTerminal(machine), path);
}

int enrol(const QStringList &a)
{
    if (a.size() != 3 && a.size() != 4)
        return usage();
    auto t = loadTerminal(a[1]);
    if (!t)
        return 1;
    const auto number = positiveNumber(a[2]);
    if (!number)
        return fail(QStringLiteral("the enrolment number must run from 1 to 2147483647"));
    // A number already on the terminal is refused. Without PERSON, a.value(3) gives an empty name.
    if (!t->enrol(*number, a.value(3)))
        return fail(QStringLiteral("%1 is enrolled on %2 already").arg(*number).arg(a[1]));
    // Saves to the path the terminal was loaded from, not to a path rebuilt from the name.
    return saveTerminal(*t, t->file());
}

int punch(const QStringList &a)
{
    if (a.size() < 3 || a.size() > 5)
        return usage();
    auto t = loadTerminal(a[1]);
    if (!t)
        return 1;
    const auto number = positiveNumber(a[2]);
    if (!number)
        return fail(QStringLiteral("the enrolment number must run from 1 to 2147483647"));
    // The moment as the terminal's clock reads it, never taken through the time zone: 01:30 of a
    // spring-forward night is a time like any other.
    QDateTime when = WallClock::now();
    if (a.size() > 3) {
        // The moment usually arrives as two arguments, date and time, joined here with one blank.
        // The length of 16 allows only "YYYY-MM-DD HH:MM", so a lone date or a time with seconds
        // fails; a single quoted argument of that shape also works.
        const QString text = a.mid(3).join(QLatin1Char(' '));
        when = text.size() == 16 ? WallClock::fromText(text) : QDateTime();
        if (!when.isValid())
            return fail(QStringLiteral("the moment must read YYYY-MM-DD HH:MM"));
    }
    if (!t->punch(*number, when))
        return fail(QStringLiteral("%1 is not enrolled on %2").arg(*number).arg(a[1]));
    return saveTerminal(*t, t->file());
}

int switchTerminal(const QStringList &a)
{
    // Only the exact words on and off are accepted. A serving process picks up the saved state
    // when the next read disables the terminal.
    if (a.size() != 3 || (a[2] != QLatin1String("on") && a[2] != QLatin1String("off")))
        return usage();
    auto t = loadTerminal(a[1]);
    if (!t)
        return 1;
    t->setOnline(a[2] == QLatin1String("on"));
    return saveTerminal(*t, t->file());
}

int show(const QStringList &a)
{
    if (a.size() != 2)
        return usage();
    auto t = loadTerminal(a[1]);
    if (!t)
        return 1;
    // Sizes are cast to long long to match %lld, whatever qsizetype is.
    std::printf("%s: users %lld, logs %lld, new %d, %s\n", qPrintable(a[1]), static_cast<long long>(t->users().size()),
                static_cast<long long>(t->logs().size()), t->newCount(), t->isOnline() ? "on" : "off");
    return 0;
}

// The served terminal, read again from its file each time a read begins, so that punches and
// switches made meanwhile with this tool count.
class FileTerminal : public Terminals::TerminalDriver {
public:
    // Takes ownership of the terminal already loaded; its file() is the path that reload reads
    // again.
    explicit FileTerminal(std::unique_ptr<SimulatedTerminal> t) : m_t(std::move(t)) {}

    Terminals::Answer SetIPAddress(const QString &address, qint32 port) override
    {
        return terminal()->SetIPAddress(address, port);
    }
    // A read begins by disabling the terminal, so the file is read again only then. Enabling at
    // the end of a read uses what is in memory.
    Terminals::Answer EnableDevice(qint32 m, bool enable) override
    {
        if (!enable)
            reload();
        return terminal()->EnableDevice(m, enable);
    }
    Terminals::Answer ReadGeneralLogData(qint32 m) override { return terminal()->ReadGeneralLogData(m); }
    Terminals::Answer ReadAllGLogData(qint32 m) override { return terminal()->ReadAllGLogData(m); }
    Terminals::Answer GetGeneralLogData(qint32 m, Terminals::LogRecord &r) override
    {
        return terminal()->GetGeneralLogData(m, r);
    }
    Terminals::Answer GetAllGLogData(qint32 m, Terminals::LogRecord &r) override { return terminal()->GetAllGLogData(m, r); }

private:
    SimulatedTerminal *terminal()
    {
        QMutexLocker lock(&m_mutex);
        return m_t.get();
    }
    // A failed load keeps the terminal served so far and logs why, so a broken file does not stop
    // serving.
    void reload()
    {
        QMutexLocker lock(&m_mutex);
        QString error;
        if (auto fresh = SimulatedTerminal::load(m_t->file(), &error))
            m_t = std::move(fresh);
        else
            Log::failure(QStringLiteral("hr-terminal-sim"), QStringLiteral("%1; serving what was read before").arg(error));
    }

    QMutex m_mutex;
    std::unique_ptr<SimulatedTerminal> m_t;
};

// Port 0 asks for any free port. The printed line then shows the port actually bound, read back
// through server.port().
int serve(QCoreApplication &app, const QStringList &a)
{
    quint16 port = Terminals::DefaultPort;
    if (a.size() == 4 && a[2] == QLatin1String("--port")) {
        bool ok = false;
        const int p = a[3].toInt(&ok);
        if (!ok || p < 0 || p > 65535)
            return fail(QStringLiteral("the port must run from 0 (any free port) to 65535"));
        port = quint16(p);
    } else if (a.size() != 2) {
        return usage();
    }
    auto t = loadTerminal(a[1]);
    if (!t)
        return 1;
    Terminals::SimulatorServer server(std::make_shared<FileTerminal>(std::move(t)));
    QString error;
    if (!server.listen(port, &error))
        return fail(error);
    std::printf("serving %s on 127.0.0.1:%u\n", qPrintable(a[1]), unsigned(server.port()));
    // Flushed at once, so a process reading the output sees the port before the event loop blocks.
    std::fflush(stdout);
    // Runs the event loop until the process is stopped; its result becomes the exit status.
    return app.exec();
}

// Accepts "demo DATABASE" or "demo DATABASE --date YYYY-MM-DD". Without a date the day is today's
// local date.
int demo(const QStringList &a)
{
    QDate day = QDate::currentDate();
    if (a.size() == 4 && a[2] == QLatin1String("--date")) {
        day = QDate::fromString(a[3], Qt::ISODate);
        if (!day.isValid())
            return fail(QStringLiteral("the date must read YYYY-MM-DD"));
    } else if (a.size() != 2) {
        return usage();
    }
    QString error;
    Db::DbTarget target = Db::DbTarget::parse(a[1], Settings::defaultDbUser(), &error);
    // A parse message is reported as a failure (exit 1), while an invalid target without a message
    // is a usage error (exit 2).
    if (!error.isEmpty())
        return fail(error);
    if (!target.isValid())
        return usage();
    // A PostgreSQL target given without a password takes the one Settings keeps for its user.
    if (target.engine == Db::Engine::PostgreSQL && target.password.isEmpty())
        target.password = Settings::dbPasswordFor(target.user);
    // The database is opened read-only: the demo only queries Maquina, Employee and Schedule and
    // writes only the JSON files.
    target.readOnly = true;
    Db::setFailureLog(false);
    Db::setTarget(target);
    SimDemo::Result r;
    if (!SimDemo::fillTerminals(simDir(), day, &r, &error))
        return fail(error);
    std::printf("%d simulated terminals in %s: %d people enrolled, %d punches of %s added\n", r.terminals, qPrintable(simDir()),
                r.enrolled, r.punches, qPrintable(day.toString(Qt::ISODate)));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The core application comes first, because serve runs its event loop.
    QCoreApplication app(argc, argv);
    // What is written to files never follows the office's locale: LC_NUMERIC stays "C" (NumericLocale.h).
    NumericLocale::keepC();
    // mid(1) drops the program name. --help or -h anywhere prints usage to stdout and exits 0
    // before any command runs.
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (args.isEmpty())
        return usage();
    const QString &command = args.first();
    // Every branch below sets rc; an unknown command gets its value from usage.
    int rc = 2;
    if (command == QLatin1String("create"))
        rc = create(args);
    else if (command == QLatin1String("enrol"))
        rc = enrol(args);
    else if (command == QLatin1String("punch"))
        rc = punch(args);
    else if (command == QLatin1String("switch"))
        rc = switchTerminal(args);
    else if (command == QLatin1String("show"))
        rc = show(args);
    else if (command == QLatin1String("serve"))
        rc = serve(app, args);
    else if (command == QLatin1String("demo")) {
        // Only demo installs the server objects, as it is the one command that uses the database.
        Db::ServerObjects::install();
        rc = demo(args);
    } else
        rc = usage();
    // Connections are closed on every path that reaches here, including after serve's event loop
    // ends.
    Db::closeAllConnections();
    return rc;
}
