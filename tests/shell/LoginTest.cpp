/*
 * Drives the login dialog FrmLogIn and BasSecurity::Login against a real test database, once per
 * engine. It also covers server-list problems that need no database. LoginTest writes a server
 * list with a dashless "localhost" entry and an entry for the test database, and makes the latter
 * the default; on PostgreSQL it supplies the shared database login through environment guards.
 * forgetConnection and useTestDatabase move the data layer away and back, so a test can tell
 * whether pressing Enter really reconnected. TestPrompter records every message the code would
 * show, and its queued answers stand in for the operator's replies.
 */
#include "BasData.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "EnvGuard.h"
#include "FrmLogIn.h"
#include "FrmStartUp.h"
#include "Passwords.h"
#include "ServerList.h"
#include "TestDatabase.h"
#include "TestPrompter.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

const QString Admin = QStringLiteral("admin");
const QString AdminPassword = QString::fromLatin1(TestDatabase::AdminPassword);
// The exact refusal text the dialog shows; tests compare it verbatim.
const QString InvalidUser = QStringLiteral("Invalid user.\nPemission denied.");

// Always writes dir/local.dat, so a second call in the same folder reuses that file name. Failures
// are non-fatal EXPECTs, so the path is still returned.
QString makeList(const QTemporaryDir &dir, const QList<QPair<QString, QString>> &entries)
{
    const QString path = dir.filePath(QStringLiteral("local.dat"));
    ServerList::Store store(path);
    EXPECT_TRUE(store.create(nullptr));
    for (const auto &[ip, name] : entries)
        EXPECT_TRUE(store.add(ip, name, nullptr).has_value());
    return path;
}

} // namespace

// The login against a real database on both engines, reached through a server-list entry.
class LoginTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Without a database nothing below may run; DbTest has already skipped or failed the test.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
        if (engine() == Db::Engine::PostgreSQL) {
            // The shared database login of the workstations is a setting; here it is the test server's.
            m_user = std::make_unique<EnvGuard>("HR_DB_USER", m_target.user.toUtf8());
            m_password = std::make_unique<EnvGuard>("HR_DB_PASSWORD", m_target.password.toUtf8());
            // A PostgreSQL entry is "host:port-dbname"; for example, host db, port 5432 and
            // database hr give "db:5432-hr". A SQLite entry is "sqlite-" followed by the file
            // path.
            m_ip = QStringLiteral("%1:%2-%3").arg(m_target.host).arg(m_target.port).arg(m_target.dbname);
        } else {
            m_ip = QStringLiteral("sqlite-") + m_target.path;
        }
        m_list = makeList(m_dir, {{QStringLiteral("localhost"), QStringLiteral("Entry without a dash")},
                                  {m_ip, QStringLiteral("Head office")}});
        ServerList::Store store(m_list);
        // The test database's entry was added second. It becomes the default, which the dialog
        // then lists first.
        ASSERT_EQ(store.setDefault(2, nullptr), ServerList::Store::Outcome::Done);
    }
    void TearDown() override
    {
        // The environment guards are dropped after the base teardown, password first, the reverse
        // of their creation order.
        DbTest::TearDown();
        m_password.reset();
        m_user.reset();
    }

    // Writes a known date to every Config row, so that a run of SetSvrDat shows up as a changed
    // date.
    void setSvrDate(const QDate &d) { ASSERT_TRUE(Db::exec(SqlText(QStringLiteral("UPDATE Config SET SvrDate = ?"), {d})).ok); }
    QDate svrDate() { return Db::toDate(Db::scalar(SqlText(QStringLiteral("SELECT SvrDate FROM Config")))); }

    // Points the data layer somewhere else, so that only a new connection reaches the database.
    void forgetConnection()
    {
        // Targets a fresh SQLite file in the temporary folder. Any later read of the test database
        // must then come from a connection that the dialog opened itself.
        Db::closeAllConnections();
        Db::DbTarget elsewhere;
        elsewhere.engine = Db::Engine::SQLite;
        elsewhere.path = m_dir.filePath(QStringLiteral("elsewhere.db"));
        Db::setTarget(elsewhere);
    }
    void useTestDatabase()
    {
        Db::closeAllConnections();
        Db::setTarget(m_target);
    }

    QTemporaryDir m_dir;
    QString m_list;
    QString m_ip;
    std::unique_ptr<EnvGuard> m_user;
    std::unique_ptr<EnvGuard> m_password;
};
HR_INSTANTIATE_ENGINES(LoginTest);

