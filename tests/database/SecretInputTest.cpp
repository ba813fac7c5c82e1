// Passwords reach the tools where no one else can read them: typed at a terminal without being
// shown, or taken from the environment, never from the arguments (which `ps` shows to everyone).
#include "TestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Reads what the terminal shows until the text holds `until` or the child's side closes.
QByteArray readTerminal(int fd, const QByteArray &until, int timeoutMs)
{
    QByteArray seen;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end && (until.isEmpty() || !seen.contains(until))) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char buf[512];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0)
            break; // the child's side is closed
        seen.append(buf, int(n));
    }
    return seen;
}

} // namespace

// hrdb init asks for the administrator's password at a terminal without showing what is typed, and
// still takes it.
TEST(SecretInput, TheAdministratorsPasswordIsNotShownAsItIsTyped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The path is converted before the fork, so the child only has to hand an existing buffer to
    // execl.
    const QByteArray db = dir.filePath(QStringLiteral("new.db")).toLocal8Bit();
    const QByteArray password = "Typed-secret-4711";
    int master = -1;
    // forkpty gives the child a new terminal as its standard streams, so the tool sees a real
    // terminal and prompts there, while the parent reads and types through master.
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0) << "forkpty: " << std::strerror(errno);
    if (child == 0) {
        // Without HR_ADMIN_PASSWORD in the child's environment, the terminal is the only place
        // left for the password to come from.
        unsetenv("HR_ADMIN_PASSWORD");
        execl(HR_DB_TOOL, "hrdb", "init", db.constData(), static_cast<char *>(nullptr));
        // _exit keeps a failed child from running the parent's exit handlers or flushing its
        // copied buffers, and 127 marks that the tool could not be started.
        _exit(127);
    }
    // The prompt text read here is kept and added to what the terminal shows later, so the check
    // for the password covers the whole session.
    const QByteArray prompt = readTerminal(master, "Password of the administrator", 30000);
    ASSERT_TRUE(prompt.contains("Password of the administrator")) << prompt.constData();
    // The password goes in only through the terminal; if the tool left echo on, the terminal would
    // send it back through master and `shown` would contain it.
    ASSERT_EQ(write(master, password.constData() + 0, size_t(password.size())), password.size());
    ASSERT_EQ(write(master, "\n", 1), 1);
    // An empty marker drains everything the terminal shows until the tool exits and its side
    // closes, or sixty seconds pass.
    const QByteArray shown = prompt + readTerminal(master, {}, 60000);
    int status = -1;
    // The child is reaped before master is closed, so the terminal is not taken away while the
    // tool still runs.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(master);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown.constData();
    EXPECT_FALSE(shown.contains(password)) << shown.constData();
    EXPECT_TRUE(shown.contains("administrator created")) << shown.constData();
    EXPECT_TRUE(QFileInfo::exists(QString::fromLocal8Bit(db)));
}

