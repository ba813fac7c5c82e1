// A terminal's address is read once, as the network terminal reads it, and a terminal whose
// address leads where another row's does is refused: the same host and port number however they
// are written, the same simulated terminal. Nothing is stored when an address is refused.
#include "TerminalAddress.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "EnvGuard.h"
#include "OpenTerminal.h"
#include "Rights.h"
#include "SimulatedTerminal.h"
#include "TerminalRead.h"
#include "TessipData.h"
#include "TestDatabase.h"
#include "TestLogin.h"

#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QTemporaryDir>

using Address = Terminals::TerminalAddress;

namespace {

// Refusal texts of the default edition. CorlanthRefusesInPortuguese checks the same refusals in
// Portuguese.
const QString PortText = QStringLiteral("The port after \":\" in the address must be a number from 1 to 65535.");
const QString Unreadable = QStringLiteral("The address cannot be read.");

} // namespace

class TerminalAddress : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        setEdition(Edition::Pelmora);
        // Saving and reading terminals run under these two rights.
        TestLogin::logIn({.id = 1, .rights = {int(Right::MoveToBranchAndTerminals), int(Right::AttendanceData)}});
        // Names are looked up on this machine alone: the host's own name as its hosts file says
        // (127.0.0.1 where the file does not name it), any other name not at all.
        Address::setResolver([](const QString &name) -> QStringList {
            // Any name other than this machine's resolves to no address, so no case depends on
            // outside name servers.
            if (name != ownName())
                return {};
            QFile hosts(QStringLiteral("/etc/hosts"));
            // Any line of the hosts file holding the name, case-sensitively, sends the name to the
            // system lookup. Otherwise the name resolves to 127.0.0.1.
            if (hosts.open(QIODevice::ReadOnly) &&
                QString::fromUtf8(hosts.readAll()).split(QLatin1Char('\n')).filter(name).size() > 0) {
                QStringList out;
                for (const QHostAddress &a : QHostInfo::fromName(name).addresses())
                    out << a.toString();
                return out;
            }
            return {QStringLiteral("127.0.0.1")};
        });
        run("INSERT INTO Ponto (ID, Name) VALUES (1, 'Central')");
        // 12's address does not read (stored before the check): it leads nowhere and blocks nothing.
        run("INSERT INTO Maquina (ID, PontoID, IP, Note) VALUES (114, 1, '127.0.0.1:5105', ''), (5, 1, ' 127.0.0.1', ''),"
            " (6, 1, 'sim:gate-6', ''), (7, 1, '[::1]:6000', ''), (8, 1, 'Portaria.local', ''),"
            " (12, 1, '127.0.0.1:5107:1', '')");
    }
    void TearDown() override
    {
        // Undoes every global the fixture or a test set: resolver, opener, login and edition.
        Address::setResolver({});
        Terminals::setOpener({});
        BasSecurity::ResetLoginState();
        setEdition(Edition::Pelmora);
        DbTest::TearDown();
    }

    static void run(const char *sql)
    {
        const Db::Result r = Db::exec(Db::SqlText(QString::fromUtf8(sql)));
        ASSERT_TRUE(r.ok) << sql << ": " << qPrintable(r.error);
    }
    static int count(const char *sql) { return Db::scalar(Db::SqlText(QString::fromUtf8(sql))).toInt(); }
    // Lower-cased so that it matches names as the resolver and keys compare them.
    static QString ownName() { return QHostInfo::localHostName().toLower(); }
};