TEST_P(LoginTest, ThreeWrongPasswordsLeaveItOpenAndEveryPressReconnectsAndRunsSetSvrDat)
{
    TestPrompter p;
    FrmLogIn dlg;
    dlg.ServerListPath = m_list;
    ASSERT_TRUE(dlg.LoadServers());
    ASSERT_EQ(dlg.CboServer->count(), 2);
    EXPECT_EQ(dlg.CboServer->currentIndex(), 0); // the default entry, listed first
    EXPECT_EQ(dlg.CboServer->currentText(), QStringLiteral("Head office"));
    dlg.show();

    const QDate old(2001, 2, 3);
    dlg.TxtName->setText(Admin);
    // Each wrong password is tried from the same start: the old date on the test database, the
    // data layer pointed elsewhere, WorkDate cleared and the prompter emptied. Each press must
    // reconnect, run SetSvrDat and refuse.
    for (const QString &wrong : {QStringLiteral("admin-secreT"), QStringLiteral("nope1"), QStringLiteral("admin-secret ")}) {
        useTestDatabase();
        setSvrDate(old);
        forgetConnection();
        // Cleared, so that equality with the new date below proves the press set it again.
        BasMain::WorkDate = QDate();
        p.clear();
        dlg.TxtPass->setText(wrong);
        ASSERT_TRUE(dlg.CmdOK->isEnabled());
        QTest::mouseClick(dlg.CmdOK, Qt::LeftButton);
        EXPECT_EQ(p.texts(), QStringList{InvalidUser});
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_FALSE(dlg.accepted());
        EXPECT_EQ(BasSecurity::CurrentUserID, 0);
        // Connected anew to the chosen entry's database, and SetSvrDat ran there.
        EXPECT_EQ(Db::target().engine, m_target.engine);
        // SQLite targets are compared by file path, PostgreSQL targets by database name.
        EXPECT_EQ(Db::target().engine == Db::Engine::SQLite ? Db::target().path : Db::target().dbname,
                  engine() == Db::Engine::PostgreSQL ? m_target.dbname : m_target.path);
        EXPECT_NE(svrDate(), old);
        EXPECT_EQ(BasMain::WorkDate, svrDate());
    }

    // With the right password, the same reset is followed by an accepted, hidden dialog with
    // operator 1 logged in and the report path filled.
    useTestDatabase();
    setSvrDate(old);
    forgetConnection();
    p.clear();
    dlg.TxtPass->setText(AdminPassword);
    QTest::mouseClick(dlg.CmdOK, Qt::LeftButton);
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
    EXPECT_TRUE(dlg.accepted());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(BasSecurity::CurrentUserID, 1);
    EXPECT_NE(svrDate(), old);
    EXPECT_FALSE(BasData::ReportPath.isEmpty());
}

// A refused login is logged as refused, naming the operator when the name typed is one, and never
// the text typed: a password typed into the name box stays out of the log.
TEST_P(LoginTest, ARefusedLoginLogsTheKnownOperatorNeverTheTextTyped)
{
    TestPrompter p;
    struct Case {
        QString name;
        QString password;
        QString logged;
    };
    // "ADMIN" matches operator 1 regardless of case, and the log shows the stored name, not the
    // typed one. The second name matches no operator, so no name appears at all.
    const Case cases[] = {
        {QStringLiteral("ADMIN"), QStringLiteral("Wrong-Pass-1"),
         QStringLiteral("security: refused login for operator 1 (\"admin\"): wrong password\n")},
        {QStringLiteral("Typed-Secret-9"), QStringLiteral("Wrong-Pass-1"),
         QStringLiteral("security: refused login: the name typed is no operator's\n")},
    };
    for (const Case &c : cases) {
        // Each capture is read back before the next starts, so each case's log holds only its own
        // login.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(BasSecurity::Login(c.name, c.password));
        const QString log = QString::fromStdString(testing::internal::GetCapturedStderr());
        EXPECT_EQ(log, c.logged);
        EXPECT_FALSE(log.contains(c.password)) << qPrintable(log);
        EXPECT_FALSE(log.contains(QStringLiteral("Typed-Secret"))) << qPrintable(log);
    }
    // Each refusal also shows the usual message once.
    EXPECT_EQ(p.texts(), (QStringList{InvalidUser, InvalidUser}));
}

