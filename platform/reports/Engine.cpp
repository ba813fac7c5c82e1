/*
 * Shows reports through a replaceable Engine: `engine()` is the one given to `setEngine`, else a
 * process-wide QtEngine. `preview` sets a printer to the template's page and paints pages on
 * request in a QPrintPreviewDialog, showing progress. It also reworks the dialog's toolbar:
 * orientation actions are hidden, Print goes through `printDialog`, and a Save as PDF action asks
 * through the SaveFileAsker hook when one is set. `printDialog` builds Qt's print dialog while
 * HOME points at an empty temporary folder, then rewires its file name and browse button. `design`
 * hands the report to the designer hook, or logs a failure.
 */
#include "Engine.h"
#include "FailureLog.h"
#include "FileDialogs.h"
#include "PrintDialog.h"
#include "Report.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolBar>

namespace Reports {

namespace {
// Not owned; nullptr selects the built-in QtEngine.
Engine *g_engine = nullptr;
DesignerHook g_designer;
SaveFileAsker g_asker;

QtEngine &qtEngine()
{
    // Built on first use and kept for the rest of the process.
    static QtEngine e;
    return e;
}
} // namespace

Engine &engine()
{
    return g_engine ? *g_engine : qtEngine();
}
void setEngine(Engine *e)
{
    g_engine = e;
}
void setDesignerHook(DesignerHook hook)
{
    g_designer = std::move(hook);
}
void setSaveFileAsker(SaveFileAsker asker)
{
    g_asker = std::move(asker);
}

void QtEngine::preview(Report &report)
{
    QPrinter printer(QPrinter::HighResolution);
    const PageSetup &ps = report.reportTemplate().page;
    // The page size is given short side first, and the orientation comes from the template. For
    // example, 297×210 mm gives a 210×297 page in Landscape.
    const double w = std::min(ps.size.width(), ps.size.height());
    const double h = std::max(ps.size.width(), ps.size.height());
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Millimeter),
                                      ps.size.width() > ps.size.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
    const QString title =
        report.reportTemplate().title.isEmpty() ? QFileInfo(report.fileName()).completeBaseName() : report.reportTemplate().title;
    printer.setDocName(title);

    // The pages are made before the preview shows: their progress shows in the window that
    // asked for the preview, and a cancel there closes the preview unshown.
    QPointer<QWidget> starter = QApplication::activeWindow();
    QPrintPreviewDialog dlg(&printer);
    dlg.setWindowTitle(title);
    dlg.setWindowState(dlg.windowState() | Qt::WindowMaximized);
    // The captures refer to locals of preview, which stay alive because `dlg.exec()` runs inside
    // this function.
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&report, &dlg, &starter, title](QPrinter *p) {
        WorkProgress progress(title, QStringLiteral("page"), starter ? starter.data() : &dlg);
        report.setProgress(progress.stepper());
        report.print(p);
        // The stepper is cleared before `progress` is destroyed at the end of the lambda.
        report.setProgress({});
        if (report.cancelled())
            QMetaObject::invokeMethod(&dlg, &QDialog::reject, Qt::QueuedConnection);
    });

    // Actions are found by Qt's translated texts, so they match only while those translations are
    // used.
    if (QToolBar *bar = dlg.findChild<QToolBar *>()) {
        // The template fixes the orientation of its pages.
        for (QAction *a : bar->actions())
            if (a->text() == QCoreApplication::translate("QPrintPreviewDialog", "Portrait") ||
                a->text() == QCoreApplication::translate("QPrintPreviewDialog", "Landscape"))
                a->setVisible(false);
        // Print through a print dialog whose file name box reads no file of the folders it lists.
        const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
        for (QAction *a : bar->actions())
            if (a->text() == printText) {
                // Removes every handler on the action, Qt's own print handler included, so only
                // the one below runs.
                QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
                QObject::connect(a, &QAction::triggered, &dlg, [&dlg, &printer] {
                    const std::unique_ptr<QPrintDialog> pd = printDialog(&printer, &dlg);
                    if (pd->exec() != QDialog::Accepted)
                        return;
                    // Prints the previewed pages to the printer the print dialog just configured.
                    if (QPrintPreviewWidget *pages = dlg.findChild<QPrintPreviewWidget *>())
                        pages->print();
                    dlg.accept();
                });
            }
        bar->addSeparator();
        const QString saveText = QCoreApplication::translate("Reports", "Save as PDF");
        QAction *save = bar->addAction(QIcon::fromTheme(QStringLiteral("document-save-as")), saveText);
        save->setToolTip(saveText);
        QObject::connect(save, &QAction::triggered, &dlg, [&report, &dlg, title] {
            const QString suggested = title + QStringLiteral(".pdf");
            // An empty path means the user gave none, and nothing is saved.
            QString path = g_asker ? g_asker(suggested)
                                   : FileDialogs::saveFileName(&dlg, QCoreApplication::translate("Reports", "Save as PDF"),
                                                               suggested, QStringLiteral("PDF (*.pdf)"));
            if (path.isEmpty())
                return;
            // The check ignores case, so `x.PDF` is kept as it is.
            if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
                path += QStringLiteral(".pdf");
            QString error;
            WorkProgress progress(title, QStringLiteral("page"), &dlg);
            report.setProgress(progress.stepper());
            const bool saved = report.exportPdf(path, &error);
            report.setProgress({});
            // A cancelled export is neither logged nor shown as an error.
            if (!saved && !report.cancelled()) {
                Log::failure(QStringLiteral("reports"), error);
                QMessageBox::warning(&dlg, title, error);
            }
        });
    }
    dlg.exec();
}