// How one address reads: its host and port, or why it does not read.
TEST_P(TerminalAddress, AnAddressReadsAsHostThenPortNumberWithIPv6InBrackets)
{
    using P = Address::Problem;
    struct Case {
        const char *text;
        P problem;
        const char *host; // when it reads
        int port;
        // key() is the form addresses are compared in. Names and "sim:" are lower-cased and a
        // name's trailing dot is dropped. IPv6 is compressed in brackets, IPv4-mapped IPv6 becomes
        // IPv4, and port zeros are dropped: "[0:0::1]:06000" becomes "[::1]:6000".
        const char *key;
    };
    const Case cases[] = {
        {"127.0.0.1", P::None, "127.0.0.1", 5005, "127.0.0.1:5005"},
        {" 127.0.0.1:05105 ", P::None, "127.0.0.1", 5105, "127.0.0.1:5105"},
        {"127.0.0.1:05005", P::None, "127.0.0.1", 5005, "127.0.0.1:5005"},
        {"127.0.0.1:65535", P::None, "127.0.0.1", 65535, "127.0.0.1:65535"},
        {"Portaria.Local:5105", P::None, "Portaria.Local", 5105, "portaria.local:5105"},
        {"[::1]", P::None, "::1", 5005, "[::1]:5005"},
        {"[0:0::1]:06000", P::None, "0:0::1", 6000, "[::1]:6000"},
        {"::1", P::None, "::1", 5005, "[::1]:5005"},
        {"[::ffff:127.0.0.1]:52105", P::None, "::ffff:127.0.0.1", 52105, "127.0.0.1:52105"},
        {"localhost.:52105", P::None, "localhost.", 52105, "localhost:52105"},
        {"LocalHost:52105", P::None, "LocalHost", 52105, "localhost:52105"},
        {"sim:gate-6", P::None, "gate-6", 0, "sim:gate-6"},
        {" SIM:Gate-6", P::None, "Gate-6", 0, "sim:gate-6"},
        {"127.0.0.1:5005:1", P::BadHost, "", 0, ""},
        {"[::1]:70000", P::BadPort, "", 0, ""},
        {"127.0.0.1:0", P::BadPort, "", 0, ""},
        {"127.0.0.1:", P::BadPort, "", 0, ""},
        {"127.0.0.1:abc", P::BadPort, "", 0, ""},
        {"127.0.0.1:-5", P::BadPort, "", 0, ""},
        {"127.0.0.1:99999999999", P::BadPort, "", 0, ""},
        {"127.0.0.1: 5005", P::BadPort, "", 0, ""},
        {":5005", P::BadHost, "", 0, ""},
        {"10.0.0.999", P::BadHost, "", 0, ""},
        {"gate 5", P::BadHost, "", 0, ""},
        {"[::1", P::BadHost, "", 0, ""},
        {"[::1]5005", P::BadHost, "", 0, ""},
        {"[127.0.0.1]:5005", P::BadHost, "", 0, ""},
        {"sim:", P::BadSimulatorName, "", 0, ""},
        {"sim:../gate", P::BadSimulatorName, "", 0, ""},
        {"   ", P::Empty, "", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        P problem = P::None;
        // 5005 is the port for addresses without one. A bare IPv6 address such as "::1" never
        // carries its own port.
        const std::optional<Address> a = Address::parse(QString::fromUtf8(c.text), 5005, &problem);
        EXPECT_EQ(problem, c.problem);
        // Stops the case before a missing address would be dereferenced.
        ASSERT_EQ(a.has_value(), c.problem == P::None);
        if (!a)
            continue;
        EXPECT_EQ(a->host, QString::fromUtf8(c.host));
        EXPECT_EQ(a->port, c.port);
        EXPECT_EQ(a->key(), QString::fromUtf8(c.key));
    }
    // Without a port of its own, an address takes the one given, which must be a port too.
    EXPECT_EQ(Address::parse(QStringLiteral("10.0.0.9"), 4370)->port, 4370);
    // No port of its own and a given port of 0: no address. The next line shows that 0 is harmless
    // when the address names its own port.
    EXPECT_FALSE(Address::parse(QStringLiteral("10.0.0.9"), 0));
    EXPECT_EQ(Address::parse(QStringLiteral("10.0.0.9:5005"), 0)->port, 5005);
}

// A new terminal 131 (or terminal 114 edited) with each address: stored, or refused with its
// reason and nothing stored.
TEST_P(TerminalAddress, AnAddressThatDoesNotReadOrLeadsToAnotherRowsTerminalIsRefused)
{
    const auto taken = [](int id, const char *ip) {
        return QStringLiteral("The terminal %1 already has the address %2.").arg(id).arg(QString::fromUtf8(ip));
    };
    struct Case {
        const char *ip;
        std::optional<qint32> editing; // the terminal edited; none: a new one
        QString refusal;               // empty: stored
    };
    const Case cases[] = {
        {"127.0.0.1:05105", std::nullopt, taken(114, "127.0.0.1:5105")},
        {"127.0.0.1:05005", std::nullopt, taken(5, "127.0.0.1")},
        {"127.0.0.1:5005", std::nullopt, taken(5, "127.0.0.1")},
        {"[0::1]:06000", std::nullopt, taken(7, "[::1]:6000")},
        {"::1:6000", std::nullopt, QString()}, // a bare IPv6 address: the host ::1:6000 on 5005
        {"SIM:GATE-6", std::nullopt, taken(6, "sim:gate-6")},
        {"portaria.LOCAL:5005", std::nullopt, taken(8, "Portaria.local")},
        {"127.0.0.1:5005:1", std::nullopt, Unreadable},
        {"127.0.0.1:5107:1", std::nullopt, Unreadable},
        {"[::1]:70000", std::nullopt, PortText},
        {"127.0.0.1:0", std::nullopt, PortText},
        {"127.0.0.1:05106", std::nullopt, QString()},
        {"localhost:5105", std::nullopt, taken(114, "127.0.0.1:5105")},
        {"LOCALHOST.:5105", std::nullopt, taken(114, "127.0.0.1:5105")},
        {"[::ffff:127.0.0.1]:5105", std::nullopt, taken(114, "127.0.0.1:5105")},
        {"[::ffff:7f00:1]:5105", std::nullopt, taken(114, "127.0.0.1:5105")},
        {"localhost", std::nullopt, taken(5, "127.0.0.1")},
        {"[::1]:5105", std::nullopt, QString()}, // ::1 is not 127.0.0.1
        {"localhost:6000", std::nullopt, taken(7, "[::1]:6000")},
        {"127.0.0.1:05105", 114, QString()}, // its own address, written otherwise
        {"127.0.0.1", 114, taken(5, "127.0.0.1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ip);
        // Each case starts without terminal 131, since any case that is stored adds it.
        run("DELETE FROM Maquina WHERE ID = 131");
        const int before = count("SELECT COUNT(*) FROM Maquina");
        // Kept so a refused edit of 114 can be shown to leave its address as it was.
        const QString oldIp = Db::scalar(Db::SqlText(QStringLiteral("SELECT IP FROM Maquina WHERE ID = 114"))).toString();
        const TessipData::Terminal t{c.editing.value_or(131), 1, QString::fromUtf8(c.ip), QStringLiteral("")};
        QString error;
        QString refusal;
        const bool saved = TessipData::save(t, c.editing, &error, &refusal);
        EXPECT_EQ(saved, c.refusal.isEmpty()) << qPrintable(error);
        // Only the start is compared, since an unreadable address's refusal may go on past the
        // quoted text. The next check makes an empty expected refusal mean none at all.
        EXPECT_TRUE(refusal.startsWith(c.refusal)) << qPrintable(refusal);
        EXPECT_EQ(refusal.isEmpty(), c.refusal.isEmpty());
        if (saved) {
            EXPECT_EQ(Db::scalar(Db::SqlText(QStringLiteral("SELECT IP FROM Maquina WHERE ID = ?"), {t.id})).toString(), t.ip);
        } else {
            // A refusal is also the error returned to the caller.
            EXPECT_EQ(error, refusal);
            EXPECT_EQ(count("SELECT COUNT(*) FROM Maquina"), before);
            EXPECT_EQ(count("SELECT COUNT(*) FROM Maquina WHERE ID = 131"), 0);
            EXPECT_EQ(Db::scalar(Db::SqlText(QStringLiteral("SELECT IP FROM Maquina WHERE ID = 114"))).toString(), oldIp);
        }
        // Puts 114 back after each case, since an edit that is stored changes its address.
        run("UPDATE Maquina SET IP = '127.0.0.1:5105' WHERE ID = 114");
    }
}

// The host's own name leads where its addresses do.
TEST_P(TerminalAddress, TheHostsOwnNameIsRefusedBesideItsAddress)
{
    run("INSERT INTO Maquina (ID, PontoID, IP, Note) VALUES (115, 1, '127.0.0.1:52105', '')");
    // Uses the fixture's resolver. The test is skipped where this machine's name does not lead to
    // 127.0.0.1.
    const QHash<QString, QStringList> resolved = Address::resolve({ownName()}, Terminals::NameLookupMs);
    if (!resolved.value(ownName()).contains(QStringLiteral("127.0.0.1")))
        GTEST_SKIP() << "the host's own name does not lead to 127.0.0.1 here";
    // Lower case, and upper case with a trailing dot, both compare as the same name.
    for (const QString &ip : {ownName() + QStringLiteral(":52105"), ownName().toUpper() + QStringLiteral(".:52105")}) {
        SCOPED_TRACE(ip.toStdString());
        QString error;
        QString refusal;
        EXPECT_FALSE(TessipData::save({131, 1, ip, QString()}, std::nullopt, &error, &refusal));
        EXPECT_EQ(refusal, QStringLiteral("The terminal 115 already has the address 127.0.0.1:52105."));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Maquina WHERE ID = 131"), 0);
}

// Rows that reach one terminal under other addresses (saved before they were compared): the
// terminal is read under the lowest number only; a read, or a read of all, through the other
// rows is refused and stores nothing.
TEST_P(TerminalAddress, AReadThroughASecondNameOfOneTerminalStoresNothing)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    // Anything the reads write to the data folder goes to this temporary folder.
    EnvGuard dataDir("HR_DATA_DIR", data.path().toUtf8());
    run("INSERT INTO Maquina (ID, PontoID, IP, Note) VALUES (115, 1, '127.0.0.1:52105', ''), (116, 1, 'localhost:52105', ''),"
        " (117, 1, '[::ffff:127.0.0.1]:52105', ''), (118, 1, 'localhost.:52105', '')");
    run("INSERT INTO Employee (ID, Name, PontoID) VALUES (301, 'A', 1), (302, 'B', 1)");
    const auto sim = std::make_shared<Terminals::SimulatedTerminal>(115);
    for (int e : {301, 302}) {
        sim->enrol(e, QString());
        sim->punch(e, QDateTime(QDate(2024, 5, 6), QTime(8, e - 300)));
    }
    // Every address opens the same simulated terminal, so each row really reaches it.
    Terminals::setOpener([sim](const QString &) { return sim; });

    TerminalRead::Hooks hooks;
    const TerminalRead::Result first =
        TerminalRead().intoAttendance({QStringLiteral("127.0.0.1:52105"), QStringLiteral("Central"), 115}, false, hooks);
    ASSERT_TRUE(first.stored) << qPrintable(first.failure);
    EXPECT_EQ(first.write.stored, 2);
    // Counted after the first read, so the final check shows the refused reads never took the
    // terminal out of use.
    const int calls = sim->callCount(Terminals::Op::EnableDevice);
    for (const auto &[id, ip] :
         {std::pair{116, "localhost:52105"}, {117, "[::ffff:127.0.0.1]:52105"}, {118, "localhost.:52105"}}) {
        SCOPED_TRACE(ip);
        // A read of all punches and a read of new ones are refused alike.
        for (const bool all : {true, false}) {
            const TerminalRead::Result r =
                TerminalRead().intoAttendance({QString::fromLatin1(ip), QStringLiteral("Central"), id}, all, hooks);
            EXPECT_EQ(r.fetch, TerminalRead::Fetch::Refused);
            EXPECT_TRUE(r.failure.startsWith(QStringLiteral("The terminal %1 (%2) is the terminal 115 (127.0.0.1:52105)")
                                                 .arg(id)
                                                 .arg(QString::fromLatin1(ip))))
                << qPrintable(r.failure);
            EXPECT_FALSE(r.stored);
        }
    }
    // Only the first read's two punches are stored.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Attendance"), 2);
    EXPECT_EQ(sim->callCount(Terminals::Op::EnableDevice), calls) << "the terminal was not even taken out of use";
}

TEST_P(TerminalAddress, CorlanthRefusesInPortuguese)
{
    // The same refusals as the default edition, now worded in Portuguese.
    setEdition(Edition::Corlanth);
    QString error;
    QString refusal;
    EXPECT_FALSE(
        TessipData::save({131, 1, QStringLiteral("127.0.0.1:05105"), QStringLiteral("")}, std::nullopt, &error, &refusal));
    EXPECT_EQ(refusal, QString::fromUtf8("O terminal 114 já tem o endereço 127.0.0.1:5105."));
    EXPECT_FALSE(TessipData::save({131, 1, QStringLiteral("[::1]:70000"), QStringLiteral("")}, std::nullopt, &error, &refusal));
    EXPECT_EQ(refusal, QString::fromUtf8("A porta depois de \":\" no endereço tem de ser um número de 1 a 65535."));
    EXPECT_FALSE(
        TessipData::save({131, 1, QStringLiteral("127.0.0.1:5005:1"), QStringLiteral("")}, std::nullopt, &error, &refusal));
    EXPECT_TRUE(refusal.startsWith(QString::fromUtf8("O endereço não pode ser lido."))) << qPrintable(refusal);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Maquina WHERE ID = 131"), 0);
}

HR_INSTANTIATE_ENGINES(TerminalAddress);