TEST_P(LoginTest, EnterIsDisabledWhileThePasswordIsBlankAndQuotesAreDropped)
{
    TestPrompter p;
    FrmLogIn dlg;
    dlg.ServerListPath = m_list;
    ASSERT_TRUE(dlg.LoadServers());
    dlg.show();
    EXPECT_FALSE(dlg.CmdOK->isEnabled());
    // Three spaces still count as blank, so the button stays disabled.
    QTest::keyClicks(dlg.TxtPass, QStringLiteral("   "));
    EXPECT_FALSE(dlg.CmdOK->isEnabled());
    // Enter with the button disabled does nothing.
    QTest::keyClick(dlg.TxtPass, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(p.shown.isEmpty());
    // The apostrophe is dropped as it is typed, leaving "   ab", which enables the button.
    QTest::keyClicks(dlg.TxtPass, QStringLiteral("a'b"));
    EXPECT_EQ(dlg.TxtPass->text(), QStringLiteral("   ab"));
    EXPECT_TRUE(dlg.CmdOK->isEnabled());
    EXPECT_TRUE(p.shown.isEmpty()); // dropped without a message
    dlg.TxtPass->clear();
    EXPECT_FALSE(dlg.CmdOK->isEnabled());

    // Enter in the password box presses the button once it is enabled.
    dlg.TxtName->setText(Admin);
    QTest::keyClicks(dlg.TxtPass, AdminPassword);
    QTest::keyClick(dlg.TxtPass, Qt::Key_Return);
    EXPECT_TRUE(dlg.accepted());
    EXPECT_EQ(BasSecurity::CurrentUserID, 1);
}

TEST_P(LoginTest, EscEndsWithoutALogin)
{
    TestPrompter p;
    FrmLogIn dlg;
    dlg.ServerListPath = m_list;
    ASSERT_TRUE(dlg.LoadServers());
    dlg.show();
    dlg.TxtName->setText(Admin);
    dlg.TxtPass->setText(AdminPassword);
    // Escape rejects even with a valid name and password filled in: there is no login and no
    // message.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.accepted());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(BasSecurity::CurrentUserID, 0);
    EXPECT_TRUE(p.shown.isEmpty());
}

TEST_P(LoginTest, AnEntryWithoutDashIsExplainedAndConnectsNowhere)
{
    for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        setEdition(e);
        TestPrompter p;
        FrmLogIn dlg;
        dlg.ServerListPath = m_list;
        ASSERT_TRUE(dlg.LoadServers());
        dlg.show();
        // Index 1 is "localhost", because the default entry is listed first.
        dlg.CboServer->setCurrentIndex(1);
        ASSERT_EQ(dlg.CboServer->currentData().toString(), QStringLiteral("localhost"));
        forgetConnection();
        const Db::DbTarget before = Db::target();
        dlg.TxtName->setText(Admin);
        dlg.TxtPass->setText(AdminPassword);
        // Called directly rather than through a click, so the button's enabled state does not
        // matter.
        dlg.CmdOK_Click();
        ASSERT_EQ(p.shown.size(), 1);
        EXPECT_EQ(p.shown[0].icon, MsgIcon::Exclamation);
        // The warning names the list file, the quoted entry and the missing "-". The target stays
        // where forgetConnection put it, and connectionFailed stays false.
        EXPECT_TRUE(p.shown[0].text.contains(m_list)) << qPrintable(p.shown[0].text);
        EXPECT_TRUE(p.shown[0].text.contains(QStringLiteral("\"localhost\""))) << qPrintable(p.shown[0].text);
        EXPECT_TRUE(p.shown[0].text.contains(QStringLiteral("\"-\""))) << qPrintable(p.shown[0].text);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_FALSE(dlg.connectionFailed());
        EXPECT_EQ(Db::target(), before);
        EXPECT_EQ(BasSecurity::CurrentUserID, 0);
    }
}

