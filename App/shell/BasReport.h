#pragma once

#include "SqlText.h"

#include <QString>
#include <atomic>
#include <memory>

namespace Reports {
class Report;
}

// The report runner: every printout of the programs goes through RunReport, which copies the
// caller's rows into the scratch table RptTmp of this connection, loads the template from the
// report folder, hands the rows to its data component HRDB, gives it the company logo and shows
// the preview. UploadReport stores a template file in the table Reports.
namespace BasReport {

// Corlanth's File menu item "Ler Relatorios Localement": while set, templates are read from the
// program folder's Reports subfolder instead of the report folder. Unset at every start.
extern std::atomic<bool> ReadReportsLocally;

// The program folder + "/Reports/" (tests may point it elsewhere; an empty text restores it).
QString LocalReportFolder();
void SetLocalReportFolder(const QString &folder);

// Prints a template over the rows of  selectList + " FROM " + source + " " + where  (the
// condition carries its bound values and may end with an ORDER BY; rows print in that order).
// A failing query shows its error, then the runner's failure text, and no preview; a missing
// template, logo or picture is passed over without a message (and written to standard error).
void RunReport(const QString &templ, const QString &selectList, const QString &source, const Db::SqlText &where = Db::SqlText());

// Stores a template file in table Reports under its file name: a new row takes the name as
// InitialName; a second upload of the same name replaces Note and Data and keeps ID and
// InitialName. Note is the name without its extension. Failures show their text (critical
// icon) and give false. Corlanth only answers "Não está pronto.".
bool UploadReport(const QString &filePath, const QString &fileName);

// The report of the last RunReport (kept until the next one), or nullptr.
std::shared_ptr<Reports::Report> ReportObject();

// The file of that name in the folder, found without regard to case; empty when there is none.
QString FindFileNoCase(const QString &folder, const QString &fileName);

} // namespace BasReport
