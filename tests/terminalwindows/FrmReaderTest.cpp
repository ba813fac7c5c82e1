// The terminal reading dialog: the list, reads into Attendance or a file, the fallback file when
// the database fails, the unknown employees' file, the read-all unlock, the worker thread, and
// a demonstration terminal.
#include "FrmReader.h"
#include "AttendanceWindows.h"
#include "AttendanceWriter.h"
#include "Demo.h"
#include "FrmAttendanceViewer.h"
#include "FrmMain.h"
#include "PunchIntake.h"
#include "RecordFile.h"
#include "RecordImport.h"
#include "ShellCommands.h"
#include "SimDemo.h"
#include "TerminalWindowFixture.h"
#include "TestDisplay.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

using namespace Terminals;

namespace {

// The texts the reader shows, compared word for word with what the TestPrompter recorded, so any
// change of wording in the reader breaks these checks.
const QString CannotConnect = QStringLiteral("Nao pode conectar ao maquina especificada.");
const QString NoData = QStringLiteral("Nao ha nenhum dados no maquina especificada.");
const QString Success = QStringLiteral("Lendo operaçao completada prosperamente!");
// SavedIn and Unknown are only the start of their messages: the path of the file follows them, and
// fileNamedBy cuts it off after them.
const QString SavedIn = QStringLiteral("Você registros foram economizados em:\n");
const QString CannotReach = QStringLiteral("Nao pode alcançar o banco de dados.");
const QString MustSave = QStringLiteral(
    "Você tem que guardar seus registros em um arquivo local para ler isto depois quando a conexao estiver pronta.");
const QString Unknown = QStringLiteral("Registros de funcionários desconhecidos foram guardados em:\n");

// The success message with the counts of a read stored in Attendance.
QString storedText(int rows, int already = 0, int kept = 0)
{
    // For example, storedText(12, 0, 1) gives Success, a line break, then "Stored: 12. Already
    // stored: 0. Kept aside: 1."
    return Success + QStringLiteral("\nStored: %1. Already stored: %2. Kept aside: %3.").arg(rows).arg(already).arg(kept);
}

// Passes every call on, but holds the first EnableDevice until the test lets it go.
// Holds the worker inside the terminal once: at its first call, or (holdAtFetch) at that fetch of
// new records.
class GateTerminal : public TerminalDriver {
public:
    // With holdAtFetch 0 the hold falls at the first EnableDevice; with a positive n it falls at
    // the n-th GetGeneralLogData and EnableDevice passes straight on.
    explicit GateTerminal(std::shared_ptr<TerminalDriver> inner, int holdAtFetch = 0)
        : m_inner(std::move(inner)), m_holdAtFetch(holdAtFetch)
    {
    }
    // The worker releases entered when it reaches the hold, so the test's acquire returns only
    // once the worker is inside the terminal. The worker then waits on release until the test lets
    // the call go on to the inner driver.
    QSemaphore entered;
    QSemaphore release;
    Answer SetIPAddress(const QString &a, qint32 p) override { return m_inner->SetIPAddress(a, p); }
    Answer EnableDevice(qint32 m, bool e) override
    {
        if (m_holdAtFetch == 0)
            hold();
        return m_inner->EnableDevice(m, e);
    }
    Answer ReadGeneralLogData(qint32 m) override { return m_inner->ReadGeneralLogData(m); }
    Answer ReadAllGLogData(qint32 m) override { return m_inner->ReadAllGLogData(m); }
    Answer GetGeneralLogData(qint32 m, LogRecord &r) override
    {
        // m_fetches counts every GetGeneralLogData on this gate, so holdAtFetch 5 stops the fifth
        // fetch before it reaches the inner driver. GetAllGLogData is not counted.
        if (++m_fetches == m_holdAtFetch)
            hold();
        return m_inner->GetGeneralLogData(m, r);
    }
    Answer GetAllGLogData(qint32 m, LogRecord &r) override { return m_inner->GetAllGLogData(m, r); }

private:
    void hold()
    {
        // m_held is set before the semaphores are touched, so a later call at either hold point
        // passes without waiting a second time.
        if (!m_held) {
            m_held = true;
            entered.release();
            // This blocks the worker thread. If the test never releases, the read never ends.
            release.acquire();
        }
    }
    std::shared_ptr<TerminalDriver> m_inner;
    int m_holdAtFetch = 0;
    int m_fetches = 0;
    bool m_held = false;
};

} // namespace

