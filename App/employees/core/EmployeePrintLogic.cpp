/*
 * Prepares the data of two employee printouts. mainListReport builds a report query over VwEmp for
 * the chosen IDs, replacing the money columns by NULL when money is not shown. passCardRows reads
 * Vw_Emp_Pass for the same kind of ID list and reorders the rows to follow the caller's list.
 */
#include "EmployeePrintLogic.h"
#include "Db.h"

#include <QHash>
#include <algorithm>

namespace EmployeePrintLogic {

namespace {

const QStringList &moneyFields()
{
    static const QStringList f{QStringLiteral("BaseSalary"), QStringLiteral("Premio"), QStringLiteral("Bonus"),
                               QStringLiteral("Transport"), QStringLiteral("DebitValue")};
    return f;
}

// The select list of the list printout: every column of VwEmp, the money columns as NULL when
// they are not shown.
QString selectList(bool moneyShown, QString *error)
{
    if (moneyShown)
        return QStringLiteral("SELECT * ");
    Db::Recordset rs;
    // The condition 1 = 0 returns no rows but still gives VwEmp's column names, so the list
    // follows the view's current columns. A failed read returns empty text, which mainListReport
    // treats as failure.
    if (!Db::query(Db::SqlText(QStringLiteral("SELECT * FROM VwEmp WHERE 1 = 0")), rs, error))
        return QString();
    QStringList cols;
    for (const QString &f : rs.fields())
        if (!moneyFields().contains(f, Qt::CaseInsensitive))
            cols << f;
    // Hidden money columns come last as NULL under their own names, so the report still finds each
    // field by name.
    for (const QString &m : moneyFields())
        cols << QStringLiteral("NULL AS ") + m;
    return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QLatin1Char(' ');
}

} // namespace

bool mainListReport(const QList<int> &employees, bool moneyShown, BasReport::ReportQuery &rows, QString *error)
{
    const QString select = selectList(moneyShown, error);
    if (select.isEmpty())
        return false;
    rows = {select, QStringLiteral("VwEmp"), Db::SqlText(QStringLiteral(" WHERE ID IN ") + Db::intList(employees))};
    return true;
}

bool passCardRows(const QList<int> &employees, Db::Recordset &rows, QString *error)
{
    Db::Recordset rs;
    if (!Db::query(Db::SqlText(QStringLiteral("SELECT * FROM Vw_Emp_Pass WHERE ID IN ") + Db::intList(employees)), rs, error))
        return false;
    const int idIndex = rs.indexOf(QStringLiteral("ID"));
    if (idIndex < 0) {
        if (error)
            *error = QStringLiteral("Vw_Emp_Pass has no column ID.");
        return false;
    }
    // A duplicate ID keeps its last index. A row whose ID is not in the list gets 0 and sorts with
    // the first. stable_sort keeps the server's order among equal positions, e.g. list {40,12}
    // puts 40's row before 12's.
    QHash<int, int> position;
    for (int i = 0; i < employees.size(); ++i)
        position.insert(employees[i], i);
    QList<QVariantList> ordered = rs.rows();
    std::stable_sort(ordered.begin(), ordered.end(), [&](const QVariantList &a, const QVariantList &b) {
        return position.value(a.value(idIndex).toInt()) < position.value(b.value(idIndex).toInt());
    });
    rows = Db::Recordset(rs.fields(), ordered);
    return true;
}

} // namespace EmployeePrintLogic
