/*
 * Turns the employee list filter's choices into the text of an SQL condition. Branch and category
 * marks become IN lists only when they narrow the list. A start-date range becomes a pair of bound
 * limits. Each amount that is switched on becomes a comparison with a bound money value, taken
 * from the leading number typed in its box. With no condition, the clause is empty; otherwise the
 * user's site filter comes first and the conditions follow it.
 */
#include "EmpFilterLogic.h"
#include "ListFilters.h"
#include "Money.h"

#include <QRegularExpression>

namespace EmpFilter {

// The six accepted comparison operators, built once on the first call.
const QStringList &operators()
{
    static const QStringList ops{QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral(">"),
                                 QStringLiteral(">="), QStringLiteral("<"),  QStringLiteral("<=")};
    return ops;
}

// Keeps only the number at the start of the text, in a short decimal form, and ignores whatever
// follows it. Example: "  -007.50kg" gives sign "-", whole "007" and fraction "50", which are cut
// to "7" and "5", so the result is "-7.5". Both "abc" and "." give "0".
QString leadingNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?)\\s*(\\d*)(?:\\.(\\d*))?"));
    const QRegularExpressionMatch m = number.match(text);
    QString whole = m.captured(2);
    QString frac = m.captured(3);
    if (whole.isEmpty() && frac.isEmpty())
        return QStringLiteral("0");
    // Leading zeros of the whole part and trailing zeros of the fraction say nothing.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    QString out = whole;
    if (!frac.isEmpty())
        out += QLatin1Char('.') + frac;
    // The minus sign is left off a zero result, so "-0.00" gives "0", never "-0".
    if (m.captured(1) == QLatin1String("-") && out != QLatin1String("0"))
        out.prepend(QLatin1Char('-'));
    return out;
}

namespace {

// Some but not all entries marked (the marked ones that are really entries of the list).
QList<int> partialMarks(const QList<int> &all, const QList<int> &marked)
{
    // Keeps the order of all and drops marked IDs that are not in it. Example: all {1,2,3} with
    // marked {2,9} gives {2}. Marked {} or {1,2,3} gives an empty list, so in both cases no
    // condition is added.
    QList<int> ids;
    for (int id : all)
        if (marked.contains(id))
            ids << id;
    if (ids.isEmpty() || ids.size() == all.size())
        return {};
    return ids;
}

// The amount the box starts with, exact to the cent.
QVariant boundAmount(const QString &text)
{
    // Text that Money::fromDecimal rejects binds a default Money instead of failing the whole
    // clause.
    return QVariant::fromValue(Money::fromDecimal(leadingNumber(text)).value_or(Money()));
}

} // namespace

Db::SqlText buildClause(const Choices &c)
{
    Db::SqlText conditions;
    const QList<int> pontos = partialMarks(c.pontoIds, c.pontoMarked);
    if (!pontos.isEmpty())
        conditions += QStringLiteral(" AND PontoID IN ") + Db::intList(pontos);
    const QList<int> categories = partialMarks(c.categoryIds, c.categoryMarked);
    if (!categories.isEmpty())
        conditions += QStringLiteral(" AND CategoryID IN ") + Db::intList(categories);
    // The range applies only when it is switched on and both ends are valid. The upper limit is
    // the day after startTo, compared with "<", so every time on startTo counts. Example: 1 to 31
    // January binds >= 1 January and < 1 February.
    if (c.startDate && c.startFrom.isValid() && c.startTo.isValid()) {
        conditions += QStringLiteral(" AND StartDate >= ");
        conditions.bind(c.startFrom);
        conditions += QStringLiteral(" AND StartDate < ");
        conditions.bind(c.startTo.addDays(1));
    }
    // Adds " AND expr op " to the text, then hands the amount to bind instead of writing it into
    // the text.
    const auto amount = [&](const Amount &a, const QString &expr) {
        if (!a.on)
            return;
        // The operator comes from the fixed list; anything else compares with ">".
        const QString op = operators().contains(a.op) ? a.op : DefaultOperator;
        conditions += QStringLiteral(" AND ") + expr + QLatin1Char(' ') + op + QLatin1Char(' ');
        conditions.bind(boundAmount(a.text));
    };
    amount(c.salary, QStringLiteral("BaseSalary"));
    // The value compared is the sum of Rest over this employee's VwFalta rows of the listed types;
    // COALESCE makes it 0 when there are none.
    amount(c.falta, QStringLiteral("(SELECT COALESCE(SUM(Rest),0) FROM VwFalta f WHERE f.EmployeeID = VwEmp.ID AND "
                                   "f.FaltaTypeID IN (2,3))"));
    amount(c.bonus, QStringLiteral("Bonus"));
    amount(c.premio, QStringLiteral("Premio"));
    amount(c.devida, QStringLiteral("DebitValue"));
    // This is checked before the site filter is added, so when nothing was chosen the result is
    // empty and not just the site filter.
    if (conditions.isEmpty())
        return {};
    Db::SqlText clause = ListFilters::UserSitesFilter();
    clause += conditions;
    return clause;
}

} // namespace EmpFilter
