/*
 * Holds the branch sales window's queries and rules: the sale and salary-total reads, the upsert
 * that records a sale, the list search and the bonus rows. bonusRows and bonusReport build the
 * same VwBonusOfSale query, so the list and the printout read identical rows. withSharedBonus then
 * replaces each row's Bonus with an exact share. storeSale checks the finance right before running
 * saveSale's statement inside a transaction.
 */
#include "PontoSaleLogic.h"
#include "BasSecurity.h"
#include "Db.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <tuple>

namespace PontoSaleLogic {

Money bonusAmount(Money value, Decimal percentage)
{
    return value.percent(percentage);
}

std::optional<Decimal> typedPercentage(const QString &text)
{
    QString t = text.trimmed();
    // Only one trailing '%' is removed after trimming, so "5%%" keeps one '%' and goes to the
    // number check that way.
    if (t.endsWith(QLatin1Char('%')))
        t.chop(1);
    return TypedNumber::checkedNumber(t);
}

std::optional<Db::SqlText> lookupQuery(const QString &table)
{
    // The table name is matched against fixed names before it is quoted into the statement, so no
    // other text can become an identifier.
    for (const char *known : {"Ponto", "Month", "Year"})
        if (table == QLatin1String(known))
            return Db::SqlText(QStringLiteral("SELECT ID, Name FROM ") + Db::dialect().quote(table) +
                               QStringLiteral(" ORDER BY ID"));
    return std::nullopt;
}

Db::SqlText totalSalaryQuery(int branch, int year, int month)
{
    return Db::SqlText(QStringLiteral("SELECT SUM(NetUSD) AS Total FROM Salary WHERE PontoID = ? AND YearID = ? AND MonthID = ?"),
                       {branch, year, month});
}

Db::SqlText saleQuery(int branch, int year, int month)
{
    return Db::SqlText(QStringLiteral("SELECT Value, Percentage FROM Sales WHERE PontoID = ? AND YearID = ? AND MonthID = ?"),
                       {branch, year, month});
}

Db::SqlText bonusRows(int branch, int year, int month)
{
    const BasReport::ReportQuery q = bonusReport(branch, year, month);
    // Reuses bonusReport's pieces so the list and the printout share one select list, source and
    // condition. The added blank keeps the source apart from the WHERE.
    return Db::SqlText(q.selectList + QStringLiteral(" FROM ") + q.source + QLatin1Char(' ')) + q.where;
}

BasReport::ReportQuery bonusReport(int branch, int year, int month)
{
    return {QStringLiteral("SELECT * "), QStringLiteral("VwBonusOfSale"),
            Db::SqlText(QStringLiteral("WHERE PontoID = ? AND YearID = ? AND MonthID = ? ORDER BY ID"), {branch, year, month})};
}

Db::Recordset withSharedBonus(const Db::Recordset &rows)
{
    const int bonus = rows.indexOf(QStringLiteral("Bonus")), employee = rows.indexOf(QStringLiteral("EmployeeID"));
    const int branch = rows.indexOf(QStringLiteral("PontoID")), year = rows.indexOf(QStringLiteral("YearID"));
    const int month = rows.indexOf(QStringLiteral("MonthID")), net = rows.indexOf(QStringLiteral("NetUSD"));
    const int sale = rows.indexOf(QStringLiteral("SaleValue")), percentage = rows.indexOf(QStringLiteral("Percentage"));
    // If any needed column is missing, the rows come back unchanged, keeping the view's own Bonus.
    for (int column : {bonus, employee, branch, year, month, net, sale, percentage})
        if (column < 0)
            return rows;
    QList<QVariantList> out = rows.rows();
    // The rows of each branch and month, by employee number.
    std::map<std::tuple<int, int, int>, QList<int>> months;
    for (int r = 0; r < out.size(); ++r)
        months[{out[r][branch].toInt(), out[r][year].toInt(), out[r][month].toInt()}] << r;
    for (auto &[key, members] : months) {
        // Sorting by employee number fixes the order that allocate sees, and that order decides
        // who gets a leftover cent on a tie.
        std::stable_sort(members.begin(), members.end(),
                         [&](int a, int b) { return out[a][employee].toInt() < out[b][employee].toInt(); });
        const QVariantList &first = out[members.first()];
        // The sale value and percentage come from the group's first row. Example: an amount of
        // 10.00 over net pays of 100 and 200 gives exact shares of 3.333… and 6.666…, cut to 3.33
        // and 6.66. The leftover cent goes to the larger remainder, so the shares are 3.33 and
        // 6.67.
        const Money amount = bonusAmount(Money::fromDb(first[sale]), Decimal::fromDouble(first[percentage].toDouble()));
        QList<qint64> weights;
        for (int r : members)
            weights << Money::fromDb(out[r][net]).cents();
        const QList<Money> shares = amount.allocate(weights);
        for (qsizetype i = 0; i < members.size(); ++i)
            out[members[i]][bonus] = QVariant(shares[i]); // exact: the list and the printout show it as it is
    }
    return Db::Recordset(rows.fields(), out);
}

Db::SqlText saveSale(int branch, int year, int month, Money value, Decimal percentage)
{
    // ON CONFLICT needs a unique key on PontoID, YearID and MonthID; excluded holds the values
    // this INSERT offered.
    return Db::SqlText(QStringLiteral("INSERT INTO Sales (PontoID, YearID, MonthID, Value, Percentage) VALUES (?, ?, ?, ?, ?) "
                                      "ON CONFLICT (PontoID, YearID, MonthID) DO UPDATE SET Value = excluded.Value, "
                                      "Percentage = excluded.Percentage"),
                       {branch, year, month, value, percentage.toDouble()});
}

QList<int> findRows(const QList<QStringList> &rows, const QString &text)
{
    QList<int> hits;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return hits;
    bool numeric = false;
    // The text counts as numeric when it parses as a double. Example: "12" then matches row
    // numbers containing it, such as 12, 112 or 120. Any other text searches names, ignoring case.
    t.toDouble(&numeric);
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows[i];
        // value() gives an empty string for a row that lacks the column, so such rows never match.
        if (numeric ? row.value(0).contains(t) : row.value(1).contains(t, Qt::CaseInsensitive))
            hits << i;
    }
    return hits;
}

QString foundText(int hits, const QString &text)
{
    return QStringLiteral("%1 entry found for %2").arg(hits).arg(text);
}

bool storeSale(int branch, int year, int month, Money value, Decimal percentage, QString *error)
{
    // The right is checked before the transaction opens, so a refused operator starts none.
    if (!BasSecurity::requireRight(Right::FinanceReports, error, QStringLiteral("branch sales")))
        return false;
    return Db::inTransaction(error, [&] {
        const Db::Result r = Db::exec(saveSale(branch, year, month, value, percentage));
        // error, when given, takes the engine's text; r.ok is what the lambda hands back to
        // inTransaction.
        if (!r.ok && error)
            *error = r.error;
        return r.ok;
    });
}

} // namespace PontoSaleLogic
