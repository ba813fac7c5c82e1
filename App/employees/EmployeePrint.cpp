/*
 * Prints the employee list's two reports for a list of employee IDs. PrintData asks
 * EmployeePrintLogic for the main-list rows and hands them to the report runner. Whether those
 * rows carry money values depends on the edition and on the operator's money right. PrintPass
 * reads the pass-card rows, finds the Pass.FR4 template in the report folder, binds the rows to
 * its DB component and shows the preview. Both refuse an empty selection with the same message,
 * and PrintPass numbers its steps so that a failure names where it stopped.
 */
#include "EmployeePrint.h"
#include "BasData.h"
#include "BasReportRun.h"
#include "BasSecurity.h"
#include "Clock.h"
#include "Edition.h"
#include "EmployeeListLogic.h"
#include "EmployeePrintLogic.h"
#include "FailureLog.h"
#include "Prompter.h"
#include "Report.h"
#include "TextChoice.h"

namespace EmployeePrint {

QString NothingSelectedText()
{
    return chooseText(
        {.pelmora = "Please select at least one employee.", .corlanth = "Por favor, selecione pelo menos um empregado."});
}

void PrintData(const QList<int> &employeeIds)
{
    // An empty selection stops here, before any query runs.
    if (employeeIds.isEmpty()) {
        MsgBox(NothingSelectedText(), MsgIcon::Information);
        return;
    }
    QString error;
    BasReport::ReportQuery rows;
    // The list logic decides from the edition and the operator's right whether the money columns
    // are filled.
    const bool moneyShown = EmployeeList::moneyShown(edition(), BasSecurity::HasRight(::Right::MoneyAndSalaryEffect));
    if (!EmployeePrintLogic::mainListReport(employeeIds, moneyShown, rows, &error)) {
        BasData::ShowSqlFailure(error);
        return;
    }
    BasReport::RunReport(QStringLiteral("Employees main list.fr3"), rows);
}

bool PrintPass(const QList<int> &employeeIds)
{
    if (employeeIds.isEmpty()) {
        MsgBox(NothingSelectedText(), MsgIcon::Information);
        return false;
    }
    // Logs the failure under "pass cards", shows the step number with the reason, and returns
    // false, so each step can end with return fail(...).
    const auto fail = [](int step, const QString &why) {
        Log::failure(QStringLiteral("pass cards"), QStringLiteral("step %1: %2").arg(QString::number(step), why));
        MsgBox(chooseText({.pelmora = "Errro line : ", .corlanth = "Linha de erro : "}) + QString::number(step) +
                   QLatin1Char('\n') + why,
               MsgIcon::Critical);
        return false;
    };

    // 1: the cards' rows, read by the program, in the list's order.
    Db::Recordset rs;
    QString error;
    if (!EmployeePrintLogic::passCardRows(employeeIds, rs, &error))
        return fail(1, error);
    Reports::DataSet rows;
    // The report takes its own data set, so the recordset's field list and rows are copied into
    // it.
    rows.fields = rs.fields();
    rows.rows = rs.rows();

    // 2: the template, from the report folder.
    const QString templ = QStringLiteral("Pass.FR4");
    // An empty path means no file of that name was found in the report folder.
    const QString path = BasReport::FindFileNoCase(BasData::ReportPath, templ);
    if (path.isEmpty())
        return fail(2, QStringLiteral("The template %1 is not in the report folder \"%2\".").arg(templ, BasData::ReportPath));
    Reports::Report report;
    if (!report.loadFromFile(path, &error))
        return fail(2, error);

    // 3: the rows go to its data component DB.
    if (!report.setData(QStringLiteral("DB"), rows))
        return fail(3, QStringLiteral("The template %1 has no data component DB.").arg(path));

    // 4: the preview.
    report.setPrintDateTime(appClock().now());
    report.showPreview();
    return true;
}

} // namespace EmployeePrint
