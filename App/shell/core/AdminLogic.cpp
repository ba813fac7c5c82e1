#include "AdminLogic.h"
#include "Db.h"

#include <cmath>

namespace AdminLogic {

RateAnswer readExchangeRate(const QString &answer)
{
    // The leading number: blanks, a sign, digits, then "." and more digits.
    const QString s = answer.trimmed();
    int i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        negative = s[i++] == QLatin1Char('-');
    QString whole, fraction;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128)
        whole += s[i++];
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128)
            fraction += s[i++];
    }
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    // Anything longer than six digits is far beyond the range; no need to read it exactly.
    if (whole.size() > 6)
        return {RateAnswer::OutOfRange, 0};
    qint64 value = whole.isEmpty() ? 0 : whole.toLongLong();
    // Rounding on the decimal digits themselves: above a half goes up, exactly a half goes to the
    // even neighbour.
    if (!fraction.isEmpty()) {
        const QChar first = fraction[0];
        const bool restZero = fraction.mid(1).count(QLatin1Char('0')) == fraction.size() - 1;
        if (first > QLatin1Char('5') || (first == QLatin1Char('5') && !restZero))
            ++value;
        else if (first == QLatin1Char('5') && restZero && value % 2 == 1)
            ++value;
    }
    if (negative)
        value = -value;
    if (value == 0)
        return {RateAnswer::NoChange, 0};
    if (value < 1 || value > 32767)
        return {RateAnswer::OutOfRange, 0};
    return {RateAnswer::Valid, int(value)};
}

QString currentRateText(const QVariant &usRate)
{
    bool ok = false;
    const double v = usRate.toDouble(&ok);
    if (!ok || usRate.isNull())
        return QStringLiteral("0");
    return QString::number(static_cast<qint64>(std::nearbyint(v)));
}

Db::SqlText employmentTrendQuery(int option, const QDate &from, const QDate &to)
{
    const Db::Dialect &d = Db::dialect();
    QString group;
    switch (option) {
    case 0:
        group = QStringLiteral("StartDate");
        break;
    case 1:
        group = d.monthOf(QStringLiteral("StartDate"));
        break;
    case 2:
        group = d.yearOf(QStringLiteral("StartDate"));
        break;
    default:
        return {};
    }
    const QString format = QStringLiteral("dd/MM/yyyy");
    return Db::SqlText(
        QStringLiteral("SELECT CAST(? AS VARCHAR(10)) AS FromDate, CAST(? AS VARCHAR(10)) AS ToDate, %1 AS InterVal, "
                       "COUNT(ID) AS MyCount FROM Employee WHERE StartDate >= ? AND StartDate < ? GROUP BY %1")
            .arg(group),
        {from.toString(format), to.toString(format), from, to.addDays(1)});
}

bool fillEmploymentTrend(int option, const QDate &from, const QDate &to, QString *error)
{
    const Db::SqlText query = employmentTrendQuery(option, from, to);
    if (query.isEmpty() || !from.isValid() || !to.isValid()) {
        if (error)
            *error = QStringLiteral("The employment trend has no such grouping or period.");
        return false;
    }
    Db::Recordset rows;
    return Db::dialect().fillTempTable(QStringLiteral("TblTmp"), query, rows, error);
}

} // namespace AdminLogic
