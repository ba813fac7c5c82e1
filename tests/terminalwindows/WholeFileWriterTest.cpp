// A terminal read whose file lands on a full disk: never reported as saved, and its punches stay
// on the terminal (not given back) or in a whole file of the data folder that the next read
// stores; the file on the full disk keeps what it held.
#include "FrmReader.h"
#include "FullDevice.h"
#include "PunchIntake.h"
#include "RecordFile.h"
#include "TerminalWindowFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRadioButton>
#include <QTreeWidget>

using namespace Terminals;

namespace {

const QString Success = QStringLiteral("Lendo operaçao completada prosperamente!");
const QString SavedIn = QStringLiteral("Você registros foram economizados em:");

} // namespace

class WholeFileWriter : public TerminalWindowFixture {
protected:
    void TearDown() override
    {
        m_window.reset();
        TerminalWindowFixture::TearDown();
    }

    // Five new punches on terminal 5.
    std::shared_ptr<SimulatedTerminal> fivePunches()
    {
        auto t = std::make_shared<SimulatedTerminal>(5);
        for (int i = 1; i <= 5; ++i) {
            t->enrol(200 + i, QString());
            t->punch(200 + i, QDateTime(QDate(2024, 5, 6), QTime(7, 50 + i)));
        }
        terminal = t;
        return t;
    }

    void read(bool toFile)
    {
        if (!m_window) {
            m_window = std::make_unique<FrmReader>();
            EXPECT_TRUE(m_window->Load());
        }
        FrmReader &w = *m_window;
        for (int i = 0; i < w.LV->topLevelItemCount(); ++i)
            if (w.LV->topLevelItem(i)->data(0, Qt::UserRole).toInt() == 5)
                w.LV->setCurrentItem(w.LV->topLevelItem(i));
        w.OPT[toFile ? 1 : 0]->setChecked(true);
        w.Reading();
    }

    QStringList pending() const { return QDir(PunchIntake::pendingFolder()).entryList(QDir::Files | QDir::Hidden); }
    int rows() { return count(QStringLiteral("SELECT COUNT(*) FROM Attendance")); }

    static void expectNeverSaved(const TestPrompter &p, const FullDevice &device)
    {
        for (const QString &text : p.texts()) {
            EXPECT_FALSE(text.startsWith(Success)) << qPrintable(text);
            EXPECT_FALSE(text.startsWith(SavedIn)) << qPrintable(text);
        }
        ASSERT_FALSE(p.shown.isEmpty());
        EXPECT_EQ(p.shown[0].icon, MsgIcon::Critical);
        EXPECT_TRUE(p.shown[0].text.contains(device.fullText())) << qPrintable(p.shown[0].text);
    }

    std::unique_ptr<FrmReader> m_window;
};
HR_INSTANTIATE_ENGINES(WholeFileWriter);

TEST_P(WholeFileWriter, AReadToAFileOnAFullDiskIsNeverReportedSavedAndNoPunchIsLost)
{
    FullDevice device;
    ASSERT_TRUE(device.isValid()) << qPrintable(device.why());
    const QString path = device.filePath(QStringLiteral("gate.rec"));
    LogTable older;
    older.append(LogTable::record(201, 5, 2024, 5, 3, 8, 0));
    ASSERT_TRUE(RecordFile::write(path, older));
    auto sim = fivePunches();

    TestPrompter p;
    p.answerFile(path);
    p.answer(MsgAnswer::Abort);
    device.fill();
    read(true);
    device.release();
    expectNeverSaved(p, device);
    EXPECT_EQ(RecordFile::read(path).table, older) << "the older file stays whole";
    EXPECT_EQ(device.files(), QStringList{QStringLiteral("gate.rec")}) << "no temporary is left";
    if (device.isMounted()) {
        // The data folder had room: the read is kept whole there and the terminal given back.
        EXPECT_TRUE(p.shown[0].text.startsWith(path + QStringLiteral(": "))) << qPrintable(p.shown[0].text);
        ASSERT_EQ(pending().size(), 1);
        EXPECT_EQ(RecordFile::read(QDir(PunchIntake::pendingFolder()).filePath(pending()[0])).table.size(), 5);
        EXPECT_EQ(sim->mark(), 5);
    } else {
        // The whole process is under the limit: the read could not be kept, and stays new.
        EXPECT_TRUE(pending().isEmpty());
        EXPECT_EQ(sim->mark(), 0);
    }

    // The next read into the system stores the five punches, once.
    p.clear();
    read(false);
    EXPECT_EQ(rows(), 5);
    EXPECT_TRUE(pending().isEmpty());
    EXPECT_EQ(sim->mark(), 5);
}

TEST_P(WholeFileWriter, AReadWhoseDataFolderIsFullStaysOnTheTerminal)
{
    FullDevice device;
    ASSERT_TRUE(device.isValid()) << qPrintable(device.why());
    EnvGuard data("HR_DATA_DIR", device.path().toUtf8());
    auto sim = fivePunches();

    TestPrompter p;
    device.fill();
    read(false);
    device.release();
    expectNeverSaved(p, device);
    EXPECT_TRUE(p.shown[0].text.contains(QStringLiteral("could not be kept safe"))) << qPrintable(p.shown[0].text);
    EXPECT_EQ(sim->mark(), 0) << "the terminal keeps them as new";
    EXPECT_EQ(rows(), 0);
    QStringList left;
    for (QDirIterator it(device.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories); it.hasNext();)
        if (const QString f = it.next(); !f.endsWith(QLatin1String("/.filler")))
            left << f;
    EXPECT_EQ(left, QStringList()) << "no empty file, no temporary";

    p.clear();
    read(false);
    EXPECT_EQ(rows(), 5);
    EXPECT_EQ(sim->mark(), 5);
}