class FrmReaderTest : public TerminalWindowFixture {
protected:
    // The store fault a test set, and the window, are both cleared before the fixture's own
    // teardown runs, so neither carries into the next test.
    void TearDown() override
    {
        AttendanceWriter::setFaultBeforeRow(-1);
        m_window.reset();
        TerminalWindowFixture::TearDown();
    }

    // The reader is built, loaded and shown on first use. Later calls give the same window, so
    // choose() and Reading() within one test act on one instance.
    FrmReader &window()
    {
        if (!m_window) {
            m_window = std::make_unique<FrmReader>();
            EXPECT_TRUE(m_window->Load());
            m_window->show();
        }
        return *m_window;
    }

    // Selects the list row of a terminal by its machine number.
    void choose(int machine)
    {
        FrmReader &w = window();
        // Each row's machine number is compared with the number held in column 0's UserRole data.
        // When no row matches, the current item stays as it was.
        for (int i = 0; i < w.LV->topLevelItemCount(); ++i)
            if (w.LV->topLevelItem(i)->data(0, Qt::UserRole).toInt() == machine)
                w.LV->setCurrentItem(w.LV->topLevelItem(i));
    }

    // Each (employee, minute) of Attendance with how often it is there.
    QMap<std::pair<int, QString>, int> stored()
    {
        // Each row is expected to come from machine 5. The time is cut to 16 characters with 'T'
        // turned into a space, so YYYY-MM-DDTHH:MM:SS becomes the key YYYY-MM-DD HH:MM. A count
        // above 1 marks a duplicate.
        Db::Recordset rs;
        EXPECT_TRUE(Db::query(Db::SqlText(QStringLiteral("SELECT EmployeeID, Time, MaquinaID, UserID FROM Attendance")), rs));
        QMap<std::pair<int, QString>, int> out;
        for (int r = 0; r < rs.rowCount(); ++r) {
            EXPECT_EQ(rs.value(r, 2).toInt(), 5);
            out[{rs.value(r, 0).toInt(), rs.value(r, 1).toString().left(16).replace(QLatin1Char('T'), QLatin1Char(' '))}]++;
        }
        return out;
    }

    // The file named after the text of a message, e.g. SavedIn.
    static QString fileNamedBy(const TestPrompter &p, const QString &lead)
    {
        // This gives the rest of the first shown text that starts with lead, or an empty string
        // when no message does.
        for (const QString &t : p.texts())
            if (t.startsWith(lead))
                return t.mid(lead.size());
        return {};
    }

    std::unique_ptr<FrmReader> m_window;
};

TEST_P(FrmReaderTest, ListsTheTerminalsOfTheOperatorsBranches)
{
    FrmReader &w = window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Attendace system - Data reader"));
    // The operator sees two terminals. The second has no note and carries machine number 6 in its
    // UserRole data.
    ASSERT_EQ(w.LV->topLevelItemCount(), 2);
    EXPECT_EQ(w.LV->topLevelItem(0)->text(0), QStringLiteral("sim:gate-5"));
    EXPECT_EQ(w.LV->topLevelItem(0)->text(1), QStringLiteral("Central"));
    EXPECT_EQ(w.LV->topLevelItem(0)->text(2), QStringLiteral("Entrada"));
    EXPECT_EQ(w.LV->topLevelItem(1)->text(2), QString());
    EXPECT_EQ(w.LV->topLevelItem(1)->data(0, Qt::UserRole).toInt(), 6);

    // An operator without branches sees an empty list, and Ler does nothing.
    logIn({23}, 1);
    ASSERT_TRUE(w.Load());
    EXPECT_EQ(w.LV->topLevelItemCount(), 0);
    TestPrompter p;
    // The terminal is set after Load with no row chosen, so its empty call log shows that Reading
    // never reached it.
    terminal = twelvePunches();
    w.Reading();
    EXPECT_TRUE(p.shown.isEmpty());
    EXPECT_TRUE(static_cast<SimulatedTerminal &>(*terminal).callLog().isEmpty());
}

