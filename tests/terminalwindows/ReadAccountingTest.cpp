// Every row of a read or an import is accounted for: the operator sees how many were stored,
// were stored already and were kept aside; a row that cannot become a punch is kept aside with
// its reason in a record file, and a damaged file is refused with its precise reason.
#include "FrmReader.h"
#include "RecordFile.h"
#include "RecordImport.h"
#include "TerminalWindowFixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTreeWidget>
#include <QtEndian>

using namespace Terminals;

namespace {

// Each expected message below is matched exactly against what TestPrompter records, so a change to
// any of these texts in the program must be made here too.
const QString Success = QStringLiteral("Lendo operaçao completada prosperamente!");
const QString Invalid = QStringLiteral("The selected file is invalid format or corrupted.");
const QString CannotRead = QStringLiteral("Can not read the selected file.");
const QString UnknownKept = QStringLiteral("Registros de funcionários desconhecidos foram guardados em:\n");
// An import that keeps rows aside names the file it imported with this text; a read that meets
// unknown employees uses UnknownKept instead.
const QString KeptAside = QStringLiteral("Rows that cannot be stored were kept aside, each with its reason, in:\n");

// Builds the whole first message a read or import shows, the success line then the three counts;
// counts(2, 1, 3) is the second import below.
QString counts(int stored, int already, int kept)
{
    return Success + QStringLiteral("\nStored: %1. Already stored: %2. Kept aside: %3.").arg(stored).arg(already).arg(kept);
}

// Every test row comes from machine 5; the reason stays empty for rows written to a file and is
// filled only in rows expected back from the kept-aside file.
LogRow row(qint32 employee, const char *date, const char *time, const char *reason = "")
{
    return LogRow{employee, 5, QString::fromUtf8(date), QString::fromUtf8(time), QString::fromUtf8(reason)};
}

} // namespace

