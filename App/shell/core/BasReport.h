#pragma once

#include "Recordset.h"
#include "SqlText.h"

#include <QString>
#include <atomic>

// The report runner's part without a window: the rows of a printout, copied into the scratch
// table RptTmp of this connection and read back in order; the report folders; UploadReport stores
// a template file in the table Reports. RunReport (BasReportRun.h) prints over these rows.
namespace BasReport {

// Whether Corlanth reads templates from the program folder's Reports subfolder instead of the
// report folder: the one place this is kept. The frame's File menu item "Ler Relatorios
// Localement" sets it when ticked and clears it at every start.
extern std::atomic<bool> ReadReportsLocally;

// The program folder + "/Reports/" (the build copies reports/ there); for installed programs,
// which have no such folder, the installed report folder. Tests may point it elsewhere; an empty
// text restores it.
QString LocalReportFolder();
void SetLocalReportFolder(const QString &folder);
// The same choice for a given program folder.
QString LocalReportFolderOf(const QString &programFolder);

// A printout's rows as the cores describe them: selectList + " FROM " + source + " " + where.
// The source is a view or scratch table named by the code, never by a widget.
struct ReportQuery {
    QString selectList;
    QString source;
    Db::SqlText where;
};

// The rows of  selectList + " FROM " + source + " " + where  (the condition carries its bound
// values and may end with an ORDER BY; rows come in that order), copied into RptTmp, a temporary
// table of this thread's connection, and read back, in one transaction. A failing query shows
// its error, then the runner's failure text, and gives false (templ names the printout in the
// note written to standard error).
bool SelectReportRows(const QString &templ, const QString &selectList, const QString &source, const Db::SqlText &where,
                      Db::Recordset &rows);

// The rows of an export's statement (built by a core, its values bound), read without a message:
// the export says why it stopped. False with the engine's text in error.
bool ReadExportRows(const Db::SqlText &sql, Db::Recordset &rows, QString *error);

// Stores a template file in table Reports under its file name: a new row takes the name as
// InitialName; a second upload of the same name replaces Note and Data and keeps ID and
// InitialName. Note is the name without its extension. Failures show their text (critical
// icon) and give false. Corlanth only answers "Não está pronto.".
bool UploadReport(const QString &filePath, const QString &fileName);

// The file of that name in the folder, found without regard to case; empty when there is none.
QString FindFileNoCase(const QString &folder, const QString &fileName);

} // namespace BasReport
