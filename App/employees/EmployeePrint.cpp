#include "EmployeePrint.h"
#include "BasData.h"
#include "BasReportRun.h"
#include "BasSecurity.h"
#include "Clock.h"
#include "Db.h"
#include "Edition.h"
#include "EmployeeListLogic.h"
#include "FailureLog.h"
#include "Prompter.h"
#include "Report.h"
#include "TextChoice.h"

#include <QHash>

namespace EmployeePrint {

namespace {

const QStringList &moneyFields()
{
    static const QStringList f{QStringLiteral("BaseSalary"), QStringLiteral("Premio"), QStringLiteral("Bonus"),
                               QStringLiteral("Transport"), QStringLiteral("DebitValue")};
    return f;
}

// The select list of the list printout: every column of VwEmp, the money columns as NULL for a
// Corlanth operator without the money right.
QString selectList(QString *error)
{
    if (EmployeeList::moneyShown(edition(), BasSecurity::HasRight(::Right::MoneyAndSalaryEffect)))
        return QStringLiteral("SELECT * ");
    Db::Recordset rs;
    if (!Db::query(Db::SqlText(QStringLiteral("SELECT * FROM VwEmp WHERE 1 = 0")), rs, error))
        return QString();
    QStringList cols;
    for (const QString &f : rs.fields())
        if (!moneyFields().contains(f, Qt::CaseInsensitive))
            cols << f;
    for (const QString &m : moneyFields())
        cols << QStringLiteral("NULL AS ") + m;
    return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QLatin1Char(' ');
}

} // namespace

QString NothingSelectedText()
{
    return chooseText(
        {.pelmora = "Please select at least one employee.", .corlanth = "Por favor, selecione pelo menos um empregado."});
}

void PrintData(const QList<int> &employeeIds)
{
    if (employeeIds.isEmpty()) {
        MsgBox(NothingSelectedText(), MsgIcon::Information);
        return;
    }
    QString error;
    const QString select = selectList(&error);
    if (select.isEmpty()) {
        BasData::ShowSqlFailure(error);
        return;
    }
    BasReport::RunReport(QStringLiteral("Employees main list.fr3"), select, QStringLiteral("VwEmp"),
                         Db::SqlText(QStringLiteral(" WHERE ID IN ") + Db::intList(employeeIds)));
}

bool PrintPass(const QList<int> &employeeIds)
{
    if (employeeIds.isEmpty()) {
        MsgBox(NothingSelectedText(), MsgIcon::Information);
        return false;
    }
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
    if (!Db::query(Db::SqlText(QStringLiteral("SELECT * FROM Vw_Emp_Pass WHERE ID IN ") + Db::intList(employeeIds)), rs, &error))
        return fail(1, error);
    QHash<int, int> position;
    for (int i = 0; i < employeeIds.size(); ++i)
        position.insert(employeeIds[i], i);
    const int idIndex = rs.indexOf(QStringLiteral("ID"));
    if (idIndex < 0)
        return fail(1, QStringLiteral("Vw_Emp_Pass has no column ID."));
    Reports::DataSet rows;
    rows.fields = rs.fields();
    rows.rows = rs.rows();
    std::stable_sort(rows.rows.begin(), rows.rows.end(), [&](const QVariantList &a, const QVariantList &b) {
        return position.value(a.value(idIndex).toInt()) < position.value(b.value(idIndex).toInt());
    });

    // 2: the template, from the report folder.
    const QString templ = QStringLiteral("Pass.FR4");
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
