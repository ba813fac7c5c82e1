// The program's SQLite connection keeps its locks while file dialogs list the database's folder:
// no dialog opens the database's files (closing any descriptor of a file drops every lock the
// process holds on it), so another process that opens and closes the database afterwards can
// neither checkpoint nor delete the -wal file under the program, and sees what it committed.
#include "Db.h"
#include "FileDialogs.h"
#include "LiveSqlite.h"
#include "PrintDialog.h"
#include "Prompter.h"
#include "QtPrompter.h"
#include "WholeFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace Db;

namespace {

// Whether the model has listed every file of the folder (each row comes with its icon and
// type, worked out when the folder was read).
bool listed(QFileSystemModel *model, const QString &folder)
{
    // The model reads every file of the folder; it shows those its name filters let through.
    const int files = QDir(folder).entryList(model->nameFilters(), QDir::Files).size();
    const QModelIndex root = model->index(folder);
    if (root.isValid() && model->canFetchMore(root))
        model->fetchMore(root);
    return root.isValid() && model->rowCount(root) >= files;
}

// Answers the dialogs that come up while a dialog is shown: each file dialog once it has listed
// the folder; the print dialog after its file name box has listed the folder and its "..." has
// shown a file dialog over it. Counts the file dialogs it saw list the folder.
class DialogCloser {
public:
    explicit DialogCloser(QString folder) : m_folder(std::move(folder))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { step(); });
        m_timer.start(50);
        m_deadline.start();
    }
    int listedDialogs() const { return m_listed; }
    bool timedOut() const { return m_timedOut; }

private:
    void step()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (m_deadline.elapsed() > 20000) {
            m_timedOut = true;
            if (auto *d = qobject_cast<QDialog *>(modal))
                d->reject();
            return;
        }
        if (auto *fd = qobject_cast<QFileDialog *>(modal)) {
            QFileSystemModel *model = fd->findChild<QFileSystemModel *>();
            if (model && fd->directory().absolutePath() == m_folder && listed(model, m_folder)) {
                ++m_listed;
                fd->reject();
            }
            return;
        }
        if (auto *pd = qobject_cast<QPrintDialog *>(modal)) {
            QFileSystemModel *completion = pd->findChild<QFileSystemModel *>();
            QLineEdit *name = pd->findChild<QLineEdit *>(QStringLiteral("filename"));
            QAbstractButton *browse = pd->findChild<QAbstractButton *>(QStringLiteral("fileBrowser"));
            const int done = pd->property("hrStep").toInt();
            if (done == 0 && completion && name && browse) {
                // What typing the folder into the file name box does: the completer lists it.
                name->setText(m_folder + QStringLiteral("/out.pdf"));
                if (!listed(completion, m_folder))
                    return;
                ++m_listed;
                pd->setProperty("hrStep", 1);
                QMetaObject::invokeMethod(browse, &QAbstractButton::click, Qt::QueuedConnection);
            } else if (done == 1) {
                pd->reject();
            }
            return;
        }
    }

    QString m_folder;
    QTimer m_timer;
    QElapsedTimer m_deadline;
    int m_listed = 0;
    bool m_timedOut = false;
};

} // namespace

TEST(SqliteLocks, FileDialogsOverTheDatabaseFolderLeaveItsLocksAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QDir(dir.path()).canonicalPath();
    // The program's connection, in WAL mode, with a write committed.
    const QString db = folder + QStringLiteral("/hr.db");
    QString error;
    ASSERT_TRUE(LiveSqlite::create(db, &error)) << qPrintable(error);
    ASSERT_TRUE(QFile::exists(db + QStringLiteral("-wal")));
    // Other files an office keeps beside it.
    for (const char *name : {"LOGO.JPG", "notes.txt", "Salary.xlsx", "old.pdf"}) {
        QFile f(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    int months = scalar(QStringLiteral("SELECT COUNT(*) FROM Month")).toInt();

    installQtPrompter();
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(folder)); // the print dialog completes over the home folder
    QPrinter printer;
    struct Kind {
        const char *name;
        std::function<void()> show;
        int dialogs; // the dialogs that list the folder
    };
    const std::vector<Kind> kinds = {
        {"open (photo, logo, record file, update)", [&] { prompter().openFileName(QStringLiteral("Logo"), folder, QString()); },
         1},
        {"save (export, reading to a file)", [&] { prompter().saveFileName(QStringLiteral("Exportar..."), folder, QString()); },
         1},
        {"save with a suggested name (Save as PDF, template)",
         [&] {
             prompter().saveFileName(QStringLiteral("Save as PDF"), folder + QStringLiteral("/Report.pdf"),
                                     QStringLiteral("PDF (*.pdf)"));
         },
         1},
        {"the preview's print dialog", [&] { Reports::printDialog(&printer, nullptr)->exec(); }, 2},
    };
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        {
            DialogCloser closer(folder);
            kind.show();
            EXPECT_FALSE(closer.timedOut());
            EXPECT_EQ(closer.listedDialogs(), kind.dialogs);
        }
        // Another process opens and closes the database: the -wal file stays, and it sees the
        // program's writes, those before the dialog and one after it.
        EXPECT_EQ(LiveSqlite::monthsFromOtherProcess(db), QString::number(months));
        EXPECT_TRUE(QFile::exists(db + QStringLiteral("-wal")));
        ASSERT_TRUE(exec(SqlText(QStringLiteral("INSERT INTO Month (ID, Name) VALUES (?, 'More')"), {14 + months})).ok);
        ++months;
        EXPECT_EQ(LiveSqlite::monthsFromOtherProcess(db), QString::number(months));
        EXPECT_TRUE(QFile::exists(db + QStringLiteral("-wal")));
    }
    qputenv("HOME", home);
    setDefaultPrompter(nullptr);

    // A file the program holds open cannot be chosen.
    EXPECT_TRUE(WholeFile::isHeldOpen(db));
    EXPECT_TRUE(WholeFile::isHeldOpen(db + QStringLiteral("-wal")));
    EXPECT_FALSE(WholeFile::isHeldOpen(folder + QStringLiteral("/notes.txt")));
    EXPECT_FALSE(WholeFile::isHeldOpen(folder + QStringLiteral("/new.pdf")));
    closeAllConnections();
}
