#pragma once

#include "BasReport.h"

#include <QVariantMap>
#include <memory>

namespace Reports {
class Report;
}

// The report runner: every printout of the programs goes through RunReport, which copies the
// caller's rows into the scratch table RptTmp of this connection (SelectReportRows), loads the
// template from the report folder, hands the rows to its data component HRDB, gives it the
// company logo and shows the preview.
namespace BasReport {

// Prints a template over the rows of  selectList + " FROM " + source + " " + where  (the
// condition carries its bound values and may end with an ORDER BY; rows print in that order).
// A failing query shows its error, then the runner's failure text, and no preview; a missing
// template, logo or picture is passed over without a message (and written to standard error).
// values: what the caller asked for (the period of a dated report, as PeriodFrom and PeriodTo),
// printed by the template's [Name] placeholders like a field, also when no row was found.
void RunReport(const QString &templ, const QString &selectList, const QString &source, const Db::SqlText &where = Db::SqlText(),
               const QVariantMap &values = {});
// The same over the rows a core describes.
void RunReport(const QString &templ, const ReportQuery &rows, const QVariantMap &values = {});
// RunReport's second half: the template previewed over rows the caller read with
// SelectReportRows and completed with what C++ computes (the sales-bonus shares).
void PreviewRows(const QString &templ, const Db::Recordset &rows, const QVariantMap &values = {});

// Exports a template to an Excel workbook (Corlanth): loads it from the folder opposite to
// RunReport's (LocalReportFolder() while ReadReportsLocally is off, the report folder while it is
// on), hands the rows of sql (unless its text is empty) to the template's data component "Salary"
// and writes file (BasReportExport.cpp). Shows "Exportação Concluída" when done; any failure
// shows "Errro line : " with the failing step and the reason, and leaves no file. True when written.
bool ExportReport(const QString &templ, const Db::SqlText &sql, const QString &file);

// The report of the last RunReport (kept until the next one), or nullptr.
std::shared_ptr<Reports::Report> ReportObject();

} // namespace BasReport
