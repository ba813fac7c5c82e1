// The company information over a real database on both engines, with a report folder of its own.
#include "AdminFixture.h"
#include "BasReportRun.h"
#include "FrmCompany.h"
#include "FullDevice.h"
#include "RecordingEngine.h"
#include "Report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// A picture of one colour with a dark band at its top, so that size, colour and orientation show.
QImage sample(const QSize &size, QColor colour)
{
    // For 240x120 the top 24 rows are black; the rest is the fill colour. A point near the top
    // then tells an upright picture from one turned upside down.
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    for (int y = 0; y < size.height() / 5; ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixelColor(x, y, Qt::black);
    return img;
}

bool near(QColor a, QColor b)
{
    // Each channel may differ by up to 23, because the logo is stored as JPEG and JPEG does not
    // keep exact colours.
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
}

} // namespace

class CompanyInfoTest : public AdminFixture {
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_folder.isValid());
        // Saves write the logo into this fresh temporary folder, which is removed together with
        // its files; the trailing slash is kept because ReportPath is a folder prefix.
        BasData::ReportPath = m_folder.path() + QLatin1Char('/');
    }
    void TearDown() override
    {
        // The window is destroyed before the base fixture's teardown runs.
        m_window.reset();
        AdminFixture::TearDown();
    }
    FrmCompany &window()
    {
        // Each call destroys the previous window, so a reference returned by an earlier call must
        // not be used after the next call.
        m_window = std::make_unique<FrmCompany>();
        EXPECT_TRUE(m_window->Load());
        m_window->show();
        return *m_window;
    }
    // Chooses a picture file through the double-click, as the operator does.
    void choose(FrmCompany &w, const QImage &picture, TestPrompter &p)
    {
        const QString file = m_folder.filePath(QStringLiteral("chosen.png"));
        ASSERT_TRUE(picture.save(file));
        // The prompter gives this path to the file dialog that the double-click opens; an empty
        // path stands for cancelling.
        p.answerFile(file);
        QTest::mouseDClick(w.IMG, Qt::LeftButton);
        // The chosen file is removed at once, so the later picture checks show that the window
        // read it on the double-click and not at save.
        QFile::remove(file);
    }
    QString logoFile() const { return m_folder.filePath(QStringLiteral("LOGO.JPG")); }

    // Declared before m_window, so it is destroyed after the window.
    QTemporaryDir m_folder;
    std::unique_ptr<FrmCompany> m_window;
};
HR_INSTANTIATE_ENGINES(CompanyInfoTest);

TEST_P(CompanyInfoTest, TextsAndLogoSurviveARoundTrip)
{
    TestPrompter p;
    FrmCompany &w = window();
    const QStringList typed = {"Kivrunel Comércio e Serviços, Lda",
                               "Lda",
                               "+244 222 310 400",
                               "+244 923 100 200",
                               "+244 222 310 401",
                               "",
                               "rh@kivrunel.co.ao",
                               "https://kivrunel.co.ao",
                               "Rua Rainha Ginga 74, Luanda"};
    // Boxes match typed index for index; index 5 (the second fax) is left empty to check that an
    // empty text survives.
    QLineEdit *boxes[] = {w.TxtName, w.TxtSuffix, w.TxtTel1, w.TxtTel2, w.TxtFax1, w.TxtFax2, w.TxtEMail, w.TxtURL, w.TxtAddress};
    for (int i = 0; i < 9; ++i)
        boxes[i]->setText(typed[i]);
    choose(w, sample({240, 120}, QColor(200, 30, 40)), p);
    w.CmdSave->click();
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Address FROM Company WHERE ID = 1")).toString(), typed[8]);
    const QByteArray stored = scalar(QStringLiteral("SELECT Logo FROM Company WHERE ID = 1")).toByteArray();
    // A PNG was chosen, yet the column holds JPEG bytes, which start FF D8 FF.
    EXPECT_TRUE(stored.startsWith("\xFF\xD8\xFF")) << "stored as JPEG";

    // A new window reads everything back from the database.
    FrmCompany &again = window();
    QLineEdit *shown[] = {again.TxtName, again.TxtSuffix, again.TxtTel1, again.TxtTel2,   again.TxtFax1,
                          again.TxtFax2, again.TxtEMail,  again.TxtURL,  again.TxtAddress};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(shown[i]->text(), typed[i]) << i;
    const QImage logo = again.picture();
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.size(), QSize(240, 120));
    EXPECT_TRUE(near(logo.pixelColor(120, 80), QColor(200, 30, 40)));
    EXPECT_TRUE(near(logo.pixelColor(120, 5), Qt::black));

    // Saving the texts again stores the unchanged logo byte for byte.
    again.TxtSuffix->setText(QStringLiteral("S.A."));
    again.CmdSave->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Logo FROM Company WHERE ID = 1")).toByteArray(), stored);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Suffix FROM Company WHERE ID = 1")).toString(), QStringLiteral("S.A."));
    // The save closed the window; it is shown again for the picture checks that follow.
    again.show();

    // Cancelling the file dialog changes nothing and says nothing.
    p.answerFile(QString());
    QTest::mouseDClick(again.IMG, Qt::LeftButton);
    EXPECT_EQ(again.picture().size(), QSize(240, 120));
    EXPECT_TRUE(p.shown.isEmpty());
    // A file that is no picture is refused with its reason; the picture stays.
    const QString notPicture = m_folder.filePath(QStringLiteral("notes.jpg"));
    QFile f(notPicture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Text bytes under a .jpg name, so the extension alone must not be trusted.
    f.write("not a picture");
    f.close();
    p.answerFile(notPicture);
    QTest::mouseDClick(again.IMG, Qt::LeftButton);
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(again.picture().size(), QSize(240, 120));
}