class ReadAccounting : public TerminalWindowFixture {
protected:
    void SetUp() override
    {
        TerminalWindowFixture::SetUp();
        // If the base setup failed or skipped the test, m_path stays empty and the test body does
        // not run.
        if (HasFatalFailure() || IsSkipped())
            return;
        m_path = m_data.filePath(QStringLiteral("10.0.0.5-Central-05032011080509.TESSIP"));
    }
    int rows() { return count(QStringLiteral("SELECT COUNT(*) FROM Attendance")); }
    // An unreadable file gives empty bytes, which then fails the comparison with the bytes a case
    // wrote.
    QByteArray fileBytes() const
    {
        QFile f(m_path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString m_path;
};

TEST_P(ReadAccounting, EveryRowOfAnImportIsStoredARepeatOrKeptAsideWithItsReason)
{
    LogTable first;
    first.append(row(201, "5/3/2011", "8:0"));
    ASSERT_TRUE(RecordFile::write(m_path, first));
    TestPrompter p;
    // This first import stores employee 201 at 8:0, so the same row in the next file counts as
    // already stored.
    ASSERT_EQ(RecordImport::importFile(m_path).outcome, RecordImport::Outcome::Imported);
    EXPECT_EQ(p.texts(), QStringList{counts(1, 0, 0)});

    LogTable table;
    table.append(row(201, "5/3/2011", "8:0"));  // stored before: a repeat
    table.append(row(202, "31/2/2011", "8:1")); // no such day
    table.append(row(203, "5/3/2011", "8:2"));
    table.append(row(999, "5/3/2011", "8:3"));   // no such employee
    table.append(row(204, "5/3/2011", "24:00")); // no such time
    table.append(row(205, "5/3/2011", "8:5"));
    ASSERT_TRUE(RecordFile::write(m_path, table));
    p.clear();
    const RecordImport::Result r = RecordImport::importFile(m_path);
    EXPECT_EQ(r.outcome, RecordImport::Outcome::Imported);
    // The three counts must add up to the six rows written: 2 stored, 1 repeat, 3 kept aside.
    EXPECT_EQ(r.write.stored + r.write.alreadyStored + r.write.keptAside.size(), table.size());
    // The import rewrites the file it read in place, leaving only the kept-aside rows, each with
    // its reason.
    EXPECT_EQ(p.texts(), (QStringList{counts(2, 1, 3), KeptAside + m_path}));
    EXPECT_EQ(rows(), 3);
    LogTable kept;
    kept.append(row(202, "31/2/2011", "8:1", "unreadable date or time"));
    kept.append(row(999, "5/3/2011", "8:3", "unknown employee"));
    kept.append(row(204, "5/3/2011", "24:00", "unreadable date or time"));
    EXPECT_EQ(RecordFile::read(m_path).table, kept);

    // Once the employee exists the file gives its row, and only the unreadable rows stay.
    exec("INSERT INTO Employee (ID, Name, PontoID, Active, Despedido) VALUES (999, 'Nova', 1, 1, 0)");
    p.clear();
    RecordImport::importFile(m_path);
    // With employee 999 now known, its row is stored; the two unreadable rows stay, so Attendance
    // grows from 3 to 4 rows.
    EXPECT_EQ(p.texts(), (QStringList{counts(1, 0, 2), KeptAside + m_path}));
    EXPECT_EQ(RecordFile::read(m_path).table.size(), 2);
    EXPECT_EQ(rows(), 4);
}

TEST_P(ReadAccounting, ADamagedFileIsRefusedWithItsPreciseReason)
{
    LogTable table;
    for (int i = 0; i < 12; ++i)
        table.append(LogTable::record(201 + i, 5, 2011, 3, 5, 8, i));
    // Twelve valid rows; each case below damages a copy of these bytes in one way.
    const QByteArray good = RecordFile::encode(table);
    // The last 32 bytes are a SHA-256 of everything before them; resealing recomputes it, so the
    // import reports the intended damage and not a checksum mismatch.
    auto resealed = [](QByteArray bytes) {
        bytes.chop(32);
        return bytes + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    };
    struct Case {
        const char *label;
        QByteArray bytes;
        QString reason;
    };
    QList<Case> cases;
    {
        QByteArray b = good;
        // Writes a format number one past the current Version into the big-endian field at byte 8.
        qToBigEndian(quint32(RecordFile::Version + 1), b.data() + 8);
        cases.append(
            {"newer", resealed(b),
             QStringLiteral("it was written by a newer version of the program (format %1)").arg(RecordFile::Version + 1)});
    }
    {
        QByteArray b = good;
        // Flips one bit without resealing, so only the checksum check can catch it.
        b[40] = char(b[40] ^ 0x10);
        cases.append({"flipped", b, QStringLiteral("the checksum does not match (the file is damaged or cut short)")});
    }
    {
        // Row 11's date claims more bytes than its column holds.
        QByteArray b = good;
        // Rows start at byte 16; the walk treats each as 8 fixed bytes, a length byte and the
        // date, then a length byte and the time, and skips 10 rows to land on the eleventh.
        qsizetype at = 16;
        for (int i = 0; i < 10; ++i)
            at += 8 + 1 + quint8(b[at + 8]) + 1 + quint8(b[at + 8 + 1 + quint8(b[at + 8])]);
        // A date length of 60 claims more bytes than that row's date column holds.
        b[at + 8] = char(60);
        cases.append({"row 11", resealed(b), QStringLiteral("row 11 is damaged")});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QFile f(m_path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        TestPrompter p;
        EXPECT_EQ(RecordImport::importFile(m_path).outcome, RecordImport::Outcome::FileError);
        EXPECT_EQ(p.texts(), (QStringList{Invalid + QStringLiteral("\nNot a valid record file: ") + c.reason + QLatin1Char('.'),
                                          CannotRead}));
        // A refused file is left byte for byte as it was, and no row reaches Attendance.
        EXPECT_EQ(fileBytes(), c.bytes);
        EXPECT_EQ(rows(), 0);
    }
}

TEST_P(ReadAccounting, AReadShowsItsCountsAndKeepsAsideTheRowsOfUnknownEmployees)
{
    // Twelve known punches and one of employee 999, so the read shows 12 stored and 1 kept aside.
    auto sim = twelvePunches();
    sim->enrol(999, QStringLiteral("stranger"));
    sim->punch(999, QDateTime(QDate(2011, 3, 5), QTime(9, 30)));
    terminal = sim;
    FrmReader w;
    ASSERT_TRUE(w.Load());
    w.LV->setCurrentItem(w.LV->topLevelItem(0));
    TestPrompter p;
    w.Reading();
    ASSERT_EQ(p.texts().size(), 2);
    EXPECT_EQ(p.texts()[0], counts(12, 0, 1));
    ASSERT_TRUE(p.texts()[1].startsWith(UnknownKept));
    // The second message ends with the path of the kept-aside file, which is read back to check
    // its single row.
    const RecordFile::ReadResult kept = RecordFile::read(p.texts()[1].mid(UnknownKept.size()));
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(kept.table.size(), 1);
    EXPECT_EQ(kept.table.at(0),
              (LogRow{999, 5, QStringLiteral("5/3/2011"), QStringLiteral("9:30"), QStringLiteral("unknown employee")}));

    // Read again whole (the unlock): every punch is a repeat, the stranger kept aside again.
    p.clear();
    p.answerInput(QStringLiteral("Rbe240813"));
    w.Unlock();
    ASSERT_FALSE(p.texts().isEmpty());
    // Unlock reads the terminal again from the start, so all twelve punches come back as repeats
    // and the stranger is kept aside once more.
    EXPECT_EQ(p.texts()[0], counts(0, 12, 1));
    EXPECT_EQ(rows(), 12);
}

TEST_P(ReadAccounting, CorlanthCountsInPortuguese)
{
    // In this edition the counts and reasons are in Portuguese; the same row twice in one file
    // gives 1 stored and 1 already stored, and 99:0 is kept aside.
    setEdition(Edition::Corlanth);
    LogTable table;
    table.append(row(201, "5/3/2011", "8:0"));
    table.append(row(201, "5/3/2011", "8:0"));
    table.append(row(202, "5/3/2011", "99:0"));
    ASSERT_TRUE(RecordFile::write(m_path, table));
    TestPrompter p;
    RecordImport::importFile(m_path);
    EXPECT_EQ(p.texts(),
              (QStringList{Success + QString::fromUtf8("\nGuardados: 1. Já guardados: 1. Postos de parte: 1."),
                           QString::fromUtf8("Os registos que não podem ser guardados foram postos de parte, cada um com a sua "
                                             "razão, em:\n") +
                               m_path}));
    EXPECT_EQ(RecordFile::read(m_path).table.at(0).Reason, QString::fromUtf8("data ou hora ilegível"));
}

HR_INSTANTIATE_ENGINES(ReadAccounting);
