#include "PontoSaleLogic.h"

#include <QRegularExpression>

namespace PontoSaleLogic {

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
