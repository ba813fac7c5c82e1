/*
 * Runs the administration menu commands through WindowRegistry::run and checks what each stores
 * and what it tells the operator: the exchange rate, the attendance back-up and restore, the
 * extra-time reset, the language, help and contact links, uploads and the employment trend report.
 * The fixture logs in user 2 with rights 19, 23 and 40 in the Pelmora edition and seeds one branch
 * with employees 201 to 203. Tests then narrow the rights or switch to Corlanth to see refusals
 * and Portuguese texts. Every question, input, file choice and date reaches the command through
 * m_prompter and m_pickers, so tests clear the prompter before a run and compare its texts
 * afterwards. On Unix other than macOS, shell scripts named xdg-open on PATH drive the desktop
 * opener's outcomes.
 */
#include "AdminCommands.h"
#include "AdminLogic.h"
#include "BasData.h"
#include "BasLanguage.h"
#include "BasMain.h"
#include "BasReportRun.h"
#include "CommandFixture.h"
#include "Edition.h"
#include "EnvGuard.h"
#include "FrmMain.h"
#include "RecordingEngine.h"
#include "Report.h"
#include "ServerObjects.h"
#include "ShellCommands.h"
#include "TestDisplay.h"
#include "TestPrompter.h"
#include "UrlOpener.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace {

// Registers itself as the application's opener when built and unregisters when destroyed, so it
// must not outlive the test that made it. Each open() records the URL and answers at once with
// outcome.
class RecordingOpener : public UrlOpener {
public:
    RecordingOpener() { setUrlOpener(this); }
    ~RecordingOpener() override { setUrlOpener(nullptr); }
    void open(const QUrl &url, Done done) override
    {
        opened << url;
        if (done)
            done(outcome);
    }
    QList<QUrl> opened;
    // Tests set this before a run to make the next open() answer Failed or NoProgram instead.
    Outcome outcome = Outcome::Opened;
};

// The attendance rows of the database as (employee, time, terminal, operator), sorted: a multiset.
QStringList attendanceRows()
{
    Db::Recordset rs;
    EXPECT_TRUE(Db::query(Db::SqlText(QStringLiteral("SELECT EmployeeID, Time, MaquinaID, UserID FROM Attendance")), rs));
    QStringList out;
    // The time goes through Db::toDateTime in ISO form, so rows from either engine compare as the
    // same text.
    for (int r = 0; r < rs.rowCount(); ++r)
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(rs.value(r, 0).toString(), Db::toDateTime(rs.value(r, 1)).toString(Qt::ISODate),
                        rs.value(r, 2).toString(), rs.value(r, 3).toString());
    // Sorting lets a restore that puts rows back in another order still compare equal to the rows
    // taken before.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

class AdminCommandTest : public DbTest {
protected:
    // Returns early when the base setup failed or skipped the engine, so nothing is seeded without
    // a database.
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        setEdition(Edition::Pelmora);
        BasMain::CurrentLanguageID = 1;
        BasLanguage::SetLanguageMessages();
        // The registry is cleared before registering, so only the admin commands are found by key
        // in this test.
        WindowRegistry::clear();
        AdminCommands::registerAdminCommands();
        Seed::user(2);
        // Later tests log in again with subsets of these rights to see the refusals.
        logIn(2, {19, 23, 40});
        m_ponto = Seed::ponto(QStringLiteral("Benguela"));
        for (int id : {201, 202, 203})
            Seed::employee({id, QStringLiteral("Employee %1").arg(id), m_ponto, 0});
    }
    void TearDown() override
    {
        WindowRegistry::clear();
        BasSecurity::ResetLoginState();
        setEdition(Edition::Pelmora);
        DbTest::TearDown();
    }
    // An invalid maquina is bound as a typed null integer, so the terminal column is stored as
    // NULL. Employee 202's two noon rows differ only by terminal NULL versus 4.
    void attendance(int emp, const QDateTime &at, const QVariant &maquina = QVariant())
    {
        Seed::exec(QStringLiteral("INSERT INTO Attendance (EmployeeID, MaquinaID, Time, UserID) VALUES (?, ?, ?, 2)"),
                   {emp, maquina.isValid() ? maquina : QVariant(QMetaType(QMetaType::Int)), at});
    }
    // Fails the test when the statement reports an error, but still returns whatever value came
    // back.
    QVariant scalar(const QString &sql)
    {
        QString error;
        const QVariant v = Db::scalar(Db::SqlText(sql), &error);
        EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
        return v;
    }
    // The ASSERT stops only this helper; the calling test goes on after a key that was not found.
    void run(Cmd::Key key, const QVariantList &args = {}) { ASSERT_TRUE(WindowRegistry::run(QString(key), args)); }

    // The prompter answers message boxes, inputs and file dialogs and records what was shown. The
    // pickers supply dates or a cancel and record what was asked.
    TestPrompter m_prompter;
    ScriptedPickers m_pickers;
    int m_ponto = 0;
};

