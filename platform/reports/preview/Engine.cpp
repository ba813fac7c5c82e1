#include "Engine.h"
#include "FailureLog.h"
#include "FileDialogs.h"
#include "PrintDialog.h"
#include "Progress.h"
#include "Report.h"
#include "WholeFile.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPageLayout>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <algorithm>

namespace Reports {

namespace {
Engine *g_engine = nullptr;
DesignerHook g_designer;
SaveFileAsker g_asker;

QtEngine &qtEngine()
{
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

namespace {

// Whether the file is a PDF written to its end (Qt's PDF engine does not report a failed write):
// it begins as a PDF, ends with its end mark, and the cross-reference table that its last lines
// point at stands where they say, which a write lost on the way would have moved. Only its ends
// are read.
bool isWholePdf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.read(5).startsWith("%PDF-"))
        return false;
    const qint64 size = f.size();
    const qint64 tailStart = std::max<qint64>(0, size - 1024);
    if (!f.seek(tailStart))
        return false;
    const QByteArray tail = f.read(size - tailStart).trimmed();
    if (!tail.endsWith("%%EOF"))
        return false;
    const qsizetype mark = tail.lastIndexOf("startxref");
    if (mark < 0)
        return false;
    bool ok = false;
    const qint64 table = tail.mid(mark + 9, tail.size() - 5 - mark - 9).trimmed().toLongLong(&ok);
    return ok && table > 0 && table < size && f.seek(table) && f.read(4) == "xref";
}

// Prints the preview's pages on its printer. A printer that prints to a file prints into a
// temporary beside it, which is put in place only when it is whole, through the whole-file
// writer, so that a failure (a full disk) leaves an older file as it was; the reason is shown
// over parent, and the answer is false.
bool printPages(QPrintPreviewWidget *pages, QPrinter &printer, const Report &report, QWidget *parent, const QString &title)
{
    const QString target = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    if (target.isEmpty()) {
        pages->print();
        return true;
    }
    QString error;
    WholeFile::Stream file;
    if (file.begin(target)) {
        printer.setOutputFileName(file.temporaryPath());
        pages->print();
        printer.setOutputFileName(target);
        if (report.cancelled())
            return true; // nothing is written; the preview closes
        if (!isWholePdf(file.temporaryPath())) {
            error = file.roomError(); // the printer does not say why its writes failed
            if (error.isEmpty())
                error = QStringLiteral("%1: the PDF cannot be written").arg(target);
        } else if (file.commit(&error))
            return true;
    } else {
        error = file.error();
    }
    Log::failure(QStringLiteral("reports"), error);
    QMessageBox::warning(parent, title, error);
    return false;
}

} // namespace

void QtEngine::preview(Report &report)
{
    QPrinter printer(QPrinter::HighResolution);
    const PageSetup &ps = report.reportTemplate().page;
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
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&report, &dlg, &starter, title](QPrinter *p) {
        WorkProgress progress(title, QStringLiteral("page"), starter ? starter.data() : &dlg);
        report.setProgress(progress.stepper());
        report.print(p);
        report.setProgress({});
        if (report.cancelled())
            QMetaObject::invokeMethod(&dlg, &QDialog::reject, Qt::QueuedConnection);
    });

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
                QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
                QObject::connect(a, &QAction::triggered, &dlg, [&dlg, &printer, &report, title] {
                    const std::unique_ptr<QPrintDialog> pd = printDialog(&printer, &dlg);
                    if (pd->exec() != QDialog::Accepted)
                        return;
                    if (QPrintPreviewWidget *pages = dlg.findChild<QPrintPreviewWidget *>())
                        if (!printPages(pages, printer, report, &dlg, title))
                            return; // the file was not written: the preview stays for another try
                    dlg.accept();
                });
            }
        bar->addSeparator();
        const QString saveText = QCoreApplication::translate("Reports", "Save as PDF");
        QAction *save = bar->addAction(QIcon::fromTheme(QStringLiteral("document-save-as")), saveText);
        save->setToolTip(saveText);
        QObject::connect(save, &QAction::triggered, &dlg, [&report, &dlg, title] {
            const QString suggested = title + QStringLiteral(".pdf");
            QString path = g_asker ? g_asker(suggested)
                                   : FileDialogs::saveFileName(&dlg, QCoreApplication::translate("Reports", "Save as PDF"),
                                                               suggested, QStringLiteral("PDF (*.pdf)"));
            if (path.isEmpty())
                return;
            if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
                path += QStringLiteral(".pdf");
            QString error;
            WorkProgress progress(title, QStringLiteral("page"), &dlg);
            report.setProgress(progress.stepper());
            const bool saved = report.exportPdf(path, &error);
            report.setProgress({});
            if (!saved && !report.cancelled()) {
                Log::failure(QStringLiteral("reports"), error);
                QMessageBox::warning(&dlg, title, error);
            }
        });
    }
    dlg.exec();
}

void QtEngine::design(Report &report)
{
    if (g_designer) {
        g_designer(report);
        return;
    }
    Log::failure(QStringLiteral("reports"),
                 QStringLiteral("no template editor is installed (template %1)").arg(report.fileName()));
}

} // namespace Reports
