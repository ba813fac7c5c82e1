/*
 * Turns typed sale texts into numbers, builds the upsert of a branch's monthly sale, and searches
 * list rows by code or by name. Amounts and rates both go through leadingNumber, so any text reads
 * as the number it starts with, or as zero when it starts with none.
 */
#include "PontoSaleLogic.h"

#include <QRegularExpression>

namespace PontoSaleLogic {

QString leadingNumber(const QString &text)
{
    // The pattern takes optional spaces, an optional sign, then digits with an optional fraction,
    // or a bare fraction: "  +12.50kg" gives "12.50", "7." gives "7", and "abc" gives "0".
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+))"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return QStringLiteral("0");
    QString n = m.captured(1);
    if (n.startsWith(QLatin1Char('+')))
        n.remove(0, 1);
    if (n.endsWith(QLatin1Char('.')))
        n.chop(1);
    return n;
}

Money amountOf(const QString &text)
{
    return Money::fromDecimal(leadingNumber(text)).value_or(Money());
}

Decimal rateOf(const QString &text)
{
    return Decimal::fromString(leadingNumber(text)).value_or(Decimal());
}

Money bonusAmount(Money value, Decimal percentage)
{
    return value.percent(percentage);
}

Db::SqlText saveSale(int branch, int year, int month, Money value, Decimal percentage)
{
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
    // A text that parses as a number searches column 0, matching case; any other text searches
    // column 1, ignoring case. For example, "12" matches every code that contains 12.
    bool numeric = false;
    t.toDouble(&numeric);
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows[i];
        if (numeric ? row.value(0).contains(t) : row.value(1).contains(t, Qt::CaseInsensitive))
            hits << i;
    }
    return hits;
}

QString foundText(int hits, const QString &text)
{
    return QStringLiteral("%1 entry found for %2").arg(hits).arg(text);
}

} // namespace PontoSaleLogic