TEST_P(CompanyInfoTest, AClearedLogoStoresNullAndRemovesTheLogoFile)
{
    TestPrompter p;
    FrmCompany &w = window();
    choose(w, sample({100, 50}, Qt::darkGreen), p);
    w.CmdSave->click();
    ASSERT_TRUE(QFileInfo::exists(logoFile()));
    // Copies Logo into Img so that both columns hold a picture and the clear can be seen emptying
    // both.
    exec(QStringLiteral("UPDATE Company SET Img = Logo"));

    FrmCompany &again = window();
    ASSERT_FALSE(again.picture().isNull());
    again.IMG->setFocus();
    // Delete, with the picture focused, clears it.
    QTest::keyClick(again.IMG, Qt::Key_Delete);
    EXPECT_TRUE(again.picture().isNull());
    again.CmdSave->click();
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Company WHERE Logo IS NULL AND Img IS NULL")), 1);
    EXPECT_FALSE(QFileInfo::exists(logoFile()));
    // A fresh window reads the null columns and shows no picture.
    EXPECT_TRUE(window().picture().isNull());
}

TEST_P(CompanyInfoTest, TheSavedLogoIsWhatTheNextReportPrints)
{
    // The report must sit in the report folder for RunReport to find it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(HR_REPORT_FOLDER "/Employees main list.fr3"),
                            m_folder.filePath(QStringLiteral("Employees main list.fr3"))));
    // An older logo in another letter case is replaced, not left beside the new one.
    ASSERT_TRUE(sample({10, 10}, Qt::white).save(m_folder.filePath(QStringLiteral("logo.jpg")), "JPG"));
    TestPrompter p;
    FrmCompany &w = window();
    choose(w, sample({160, 80}, QColor(30, 60, 190)), p);
    w.CmdSave->click();
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
    // QDir name filters ignore case by default, so this list counts LOGO.JPG and logo.jpg alike;
    // exactly one may remain.
    const QStringList logos = QDir(m_folder.path()).entryList({QStringLiteral("logo.jpg")}, QDir::Files);
    ASSERT_EQ(logos.size(), 1) << qPrintable(logos.join(QLatin1Char(',')));

    // The engine records each preview instead of showing it, so the report's logo and Picture1
    // element can be inspected.
    RecordingEngine engine;
    BasReport::RunReport(QStringLiteral("Employees main list.fr3"), QStringLiteral("SELECT ID, Name "), QStringLiteral("Month"));
    ASSERT_EQ(engine.previews().size(), 1);
    EXPECT_TRUE(engine.previews()[0].hasLogo);
    const auto report = BasReport::ReportObject();
    ASSERT_TRUE(report);
    const Reports::Element *picture = report->findElement(QStringLiteral("Picture1"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->image.size(), QSize(160, 80));
    // The report prints the new 160x80 blue picture, not the older white 10x10 one.
    EXPECT_TRUE(near(picture->image.pixelColor(80, 60), QColor(30, 60, 190)));
}

TEST_P(CompanyInfoTest, ALogoFileThatCannotBeWrittenIsSaidAndTheDialogStays)
{
    // A folder that does not exist, so LOGO.JPG cannot be written there.
    BasData::ReportPath = m_folder.filePath(QStringLiteral("no such folder")) + QLatin1Char('/');
    TestPrompter p;
    FrmCompany &w = window();
    w.TxtName->setText(QStringLiteral("Kivrunel"));
    choose(w, sample({60, 30}, Qt::red), p);
    w.CmdSave->click();
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(p.shown[0].text.contains(QStringLiteral("LOGO.JPG"))) << qPrintable(p.shown[0].text);
    EXPECT_TRUE(w.isVisible());
    // The dialog stays open and keeps what was typed, so the operator can retry.
    EXPECT_EQ(w.TxtName->text(), QStringLiteral("Kivrunel"));
}