TEST_P(FrmReaderTest, TwelvePunchesAreStoredExactlyOnceWhateverFetchOrStoreFails)
{
    // For a fetch fault, fetch k+1 fails: from the first fetch (k 0) to the call after the twelfth
    // record (k 12). For a store fault, row k fails, and k 12 means no fault at all.
    for (int k = 0; k <= 12; ++k) {
        for (const bool storeFails : {false, true}) {
            SCOPED_TRACE(QStringLiteral("k %1, %2").arg(k).arg(storeFails ? "store fails" : "fetch fails").toStdString());
            // Each round starts from an empty Attendance and a fresh simulated terminal, so the
            // row counts belong to that round alone.
            exec("DELETE FROM Attendance");
            auto sim = twelvePunches();
            terminal = sim;
            choose(5);
            TestPrompter p;
            if (!storeFails) {
                // Fetch k+1 breaks the link: nothing is kept, the terminal keeps its records new.
                sim->scriptCall(Op::GetGeneralLogData, k + 1, Answer::failed(QStringLiteral("link lost")));
                window().Reading();
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance")), 0);
                ASSERT_FALSE(p.shown.isEmpty());
                EXPECT_EQ(p.shown.last().icon, MsgIcon::Critical);
                EXPECT_TRUE(p.shown.last().text.contains(QStringLiteral("link lost")));
                EXPECT_EQ(sim->mark(), 0);
                p.clear();
                // The read that follows stores all twelve, which shows the failed read left them
                // unread on the terminal.
                window().Reading(); // a clean read follows
                EXPECT_EQ(p.texts(), QStringList{storedText(12)});
            } else {
                // The store fails at row k (k = 12: it does not fail): the read goes whole to the
                // fallback file, which is imported afterwards.
                AttendanceWriter::setFaultBeforeRow(k < 12 ? k : -1);
                // The answers are used in order, one for each Retry/Cancel prompt.
                p.answer(MsgAnswer::Retry);  // the first failure is tried again
                p.answer(MsgAnswer::Cancel); // then given up
                window().Reading();
                // The fault is cleared before the checks, so the import below stores its rows
                // without failing.
                AttendanceWriter::setFaultBeforeRow(-1);
                if (k < 12) {
                    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance")), 0);
                    // The prompts come in order: CannotReach with Retry/Cancel, CannotReach again
                    // after the retry, MustSave, Success, then SavedIn followed by the path.
                    ASSERT_GE(p.shown.size(), 5);
                    EXPECT_EQ(p.shown[0].text, CannotReach);
                    EXPECT_EQ(p.shown[0].buttons, MsgButtons::RetryCancel);
                    EXPECT_EQ(p.shown[1].text, CannotReach);
                    EXPECT_EQ(p.shown[2].text, MustSave);
                    EXPECT_EQ(p.shown[3].text, Success);
                    const QString file = fileNamedBy(p, SavedIn);
                    ASSERT_TRUE(QFileInfo(file).isFile());
                    EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(recordsDir()).absolutePath());
                    // The name starts with the address, its ':' turned into '_', followed by the
                    // branch name.
                    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("sim_gate-5-Central-")));
                    EXPECT_TRUE(QFileInfo(file).fileName().endsWith(QStringLiteral(".TESSIP")));
                    EXPECT_EQ(RecordFile::read(file).table.size(), 12);
                    TestPrompter importing;
                    EXPECT_EQ(RecordImport::importFile(file).outcome, RecordImport::Outcome::Imported);
                    // The import removes the file once its rows are stored.
                    EXPECT_FALSE(QFileInfo::exists(file));
                } else {
                    EXPECT_EQ(p.texts(), QStringList{storedText(12)});
                }
                // With a store fault the mark still ends at 12, whether or not any rows reached
                // Attendance directly: the terminal gave its records up to the read.
                EXPECT_EQ(sim->mark(), 12);
            }
            // Whichever failure came first, each of the twelve (employee, minute) keys is stored
            // once, and every row carries the operator's id.
            const auto rows = stored();
            EXPECT_EQ(rows.size(), 12);
            for (auto it = rows.cbegin(); it != rows.cend(); ++it)
                EXPECT_EQ(it.value(), 1) << it.key().first;
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance WHERE UserID = ?"), {Operator}), 12);
        }
    }
}