std::unique_ptr<QPrintDialog> printDialog(QPrinter *printer, QWidget *parent)
{
    // Qt's print dialog completes its file name over the home folder through a file-system model
    // of its own, which starts listing while the dialog is built (and its "..." button opens a
    // file dialog of its own). HOME names an empty folder while it is built; then the model gets
    // the name-only icon provider, the file name its real folder, and "..." our file dialog.
    const QString home = QDir::homePath();
    // Whether HOME existed is kept separately, since an unset HOME differs from an empty one.
    const bool hadHome = qEnvironmentVariableIsSet("HOME");
    const QByteArray oldHome = qgetenv("HOME");
    QTemporaryDir empty;
    // When the temporary folder cannot be made, HOME stays as it was.
    if (empty.isValid())
        qputenv("HOME", QFile::encodeName(empty.path()));
    auto dlg = std::make_unique<QPrintDialog>(printer, parent);
    // HOME is restored as soon as the dialog is built.
    if (hadHome)
        qputenv("HOME", oldHome);
    else
        qunsetenv("HOME");
    for (QFileSystemModel *model : dlg->findChildren<QFileSystemModel *>())
        model->setIconProvider(FileDialogs::nameOnlyIconProvider());
    QLineEdit *name = dlg->findChild<QLineEdit *>(QStringLiteral("filename"));
    // The prefilled name is moved out of the empty folder. For example, with folder /tmp/x, name
    // /tmp/x/out.pdf and current folder /home/u/docs, the name becomes /home/u/docs/out.pdf. A
    // current folder outside home falls back to home.
    if (name && empty.isValid() && name->text().startsWith(empty.path())) {
        const QString cwd = QDir::currentPath();
        const QString folder = cwd.startsWith(home) ? cwd : home;
        name->setText(QDir(folder).filePath(name->text().mid(empty.path().size() + 1)));
    }
    QAbstractButton *browse = dlg->findChild<QAbstractButton *>(QStringLiteral("fileBrowser"));
    if (name && browse) {
        // Drops Qt's own browse handler so the file dialog below replaces it.
        QObject::disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr);
        QPrintDialog *d = dlg.get();
        // `d` is the connection's context and `name` is a child of it, so the raw pointers live as
        // long as the connection does.
        QObject::connect(browse, &QAbstractButton::clicked, d, [d, name] {
            const QString path = FileDialogs::saveFileName(d, QCoreApplication::translate("QPrintDialog", "Print To File ..."),
                                                           name->text(), QString());
            if (!path.isEmpty())
                name->setText(path);
        });
    }
    return dlg;
}

void QtEngine::design(Report &report)
{
    // A set hook takes the report entirely; without one, the failure is logged and nothing opens.
    if (g_designer) {
        g_designer(report);
        return;
    }
    Log::failure(QStringLiteral("reports"),
                 QStringLiteral("no template editor is installed (template %1)").arg(report.fileName()));
}

} // namespace Reports