// The logo written into a report folder on a full disk: the operator is told the disk is full,
// the dialog stays, and the older LOGO.JPG keeps every byte (no empty file in its place, no
// temporary beside it); a logo of a few kilobytes as well as one of some hundred.
class WholeFileWriter : public CompanyInfoTest {};
HR_INSTANTIATE_ENGINES(WholeFileWriter);

TEST_P(WholeFileWriter, ALogoOnAFullDiskLeavesTheOlderLogoWholeAndSaysWhy)
{
    FullDevice device;
    ASSERT_TRUE(device.isValid()) << qPrintable(device.why());
    // On SQLite without a mounted device of its own, the limit would also stop the database's
    // files from growing, so the test is skipped.
    if (!device.isMounted() && engine() == Db::Engine::SQLite)
        GTEST_SKIP() << "needs a small device of its own (the superuser mounts one): under a file-size limit the "
                        "database's own files could not grow either";
    BasData::ReportPath = device.path() + QLatin1Char('/');
    const QString logo = device.filePath(QStringLiteral("LOGO.JPG"));
    ASSERT_TRUE(sample({40, 20}, Qt::white).save(logo, "JPG"));
    QFile oldFile(logo);
    ASSERT_TRUE(oldFile.open(QIODevice::ReadOnly));
    // The older logo's bytes, which each failed save must leave unchanged.
    const QByteArray older = oldFile.readAll();
    oldFile.close();

    // Random noise compresses poorly as JPEG, which pushes the file past 200 KiB.
    QImage noisy(900, 700, QImage::Format_RGB32); // a photograph-like logo: some hundred kilobytes
    quint32 seed = 7;
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x) {
            // A linear congruential step; unsigned arithmetic wraps modulo 2^32, and seed >> 8
            // keeps 24 bits, used as the RGB value.
            seed = seed * 1664525u + 1013904223u;
            noisy.setPixel(x, y, seed >> 8);
        }
    for (const QImage &picture : {sample({120, 60}, QColor(30, 60, 190)), noisy}) {
        SCOPED_TRACE(picture.width());
        TestPrompter p;
        FrmCompany &w = window();
        choose(w, picture, p);
        // The device is filled only after the picture was read, and released after the click, so
        // the failure comes from the save alone.
        device.fill();
        w.CmdSave->click();
        device.release();
        ASSERT_EQ(p.shown.size(), 1) << qPrintable(p.texts().join(QLatin1Char('|')));
        EXPECT_EQ(p.shown[0].icon, MsgIcon::Critical);
        // The message must hold the logo's path, ": " and the device's own full-disk text.
        EXPECT_TRUE(p.shown[0].text.contains(logo + QStringLiteral(": ") + device.fullText())) << qPrintable(p.shown[0].text);
        EXPECT_TRUE(w.isVisible()) << "the dialog stays";
        QFile now(logo);
        ASSERT_TRUE(now.open(QIODevice::ReadOnly));
        EXPECT_EQ(now.readAll(), older);
        EXPECT_EQ(device.files(), QStringList{QStringLiteral("LOGO.JPG")}) << "no temporary is left";

        // With room, Guardar writes the new logo whole.
        p.clear();
        // The same window, still open after the failure, saves again now that there is room.
        w.CmdSave->click();
        EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
        EXPECT_EQ(QImage(logo).size(), picture.size());
        // Only the noisy picture is 900 wide.
        if (picture.width() == 900) {
            EXPECT_GT(QFileInfo(logo).size(), 200 * 1024);
        }
        EXPECT_EQ(device.files(), QStringList{QStringLiteral("LOGO.JPG")});
        // Writes the older bytes back so that the next round compares against them again.
        QFile back(logo); // the older logo again, for the next size
        ASSERT_TRUE(back.open(QIODevice::WriteOnly | QIODevice::Truncate));
        back.write(older);
    }
}