TEST_P(FrmReaderTest, ASwitchedOffTerminalAndOneWithoutNewRecordsStoreNothingAnywhere)
{
    auto sim = twelvePunches();
    terminal = sim;
    choose(5);
    sim->setOnline(false);
    TestPrompter p;
    window().Reading();
    EXPECT_EQ(p.texts(), QStringList{CannotConnect});
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Exclamation);
    // One read of a switched-off terminal tries EnableDevice six times before CannotConnect is
    // shown.
    EXPECT_EQ(sim->callCount(Op::EnableDevice), 6);

    sim->setOnline(true);
    p.clear();
    // The first read stores the twelve records. The second finds nothing new and shows only
    // NoData.
    window().Reading();
    p.clear();
    window().Reading();
    EXPECT_EQ(p.texts(), QStringList{NoData});
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance")), 12);
    // No file anywhere (the pending folder, made by the read that stored, stays empty).
    QDirIterator files(recordsDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // The text after << runs only when the check fails, so next() is called only when a file
    // exists, and it names that file.
    EXPECT_FALSE(files.hasNext()) << qPrintable(files.next());
    // Neither read leaves a wait cursor behind.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_P(FrmReaderTest, AReadIntoAFileReplacesItAndRaisesNoReadComplete)
{
    terminal = twelvePunches();
    choose(5);
    FrmReader &w = window();
    // The second option reads into a file that the operator chooses.
    w.OPT[1]->setChecked(true);
    QSignalSpy complete(&w, &FrmReader::ReadComplete);
    const QString path = m_data.filePath(QStringLiteral("gate.rec"));
    // The file already exists with other contents. Reading back twelve rows shows the read
    // replaced it.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older file");
    old.close();
    TestPrompter p;
    p.answerFile(path);
    w.Reading();
    EXPECT_EQ(p.texts(), (QStringList{Success, SavedIn + path}));
    EXPECT_EQ(RecordFile::read(path).table.size(), 12);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance")), 0);
    EXPECT_EQ(complete.count(), 0);

    // A cancelled save dialog ends the read before the terminal is touched.
    p.clear();
    w.Reading();
    EXPECT_TRUE(p.shown.isEmpty());
    // Both EnableDevice calls come from the first read alone; the cancelled read added none.
    EXPECT_EQ(static_cast<SimulatedTerminal &>(*terminal).callCount(Op::EnableDevice), 2);

    // Into the system: ReadComplete once.
    w.OPT[0]->setChecked(true);
    // A new punch gives this read a record to store, and ReadComplete follows that store.
    static_cast<SimulatedTerminal &>(*terminal).punch(201, QDateTime(QDate(2011, 3, 5), QTime(17, 2)));
    w.Reading();
    EXPECT_EQ(complete.count(), 1);
}

TEST_P(FrmReaderTest, AFileThatCannotBeWrittenNeverShowsTheSuccessMessages)
{
    terminal = twelvePunches();
    choose(5);
    FrmReader &w = window();
    w.OPT[1]->setChecked(true);
    TestPrompter p;
    // The folder does not exist, so every write of the file fails.
    p.answerFile(m_data.filePath(QStringLiteral("no-such-folder/gate.rec")));
    p.answer(MsgAnswer::Retry);
    p.answer(MsgAnswer::Ignore);
    w.Reading();
    // Given up: the read stays kept for this database, and the operator is told so.
    ASSERT_EQ(p.shown.size(), 3);
    // Two critical Abort/Retry/Ignore prompts appear: one for the first failure and one for the
    // retry. The Ignore answer then ends the read.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(p.shown[i].icon, MsgIcon::Critical);
        EXPECT_EQ(p.shown[i].buttons, MsgButtons::AbortRetryIgnore);
    }
    EXPECT_EQ(p.shown[2].text,
              QStringLiteral("The punches read are kept, and will be stored at the next log-in to this database."));
    EXPECT_FALSE(p.sawText(Success));
}

TEST_P(FrmReaderTest, RowsOfUnknownEmployeesAreKeptInAFileOfTheirOwn)
{
    auto sim = twelvePunches();
    // Employee 999 is enrolled and punched on the terminal only, so the reader sets its row aside
    // instead of storing it.
    sim->enrol(999, QStringLiteral("stranger"));
    sim->punch(999, QDateTime(QDate(2011, 3, 5), QTime(9, 30)));
    terminal = sim;
    choose(5);
    TestPrompter p;
    window().Reading();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance")), 12);
    ASSERT_EQ(p.shown.size(), 2);
    // Twelve rows are stored and one is kept aside. The second message gives the file it was kept
    // in.
    EXPECT_EQ(p.shown[0].text, storedText(12, 0, 1));
    const QString file = fileNamedBy(p, Unknown);
    ASSERT_FALSE(file.isEmpty());
    const RecordFile::ReadResult kept = RecordFile::read(file);
    ASSERT_TRUE(kept.ok());
    ASSERT_EQ(kept.table.size(), 1);
    // The kept row holds the employee, the machine, the date as day/month/year and the time
    // without leading zeros, and the reason it was kept.
    EXPECT_EQ(kept.table.at(0),
              (LogRow{999, 5, QStringLiteral("5/3/2011"), QStringLiteral("9:30"), QStringLiteral("unknown employee")}));
}