// Server-list troubles that need no database.
class LoginListTest : public testing::Test {
protected:
    void SetUp() override
    {
        setEdition(Edition::Pelmora);
        // Starts from Pelmora and a reset login state, so nothing from an earlier test carries
        // over.
        BasSecurity::ResetLoginState();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override { setEdition(Edition::Pelmora); }
    QTemporaryDir m_dir;
};

TEST_F(LoginListTest, MissingFileSaysHowToCreateAnEntryAndUnreadableFileNamesTheFault)
{
    const QString missing = m_dir.filePath(QStringLiteral("nowhere/local.dat"));
    {
        TestPrompter p;
        // Answers No to the Yes/No offer in the missing-file message; the file must then still not
        // exist.
        p.answer(MsgAnswer::No);
        FrmLogIn dlg;
        dlg.ServerListPath = missing;
        EXPECT_FALSE(dlg.LoadServers());
        ASSERT_EQ(p.shown.size(), 1);
        EXPECT_TRUE(p.shown[0].text.contains(missing)) << qPrintable(p.shown[0].text);
        EXPECT_TRUE(p.shown[0].text.contains(QStringLiteral("does not exist")));
        EXPECT_TRUE(p.shown[0].text.contains(QStringLiteral("Harnloft")));
        EXPECT_EQ(p.shown[0].buttons, MsgButtons::YesNo);
        EXPECT_FALSE(QFile::exists(missing));
    }
    {
        // The same through the environment variable, in Corlanth.
        setEdition(Edition::Corlanth);
        EnvGuard env(ServerList::PathVariable, missing.toUtf8());
        TestPrompter p;
        FrmLogIn dlg;
        EXPECT_EQ(dlg.serverListFile(), missing);
        // The list file is taken from the environment variable, and Accept gives up before opening
        // the dialog modally.
        EXPECT_FALSE(dlg.Accept()); // ends before showing anything modal
        ASSERT_EQ(p.shown.size(), 1);
        EXPECT_TRUE(p.shown[0].text.contains(missing));
        EXPECT_TRUE(p.shown[0].text.contains(QStringLiteral("Harnloft")));
        setEdition(Edition::Pelmora);
    }
    const QString broken = m_dir.filePath(QStringLiteral("broken.dat"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Text that is no server list gives a Critical message naming the file.
    f.write("this is no server list");
    f.close();
    TestPrompter p;
    FrmLogIn dlg;
    dlg.ServerListPath = broken;
    EXPECT_FALSE(dlg.LoadServers());
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(p.shown[0].text.contains(broken)) << qPrintable(p.shown[0].text);
    EXPECT_TRUE(p.shown[0].text.contains(QStringLiteral("cannot be read"))) << qPrintable(p.shown[0].text);
}

// The password box masks with "*", also when the dialog opens over the splash with its own style
// sheet, as at every start, in both editions.
TEST_F(LoginListTest, ThePasswordBoxShowsStarsOverTheSplash)
{
    for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        setEdition(e);
        FrmStartUp splash;
        splash.show();
        FrmLogIn dlg(&splash);
        dlg.show();
        QTest::keyClicks(dlg.TxtPass, QStringLiteral("abc1"));
        EXPECT_EQ(dlg.TxtPass->text(), QStringLiteral("abc1"));
        // Four typed characters show as four stars even under the splash's style sheet.
        EXPECT_EQ(dlg.TxtPass->displayText(), QStringLiteral("****"));
        if (const QString dir = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !dir.isEmpty())
            dlg.grab().save(dir + (e == Edition::Pelmora ? QStringLiteral("/FrmLogIn-pelmora.png")
                                                         : QStringLiteral("/FrmLogIn-corlanth.png")));
        dlg.hide();
        splash.hide();
    }
}

TEST_F(LoginListTest, EmptyListAsksForAServerFirst)
{
    const QString path = makeList(m_dir, {});
    for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        setEdition(e);
        TestPrompter p;
        FrmLogIn dlg;
        dlg.ServerListPath = path;
        ASSERT_TRUE(dlg.LoadServers());
        // An empty list selects nothing (-1), so pressing Enter only asks for a server.
        EXPECT_EQ(dlg.CboServer->currentIndex(), -1);
        dlg.show();
        dlg.TxtPass->setText(QStringLiteral("whatever"));
        dlg.CmdOK_Click();
        EXPECT_EQ(p.texts(), QStringList{e == Edition::Pelmora ? QStringLiteral("Select server first")
                                                               : QStringLiteral("Escolha um servidor primeiro")});
        EXPECT_EQ(p.shown[0].icon, MsgIcon::Exclamation);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.windowTitle(),
                  e == Edition::Pelmora ? QStringLiteral("System Security") : QStringLiteral("Sistema de Seguranca"));
        EXPECT_EQ(dlg.CmdOK->text(), e == Edition::Pelmora ? QStringLiteral("Enter") : QStringLiteral("Entrar"));
    }
}