namespace {

// A server on loopback that speaks PostgreSQL's protocol as far as a cleartext password: it asks
// for one, keeps the user and the password it is given, and refuses the login.
class PasswordCatcher {
public:
    // The zero-filled address has port 0, so the kernel picks a free loopback port, which
    // getsockname reads back. On any failure the constructor returns with m_port still 0 and no
    // thread, which the test catches through port().
    PasswordCatcher()
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (m_fd < 0 || bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(m_fd, 4) != 0 ||
            getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &len) != 0)
            return;
        m_port = ntohs(a.sin_port);
        // The thread starts only after m_fd and m_port are set, so serve never sees them change.
        m_thread = std::thread([this] { serve(); });
    }
    ~PasswordCatcher()
    {
        // Setting m_stop and then shutting the listening socket makes a blocked accept fail, so
        // serve returns and join does not hang.
        m_stop = true;
        shutdown(m_fd, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        close(m_fd);
    }
    int port() const { return m_port; }
    // The user and the password the last client gave.
    QPair<QByteArray, QByteArray> caught()
    {
        // client writes these fields on the server thread, so they are read under the same lock.
        const std::lock_guard lock(m_mutex);
        return {m_user, m_password};
    }
    // Called before each case, so a client that never reaches the password step leaves empty
    // fields rather than the previous case's values.
    void forget()
    {
        const std::lock_guard lock(m_mutex);
        m_user.clear();
        m_password.clear();
    }

private:
    // recv may return fewer bytes than asked for, so the loop reads until n bytes have arrived; a
    // closed or failed socket gives false, and the caller drops the client.
    static bool readAll(int fd, char *buf, size_t n)
    {
        while (n > 0) {
            const ssize_t r = recv(fd, buf, n, 0);
            if (r <= 0)
                return false;
            buf += r;
            n -= size_t(r);
        }
        return true;
    }
    // Each byte goes through quint8 first, so a negative char is not sign-extended into the upper
    // bits; for example, bytes 00 00 00 08 give 8.
    static quint32 be(const char *p)
    {
        return quint32(quint8(p[0])) << 24 | quint32(quint8(p[1])) << 16 | quint32(quint8(p[2])) << 8 | quint8(p[3]);
    }
    void client(int fd)
    {
        char head[8];
        QByteArray startup;
        for (;;) { // encryption requests are answered "N"; then comes the startup message
            if (!readAll(fd, head, 8))
                return;
            // Each message read here starts with a big-endian length that counts itself, followed
            // by a big-endian code, so the body is len - 8 bytes.
            const quint32 len = be(head), code = be(head + 4);
            // Lengths too short to hold the header, or implausibly large, end the client instead
            // of sizing a buffer from them.
            if (len < 8 || len > 10000)
                return;
            QByteArray rest(int(len - 8), '\0');
            if (!readAll(fd, rest.data(), rest.size()))
                return;
            // These two codes get the one-byte "N" answer and the loop reads the next message. Any
            // other code is taken as the startup message.
            if (code == 80877103 || code == 80877104) {
                send(fd, "N", 1, 0);
                continue;
            }
            startup = rest;
            break;
        }
        // The startup body is NUL-separated name/value pairs. Stepping by two and stopping before
        // a lone last field picks the value after "user": for example,
        // user\0office\0dbname\0office\0\0 gives office.
        const QList<QByteArray> fields = startup.split('\0');
        for (int i = 0; i + 1 < fields.size(); i += 2)
            if (fields[i] == "user") {
                const std::lock_guard lock(m_mutex);
                m_user = fields[i + 1];
            }
        // After sending these bytes the server expects a 'p' message whose big-endian length
        // counts its own four bytes.
        const char askCleartext[] = {'R', 0, 0, 0, 8, 0, 0, 0, 3};
        send(fd, askCleartext, sizeof askCleartext, 0);
        char type;
        if (!readAll(fd, &type, 1) || type != 'p' || !readAll(fd, head, 4))
            return;
        // The length counts itself, so the body is that value less 4; a length of 4 gives an empty
        // body, which the size check drops.
        QByteArray pw(int(be(head)) - 4, '\0');
        if (pw.size() < 1 || !readAll(fd, pw.data(), pw.size()))
            return;
        {
            const std::lock_guard lock(m_mutex);
            // The password body ends in a NUL, and only the text before it is kept. With no NUL,
            // indexOf gives -1 and left keeps the whole body.
            m_password = pw.left(pw.indexOf('\0'));
        }
        // Each error field is a type letter and text ended by a NUL, and one more NUL ends the
        // list. The M text is what the test later looks for in the tool's error output.
        const QByteArray fields2 = QByteArray("SFATAL") + '\0' + "C28P01" + '\0' + "Mpassword caught by the test" + '\0' + '\0';
        QByteArray error("E");
        // The length word counts itself and the fields but not the 'E' type byte, and it is
        // written big-endian one byte at a time.
        const quint32 n = quint32(fields2.size() + 4);
        error.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
        error.append(fields2);
        send(fd, error.constData(), size_t(error.size()), 0);
    }
    // Clients are served one at a time on this thread. The loop ends when accept fails, which the
    // destructor's shutdown brings about.
    void serve()
    {
        while (!m_stop) {
            const int fd = accept(m_fd, nullptr, nullptr);
            if (fd < 0)
                return;
            client(fd);
            close(fd);
        }
    }
    std::mutex m_mutex;
    // Guarded by m_mutex, since client writes them on the server thread while the test reads them.
    QByteArray m_user, m_password;
    int m_fd = -1;
    int m_port = 0;
    // Atomic because the destructor sets it on the test's thread while serve reads it on its own
    // thread.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace

// The tools that name a PostgreSQL database without a password give the server the password of
// the settings (HR_DB_PASSWORD, or HR_REPORT_DB_PASSWORD for the report login), as the programs do;
// the arguments hold none.
TEST(SecretInput, TheToolsTakeTheDatabasePasswordFromTheEnvironment)
{
    PasswordCatcher server;
    ASSERT_GT(server.port(), 0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // connect_timeout bounds how long a tool waits if the catcher cannot be reached.
    const QString database = QStringLiteral("host=127.0.0.1 port=%1 dbname=office connect_timeout=10").arg(server.port());
    struct Case {
        const char *tool;
        QStringList args;
        QList<QPair<QString, QString>> env;
        QByteArray user, password;
    };
    // Every case starts from these office settings. The second case adds the report login, whose
    // user and password the catcher must see instead of office's.
    const QList<QPair<QString, QString>> office = {{QStringLiteral("HR_DB_USER"), QStringLiteral("office")},
                                                   {QStringLiteral("HR_DB_PASSWORD"), QStringLiteral("Office-secret-1")}};
    const QList<Case> cases = {
        {HR_REPORT_TOOL,
         {QStringLiteral(HR_REPORT_FOLDER "/Employees main list.fr3"), dir.filePath(QStringLiteral("out.pdf")),
          QStringLiteral("--db"), database, QStringLiteral("--sql"), QStringLiteral("SELECT 1 AS ID")},
         office,
         "office",
         "Office-secret-1"},
        {HR_REPORT_TOOL,
         {QStringLiteral(HR_REPORT_FOLDER "/Employees main list.fr3"), dir.filePath(QStringLiteral("out.pdf")),
          QStringLiteral("--db"), database, QStringLiteral("--sql"), QStringLiteral("SELECT 1 AS ID")},
         office + QList<QPair<QString, QString>>{{QStringLiteral("HR_REPORT_DB_USER"), QStringLiteral("reader")},
                                                 {QStringLiteral("HR_REPORT_DB_PASSWORD"), QStringLiteral("Reader-secret-2")}},
         "reader",
         "Reader-secret-2"},
        {HR_DB_TOOL,
         {QStringLiteral("init"), database},
         office + QList<QPair<QString, QString>>{{QStringLiteral("HR_ADMIN_PASSWORD"), QStringLiteral("Admin-secret-3")}},
         "office",
         "Office-secret-1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromUtf8(c.tool), c.args.join(QLatin1Char(' '))).toStdString());
        server.forget();
        // The runner's environment is kept for everything else, but PG and report variables from
        // outside are removed, so no stray user or password can reach the tools.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"PGPASSWORD", "PGPASSFILE", "PGUSER", "HR_REPORT_DB_USER", "HR_REPORT_DB_PASSWORD"})
            env.remove(QString::fromLatin1(name));
        // The file named here is never created in the fresh temporary folder, so no password file
        // can supply a password.
        env.insert(QStringLiteral("PGPASSFILE"), dir.filePath(QStringLiteral("none")));
        // Both encryption modes are disabled so the session stays in the plain protocol the
        // catcher speaks.
        env.insert(QStringLiteral("PGGSSENCMODE"), QStringLiteral("disable"));
        env.insert(QStringLiteral("PGSSLMODE"), QStringLiteral("disable"));
        // offscreen lets the report tool run without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const auto &[name, value] : c.env)
            env.insert(name, value);
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.start(QString::fromUtf8(c.tool), c.args);
        ASSERT_TRUE(tool.waitForFinished(60000));
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        // The catcher always refuses the login, so every case expects exit code 1. Its message
        // showing up in stderr proves the tool really reached the catcher.
        EXPECT_EQ(tool.exitCode(), 1) << qPrintable(err);
        EXPECT_TRUE(err.contains(QStringLiteral("password caught by the test"))) << qPrintable(err);
        // The password has to reach the server, yet it must not appear in the tool's own error
        // output.
        EXPECT_FALSE(err.contains(QString::fromUtf8(c.password))) << qPrintable(err);
        EXPECT_EQ(server.caught().first, c.user);
        EXPECT_EQ(server.caught().second, c.password);
    }
}
