/*
 * RunReport reads the rows with SelectReportRows and stops there if that fails; otherwise it
 * passes them to PreviewRows. PreviewRows makes a new Report and records it as the last one before
 * anything else. It then finds the template by name, ignoring case, in a folder chosen by edition
 * and ReadReportsLocally. It loads the template, writes the caller's values into its placeholders,
 * binds the rows to HRDB and the logo to Picture1, stamps the print time and shows the preview. A
 * missing template or a failed load only writes a note and ends the run.
 */
#include "BasReportRun.h"
#include "BasData.h"
#include "Clock.h"
#include "Db.h"
#include "Edition.h"
#include "Engine.h"
#include "FailureLog.h"
#include "Format.h"
#include "Prompter.h"
#include "Report.h"
#include "TextChoice.h"

#include <QCoreApplication>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <mutex>

namespace BasReport {

namespace {

// Guards g_last, which ReportObject reads and PreviewRows replaces.
QMutex g_mutex;
// Shared ownership: a report a caller got from ReportObject stays alive after the next run
// replaces this pointer.
std::shared_ptr<Reports::Report> g_last;

// Failures of a run go to the failure log under "report"; no message box is shown.
void note(const QString &text)
{
    Log::failure(QStringLiteral("report"), text);
}

void installSaveAsker()
{
    // call_once installs the save-file asker a single time per process, however many previews run.
    static std::once_flag once;
    std::call_once(once, [] {
        Reports::setSaveFileAsker([](const QString &suggested) {
            // Asks through the prompter for a PDF file name, with an edition-specific title and
            // the report's suggested name.
            return prompter().saveFileName(chooseText({.pelmora = "Save as PDF", .corlanth = "Guardar como PDF"}), suggested,
                                           QStringLiteral("PDF (*.pdf)"));
        });
    });
}

// The template with every placeholder of a caller's value ([PeriodFrom] with its pattern) written out
// as text in its format: such a value is the same in every band and needs no row.
Reports::Template withValues(Reports::Template t, const QVariantMap &values)
{
    // t is a copy, so these edits change only the template that is handed back and set on the
    // report.
    for (Reports::Band *b : t.bands())
        for (Reports::Element &e : b->elements) {
            bool changed = false;
            for (Reports::TextPart &p : e.parts) {
                // Only field placeholders are matched; literal text parts stay as they are.
                if (p.kind != Reports::TextPart::Kind::Field)
                    continue;
                // Keys match without regard to case: a value "periodfrom" fills [PeriodFrom].
                for (auto it = values.begin(); it != values.end(); ++it)
                    if (it.key().compare(p.text, Qt::CaseInsensitive) == 0) {
                        // The value is formatted with the placeholder's own format, so a date
                        // prints with its pattern.
                        const QString text = Reports::formatValue(it.value(), p.format);
                        // The part becomes a default one holding only the formatted text, so its
                        // format is dropped.
                        p = Reports::TextPart();
                        p.text = text;
                        changed = true;
                    }
            }
            // The element's source is rebuilt from its parts only when one of them was replaced.
            if (changed)
                e.source = Reports::textSource(e.parts);
        }
    return t;
}

} // namespace

std::shared_ptr<Reports::Report> ReportObject()
{
    QMutexLocker lock(&g_mutex);
    return g_last;
}

void RunReport(const QString &templ, const QString &selectList, const QString &source, const Db::SqlText &where,
               const QVariantMap &values)
{
    Db::Recordset rs;
    if (!SelectReportRows(templ, selectList, source, where, rs))
        return;
    PreviewRows(templ, rs, values);
}

void RunReport(const QString &templ, const ReportQuery &rows, const QVariantMap &values)
{
    RunReport(templ, rows.selectList, rows.source, rows.where, values);
}

void PreviewRows(const QString &templ, const Db::Recordset &rs, const QVariantMap &values)
{
    installSaveAsker();
    Reports::DataSet rows;
    rows.fields = rs.fields();
    rows.rows = rs.rows();

    // Pending events run only on the application's own thread; a worker thread, or a run without
    // an application object, skips this.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents();

    // The new report replaces g_last before the template is looked up, so ReportObject returns it
    // even when the template is missing or fails to load.
    auto report = std::make_shared<Reports::Report>();
    {
        QMutexLocker lock(&g_mutex);
        g_last = report;
    }
    // Corlanth may read its templates from the program folder; the logo always comes from the
    // report folder.
    const QString folder = (isCorlanth() && ReadReportsLocally.load()) ? LocalReportFolder() : BasData::ReportPath;
    const QString path = FindFileNoCase(folder, templ);
    QString error;
    if (path.isEmpty()) {
        note(QStringLiteral("template \"%1\" is not in the folder \"%2\"").arg(templ, folder));
        return;
    }
    if (!report->loadFromFile(path, &error)) {
        note(QStringLiteral("the template cannot be loaded: %1").arg(error));
        return;
    }
    if (!values.isEmpty())
        report->setTemplate(withValues(report->reportTemplate(), values));
    // When setData fails, the rows are not attached and the preview still shows the template.
    if (!report->setData(QStringLiteral("HRDB"), rows))
        note(QStringLiteral("%1 has no data component HRDB; it prints without rows").arg(path));
    // The logo is always looked up in BasData::ReportPath, whichever folder the template came
    // from.
    const QString logoPath = FindFileNoCase(BasData::ReportPath, QStringLiteral("LOGO.JPG"));
    // No file found gives a null image; an unreadable file is null too, and both take the "no
    // logo" note.
    const QImage logo = logoPath.isEmpty() ? QImage() : QImage(logoPath);
    if (logo.isNull())
        note(QStringLiteral("no logo LOGO.JPG in the report folder \"%1\"").arg(BasData::ReportPath));
    else if (!report->setPicture(QStringLiteral("Picture1"), logo))
        note(QStringLiteral("%1 has no picture Picture1 for the logo").arg(path));
    report->setPrintDateTime(appClock().now());
    report->showPreview();
}

} // namespace BasReport
