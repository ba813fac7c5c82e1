#include "PrintDialog.h"
#include "FailureLog.h"
#include "FileDialogs.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTemporaryDir>

namespace Reports {

std::unique_ptr<QPrintDialog> printDialog(QPrinter *printer, QWidget *parent)
{
    // Qt's print dialog completes its file name over the home folder through a file-system model
    // of its own, which starts listing while the dialog is built (and its "..." button opens a
    // file dialog of its own). HOME names an empty folder while it is built; then the model gets
    // the name-only icon provider, the file name its real folder, and "..." our file dialog.
    const QString home = QDir::homePath();
    const bool hadHome = qEnvironmentVariableIsSet("HOME");
    const QByteArray oldHome = qgetenv("HOME");
    QTemporaryDir empty;
    if (empty.isValid())
        qputenv("HOME", QFile::encodeName(empty.path()));
    auto dlg = std::make_unique<QPrintDialog>(printer, parent);
    if (hadHome)
        qputenv("HOME", oldHome);
    else
        qunsetenv("HOME");
    for (QFileSystemModel *model : dlg->findChildren<QFileSystemModel *>())
        model->setIconProvider(FileDialogs::nameOnlyIconProvider());
    QLineEdit *name = dlg->findChild<QLineEdit *>(QStringLiteral("filename"));
    if (name && empty.isValid() && name->text().startsWith(empty.path())) {
        const QString cwd = QDir::currentPath();
        const QString folder = cwd.startsWith(home) ? cwd : home;
        name->setText(QDir(folder).filePath(name->text().mid(empty.path().size() + 1)));
    }
    if (name) {
        // Qt checks the name typed in the box by opening the file when OK is pressed; a file this
        // process holds open (the database, its journal files) is refused before that, since
        // opening and closing it would drop the locks SQLite holds on it. A relative name is
        // checked both as Qt opens it (from the working folder) and as it prints it (from home).
        QPrintDialog *d = dlg.get();
        bool checked = false;
        for (QDialogButtonBox *buttons : d->findChildren<QDialogButtonBox *>()) {
            if (!QObject::disconnect(buttons, SIGNAL(accepted()), d, SLOT(_q_checkFields())))
                continue;
            checked = true;
            QObject::connect(buttons, &QDialogButtonBox::accepted, d, [d, name] {
                const QString typed = name->text();
                if (name->isEnabled() && !typed.isEmpty()) {
                    QStringList candidates{QFileInfo(typed).absoluteFilePath()};
                    if (QDir::isRelativePath(typed))
                        candidates << QDir::homePath() + QDir::separator() + typed;
                    for (const QString &path : candidates)
                        if (FileDialogs::refuseHeldOpen(d, d->windowTitle(), path))
                            return;
                }
                QMetaObject::invokeMethod(d, "_q_checkFields");
            });
        }
        if (!checked)
            Log::failure(QStringLiteral("reports"),
                         QStringLiteral("the print dialog's file name cannot be checked before it is opened"));
    }
    QAbstractButton *browse = dlg->findChild<QAbstractButton *>(QStringLiteral("fileBrowser"));
    if (name && browse) {
        QObject::disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr);
        QPrintDialog *d = dlg.get();
        QObject::connect(browse, &QAbstractButton::clicked, d, [d, name] {
            const QString path = FileDialogs::saveFileName(d, QCoreApplication::translate("QPrintDialog", "Print To File ..."),
                                                           name->text(), QString());
            if (!path.isEmpty())
                name->setText(path);
        });
    }
    return dlg;
}

} // namespace Reports
