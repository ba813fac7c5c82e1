// Printing to a file from the preview: the print dialog's "Output file" box refuses a file the
// program holds open (the SQLite database and its journal files, also through a link) before
// Qt opens it, and a print into a file writes it whole or leaves an older file as it was and
// says why.
#include "Db.h"
#include "Engine.h"
#include "FullDevice.h"
#include "LiveSqlite.h"
#include "PrintDialog.h"
#include "Report.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>

using namespace Db;

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Steps run in order while modal windows come and go: each step is tried on the modal window up
// (a step answers false while the window is not its own) and acts through queued calls, so that
// a window it opens runs in the event loop and the next step finds it. A message box that no step
// expects is recorded and closed; the script gives up after 30 seconds.
class ModalScript {
public:
    using Step = std::function<bool(QWidget *modal)>;
    explicit ModalScript(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(30);
        m_clock.start();
    }
    bool finished() const { return m_next == m_steps.size(); }
    QStringList unexpected() const { return m_unexpected; }

private:
    void tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (m_clock.elapsed() > 30000) {
            m_unexpected << QStringLiteral("timed out at step %1").arg(m_next);
            QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
            return;
        }
        if (m_next < m_steps.size() && m_steps[m_next](modal)) {
            ++m_next;
            return;
        }
        if (auto *box = qobject_cast<QMessageBox *>(modal); box && !m_seen.contains(box)) {
            m_seen << box;
            m_unexpected << box->text();
            QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
        }
    }

    std::vector<Step> m_steps;
    size_t m_next = 0;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QStringList m_unexpected;
    QList<QWidget *> m_seen;
};

// The print dialog's file output chosen and the name typed in its box, then OK.
bool typeAndPressOk(QWidget *modal, const QString &name)
{
    auto *pd = qobject_cast<QPrintDialog *>(modal);
    if (!pd)
        return false;
    if (auto *printers = pd->findChild<QComboBox *>(QStringLiteral("printers")))
        printers->setCurrentIndex(printers->count() - 1); // "Print to File (PDF)"
    auto *box = pd->findChild<QLineEdit *>(QStringLiteral("filename"));
    EXPECT_TRUE(box && box->isEnabled());
    if (box)
        box->setText(name);
    for (QDialogButtonBox *buttons : pd->findChildren<QDialogButtonBox *>())
        if (QAbstractButton *ok = buttons->button(QDialogButtonBox::Ok))
            QMetaObject::invokeMethod(ok, &QAbstractButton::click, Qt::QueuedConnection);
    return true;
}

// A message box whose text contains a piece: its text is kept, and the button answered.
ModalScript::Step answerBox(const QString &piece, QMessageBox::StandardButton answer, QString *text = nullptr)
{
    return [piece, answer, text](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box || !box->text().contains(piece))
            return false;
        if (text)
            *text = box->text();
        QAbstractButton *button = box->button(answer);
        EXPECT_TRUE(button) << qPrintable(box->text());
        if (button)
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
        return true;
    };
}

ModalScript::Step reject(const char *className)
{
    return [className](QWidget *modal) {
        if (!modal->inherits(className))
            return false;
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
        return true;
    };
}

} // namespace

TEST(PrintToFile, TheOutputFileBoxRefusesTheDatabaseAndItsJournalsBeforeTheyAreOpened)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QDir(dir.path()).canonicalPath();
    const QString db = folder + QStringLiteral("/demo.db");
    QString error;
    ASSERT_TRUE(LiveSqlite::create(db, &error)) << qPrintable(error);
    const int months = scalar(QStringLiteral("SELECT COUNT(*) FROM Month")).toInt();
    const QString link = folder + QStringLiteral("/report.pdf");
    ASSERT_TRUE(QFile::link(db, link));

    const QString message = QStringLiteral("%1 is in use by the program and cannot be chosen.");
    for (const QString &name : {db, db + QStringLiteral("-wal"), db + QStringLiteral("-shm"), link}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(QFile::exists(name));
        QPrinter printer;
        const std::unique_ptr<QPrintDialog> pd = Reports::printDialog(&printer, nullptr);
        QString refusal;
        bool stillOpen = false;
        ModalScript script({[&](QWidget *m) { return typeAndPressOk(m, name); },
                            answerBox(QStringLiteral("in use by the program"), QMessageBox::Ok, &refusal),
                            [&](QWidget *m) {
                                stillOpen = m == pd.get();
                                return reject("QPrintDialog")(m);
                            }});
        EXPECT_EQ(pd->exec(), QDialog::Rejected);
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(script.unexpected().isEmpty()) << qPrintable(script.unexpected().join(QLatin1Char('\n')));
        EXPECT_TRUE(stillOpen) << "the dialog stays for another name";
        EXPECT_EQ(refusal, message.arg(name));
        // Nothing opened the file: the program kept its locks, so another process that opens and
        // closes the database can neither checkpoint nor remove the journal under it.
        EXPECT_EQ(LiveSqlite::monthsFromOtherProcess(db), QString::number(months));
        EXPECT_TRUE(QFile::exists(db + QStringLiteral("-wal")));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Month")).toInt(), months);

    // Any other name goes on to Qt's own check and is taken.
    QPrinter printer;
    const std::unique_ptr<QPrintDialog> pd = Reports::printDialog(&printer, nullptr);
    const QString fresh = folder + QStringLiteral("/salaries.pdf");
    ModalScript script({[&](QWidget *m) { return typeAndPressOk(m, fresh); }});
    EXPECT_EQ(pd->exec(), QDialog::Accepted);
    EXPECT_TRUE(script.unexpected().isEmpty()) << qPrintable(script.unexpected().join(QLatin1Char('\n')));
    EXPECT_EQ(printer.outputFileName(), fresh);
    EXPECT_FALSE(QFile::exists(fresh)) << "the check leaves no file behind";
    closeAllConnections();
}

