// BasReport::ExportReport: a template filled with the rows of a statement, written as an Excel
// workbook.
#include "BasData.h"
#include "BasReport.h"
#include "BasReportRun.h"
#include "Clock.h"
#include "FailureLog.h"
#include "Progress.h"
#include "Prompter.h"
#include "Report.h"

namespace BasReport {

bool ExportReport(const QString &templ, const Db::SqlText &sql, const QString &file)
{
    // The steps are numbered for the failure message: where it stopped.
    auto failed = [&](int step, const QString &why) {
        Log::failure(
            QStringLiteral("report"),
            QStringLiteral("export of \"%1\" to \"%2\" failed at step %3: %4").arg(templ, file, QString::number(step), why));
        MsgBox(QStringLiteral("Errro line : %1\n%2").arg(step).arg(why), MsgIcon::Critical);
        return false;
    };
    // The reverse of the report runner's choice of folder.
    const QString folder = ReadReportsLocally.load() ? BasData::ReportPath : LocalReportFolder();
    const QString path = FindFileNoCase(folder, templ);
    if (path.isEmpty())
        return failed(1, QStringLiteral("The template \"%1\" is not in the folder \"%2\".").arg(templ, folder));
    Reports::Report report;
    QString error;
    if (!report.loadFromFile(path, &error))
        return failed(2, error);
    const QString component = QStringLiteral("Salary");
    if (!report.hasData(component))
        return failed(3, QStringLiteral("The template \"%1\" has no data component \"%2\".").arg(templ, component));
    if (!sql.text.isEmpty()) {
        Db::Recordset rows;
        if (!ReadExportRows(sql, rows, &error))
            return failed(4, error);
        report.setData(component, Reports::DataSet{rows.fields(), rows.rows()});
    }
    report.setPrintDateTime(appClock().now());
    Reports::WorkProgress progress(QStringLiteral("Exportar"), QStringLiteral("linha"));
    report.setProgress(progress.stepper());
    if (!report.exportXlsx(file, &error)) {
        if (report.cancelled())
            return false; // the operator stopped it: no file, nothing to say
        return failed(5, error);
    }
    MsgBox(QStringLiteral("Exportação Concluída"), MsgIcon::Information);
    return true;
}

} // namespace BasReport