TEST_F(LoginListTest, AFailureWhileConnectingClosesTheDialogWithoutALogin)
{
    // The entry names a database file in a folder that does not exist, so connecting fails. The
    // dialog then closes without a login.
    const QString path = makeList(
        m_dir, {{QStringLiteral("sqlite-") + m_dir.filePath(QStringLiteral("no/such/folder/hr.db")), QStringLiteral("Gone")}});
    TestPrompter p;
    FrmLogIn dlg;
    dlg.ServerListPath = path;
    ASSERT_TRUE(dlg.LoadServers());
    dlg.show();
    dlg.TxtName->setText(Admin);
    dlg.TxtPass->setText(AdminPassword);
    dlg.CmdOK_Click();
    EXPECT_FALSE(p.shown.isEmpty());
    EXPECT_EQ(p.shown.last().icon, MsgIcon::Critical);
    EXPECT_TRUE(dlg.connectionFailed());
    EXPECT_FALSE(dlg.accepted());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(BasSecurity::CurrentUserID, 0);
    // Closed so the failed connection does not reach later tests.
    Db::closeAllConnections();
}

TEST_F(LoginListTest, AnEntryNamingAMissingFileSaysHowADatabaseIsMadeAndMakesNone)
{
    const QString missing = m_dir.filePath(QStringLiteral("gone/hr.db"));
    const QString notHr = m_dir.filePath(QStringLiteral("notes.db"));
    {
        QFile f(notHr);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 4096 bytes of filler: a file that exists but is no HR database.
        f.write(QByteArray(4096, 'x'));
    }
    struct Case {
        QString file;
        const char *said;
    };
    // Each case must name the file and give its own hint, not the engine's raw "no such table".
    // The missing file and its folder are never created.
    for (const Case &c : {Case{missing, "hrdb init"}, Case{notHr, "is not an HR database"}}) {
        const QString list = makeList(m_dir, {{QStringLiteral("sqlite-") + c.file, QStringLiteral("Head office")}});
        TestPrompter p;
        FrmLogIn dlg;
        dlg.ServerListPath = list;
        ASSERT_TRUE(dlg.LoadServers());
        dlg.show();
        dlg.CboServer->setCurrentIndex(0);
        dlg.TxtName->setText(Admin);
        dlg.TxtPass->setText(AdminPassword);
        dlg.CmdOK_Click();
        ASSERT_FALSE(p.shown.isEmpty());
        EXPECT_TRUE(p.texts().join(QLatin1Char('|')).contains(c.file)) << qPrintable(p.texts().join(QLatin1Char('|')));
        EXPECT_TRUE(p.texts().join(QLatin1Char('|')).contains(QString::fromUtf8(c.said)))
            << qPrintable(p.texts().join(QLatin1Char('|')));
        EXPECT_FALSE(p.texts().join(QLatin1Char('|')).contains(QStringLiteral("no such table")))
            << qPrintable(p.texts().join(QLatin1Char('|')));
        EXPECT_EQ(BasSecurity::CurrentUserID, 0);
        // Removed because makeList reuses the same file name in the next round.
        QFile::remove(list);
    }
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("gone"))));
    Db::closeAllConnections();
}

// An accented name is matched with the search's case folding on both engines, at the login and in
// the names' unique index.
TEST_P(LoginTest, AnAccentedNameLogsInInAnyCaseAndIsUniqueInAnyCase)
{
    // The table name is quoted through the engine's dialect before being built into the statement.
    const QString user = Db::dialect().quote(QStringLiteral("User"));
    const QString password = QStringLiteral("Senha-Longa-7");
    ASSERT_TRUE(Db::exec(SqlText(QStringLiteral("INSERT INTO ") + user +
                                     QStringLiteral(" (Name, Pass, IsAdmin, LanguageID, Active, AtPC, PCIP) "
                                                    "VALUES (?, ?, 0, 1, 0, '', '')"),
                                 {QStringLiteral("José Conceição"), Db::Passwords::hash(password)}))
                    .ok);
    TestPrompter p;
    for (const QString &typed : {QStringLiteral("JOSÉ CONCEIÇÃO"), QStringLiteral("josé conceição")}) {
        EXPECT_TRUE(BasSecurity::Login(typed, password)) << qPrintable(typed);
        EXPECT_EQ(BasSecurity::CurrentUserName, QStringLiteral("José Conceição"));
    }
    EXPECT_TRUE(p.texts().isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
    // The same name in capitals must be rejected by the unique index, so the insert fails.
    const Db::Result twin = Db::exec(SqlText(QStringLiteral("INSERT INTO ") + user +
                                                 QStringLiteral(" (Name, Pass, IsAdmin, LanguageID, Active, AtPC, PCIP) "
                                                                "VALUES (?, ?, 0, 1, 0, '', '')"),
                                             {QStringLiteral("JOSÉ CONCEIÇÃO"), Db::Passwords::hash(password)}));
    EXPECT_FALSE(twin.ok) << "the unique index folds the accented capitals too";
}