// A zero that is blank, text, "0" or no more than 0.5 rounds to 0 and means no change. Halves
// round to even: 12.5 gives 12 and 13.5 gives 14, while 12.50001 gives 13. 32767 is the highest
// valid value, so 32767.5, which would round to 32768, is out of range, as are negatives. Inner
// blanks are dropped ("1 500" is 1500), while trailing text, exponents, commas and non-Latin
// digits are invalid.
TEST(AdminCommandRate, ReadsTheLeadingNumberRoundingHalvesToEven)
{
    using K = AdminLogic::RateAnswer;
    const struct {
        const char *answer;
        K::Kind kind;
        int value;
    } cases[] = {
        {"", K::NoChange, 0},          {"abc", K::NoChange, 0},
        {"0", K::NoChange, 0},         {"0.4", K::NoChange, 0},
        {"0.5", K::NoChange, 0},       {"12.6", K::Valid, 13},
        {"12.5", K::Valid, 12},        {"13.5", K::Valid, 14},
        {"12.50001", K::Valid, 13},    {" 97 kz", K::Invalid, 0},
        {"105abc", K::Invalid, 0},     {"32767", K::Valid, 32767},
        {"1e3", K::Invalid, 0},        {"+", K::Invalid, 0},
        {"٣", K::Invalid, 0},          {" 97 ", K::Valid, 97},
        {"32767.5", K::OutOfRange, 0}, {"40000", K::OutOfRange, 0},
        {"-5", K::OutOfRange, 0},      {"99999999999999999999", K::OutOfRange, 0},
        {"12,6", K::Invalid, 0},       {"1.234,5", K::Invalid, 0},
        {" - 3", K::OutOfRange, 0},    {"1 500", K::Valid, 1500},
    };
    for (const auto &c : cases) {
        const K r = AdminLogic::readExchangeRate(QString::fromUtf8(c.answer));
        EXPECT_EQ(r.kind, c.kind) << c.answer;
        EXPECT_EQ(r.value, c.value) << c.answer;
    }
}