TEST_P(CompanyInfoTest, WithoutRight35TheWindowIsRefused)
{
    // Operator 2 logs in with a rights list that lacks 35.
    loginAs(2, true, {1, 2, 34, 36});
    TestPrompter p;
    bool opened = false;
    // The empty handler sets opened only if a modal dialog appears.
    onNextModal([](QWidget *) {}, &opened);
    FrmCompany::shared().ShowDialog();
    EXPECT_FALSE(opened);
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_EQ(p.shown[0].text, QStringLiteral("Permission denied"));
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Critical);

    // A dialog left open saves nothing for him.
    FrmCompany &w = window();
    w.TxtName->setText(QStringLiteral("Outra"));
    w.CmdSave->click();
    // The company name is still empty, so nothing was saved.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM Company")).toString(), QString());
    EXPECT_TRUE(w.isVisible());
    // The shared window is deleted so it does not outlive this test.
    delete &FrmCompany::shared();
}

// The demonstration as hrdb makes it: its company row holds the logo its report folder prints, so
// that Guardar in the company dialog, pressed with nothing changed, keeps LOGO.JPG byte for byte.
// Nor does a company row without a logo (a database made before the row held one) take the file.
class CompanyLogo : public AdminFixture {
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_data.isValid());
        Db::closeAllConnections(); // SQLite: hrdb writes the file on its own
        QProcess hrdb;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HR_DATA_DIR"), m_data.path());
        env.insert(QStringLiteral("HR_REPORT_DIR"), QStringLiteral(HR_REPORT_FOLDER));
        env.insert(QStringLiteral("HR_DEMO_PASSWORD"), QStringLiteral("demo-operators"));
        hrdb.setProcessEnvironment(env);
        hrdb.start(QStringLiteral(HR_DB_TOOL), {QStringLiteral("demo"), TestDatabase::commandLineTarget(m_target),
                                                QStringLiteral("--employees"), QStringLiteral("10")});
        // Waits up to 120 seconds; a non-zero exit prints hrdb's error output.
        ASSERT_TRUE(hrdb.waitForFinished(120000));
        ASSERT_EQ(hrdb.exitCode(), 0) << hrdb.readAllStandardError().constData();
        // The report folder is read from Config, so the LOGO.JPG checked is the one hrdb placed
        // there.
        BasData::ReportPath = scalar(QStringLiteral("SELECT RptPath FROM Config")).toString();
        m_logo = QDir(BasData::ReportPath).filePath(QStringLiteral("LOGO.JPG"));
        m_shipped = contents(QStringLiteral(HR_REPORT_FOLDER "/LOGO.JPG"));
        ASSERT_FALSE(m_shipped.isEmpty());
        // Precondition: the demonstration's logo file equals the one shipped in the report folder.
        ASSERT_EQ(contents(m_logo), m_shipped);
    }
    static QByteArray contents(const QString &path)
    {
        QFile f(path);
        // Returns an empty array when the file cannot be opened, so comparing it with the
        // non-empty m_shipped fails for a missing file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Opens the dialog and presses Guardar (Enter in a box saves nothing).
    void saveUnchanged(bool showsLogo)
    {
        TestPrompter p;
        FrmCompany w;
        ASSERT_TRUE(w.Load());
        w.show();
        EXPECT_EQ(w.picture().isNull(), !showsLogo);
        EXPECT_EQ(w.TxtName->text(), QStringLiteral("Comercial Kalunga"));
        w.TxtName->setFocus();
        // Return in a text box must not save, so the window must still be visible.
        QTest::keyClick(w.TxtName, Qt::Key_Return);
        EXPECT_TRUE(w.isVisible()) << "Enter saves nothing";
        w.CmdSave->click();
        EXPECT_FALSE(w.isVisible()) << "saved and closed";
        EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
    }

    QTemporaryDir m_data;
    QString m_logo;
    QByteArray m_shipped;
};
HR_INSTANTIATE_ENGINES(CompanyLogo);

TEST_P(CompanyLogo, GuardarUnchangedKeepsTheDemonstrationsLogoFile)
{
    EXPECT_EQ(scalar(QStringLiteral("SELECT Logo FROM Company")).toByteArray(), m_shipped) << "the row holds the file's logo";
    saveUnchanged(true);
    EXPECT_EQ(contents(m_logo), m_shipped);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Logo FROM Company")).toByteArray(), m_shipped);
    EXPECT_EQ(QDir(BasData::ReportPath).entryList({QStringLiteral("*.JPG"), QStringLiteral("*.jpg")}, QDir::Files),
              QStringList{QStringLiteral("LOGO.JPG")});

    // With Logo cleared, an unchanged save must neither remove LOGO.JPG nor store it into the row.
    exec(QStringLiteral("UPDATE Company SET Logo = NULL"));
    saveUnchanged(false);
    EXPECT_EQ(contents(m_logo), m_shipped);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Company WHERE Logo IS NULL")), 1);
}
