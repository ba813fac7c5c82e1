/*
 * Turns the filter dialog's choices into a WHERE-clause fragment over VwEmp, with every typed
 * value bound. buildClause collects branch, category, start-date and amount conditions. When none
 * applies it returns an empty clause; otherwise it puts ListFilters::UserSitesFilter in front of
 * them. categoriesQuery gives the category list the dialog shows.
 */
#include "EmpFilterLogic.h"
#include "ListFilters.h"
#include "Money.h"
#include "TypedNumber.h"

#include <QRegularExpression>

namespace EmpFilter {

const QStringList &operators()
{
    static const QStringList ops{QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral(">"),
                                 QStringLiteral(">="), QStringLiteral("<"),  QStringLiteral("<=")};
    return ops;
}

namespace {

// Some but not all entries marked (the marked ones that are really entries of the list).
QList<int> partialMarks(const QList<int> &all, const QList<int> &marked)
{
    QList<int> ids;
    for (int id : all)
        if (marked.contains(id))
            ids << id;
    // Marking none or all means no limit. For example, all {1,2,3} with marked {2,9} gives {2},
    // while marked {1,2,3} or {9} gives {}, and so no IN condition.
    if (ids.isEmpty() || ids.size() == all.size())
        return {};
    return ids;
}

// The amount the box starts with, exact to the cent.
QVariant boundAmount(const QString &text)
{
    // The box's text is read by TypedNumber::amount and bound, never put into the SQL text.
    return QVariant::fromValue(TypedNumber::amount(text));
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
    if (c.startDate && c.startFrom.isValid() && c.startTo.isValid()) {
        conditions += QStringLiteral(" AND StartDate >= ");
        conditions.bind(c.startFrom);
        conditions += QStringLiteral(" AND StartDate < ");
        // The end is bound as startTo plus one day and compared with "<", so an employee who
        // started on startTo itself is still included.
        conditions.bind(c.startTo.addDays(1));
    }
    const auto amount = [&](const Amount &a, const QString &expr) {
        if (!a.on)
            return;
        // The operator comes from the fixed list; anything else compares with ">".
        const QString op = operators().contains(a.op) ? a.op : DefaultOperator;
        conditions += QStringLiteral(" AND ") + expr + QLatin1Char(' ') + op + QLatin1Char(' ');
        conditions.bind(boundAmount(a.text));
    };
    amount(c.salary, QStringLiteral("BaseSalary"));
    // For absences, the compared value is the summed Rest of this employee's VwFalta rows of types
    // 2 and 3, or 0 when he has none.
    amount(c.falta, QStringLiteral("(SELECT COALESCE(SUM(Rest),0) FROM VwFalta f WHERE f.EmployeeID = VwEmp.ID AND "
                                   "f.FaltaTypeID IN (2,3))"));
    amount(c.bonus, QStringLiteral("Bonus"));
    amount(c.premio, QStringLiteral("Premio"));
    amount(c.devida, QStringLiteral("DebitValue"));
    // The branch filter is never returned alone: with no chosen condition the whole clause is
    // empty.
    if (conditions.isEmpty())
        return {};
    Db::SqlText clause = ListFilters::UserSitesFilter();
    clause += conditions;
    return clause;
}

Db::SqlText categoriesQuery()
{
    // Sorting by lowercase name groups names regardless of case; the exact name and then the ID
    // break ties.
    return Db::SqlText(QStringLiteral("SELECT ID, Name FROM Category WHERE Name IS NOT NULL ORDER BY lower(Name), Name, ID"));
}

} // namespace EmpFilter