TEST(PrintToFile, APrintIntoAFileWritesItWholeOrLeavesTheOlderOneAndSaysWhy)
{
    Reports::Report report;
    QString error;
    ASSERT_TRUE(report.loadFromData("<report title='Staff'><data name='HRDB'/><detail height='6'>"
                                    "<text x='0' y='0' w='170' h='6'>[Name] earns [Salary|#,##0.00]</text>"
                                    "</detail></report>",
                                    QString(), &error))
        << qPrintable(error);
    Reports::DataSet rows{{QStringLiteral("Name"), QStringLiteral("Salary")}, {}};
    for (int i = 0; i < 2500; ++i)
        rows.rows << QVariantList{QStringLiteral("Employee %1 of branch %2").arg(i * 7919 % 100003).arg(i % 13),
                                  335000.0 + i * 17.25};
    report.setData(QStringLiteral("HRDB"), rows);

    FullDevice device;
    ASSERT_TRUE(device.isValid()) << qPrintable(device.why());
    const QString target = device.filePath(QStringLiteral("Staff.pdf"));
    const QByteArray older = "%PDF-1.4 an older print that must stay whole %%EOF";
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(older);
    }
    Reports::QtEngine engine;
    const auto printStep = [](QWidget *modal) {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(modal);
        if (!preview)
            return false;
        const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
        for (QAction *a : preview->findChild<QToolBar *>()->actions())
            if (a->text() == print)
                QMetaObject::invokeMethod(a, &QAction::trigger, Qt::QueuedConnection);
        return true;
    };

    // On the full device: the preview stays, the reason is shown, the older file is whole.
    device.fill();
    QString reason;
    {
        ModalScript script({printStep, [&](QWidget *m) { return typeAndPressOk(m, target); },
                            answerBox(QStringLiteral("already exists"), QMessageBox::Yes),
                            answerBox(target, QMessageBox::Ok, &reason), reject("QPrintPreviewDialog")});
        engine.preview(report);
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(script.unexpected().isEmpty()) << qPrintable(script.unexpected().join(QLatin1Char('\n')));
    }
    device.release();
    EXPECT_TRUE(reason.startsWith(target + QStringLiteral(": "))) << qPrintable(reason);
    if (device.isMounted()) {
        EXPECT_TRUE(reason.contains(device.fullText())) << qPrintable(reason);
    }
    EXPECT_EQ(readFile(target), older);
    EXPECT_EQ(device.files(), QStringList{QStringLiteral("Staff.pdf")}) << "no temporary is left";

    // With room: the whole PDF replaces the older file and the preview closes.
    {
        ModalScript script({printStep, [&](QWidget *m) { return typeAndPressOk(m, target); },
                            answerBox(QStringLiteral("already exists"), QMessageBox::Yes)});
        engine.preview(report);
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(script.unexpected().isEmpty()) << qPrintable(script.unexpected().join(QLatin1Char('\n')));
    }
    const QByteArray pdf = readFile(target);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    EXPECT_GT(pdf.size(), 100 * 1024);
    EXPECT_EQ(device.files(), QStringList{QStringLiteral("Staff.pdf")});
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {target, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    EXPECT_TRUE(text.readAllStandardOutput().contains("Employee")) << "the pages were printed";
}