TEST_P(FrmReaderTest, TheUnlockReadsAllOnceWithTheRightPasswordOnly)
{
    auto sim = twelvePunches();
    terminal = sim;
    choose(5);
    FrmReader &w = window();
    // This first read stores every record, so a later read-all finds twelve already stored and
    // nothing new.
    w.Reading(); // everything has been read once
    TestPrompter p;

    struct Case {
        std::optional<QString> answer;
        bool readsAll;
    };
    // Only the exact text unlocks. The same text with a lowercase first letter is refused, like a
    // wrong password or a cancelled prompt.
    const Case cases[] = {{QStringLiteral("wrong"), false},
                          {std::nullopt, false},
                          {QStringLiteral("rbe240813"), false},
                          {QStringLiteral("Rbe240813"), true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.value_or(QStringLiteral("(cancelled)")).toStdString());
        // The counts are reset for each case, so callCount shows that case's calls only.
        sim->resetCounts();
        p.clear();
        p.answerInput(c.answer);
        w.LV->setFocus();
        // Ctrl+Alt+Insert on the list asks for the password. With the right one, the reader reads
        // every record at once instead of only the new ones.
        QTest::keyClick(w.LV, Qt::Key_Insert, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(p.secretPrompts, QStringList{QStringLiteral("Enter the admin password:")});
        EXPECT_EQ(sim->callCount(Op::ReadAllGLogData), c.readsAll ? 1 : 0);
        EXPECT_EQ(sim->callCount(Op::ReadGeneralLogData), 0);
        if (!c.readsAll) {
            EXPECT_TRUE(p.shown.isEmpty());
        } else {
            EXPECT_EQ(p.texts(), QStringList{storedText(0, 12)}); // the twelve rows were stored already: nothing new
        }
    }
    // The read after it takes new records only.
    sim->resetCounts();
    w.Reading();
    EXPECT_EQ(sim->callCount(Op::ReadGeneralLogData), 1);
    EXPECT_EQ(sim->callCount(Op::ReadAllGLogData), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance")), 12);

    // The password is a setting; a cancelled save dialog leaves the unlock armed.
    EnvGuard password("HR_TERMINAL_UNLOCK_PASSWORD", "another-one");
    w.OPT[1]->setChecked(true);
    p.answerInput(QStringLiteral("another-one"));
    w.Unlock();
    // With the file option chosen, the read the unlock started stopped at its save dialog, which
    // had no answer. The read-all therefore stays armed for the next read.
    EXPECT_TRUE(w.readAllArmed());
    w.OPT[0]->setChecked(true);
    sim->resetCounts();
    // The next read into the system uses the armed read-all and then disarms it.
    w.Reading();
    EXPECT_EQ(sim->callCount(Op::ReadAllGLogData), 1);
    EXPECT_FALSE(w.readAllArmed());
}

TEST_P(FrmReaderTest, TheWindowStaysLiveAndLerDisabledWhileTheTerminalIsRead)
{
    auto gate = std::make_shared<GateTerminal>(twelvePunches());
    terminal = gate;
    choose(5);
    FrmReader &w = window();
    TestPrompter p;
    bool checked = false;
    // A zero-time timer runs only when the event loop turns. Reading keeps that loop turning while
    // the worker runs, and checked proves the lambda ran.
    QTimer::singleShot(0, [&] {
        // On the window's thread, while the worker waits inside the terminal.
        gate->entered.acquire();
        EXPECT_TRUE(w.isReading());
        EXPECT_FALSE(w.CmdOK->isEnabled());
        w.Reading(); // a second read does not start
        w.reject();  // nor does the window close
        EXPECT_TRUE(w.isVisible());
        checked = true;
        // The release comes last, so the worker goes on only after every check on the busy window.
        gate->release.release();
    });
    w.Reading();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(w.CmdOK->isEnabled());
    EXPECT_EQ(p.texts(), QStringList{storedText(12)});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance")), 12);
}

// "Parar" stops a terminal that does not answer after the try under way, and says so.
TEST_P(FrmReaderTest, StopEndsTheReadAfterTheCurrentTryAndSaysSo)
{
    auto sim = twelvePunches();
    sim->setOnline(false); // every try to take it out of use fails
    auto gate = std::make_shared<GateTerminal>(sim);
    terminal = gate;
    choose(5);
    FrmReader &w = window();
    // Parar is enabled only while a read is under way.
    EXPECT_FALSE(w.CmdStop->isEnabled());
    TestPrompter p;
    bool stopped = false;
    QTimer::singleShot(0, [&] {
        gate->entered.acquire(); // the first try is under way
        EXPECT_TRUE(w.CmdStop->isEnabled());
        QTest::mouseClick(w.CmdStop, Qt::LeftButton);
        stopped = true;
        gate->release.release();
    });
    w.Reading();
    EXPECT_TRUE(stopped);
    // Only one EnableDevice call is made: the stop ended the tries after the first, where a read
    // that is not stopped makes six.
    EXPECT_EQ(sim->callCount(Op::EnableDevice), 1);
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("The read was stopped: nothing was read from the terminal.")});
    EXPECT_FALSE(w.CmdStop->isEnabled());
    EXPECT_TRUE(w.CmdOK->isEnabled());

    // The next read tries again in full.
    sim->setOnline(true);
    p.clear();
    w.Reading();
    EXPECT_EQ(p.texts(), QStringList{storedText(12)});
}