// Each case answers Yes to the confirmation and then gives its input, with std::nullopt standing
// for a cancelled input box. Answers meaning no change leave 97 and add no second message. 40000
// gives the failure text, "12,6" gives "Invalid input." and " 1 2 0 " stores 120.
TEST_P(AdminCommandTest, ExchangeRateStoresTheRoundedAnswerOnly)
{
    const struct {
        std::optional<QString> answer;
        int stored;
        QString message;
    } cases[] = {
        {QStringLiteral(""), 97, QString()},
        {QStringLiteral("abc"), 97, QString()},
        {QStringLiteral("0"), 97, QString()},
        {std::nullopt, 97, QString()},
        {QStringLiteral("12.6"), 13, QStringLiteral("The exchange rate has been set.")},
        {QStringLiteral("12.5"), 12, QStringLiteral("The exchange rate has been set.")},
        {QStringLiteral("13.5"), 14, QStringLiteral("The exchange rate has been set.")},
        {QStringLiteral("40000"), 97, QStringLiteral("Failed to update exchange rate.")},
        {QStringLiteral("12,6"), 97, QStringLiteral("Invalid input.")},
        {QStringLiteral(" 1 2 0 "), 120, QStringLiteral("The exchange rate has been set.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.answer.value_or(QStringLiteral("<cancel>"))));
        // Resetting to 97 in every case makes each stored value depend on that case's answer
        // alone.
        Seed::exec(QStringLiteral("UPDATE Config SET USRate = 97"));
        m_prompter.clear();
        m_prompter.answer(MsgAnswer::Yes);
        m_prompter.answerInput(c.answer);
        run(Cmd::MnuCambio);
        EXPECT_EQ(scalar(QStringLiteral("SELECT USRate FROM Config")).toInt(), c.stored);
        QStringList expected{QStringLiteral("Are you sure that you wan to change the exchange rate?")};
        if (!c.message.isEmpty())
            expected << c.message;
        EXPECT_EQ(m_prompter.texts(), expected);
        // The input prompt appears exactly once per run, whatever the answer was.
        EXPECT_EQ(m_prompter.inputPrompts, QStringList{QStringLiteral("Please enter the new US-Rate:")});
    }
}

// With right 23 alone the command shows only "Access denied.", asks nothing and leaves the rate at
// 97.
TEST_P(AdminCommandTest, ExchangeRateNeedsItsRight)
{
    logIn(2, {23});
    Seed::exec(QStringLiteral("UPDATE Config SET USRate = 97"));
    m_prompter.answer(MsgAnswer::Yes);
    m_prompter.answerInput(QStringLiteral("120"));
    run(Cmd::MnuCambio);
    EXPECT_EQ(scalar(QStringLiteral("SELECT USRate FROM Config")).toInt(), 97);
    EXPECT_EQ(m_prompter.texts(), QStringList{QStringLiteral("Access denied.")});
}

// The period 1 to 30 June takes four of the six rows. 30 June at 23:30 counts, because the last
// day is whole, while 31 May 23:59 and 1 July 00:00 fall outside.
TEST_P(AdminCommandTest, BackUpChangesRestoreGivesBackTheBackedUpRows)
{
    const QDate from(2024, 6, 1), to(2024, 6, 30);
    attendance(201, QDateTime(from, QTime(7, 58)), 3);
    attendance(201, QDateTime(to, QTime(23, 30)), 3); // the last day's evening belongs to the period
    attendance(202, QDateTime(QDate(2024, 6, 15), QTime(12, 0)));
    attendance(202, QDateTime(QDate(2024, 6, 15), QTime(12, 0)), 4);
    attendance(203, QDateTime(QDate(2024, 7, 1), QTime(0, 0)), 3);    // outside
    attendance(203, QDateTime(QDate(2024, 5, 31), QTime(23, 59)), 3); // outside
    const QStringList before = attendanceRows();

    m_pickers.from = from;
    m_pickers.to = to;
    m_prompter.answer(MsgAnswer::Yes);
    run(Cmd::MnuBkpRecords);
    EXPECT_EQ(m_prompter.texts(), (QStringList{"Are you sure ?", "Backup completed successfully."}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AttendanceBackup")).toInt(), 4);

    // Changes inside and outside the period.
    Seed::exec(QStringLiteral("DELETE FROM Attendance WHERE EmployeeID = 202"));
    Seed::exec(QStringLiteral("UPDATE Attendance SET MaquinaID = 9 WHERE EmployeeID = 201"));
    attendance(203, QDateTime(QDate(2024, 6, 10), QTime(8, 0)), 3);

    m_prompter.clear();
    m_prompter.answer(MsgAnswer::Yes);
    run(Cmd::MnuRestoreRecords);
    EXPECT_EQ(m_prompter.texts(), (QStringList{"Are you sure ?", "Restore completed successfully."}));
    EXPECT_EQ(attendanceRows(), before);

    // A second back-up of the period replaces the first rather than adding to it.
    ASSERT_TRUE(Db::Procedures::SP_BackUpRecords(from, to));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AttendanceBackup")).toInt(), 4);
}

// In both editions, a restore with no back-up leaves the rows as they were and shows three
// messages. Only the last is translated, and it carries the critical icon.
TEST_P(AdminCommandTest, RestoreWithoutBackUpDeletesNothing)
{
    attendance(201, QDateTime(QDate(2024, 6, 3), QTime(8, 0)), 3);
    const QStringList before = attendanceRows();
    for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        setEdition(e);
        m_prompter.clear();
        m_pickers.from = QDate(2024, 6, 1);
        m_pickers.to = QDate(2024, 6, 30);
        m_prompter.answer(MsgAnswer::Yes);
        run(Cmd::MnuRestoreRecords);
        EXPECT_EQ(attendanceRows(), before);
        EXPECT_EQ(m_prompter.texts(),
                  (QStringList{"Are you sure ?", "Nothing was backed up for this period.",
                               e == Edition::Pelmora ? "Restore operation failed." : "Restaurar operação falhou."}));
        EXPECT_EQ(m_prompter.shown.last().icon, MsgIcon::Critical);
    }
}

// Each key is tried three ways: No to the question, a cancelled date dialog, and a login without
// right 23. Full rights are restored at the end of each pass, so the next key starts with them.
TEST_P(AdminCommandTest, BackUpAndRestoreStopAtNoCancelOrAMissingRight)
{
    attendance(201, QDateTime(QDate(2024, 6, 3), QTime(8, 0)), 3);
    for (Cmd::Key key : {Cmd::MnuBkpRecords, Cmd::MnuRestoreRecords}) {
        // No to the question: no dates asked.
        m_pickers.asked.clear();
        m_prompter.clear();
        m_prompter.answer(MsgAnswer::No);
        run(key);
        EXPECT_TRUE(m_pickers.asked.isEmpty());
        // A cancelled date dialog calls nothing.
        m_pickers.cancelDates = true;
        m_prompter.clear();
        m_prompter.answer(MsgAnswer::Yes);
        run(key);
        EXPECT_EQ(m_prompter.texts(), QStringList{"Are you sure ?"});
        m_pickers.cancelDates = false;
        // Without right 23 nothing is asked at all.
        logIn(2, {19});
        m_prompter.clear();
        m_pickers.asked.clear();
        run(key);
        EXPECT_EQ(m_prompter.texts(), QStringList{"Access denied."});
        EXPECT_TRUE(m_pickers.asked.isEmpty());
        logIn(2, {19, 23, 40});
    }
    // None of the runs stored a back-up or touched the single attendance row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AttendanceBackup")).toInt(), 0);
    EXPECT_EQ(attendanceRows().size(), 1);
}

// All four employees start with extra time, including 204 in a branch the operator does not hold.
// No leaves all four; Yes clears every one of them.
TEST_P(AdminCommandTest, ExtraTimeResetClearsEveryBranch)
{
    const int other = Seed::ponto(QStringLiteral("Lobito")); // a branch the operator does not hold
    Seed::employee({204, QStringLiteral("Employee 204"), other, 0});
    Seed::exec(QStringLiteral("UPDATE Employee SET ExtraTime = 12.5"));
    m_prompter.answer(MsgAnswer::No);
    run(Cmd::MnuAnnuleExtraTime);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Employee WHERE ExtraTime <> 0")).toInt(), 4);
    m_prompter.clear();
    m_prompter.answer(MsgAnswer::Yes);
    run(Cmd::MnuAnnuleExtraTime);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Employee WHERE ExtraTime <> 0")).toInt(), 0);
    EXPECT_EQ(m_prompter.texts(), (QStringList{"tem certeza que deseja anular as HE?", "HE eliminada com sucesso."}));

    // Corlanth asks for right 40.
    setEdition(Edition::Corlanth);
    logIn(2, {19, 23});
    Seed::exec(QStringLiteral("UPDATE Employee SET ExtraTime = 3"));
    m_prompter.clear();
    run(Cmd::MnuAnnuleExtraTime);
    EXPECT_EQ(m_prompter.texts(), QStringList{"Acesso negado."});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Employee WHERE ExtraTime <> 0")).toInt(), 4);
    logIn(2, {40});
    m_prompter.clear();
    m_prompter.answer(MsgAnswer::Yes);
    run(Cmd::MnuAnnuleExtraTime);
    EXPECT_EQ(m_prompter.texts().value(0), QStringLiteral("Tem certeza que deseja anular as Horas Extra?"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Employee WHERE ExtraTime <> 0")).toInt(), 0);
}

TEST_P(AdminCommandTest, EnglishWritesLanguageOneAndMarksItsItem)
{
    // The display is made before the frame, and the frame must build exactly two language items.
    TestDisplay display(QSize(1280, 1024));
    FrmMain frame;
    ASSERT_EQ(frame.MnuLanguage.size(), 2);
    Seed::exec(QStringLiteral("UPDATE {q:User} SET LanguageID = 0 WHERE ID = 2"));
    BasMain::CurrentLanguageID = 0;
    // Triggering item 1 stores language 1 for user 2 and checks only that item, while
    // CurrentLanguageID stays 0.
    frame.MnuLanguage[1]->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT LanguageID FROM \"user\" WHERE ID = 2")).toInt(), 1);
    EXPECT_TRUE(frame.MnuLanguage[1]->isChecked());
    EXPECT_FALSE(frame.MnuLanguage[0]->isChecked());
    EXPECT_EQ(BasMain::CurrentLanguageID, 0) << "the language applies from the next login";
    // Running the command with argument 0 moves the check to item 0, and no message appears.
    run(Cmd::MnuLanguage, {0});
    EXPECT_TRUE(frame.MnuLanguage[0]->isChecked());
    EXPECT_FALSE(frame.MnuLanguage[1]->isChecked());
    EXPECT_TRUE(m_prompter.shown.isEmpty());
}

// For each edition a fresh opener records the links. Topics opens a local Help.HTM silently,
// Failed shows the corrupted-file text and NoProgram shows the no-browser text with an exclamation
// icon. Contact opens a mailto link, and About shows an information box that starts with the
// edition's title.
TEST_P(AdminCommandTest, HelpAboutAndContactGoThroughTheOpener)
{
    for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        setEdition(e);
        RecordingOpener opener;
        m_prompter.clear();
        run(Cmd::MnuTopics);
        ASSERT_EQ(opener.opened.size(), 1);
        EXPECT_TRUE(opener.opened[0].isLocalFile());
        EXPECT_TRUE(opener.opened[0].toLocalFile().endsWith(QStringLiteral("/Help.HTM")));
        EXPECT_TRUE(m_prompter.shown.isEmpty());
        opener.outcome = UrlOpener::Outcome::Failed;
        run(Cmd::MnuTopics);
        EXPECT_EQ(m_prompter.texts(), QStringList{e == Edition::Pelmora ? QStringLiteral("Help file corrupted.")
                                                                        : QStringLiteral("Ficheiro de Ajuda corrompido.")});
        // No browser on the machine: the operator is told so.
        m_prompter.clear();
        opener.outcome = UrlOpener::Outcome::NoProgram;
        run(Cmd::MnuTopics);
        ASSERT_EQ(m_prompter.shown.size(), 1);
        EXPECT_EQ(m_prompter.shown[0].text,
                  e == Edition::Pelmora
                      ? QStringLiteral("No browser could be started to show the help page.")
                      : QStringLiteral("Não foi possível iniciar um navegador para mostrar a página de ajuda."));
        EXPECT_EQ(m_prompter.shown[0].icon, MsgIcon::Exclamation);
        m_prompter.clear();
        run(Cmd::MnuMailTo);
        EXPECT_EQ(opener.opened.last().scheme(), QStringLiteral("mailto"));
        m_prompter.clear();
        run(Cmd::MnuAbout);
        ASSERT_EQ(m_prompter.shown.size(), 1);
        EXPECT_TRUE(m_prompter.shown[0].text.startsWith(e == Edition::Pelmora
                                                            ? QStringLiteral("HUMAN RESOURCES MANAGEMENT SYSTEM\n")
                                                            : QStringLiteral("RECURSOS HUMANOS SISTEMA DE GESTÃO\n")));
        EXPECT_EQ(m_prompter.shown[0].icon, MsgIcon::Information);
    }
}

// The report is written into a temporary folder, so uploading it reads a real file.
TEST_P(AdminCommandTest, UploadsAreUserOnesAndSayTheirOutcome)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Salary_2.fr3"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<report/>");
    }
    // Not user 1: refused before any dialog.
    run(Cmd::MnuAppendReport);
    EXPECT_EQ(m_prompter.texts(), QStringList{"Access denied."});
    // User 1 passes even with no rights, while user 2 with all of its rights is refused.
    logIn(1, {});
    // A cancelled file dialog says nothing.
    m_prompter.clear();
    m_prompter.answerFile(QString());
    run(Cmd::MnuAppendReport);
    EXPECT_TRUE(m_prompter.shown.isEmpty());
    m_prompter.answerFile(file);
    run(Cmd::MnuAppendReport);
    EXPECT_EQ(m_prompter.texts(), QStringList{"Upload report succeed!."});
    // The note is the file name without its extension: Salary_2.fr3 gives Salary_2.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Note FROM Reports WHERE Name = 'Salary_2.fr3'")).toString(),
              QStringLiteral("Salary_2"));
    m_prompter.clear();
    m_prompter.answerFile(file);
    run(Cmd::MnuUpdateApplication);
    EXPECT_EQ(m_prompter.texts(), QStringList{"New update uploaded successfully!."});
    m_prompter.clear();
    m_prompter.answerFile(dir.filePath(QStringLiteral("missing.exe")));
    run(Cmd::MnuUpdateApplication);
    EXPECT_EQ(m_prompter.texts().last(), QStringLiteral("Failed to append new update."));
}

