// Cancel pressed on the progress of a preview, of a print from it and of its "Save as PDF", half
// way through: the work stops, what it opened closes, no file is left (an older one stays whole),
// and the program and its windows go on working.
#include "Engine.h"
#include "ProgressCanceller.h"
#include "Report.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace Reports;

namespace {

// A staff list long enough to take a while: some hundred pages.
Report longList(int rows = 4000)
{
    Report r;
    QString error;
    EXPECT_TRUE(r.loadFromFile(QStringLiteral(HR_TEST_FIXTURES "/Fixture.fr3"), &error)) << qPrintable(error);
    DataSet ds;
    ds.fields = QStringList{QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Ponto"), QStringLiteral("StartDate"),
                            QStringLiteral("BaseSalary")};
    for (int id = 1; id <= rows; ++id)
        ds.rows << QVariantList{id, QStringLiteral("Employee %1").arg(id, 5, 10, QLatin1Char('0')),
                                QStringLiteral("Branch %1").arg(id * 4 / rows), QDate(2015 + id % 9, 1 + id % 12, 1 + id % 28),
                                185000.0 + id * 65.43};
    r.setData(QStringLiteral("HRDB"), ds);
    return r;
}

QAction *toolAction(QPrintPreviewDialog *preview, const QString &text)
{
    if (QToolBar *bar = preview->findChild<QToolBar *>())
        for (QAction *a : bar->actions())
            if (a->text() == text)
                return a;
    return nullptr;
}

// Shows the report's preview; step runs once it is up with its pages made, then it is closed.
// The number of pages it showed, -1 when it never showed.
int whilePreviewShown(Report &report, const std::function<void(QPrintPreviewDialog *)> &step = {})
{
    PreviewWatcher watcher(step);
    report.showPreview();
    return watcher.shown().isEmpty() ? -1 : watcher.shown().first().pages;
}

class PreviewCancel : public testing::Test {
protected:
    void SetUp() override
    {
        setEngine(nullptr); // the real preview
        m_window.resize(640, 480);
        m_window.show();
        QApplication::setActiveWindow(&m_window);
    }
    void TearDown() override { setSaveFileAsker({}); }

    QWidget m_window;
};

} // namespace

TEST_F(PreviewCancel, HalfWayClosesThePreviewUnshownAndTheWindowPreviewsAgain)
{
    Report report = longList();
    int shown = -1;
    {
        ProgressCanceller cancel(0.5);
        shown = whilePreviewShown(report);
        ASSERT_TRUE(cancel.pressed()) << "the preview's progress never showed";
        EXPECT_GT(cancel.doneAtCancel(), 0);
        EXPECT_LT(cancel.doneAtCancel(), cancel.total()) << "Cancel came after the last page";
        EXPECT_TRUE(cancel.label().contains(QStringLiteral("page"))) << qPrintable(cancel.label());
    }
    EXPECT_TRUE(report.cancelled());
    EXPECT_EQ(shown, -1) << "a cancelled preview closes unshown";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The window that asked for it works on: the next preview shows every page.
    EXPECT_TRUE(m_window.isVisible());
    QApplication::setActiveWindow(&m_window);
    shown = whilePreviewShown(report);
    EXPECT_FALSE(report.cancelled());
    EXPECT_GT(shown, 50);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // And one cancelled at its first page, from a preview of another report.
    Report other = longList(2000);
    {
        ProgressCanceller cancel(0);
        EXPECT_EQ(whilePreviewShown(other), -1);
        EXPECT_TRUE(cancel.pressed());
    }
    EXPECT_TRUE(other.cancelled());
}

TEST_F(PreviewCancel, SaveAsPdfHalfWayLeavesTheOlderFileWholeAndThePreviewOpen)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("staff.pdf"));
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older");
    old.close();
    setSaveFileAsker([&](const QString &) { return pdf; });

    Report report = longList();
    bool stillShown = false;
    int pages = whilePreviewShown(report, [&](QPrintPreviewDialog *preview) {
        QAction *save = toolAction(preview, QStringLiteral("Save as PDF"));
        ASSERT_NE(save, nullptr);
        ProgressCanceller cancel(0.5);
        save->trigger();
        EXPECT_TRUE(cancel.pressed());
        EXPECT_LT(cancel.doneAtCancel(), cancel.total());
        stillShown = PreviewWatcher::shownPreview() == preview;
    });
    EXPECT_GT(pages, 50);
    EXPECT_TRUE(stillShown) << "a cancelled save keeps the preview";
    EXPECT_TRUE(report.cancelled());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("older"));
    old.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("staff.pdf")});

    // Saved again without a cancel, the file is the report.
    pages = whilePreviewShown(
        report, [&](QPrintPreviewDialog *preview) { toolAction(preview, QStringLiteral("Save as PDF"))->trigger(); });
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_TRUE(old.readAll().startsWith("%PDF"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("staff.pdf")});
}

TEST_F(PreviewCancel, PrintToAFileHalfWayLeavesNoFile)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    Report report = longList();
    bool dialogShown = false;
    whilePreviewShown(report, [&](QPrintPreviewDialog *preview) {
        preview->printer()->setOutputFileName(pdf);
        QAction *print = toolAction(preview, QCoreApplication::translate("QPrintPreviewDialog", "Print"));
        ASSERT_NE(print, nullptr);
        // The print dialog comes up first: it is answered Print, then the printing is cancelled.
        QTimer::singleShot(0, [&] {
            if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
                dialogShown = true;
                dialog->accept();
            }
        });
        ProgressCanceller cancel(0.5);
        print->trigger();
        EXPECT_TRUE(cancel.pressed());
        EXPECT_LT(cancel.doneAtCancel(), cancel.total());
    });
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(report.cancelled());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PreviewCancel, ACancelledPrintToAPrinterFileOnItsOwnLeavesNoFile)
{
    // The same without the windows: a printer writing to a file, cancelled after two pages.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("direct.pdf"));
    Report report = longList(400);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    report.setProgress([](qint64 done, qint64) { return done < 2; });
    EXPECT_EQ(report.print(&printer), 0);
    report.setProgress({});
    EXPECT_TRUE(report.cancelled());
    EXPECT_FALSE(QFile::exists(pdf));
    // The same printer prints whole afterwards.
    EXPECT_GT(report.print(&printer), 5);
    EXPECT_TRUE(QFile::exists(pdf));
}