// "Parar" during a long fetch stops after the record under way: nothing of the read is kept or
// stored, and the terminal, given back before its read reached its end, keeps its records new.
TEST_P(FrmReaderTest, StopDuringTheFetchEndsTheReadAfterTheRecordUnderWay)
{
    auto sim = twelvePunches();
    // The worker is held at the fifth GetGeneralLogData.
    auto gate = std::make_shared<GateTerminal>(sim, 5);
    terminal = gate;
    choose(5);
    FrmReader &w = window();
    TestPrompter p;
    QTimer::singleShot(0, [&] {
        gate->entered.acquire(); // the fifth record is being fetched
        EXPECT_TRUE(w.CmdStop->isEnabled());
        QTest::mouseClick(w.CmdStop, Qt::LeftButton);
        gate->release.release();
    });
    w.Reading();
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("The read was stopped: nothing was read from the terminal.")});
    // The fifth fetch finishes after the stop, and no sixth follows.
    EXPECT_EQ(sim->callCount(Op::GetGeneralLogData), 5);
    // The last call gives the terminal back, even though the read did not reach its end.
    EXPECT_EQ(sim->callLog().last(), QStringLiteral("EnableDevice(5, True)"));
    EXPECT_EQ(sim->mark(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance")), 0);
    // The stopped read leaves no file in the pending folder.
    EXPECT_TRUE(QDir(PunchIntake::pendingFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    p.clear();
    w.Reading();
    EXPECT_EQ(p.texts(), QStringList{storedText(12)});
}

TEST_P(FrmReaderTest, CorlanthReadsNoTerminal)
{
    // In the Corlanth edition the reader shows CannotConnect without making a single call to the
    // terminal.
    setEdition(Edition::Corlanth);
    auto sim = twelvePunches();
    terminal = sim;
    choose(5);
    TestPrompter p;
    window().Reading();
    EXPECT_EQ(p.texts(), QStringList{CannotConnect});
    EXPECT_TRUE(sim->callLog().isEmpty());
}

TEST_P(FrmReaderTest, ADemoTerminalsReadStoresRowsAndASecondReadFindsNone)
{
    // The tables are emptied so that the demo generator fills terminals, employees and branches of
    // its own.
    exec("DELETE FROM Maquina");
    exec("DELETE FROM Employee");
    exec("DELETE FROM User_Ponto");
    exec("DELETE FROM Ponto");
    QString error;
    Db::Demo::Options options;
    options.employees = 30;
    options.today = QDate(2024, 6, 20);
    ASSERT_TRUE(Db::Demo::generate(options, &error)) << qPrintable(error);
    SimDemo::Result r;
    ASSERT_TRUE(SimDemo::fillTerminals(simDir(), options.today, &r, &error)) << qPrintable(error);
    ASSERT_GT(r.punches, 0);
    // The operator is given every branch, so that terminal 101 appears in the list.
    exec("INSERT INTO User_Ponto (UserID, PontoID) SELECT ?, ID FROM Ponto", {Operator});
    // Attendance may already hold demo rows, so only the rows the read adds are counted.
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM Attendance"));
    choose(101);
    ASSERT_EQ(window().LV->currentItem()->text(0), QStringLiteral("sim:maquina-101"));
    TestPrompter p;
    window().Reading();
    const int added = count(QStringLiteral("SELECT COUNT(*) FROM Attendance")) - before;
    EXPECT_GT(added, 0);
    EXPECT_EQ(p.texts(), QStringList{storedText(added)});
    // Every row the read added comes from machine 101 and has a time from the demo's today
    // onwards.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance WHERE MaquinaID = 101 AND Time >= ?"),
                    {QDateTime(options.today, QTime(0, 0))}),
              added);
    p.clear();
    window().Reading();
    EXPECT_EQ(p.texts(), QStringList{NoData});
}

HR_INSTANTIATE_ENGINES(FrmReaderTest);

class FrmReaderEntryTest : public TerminalWindowFixture {
protected:
    void TearDown() override
    {
        // The registry is cleared and the windows are destroyed before the program-end hook is
        // reset and the fixture's teardown runs.
        WindowRegistry::clear();
        m_frame.reset();
        m_display.reset();
        FrmMain::setProgramEnd({});
        TerminalWindowFixture::TearDown();
    }
    // Runs a call that may open a modal window, closes that window once it shows, and gives it
    // (nullptr when none opened).
    QPointer<QWidget> runClosingModal(const std::function<void()> &call)
    {
        // The timer's lambda holds its own copy of the shared pointer. The QPointer becomes null
        // if the modal widget is deleted.
        auto seen = std::make_shared<QPointer<QWidget>>();
        // When the call opens a modal window, the timer fires inside its event loop, and close()
        // ends that loop so that the call returns.
        QTimer::singleShot(0, [seen] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                *seen = w;
                w->close();
            }
        });
        call();
        QCoreApplication::processEvents(); // a call that opened nothing lets the timer run here
        return *seen;
    }

    std::unique_ptr<TestDisplay> m_display;
    std::unique_ptr<FrmMain> m_frame;
};