// The trend over eight employees starting over three years.
class AdminCommandTrend : public AdminCommandTest {
protected:
    // Eight employees, 301 to 308, get start dates, and the start dates of 201 to 203 are cleared
    // so they count in no period. A minimal template goes into a temporary folder that ReportPath
    // points to, ending with a slash.
    void SetUp() override
    {
        AdminCommandTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        const QDate starts[] = {QDate(2022, 3, 7), QDate(2022, 3, 7),  QDate(2023, 3, 20), QDate(2023, 11, 2),
                                QDate(2024, 3, 1), QDate(2024, 6, 30), QDate(2024, 7, 1),  QDate(2021, 12, 31)};
        int id = 301;
        for (const QDate &d : starts)
            Seed::employee({id++, QStringLiteral("Trend %1").arg(id), m_ponto, 0, 1, 0, d});
        Seed::exec(QStringLiteral("UPDATE Employee SET StartDate = NULL WHERE ID IN (201, 202, 203)"));
        ASSERT_TRUE(m_folder.isValid());
        QFile f(m_folder.filePath(QStringLiteral("Employment Trend.fr3")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<report><data name='HRDB'/><detail height='5'/></report>");
        BasData::ReportPath = m_folder.path() + QLatin1Char('/');
    }
    // InterVal -> MyCount of the printed rows.
    QMap<QString, int> printTrend(int option, QDate from, QDate to)
    {
        m_engine.clear();
        m_pickers.from = from;
        m_pickers.to = to;
        // Pickers give the period, and the option picks day, month or year grouping (0, 1 or 2).
        EXPECT_TRUE(WindowRegistry::run(QString(Cmd::MnuEmploymentTrendOption), {option}));
        QMap<QString, int> out;
        const auto shown = m_engine.previews();
        EXPECT_EQ(shown.size(), 1);
        // With no preview an empty map comes back, so the caller's comparison fails as well as the
        // size check.
        if (shown.isEmpty())
            return out;
        const Reports::DataSet &ds = shown[0].rows;
        EXPECT_EQ(ds.fields.join(QLatin1Char(',')).toLower(), QStringLiteral("fromdate,todate,interval,mycount"));
        for (const QVariantList &row : ds.rows) {
            EXPECT_EQ(row.value(0).toString(), from.toString(QStringLiteral("dd/MM/yyyy")));
            EXPECT_EQ(row.value(1).toString(), to.toString(QStringLiteral("dd/MM/yyyy")));
            const QVariant v = row.value(2);
            // A date-typed interval becomes its ISO text; any other value keeps its first ten
            // characters. Either way a day reads as 2022-03-07 on both engines.
            const QString key = v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString().left(10);
            out[key] = row.value(3).toInt();
        }
        return out;
    }
    RecordingEngine m_engine;
    QTemporaryDir m_folder;
};

// From 1 January 2022 to 30 June 2024, six of the eight start dates count: 2021-12-31 and
// 2024-07-01 fall outside. By month, March gathers 2022's two, 2023's one and 2024's one, giving
// 4.
TEST_P(AdminCommandTrend, CountsByDayMonthAndYear)
{
    const QDate from(2022, 1, 1), to(2024, 6, 30);
    EXPECT_EQ(
        printTrend(0, from, to),
        (QMap<QString, int>{{"2022-03-07", 2}, {"2023-03-20", 1}, {"2023-11-02", 1}, {"2024-03-01", 1}, {"2024-06-30", 1}}));
    // By month merges the years.
    EXPECT_EQ(printTrend(1, from, to), (QMap<QString, int>{{"3", 4}, {"11", 1}, {"6", 1}}));
    EXPECT_EQ(printTrend(2, from, to), (QMap<QString, int>{{"2022", 2}, {"2023", 2}, {"2024", 2}}));
    EXPECT_TRUE(m_prompter.shown.isEmpty()) << qPrintable(m_prompter.texts().join(QLatin1Char('|')));
}

TEST_P(AdminCommandTrend, EmptyPeriodPrintsNoRowsAndCancelPrintsNothing)
{
    // The shipped template's heading names the period asked for, also without a row.
    QFile::remove(m_folder.filePath(QStringLiteral("Employment Trend.fr3")));
    // The shipped template replaces the minimal one, so the heading element exists to check.
    ASSERT_TRUE(QFile::copy(QStringLiteral(HR_REPORT_FOLDER "/Employment Trend.fr3"),
                            m_folder.filePath(QStringLiteral("Employment Trend.fr3"))));
    EXPECT_TRUE(printTrend(2, QDate(2010, 1, 1), QDate(2010, 12, 31)).isEmpty());
    EXPECT_TRUE(m_prompter.shown.isEmpty());
    const std::shared_ptr<Reports::Report> report = BasReport::ReportObject();
    ASSERT_TRUE(report);
    const Reports::Element *period = report->findElement(QStringLiteral("Period"));
    ASSERT_NE(period, nullptr);
    // The heading shows the asked period even though no rows were printed.
    EXPECT_EQ(period->source, QStringLiteral("From 01/01/2010 to 31/12/2010"));
    m_engine.clear();
    m_pickers.cancelDates = true;
    run(Cmd::MnuEmploymentTrendOption, {0});
    EXPECT_TRUE(m_engine.previews().isEmpty());
}

// Two connections fill their own TblTmp at the same time; each reads back only its own rows.
TEST_P(AdminCommandTrend, TwoConnectionsSeeOnlyTheirOwnRows)
{
    // The worker fills 2022 by year in its own transaction and signals filled, and this thread
    // then prints 2023 to 2024. Only after that does read let the worker read TblTmp, so both
    // tables are full at once. The worker expects 2022 with 2, while this thread expects 2023 with
    // 2 and 2024 with 3, counting 1 March, 30 June and 1 July.
    QSemaphore filled, read;
    QMap<QString, int> other;
    QString otherError;
    QThread *t = QThread::create([&] {
        Db::Transaction tx;
        if (!AdminLogic::fillEmploymentTrend(2, QDate(2022, 1, 1), QDate(2022, 12, 31), &otherError)) {
            // Releasing on failure as well keeps the main thread from waiting forever on acquire.
            filled.release();
            return;
        }
        filled.release();
        read.acquire();
        Db::Recordset rs;
        Db::query(Db::SqlText(QStringLiteral("SELECT * FROM TblTmp")), rs, &otherError);
        for (int r = 0; r < rs.rowCount(); ++r)
            other[rs.value(r, QStringLiteral("InterVal")).toString()] = rs.value(r, QStringLiteral("MyCount")).toInt();
        tx.commit();
        // The worker closes its own connections before its thread ends.
        Db::closeAllConnections();
    });
    t->start();
    filled.acquire();
    const QMap<QString, int> mine = printTrend(2, QDate(2023, 1, 1), QDate(2024, 12, 31));
    read.release();
    t->wait();
    delete t;
    EXPECT_TRUE(otherError.isEmpty()) << qPrintable(otherError);
    EXPECT_EQ(other, (QMap<QString, int>{{"2022", 2}}));
    EXPECT_EQ(mine, (QMap<QString, int>{{"2023", 2}, {"2024", 3}}));
}

HR_INSTANTIATE_ENGINES(AdminCommandTest);
HR_INSTANTIATE_ENGINES(AdminCommandTrend);

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
namespace {

// Writes the launcher xdg-open of a test: a shell script with that body.
void writeLauncher(const QString &script, const QByteArray &body)
{
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The shebang makes the file a shell script, and the owner-only execute bit lets a PATH lookup
    // run it as xdg-open.
    f.write(QByteArray("#!/bin/sh\n") + body + "\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

// The desktop's opener reads the launcher's answer: xdg-open's "no method available" (3) and
// "action failed" (4) mean no program could be started; a missing file (2) is a failure of
// its own; a launcher still running (a browser in its place) has opened the page. It never waits
// for the answer: open() returns at once and the answer comes through the event loop, however late.
TEST(DesktopOpener, TheLaunchersAnswerSaysWhetherABrowserStarted)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = dir.filePath(QStringLiteral("xdg-open"));
    // The folder comes first on PATH so the script is found as xdg-open; /usr/bin and /bin keep sh
    // and sleep reachable.
    const QByteArray path = QFile::encodeName(dir.path()) + ":/usr/bin:/bin";
    EnvGuard guard("PATH", path);
    const QUrl help = QUrl::fromLocalFile(dir.filePath(QStringLiteral("Help.HTM")));
    struct Case {
        const char *body;
        UrlOpener::Outcome outcome;
    };
    // Exit 0 means Opened, 3 and 4 mean NoProgram, and 2 or death by a signal means Failed.
    for (const Case &c : {Case{"exit 0", UrlOpener::Outcome::Opened}, Case{"exit 3", UrlOpener::Outcome::NoProgram},
                          Case{"exit 4", UrlOpener::Outcome::NoProgram}, Case{"exit 2", UrlOpener::Outcome::Failed},
                          Case{"kill -9 $$", UrlOpener::Outcome::Failed}}) {
        SCOPED_TRACE(c.body);
        writeLauncher(script, c.body);
        std::optional<UrlOpener::Outcome> answer;
        DesktopOpener().open(help, [&](UrlOpener::Outcome o) { answer = o; });
        // No answer exists right after open(), so it can only come later through the event loop.
        EXPECT_FALSE(answer.has_value()) << "open() does not wait for the launcher";
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000));
        EXPECT_EQ(answer, c.outcome);
    }

    // A launcher on a busy machine: it says "no method available" after several seconds. Meanwhile
    // the window goes on (its timers run, nothing blocks), and the answer still arrives.
    writeLauncher(script, "sleep 4\nexit 3");
    std::optional<UrlOpener::Outcome> late;
    QElapsedTimer clock;
    clock.start();
    DesktopOpener().open(help, [&](UrlOpener::Outcome o) { late = o; });
    EXPECT_LT(clock.elapsed(), 1000) << "open() returned at once";
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    // A 100 ms timer over a launcher that sleeps four seconds should tick at least 20 times if
    // nothing blocks.
    timer.start(100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return late.has_value(); }, 20000));
    EXPECT_EQ(late, UrlOpener::Outcome::NoProgram);
    EXPECT_GE(clock.elapsed(), 3500);
    EXPECT_GE(ticks, 20) << "the event loop ran while the launcher looked for a browser";

