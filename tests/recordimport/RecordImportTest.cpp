/*
 * Drives RecordImport::importFile, both directly and through the viewer's ReadFromFile, against
 * record files written with RecordFile and a test database from AttendanceFixture. An import reads
 * the file and stores its rows in Attendance. It then deletes the file, or rewrites it with only
 * the rows it could not store and their reasons, or leaves its bytes as they were when a step
 * fails. Each of these paths shows its messages through the fixture's prompter, and the tests read
 * them back from there. LockedAccess, installed with RecordFile::setFileAccess, and
 * AttendanceWriter::setFaultBeforeRow inject disk and database failures; TearDown resets both so
 * that one failed test cannot carry them into the next.
 */
#include "RecordImport.h"
#include "AttendanceFixture.h"
#include "AttendanceWriter.h"
#include "RecordFile.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

const QString Success = QStringLiteral("Lendo operaçao completada prosperamente!");
const QString CannotRead = QStringLiteral("Can not read the selected file.");
const QString Protected = QStringLiteral("The selected file is protected.");
const QString Invalid = QStringLiteral("The selected file is invalid format or corrupted.");
const QString NoDatabase = QStringLiteral("Can not connect to the data base.");
const QString UnknownKept = QStringLiteral("Registros de funcionários desconhecidos foram guardados em:");
const QString KeptAside = QStringLiteral("Rows that cannot be stored were kept aside, each with its reason, in:");

// The success message with the counts of an import.
QString stored(int rows, int already = 0, int kept = 0)
{
    // Example: stored(48, 0, 2) is the success line followed by "\nStored: 48. Already stored: 0.
    // Kept aside: 2.".
    return Success + QStringLiteral("\nStored: %1. Already stored: %2. Kept aside: %3.").arg(rows).arg(already).arg(kept);
}

// Reading refused, as a file locked by another program is; or removing refused, as a read-only
// file is on the office's workstations. Everything else goes to the disk.
class LockedAccess : public RecordFile::FileAccess {
public:
    // When set, every read is refused.
    bool lockRead = false;
    // When set, both rewriting and removing are refused, so an import can neither shrink the file
    // to the rows it keeps nor delete it; createNew is not overridden and still reaches the disk.
    bool lockRemove = false;
    bool readAll(const QString &path, QByteArray &bytes, QString *error) override
    {
        if (lockRead)
            return refuse(path, error);
        // Falls through to the base implementation, which does the real disk work.
        return FileAccess::readAll(path, bytes, error);
    }
    bool writeAll(const QString &path, const QByteArray &bytes, QString *error) override
    {
        if (lockRemove)
            return refuse(path, error);
        return FileAccess::writeAll(path, bytes, error);
    }
    bool remove(const QString &path, QString *error) override
    {
        if (lockRemove)
            return refuse(path, error);
        return FileAccess::remove(path, error);
    }

private:
    // The same text for every refusal; the cases that expect it rebuild it as the path followed by
    // ": Permission denied".
    static bool refuse(const QString &path, QString *error)
    {
        *error = path + QStringLiteral(": Permission denied");
        return false;
    }
};

} // namespace

class RecordImportTest : public AttendanceFixture {
protected:
    void SetUp() override
    {
        AttendanceFixture::SetUp();
        // If the fixture's setup failed or skipped the test, m_path stays empty and the test body
        // does not run.
        if (HasFatalFailure() || IsSkipped())
            return;
        m_path = m_dir.filePath(QStringLiteral("10.0.0.5-Central-05032011080509.TESSIP"));
    }
    void TearDown() override
    {
        // Undoes anything a test may have installed, before the fixture's own teardown runs; -1 is
        // the value these tests use to turn the writer fault off.
        RecordFile::setFileAccess(nullptr);
        AttendanceWriter::setFaultBeforeRow(-1);
        AttendanceFixture::TearDown();
    }

    // 50 rows of the known employees, one per minute from 5 March 2011 08:00; rows listed in
    // badDates get a date that is no date.
    static LogTable fiftyRows(const QList<int> &badDates = {})
    {
        LogTable t;
        const QList<int> employees{12, 112, 120, 13};
        for (int i = 0; i < 50; ++i) {
            // Employees rotate through 12, 112, 120 and 13 on machine 5; i / 60 is 0 for every i
            // below 50, so each row is at hour 8, minute i. For example, i = 7 gives employee 13
            // at "8:7".
            LogRow r = LogTable::record(employees[i % 4], 5, 2011, 3, 5, 8 + i / 60, i % 60);
            if (badDates.contains(i))
                r.Date = QStringLiteral("32/3/2011");
            t.append(r);
        }
        return t;
    }