TEST_P(FrmReaderEntryTest, TheViewersReadDeviceOpensOneKeptReaderForTheRightOnly)
{
    WindowRegistry::clear();
    registerAttendanceWindows();
    FrmMain::setProgramEnd([] {});
    m_display = std::make_unique<TestDisplay>(QSize(1280, 1024));
    m_frame = std::make_unique<FrmMain>();
    auto *viewer = static_cast<FrmAttendanceViewer *>(WindowRegistry::listWindow(QStringLiteral("FrmAttendanceViewer")));
    ASSERT_TRUE(viewer);

    auto readDevice = [] { EXPECT_TRUE(WindowRegistry::run(QString(Cmd::AttendanceReadDevice))); };
    // With right 5 alone, the read-device command opens no reader.
    logIn({5});
    EXPECT_EQ(runClosingModal(readDevice), nullptr);
    EXPECT_EQ(viewer->ObjReader, nullptr);

    logIn({23});
    // Right 23 opens a reader showing the operator's two terminals, and the viewer keeps it.
    EXPECT_EQ(runClosingModal(readDevice), viewer->ObjReader);
    ASSERT_TRUE(viewer->ObjReader);
    EXPECT_EQ(viewer->ObjReader->LV->topLevelItemCount(), 2);
    FrmReader *first = viewer->ObjReader;
    // Running the command again shows the same reader the viewer already keeps.
    EXPECT_EQ(runClosingModal(readDevice), first);
    EXPECT_EQ(viewer->ObjReader, first);

    // The terminal manager behind Tools > "Device manager", for right 5 only.
    auto manager = [] { EXPECT_TRUE(WindowRegistry::run(QString(Cmd::TessipShowDialog))); };
    logIn({23});
    EXPECT_EQ(runClosingModal(manager), nullptr);
    logIn({5});
    const QPointer<QWidget> shown = runClosingModal(manager);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->objectName(), QStringLiteral("FrmTessip"));
}

HR_INSTANTIATE_ENGINES(FrmReaderEntryTest);
