/*
 * Builds the employee list's queries and how its rows are shown, all from the one static column
 * table. columns() feeds fields(), which listQuery and readRow select from VwEmp. serverOrder
 * turns a clicked header into an ORDER BY from that table's tags. rowLook, displayText and
 * moneyShown decide how each fetched row is drawn. menuState maps the edition, the operator's
 * rights and the selection onto the right-click items.
 */
#include "EmployeeListLogic.h"
#include "Db.h"
#include "Dialect.h"
#include "Money.h"
#include "WallClock.h"

#include <QStringList>

namespace EmployeeList {

const QList<Column> &columns()
{
    // The position of each entry must match the header's constants (PassColumn 2, StartDateColumn
    // 7, money 8 to 12, PolitineColumn 14) and ColumnCount 17. Moving an entry changes what
    // isMoneyColumn, isDateColumn and displayText treat as money or dates. The first two entries
    // have no field, so fields() skips them.
    static const QList<Column> cols{
        {QString(), 250, QString(), QString()},
        {QString(), 250, QString(), QString()},
        {QStringLiteral("Pass"), 600, QStringLiteral("ID"), QStringLiteral("ID")},
        {QStringLiteral("Name"), 2800, QString(), QStringLiteral("Name")},
        {QStringLiteral("Category"), 1500, QString(), QStringLiteral("Category")},
        {QStringLiteral("Ponto"), 1800, QString(), QStringLiteral("Ponto")},
        {QStringLiteral("Department"), 2000, QString(), QStringLiteral("Department")},
        {QStringLiteral("Iniciar"), 1000, QStringLiteral("StartDate"), QStringLiteral("StartDate")},
        {QStringLiteral("Base"), 800, QStringLiteral("BaseSalary"), QStringLiteral("BaseSalary")},
        {QStringLiteral("Premio"), 800, QStringLiteral("Premio"), QStringLiteral("Premio")},
        {QStringLiteral("Bonus"), 800, QStringLiteral("Bonus"), QStringLiteral("Bonus")},
        {QStringLiteral("Trasnport"), 800, QString(), QStringLiteral("Transport")},
        {QStringLiteral("Devidas"), 800, QStringLiteral("DebitValue"), QStringLiteral("DebitValue")},
        {QStringLiteral("Groupo Politica"), 1500, QString(), QStringLiteral("GroupName")},
        {QStringLiteral("Politine"), 1000, QStringLiteral("Politine"), QStringLiteral("Politine")},
        {QStringLiteral("Fixed note"), 2500, QString(), QStringLiteral("FixedNote")},
        {QStringLiteral("Var Note"), 2500, QString(), QStringLiteral("VarNote")},
    };
    return cols;
}

bool isMoneyColumn(int column)
{
    return column >= FirstMoneyColumn && column <= LastMoneyColumn;
}

bool isDateColumn(int column)
{
    return column == StartDateColumn || column == PolitineColumn;
}

QStringList fields()
{
    QStringList out;
    for (const Column &c : columns())
        if (!c.field.isEmpty())
            out << c.field;
    // Active and Despedido have no shown column but are read for rowLook, so the select list holds
    // the 15 shown fields plus these two.
    out << QStringLiteral("Active") << QStringLiteral("Despedido");
    return out;
}

Db::SqlText listQuery(const Db::SqlText &filter, const QString &order)
{
    // The filter is appended as it is, so it must bring its own leading space and WHERE, as
    // readRow's " WHERE ID = ?" does. The order is pasted into the SQL as text, not bound.
    Db::SqlText sql(QStringLiteral("SELECT ") + fields().join(QStringLiteral(", ")) + QStringLiteral(" FROM VwEmp "));
    sql += filter;
    sql += QStringLiteral(" ORDER BY ") + order;
    return sql;
}

bool readRow(int employeeId, Db::Recordset &rs, QString *error)
{
    // The number is bound, and ordering by ID keeps the query shape of a full load.
    return Db::query(listQuery(Db::SqlText(QStringLiteral(" WHERE ID = ?"), {employeeId}), QStringLiteral("ID")), rs, error);
}

Db::SqlText pickerQuery(const QString &text)
{
    // Wrapping the text in % matches it anywhere in the name; the dialect supplies the
    // case-insensitive comparison for the engine in use.
    return Db::SqlText(QStringLiteral("SELECT ID, Name, Ponto FROM VwEmp WHERE ") +
                           Db::dialect().likeInsensitive(QStringLiteral("Name")) + QStringLiteral(" ORDER BY Name"),
                       {QLatin1Char('%') + text + QLatin1Char('%')});
}

std::optional<QString> serverOrder(int column, bool descending)
{
    // An index outside the table, or a column with an empty tag, gives no server order; the list
    // then sorts the shown text.
    if (column < 0 || column >= columns().size())
        return std::nullopt;
    const QString tag = columns().at(column).tag.trimmed();
    if (tag.isEmpty())
        return std::nullopt;
    QString order = tag + (descending ? QStringLiteral(" DESC ") : QStringLiteral(" ASC "));
    // Rows with equal values keep one order on both engines.
    if (tag != QLatin1String("ID"))
        order += QStringLiteral(", ID");
    return order;
}

namespace {

bool flag(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // A numeric value counts as true when non-zero (-1 and 1 alike, "0" false); only text that is
    // not a number falls back to toBool.
    return ok ? d != 0 : v.toBool();
}

} // namespace

RowLook rowLook(const QVariant &active, const QVariant &despedido)
{
    const bool isActive = flag(active);
    const bool dismissed = flag(despedido);
    RowLook look;
    look.despedidoMarker = dismissed ? QStringLiteral("#") : QStringLiteral("+");
    look.activeMarker = isActive ? QStringLiteral("+") : QStringLiteral("#");
    // Dismissal decides the colour before activity, so a row both active and dismissed is red.
    look.checked = dismissed;
    if (dismissed)
        look.color = 0xffff0000u;
    else if (isActive)
        look.color = 0xff008000u;
    else
        look.color = 0xff404040u;
    return look;
}

bool moneyShown(Edition e, bool hasSeeMoney)
{
    return e == Edition::Pelmora || hasSeeMoney;
}

QString displayText(int column, const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    if (isDateColumn(column)) {
        const QDate d = Db::toDate(value);
        // A value that cannot be read as a date is shown as its raw text rather than blanked.
        return d.isValid() ? WallClock::shownDate(d) : value.toString();
    }
    if (isMoneyColumn(column)) {
        bool ok = false;
        const Money amount = Money::fromDb(value, &ok);
        // An amount Money cannot read is likewise shown as raw text.
        return ok ? amount.toPlain() : value.toString();
    }
    return value.toString();
}

QString selectedEmpText(const QList<int> &ids)
{
    QStringList parts;
    parts.reserve(ids.size());
    for (int id : ids)
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

MenuState menuState(Edition e, const std::function<bool(Right)> &hasRight, bool single, bool clean)
{
    // A null hasRight counts as holding no right, so every item gated by a right is hidden.
    const auto right = [&](::Right n) { return hasRight && hasRight(n); };
    const bool c = e == Edition::Corlanth;
    MenuState s;
    s.visible[QStringLiteral("MnuEmpEdit")] = right(::Right::EditEmployee) && single;
    s.enabled[QStringLiteral("MnuEmpEdit")] = single;
    s.visible[QStringLiteral("MnuFeria")] = true;
    s.enabled[QStringLiteral("MnuFeria")] = true;
    // History, Archive and Politine are set only outside Corlanth; in Corlanth those items keep
    // whatever state they already had.
    if (!c) {
        s.visible[QStringLiteral("MnuHistory")] = right(::Right::EmployeeHistory) && single && clean;
        s.enabled[QStringLiteral("MnuHistory")] = single && clean;
        s.visible[QStringLiteral("MnuArchive")] = right(::Right::Archive) && single && clean;
        s.enabled[QStringLiteral("MnuArchive")] = single && clean;
        s.enabled[QStringLiteral("MnuPolitine")] = clean;
    }
    s.visible[QStringLiteral("MnuDespedir")] = right(::Right::DismissEmployee) && single && clean;
    s.enabled[QStringLiteral("MnuDespedir")] = single && clean;
    s.visible[QStringLiteral("MnuMoveCategory")] = right(::Right::ChangeCategory) && single && clean;
    s.enabled[QStringLiteral("MnuMoveCategory")] = single && clean;
    // Move to branch and Move to group set only visibility and do not require a single row, so
    // they act on several selected employees.
    s.visible[QStringLiteral("MnuMovePonto")] = right(::Right::MoveToBranchAndTerminals) && clean;
    s.visible[QStringLiteral("MnuMoveGroup")] = right(::Right::MoveToGroup) && clean;
    // These four items set only enabled and ignore the row count; their visibility is left
    // unchanged.
    s.enabled[QStringLiteral("MnuFalta")] = right(::Right::DebtsAndSalaryEffect) && clean;
    s.enabled[QStringLiteral("MnuPremio")] = right(::Right::Premium) && clean;
    s.enabled[QStringLiteral("MnuBonus")] = right(::Right::Bonus) && clean;
    s.enabled[QStringLiteral("MnuPass")] = right(::Right::PrintPassCards) && clean;
    if (!c) {
        // The Tools item "Salary effect" follows the same selection; it is offered only to an
        // operator who holds the finance right that the window behind it needs.
        s.visible[QStringLiteral("MnuFinanceOption")] = right(::Right::DebtsAndSalaryEffect);
        s.enabled[QStringLiteral("MnuFinanceOption")] = single && clean;
    }
    return s;
}

} // namespace EmployeeList