    // An ASSERT inside a void helper returns only from the helper; the calling test goes on.
    void writeFile(const LogTable &table) { ASSERT_TRUE(RecordFile::write(m_path, table)); }
    QByteArray fileBytes() const
    {
        QFile f(m_path);
        // Reads the disk directly, past any installed access, so a refused read still shows the
        // real bytes; a missing file gives an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int records() { return count(QStringLiteral("SELECT COUNT(*) FROM Attendance")); }

    TestPrompter m_prompter;
    QTemporaryDir m_dir;
    QString m_path;
};

TEST_P(RecordImportTest, RowsAreStoredForTheImportingOperatorAndOnlyUnreadableRowsStay)
{
    // Rows 7 and 33 get day 32, which leaves 48 storable rows.
    writeFile(fiftyRows({7, 33}));
    FrmAttendanceViewer &v = openViewer();
    m_prompter.answerFile(m_path);
    BasSecurity::CurrentUserID = 44; // the operator who imports, whoever read the terminal
    v.ReadFromFile();
    // Put back to the fixture's operator so that the checks and tests after this one run as
    // before.
    BasSecurity::CurrentUserID = Operator;

    EXPECT_EQ(m_prompter.fileTitles, QStringList{QStringLiteral("Pelmora - Attendancia - importar dados de ficheiro:")});
    // Two messages: the counts with 2 kept aside, then the path where those rows were kept.
    EXPECT_EQ(m_prompter.texts(), (QStringList{stored(48, 0, 2), KeptAside + QLatin1Char('\n') + m_path}));
    EXPECT_EQ(m_prompter.shown.value(0).icon, MsgIcon::Information);
    EXPECT_EQ(records(), 48);
    // All 48 rows carry the importing operator 44 and machine 5 from the file.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance WHERE UserID = 44 AND MaquinaID = 5")), 48);
    // The two rows whose date is no date stay in the file, with their reason.
    const LogTable kept = RecordFile::read(m_path).table;
    // The file now holds only the two rejected rows in their original order, row 7 first.
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept.at(0).Date, QStringLiteral("32/3/2011"));
    EXPECT_EQ(kept.at(1).Reason, QStringLiteral("unreadable date or time"));
    EXPECT_TRUE(v.PB->isHidden());
}

TEST_P(RecordImportTest, ASecondImportOfTheSameRowsStoresNothingNew)
{
    writeFile(fiftyRows());
    // The first import stores all 50 rows and removes the file, so the same rows are written again
    // for the second import.
    RecordImport::Result first = RecordImport::importFile(m_path);
    EXPECT_EQ(first.write.stored, 50);
    writeFile(fiftyRows());
    RecordImport::Result second = RecordImport::importFile(m_path);
    EXPECT_EQ(second.outcome, RecordImport::Outcome::Imported);
    // Every row matches one already stored, so all 50 count as already stored, nothing is added,
    // and the file is deleted as after a full import.
    EXPECT_EQ(second.write.stored, 0);
    EXPECT_EQ(second.write.alreadyStored, 50);
    EXPECT_EQ(records(), 50);
    EXPECT_FALSE(QFile::exists(m_path));
}