    // A browser running in the launcher's place: nothing is said while it runs, nothing when it ends.
    writeLauncher(script, "exec sleep 2");
    std::optional<UrlOpener::Outcome> browser;
    DesktopOpener().open(help, [&](UrlOpener::Outcome o) { browser = o; });
    // After one second the launcher's process is still running and no answer has come; within ten
    // seconds the answer arrives as Opened.
    QTest::qWait(1000);
    EXPECT_FALSE(browser.has_value());
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser.has_value(); }, 10000));
    EXPECT_EQ(browser, UrlOpener::Outcome::Opened);

    // Without the launcher and without any program Qt knows, nothing could be started.
    ASSERT_TRUE(QFile::remove(script));
    EnvGuard noBrowser("BROWSER", QByteArray(), true);
    // With the script removed and PATH holding only its folder, no launcher can be found there.
    EnvGuard onlyHere("PATH", QFile::encodeName(dir.path()));
    std::optional<UrlOpener::Outcome> none;
    DesktopOpener().open(help, [&](UrlOpener::Outcome o) { none = o; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return none.has_value(); }, 10000));
    EXPECT_EQ(none, UrlOpener::Outcome::NoProgram);
}

// Help topics on a machine where the launcher answers late: the frame's command returns at once,
// and "No browser could be started..." shows when the answer comes.
TEST_P(AdminCommandTest, HelpSaysLateThatNoBrowserStarted)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = dir.filePath(QStringLiteral("xdg-open"));
    EnvGuard guard("PATH", QFile::encodeName(dir.path()) + ":/usr/bin:/bin");
    writeLauncher(script, "sleep 3\nexit 3");
    // For each edition the command returns within a second with nothing shown. The no-browser text
    // appears once the three-second launcher exits with 3.
    for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        setEdition(e);
        m_prompter.clear();
        QElapsedTimer clock;
        clock.start();
        run(Cmd::MnuTopics);
        EXPECT_LT(clock.elapsed(), 1000) << "the command does not wait for the launcher";
        EXPECT_TRUE(m_prompter.shown.isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_prompter.shown.isEmpty(); }, 20000));
        ASSERT_EQ(m_prompter.shown.size(), 1);
        EXPECT_EQ(m_prompter.shown[0].text,
                  e == Edition::Pelmora
                      ? QStringLiteral("No browser could be started to show the help page.")
                      : QStringLiteral("Não foi possível iniciar um navegador para mostrar a página de ajuda."));
    }
}
#endif