TEST_P(RecordImportTest, FilesThatCannotBeImportedAreLeftAsTheyWere)
{
    struct Case {
        const char *label;
        std::function<void(LockedAccess &)> prepare;
        QList<std::pair<QString, MsgIcon>> messages;
        RecordImport::Outcome outcome;
    };
    // Tail of a refused access's message; a case whose expected text is empty stands for m_path
    // followed by this.
    const QString refused = QStringLiteral(": Permission denied\n") + Protected;
    const QList<Case> cases{
        {"no rows",
         [this](LockedAccess &) { writeFile(LogTable()); },
         {{QStringLiteral("Noa a dados."), MsgIcon::Information}},
         RecordImport::Outcome::NoRows},
        {"a text file",
         [this](LockedAccess &) {
             // Plain text without the magic, written past RecordFile so that it reaches the import
             // as it is.
             QFile f(m_path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("EmployeeID;MaquinaID;Date;Time\r\n12;5;5/3/2011;8:5\r\n");
         },
         {{Invalid, MsgIcon::Critical}, {CannotRead, MsgIcon::Information}},
         RecordImport::Outcome::FileError},
        {"a cut file",
         [this](LockedAccess &) {
             QFile f(m_path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // A valid file without its last 10 bytes, which breaks the checksum.
             f.write(RecordFile::encode(fiftyRows()).chopped(10));
         },
         {{Invalid, MsgIcon::Critical}, {CannotRead, MsgIcon::Information}},
         RecordImport::Outcome::FileError},
        {"a locked file",
         [this](LockedAccess &access) {
             writeFile(fiftyRows());
             // Set after writeFile, so the file itself is written normally and only the import's
             // read is refused.
             access.lockRead = true;
         },
         {{QString(), MsgIcon::Exclamation}, {CannotRead, MsgIcon::Information}},
         RecordImport::Outcome::FileError},
        {"the database lost while writing",
         [this](LockedAccess &) {
             writeFile(fiftyRows());
             // The writer fails before its row 30; records() must still be 0 afterwards, so none
             // of the rows written before the fault may remain.
             AttendanceWriter::setFaultBeforeRow(30);
         },
         {{NoDatabase, MsgIcon::Exclamation}},
         RecordImport::Outcome::NoDatabase},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        LockedAccess access;
        RecordFile::setFileAccess(&access);
        c.prepare(access);
        // fileBytes bypasses the installed access, so before holds the real bytes even in the
        // locked case.
        const QByteArray before = fileBytes();
        m_prompter.clear();
        const RecordImport::Result r = RecordImport::importFile(m_path);
        // Both are reset before the checks, so the next case starts with real disk access and no
        // fault, whatever this case's checks find.
        RecordFile::setFileAccess(nullptr);
        AttendanceWriter::setFaultBeforeRow(-1);

        EXPECT_EQ(r.outcome, c.outcome);
        ASSERT_EQ(m_prompter.shown.size(), c.messages.size());
        for (int i = 0; i < c.messages.size(); ++i) {
            const QString expected = c.messages[i].first.isEmpty() ? m_path + refused : c.messages[i].first;
            // A refused file's message goes on with the precise reason.
            if (expected == Invalid)
                EXPECT_TRUE(m_prompter.shown[i].text.startsWith(Invalid + QStringLiteral("\nNot a valid record file: ")))
                    << qPrintable(m_prompter.shown[i].text);
            else
                EXPECT_EQ(m_prompter.shown[i].text, expected);
            EXPECT_EQ(m_prompter.shown[i].icon, c.messages[i].second);
        }
        EXPECT_EQ(records(), 0);
        // Even the file with no rows has a header and a checksum, so an empty before would mean
        // prepare failed and that the comparison below proved nothing.
        EXPECT_FALSE(before.isEmpty());
        EXPECT_EQ(fileBytes(), before) << "the file stays whole";
    }
}

TEST_P(RecordImportTest, AReadOnlyFileIsStoredThenReportedAndItsSecondImportAddsNothing)
{
    // The rows are stored first and only removing the file fails; because rewriting is refused
    // too, the file cannot be trimmed, so its bytes stay as they were.
    writeFile(fiftyRows());
    const QByteArray before = fileBytes();
    LockedAccess access;
    access.lockRemove = true;
    RecordFile::setFileAccess(&access);
    const RecordImport::Result first = RecordImport::importFile(m_path);
    // The rows are in the database, yet the outcome is FileError and the messages are the refusal
    // and CannotRead, with no success line.
    EXPECT_EQ(first.outcome, RecordImport::Outcome::FileError);
    EXPECT_EQ(m_prompter.texts(), (QStringList{m_path + QStringLiteral(": Permission denied\n") + Protected, CannotRead}));
    EXPECT_EQ(records(), 50);
    EXPECT_EQ(fileBytes(), before);

    // Once the file may go, importing it again stores nothing twice and deletes it.
    access.lockRemove = false;
    m_prompter.clear();
    // Every row is already stored, so the counts line shows 0 stored and 50 already stored, and
    // this time the file is deleted.
    const RecordImport::Result second = RecordImport::importFile(m_path);
    EXPECT_EQ(second.outcome, RecordImport::Outcome::Imported);
    EXPECT_EQ(second.write.stored, 0);
    EXPECT_EQ(m_prompter.texts(), QStringList{stored(0, 50)});
    EXPECT_EQ(records(), 50);
    EXPECT_FALSE(QFile::exists(m_path));
}

TEST_P(RecordImportTest, UnknownEmployeesRowsStayInTheFileAlone)
{
    LogTable rows = fiftyRows();
    LogTable unknown;
    // These employee IDs are added to the database only later in this test, so at first their rows
    // cannot be stored.
    unknown.append(LogTable::record(9001, 5, 2011, 3, 5, 9, 0));
    unknown.append(LogTable::record(9002, 5, 2011, 3, 5, 9, 1));
    rows.append(unknown.at(0));
    rows.append(unknown.at(1));
    writeFile(rows);
    const RecordImport::Result r = RecordImport::importFile(m_path);
    EXPECT_EQ(r.outcome, RecordImport::Outcome::Imported);
    EXPECT_EQ(records(), 50);
    // Only unknown employees were kept aside, so the second message is UnknownKept, not KeptAside.
    EXPECT_EQ(m_prompter.texts(), (QStringList{stored(50, 0, 2), UnknownKept + QLatin1Char('\n') + m_path}));
    const LogTable back = RecordFile::read(m_path).table;
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back.at(0).EmployeeID, 9001);
    // Each kept row carries "unknown employee" as its reason.
    EXPECT_EQ(back.at(1).Reason, QStringLiteral("unknown employee"));

    // Once the employees exist, the same file brings their rows in and goes.
    addEmployee(9001, "Nova Pessoa", 1, 1, 1, 1);
    addEmployee(9002, "Outra Pessoa", 1, 1, 1, 1);
    m_prompter.clear();
    // Both rows are now stored, and the file is deleted because nothing is left to keep.
    EXPECT_EQ(RecordImport::importFile(m_path).write.stored, 2);
    EXPECT_EQ(m_prompter.texts(), QStringList{stored(2)});
    EXPECT_FALSE(QFile::exists(m_path));
}

TEST_P(RecordImportTest, ADatabaseThatCannotBeReachedLeavesTheFileUntouched)
{
    writeFile(fiftyRows());
    const QByteArray before = fileBytes();
    Db::DbTarget gone;
    // A database path inside a folder that does not exist, so no connection can be made.
    gone.path = QStringLiteral("/nonexistent-folder/hr.db");
    Db::setTarget(gone);
    const RecordImport::Result r = RecordImport::importFile(m_path); // the retry question is cancelled
    // Restored before the checks, so records() below counts through the fixture's working target.
    Db::setTarget(m_target);
    EXPECT_EQ(r.outcome, RecordImport::Outcome::NoDatabase);
    // At least two messages are shown, and only the last, the NoDatabase message, is checked
    // exactly.
    ASSERT_GE(m_prompter.shown.size(), 2);
    EXPECT_EQ(m_prompter.shown.last().text, NoDatabase);
    EXPECT_EQ(m_prompter.shown.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(records(), 0);
    EXPECT_EQ(fileBytes(), before);
}

TEST_P(RecordImportTest, CorlanthSpeaksItsOwnTexts)
{
    // The edition is switched for this test; the texts below are that edition's messages for the
    // same kinds of failure.
    setEdition(Edition::Corlanth);
    struct Case {
        QByteArray bytes;
        QStringList texts;
    };
    LogTable one;
    one.append(LogTable::record(201, 5, 2011, 3, 5, 8, 0));
    QByteArray damaged = RecordFile::encode(one);
    // Byte 20 starts the only row's machine ID; flipping a bit there without resealing breaks the
    // checksum.
    damaged[20] = char(damaged[20] ^ 0x01);
    const QList<Case> cases{
        {RecordFile::encode(LogTable()), {QStringLiteral("Noa ha dados.")}},
        {QByteArray("not a record file"),
         {QStringLiteral("O Ficheiro selecionado é o formato inválido ou corrompido.\nFicheiro de registos inválido: não começa "
                         "como um."),
          QStringLiteral("Não é possível ler o Ficheiro selecionado.")}},
        {damaged,
         {QStringLiteral("O Ficheiro selecionado é o formato inválido ou corrompido.\nFicheiro de registos inválido: a soma de "
                         "verificação não confere (o ficheiro está danificado ou cortado)."),
          QStringLiteral("Não é possível ler o Ficheiro selecionado.")}},
    };
    for (const Case &c : cases) {
        QFile f(m_path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        m_prompter.clear();
        RecordImport::importFile(m_path);
        EXPECT_EQ(m_prompter.texts(), c.texts);
    }
    writeFile(fiftyRows());
    m_prompter.clear();
    // A fault before the very first row gives the edition's database message alone.
    AttendanceWriter::setFaultBeforeRow(0);
    RecordImport::importFile(m_path);
    EXPECT_EQ(m_prompter.texts(), QStringList{QStringLiteral("Não é possível ligar à base de dados.")});
}

TEST_P(RecordImportTest, TheFileChoiceNeedsTheRightAndACancelDoesNothing)
{
    writeFile(fiftyRows());
    FrmAttendanceViewer &v = openViewer();
    // Cancelled: no message, nothing stored.
    v.ReadFromFile();
    // The single recorded title shows that the file dialog did open before it was cancelled.
    EXPECT_EQ(m_prompter.fileTitles.size(), 1);
    EXPECT_TRUE(m_prompter.shown.isEmpty());
    // Without right 23 no file is even asked for.
    logIn({20, 21, 22, 24, 25, 26});
    m_prompter.answerFile(m_path);
    v.ReadFromFile();
    // Still one title: without the right, ReadFromFile returns before asking for a file even
    // though an answer is waiting, and the file stays where it is.
    EXPECT_EQ(m_prompter.fileTitles.size(), 1);
    EXPECT_EQ(records(), 0);
    EXPECT_TRUE(QFile::exists(m_path));
}

// Instantiates the parameterized tests above; TEST_P tests run only through such an instantiation.
HR_INSTANTIATE_ENGINES(RecordImportTest);
