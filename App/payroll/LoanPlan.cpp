/*
 * Reads the leading number of a text as a Decimal or a Money, and sums the amounts of plan rows,
 * all of them or the paid ones only. BuildInstalmentPlan keeps the current plan's paid rows. It
 * then appends unpaid rows that spread what is still due over the given number of periods, using
 * PayrollRules::instalmentPlan.
 */
#include "LoanPlan.h"
#include "InstalmentPlan.h"

namespace LoanPlan {

namespace {

// The leading number's text ("-12.5" of " -12.5 kz"), or "" when the text begins with none.
QString leadingNumberText(const QString &text)
{
    // Spaces, then a sign, digits, a point and digits. The result is tidied: " +.5 kz" gives
    // "0.5", "-.5" gives "-0.5" and "12." gives "12". A text with no digit, such as "-" or ".",
    // gives the empty text.
    int i = 0;
    const int n = int(text.size());
    while (i < n && text.at(i).isSpace())
        ++i;
    const int start = i;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+'))
        ++i;
    int digits = 0;
    while (i < n && text.at(i) >= u'0' && text.at(i) <= u'9')
        ++i, ++digits;
    if (i < n && text.at(i) == u'.') {
        ++i;
        while (i < n && text.at(i) >= u'0' && text.at(i) <= u'9')
            ++i, ++digits;
    }
    if (digits == 0)
        return QString();
    QString out = text.mid(start, i - start);
    if (out.startsWith(u'+'))
        out.remove(0, 1);
    if (out.endsWith(u'.'))
        out.chop(1);
    if (out.startsWith(u'.') || out.startsWith(QLatin1String("-.")))
        out.insert(out.indexOf(u'.'), u'0');
    return out;
}

} // namespace

Decimal readNumber(const QString &text)
{
    // A text that gives no number yields a default Decimal.
    return Decimal::fromString(leadingNumberText(text)).value_or(Decimal());
}

Money readAmount(const QString &text)
{
    return Money::fromDecimal(leadingNumberText(text)).value_or(Money());
}

Money paidSum(const QList<PlanRow> &rows)
{
    Money sum;
    for (const PlanRow &r : rows)
        if (r.paid)
            sum += readAmount(r.amount);
    return sum;
}

Money totalSum(const QList<PlanRow> &rows)
{
    Money sum;
    for (const PlanRow &r : rows)
        sum += readAmount(r.amount);
    return sum;
}

QList<PlanRow> BuildInstalmentPlan(const QString &amountText, const QString &periodsText, int startMonth, const QDate &debtDate,
                                   const QList<PlanRow> &current, const std::function<QString(int)> &monthName)
{
    QList<PlanRow> out;
    // The paid rows are kept first, in their order; the unpaid rows are dropped and rebuilt below.
    for (const PlanRow &r : current)
        if (r.paid)
            out << r;
    const Decimal periods = readNumber(periodsText);
    // With zero periods, or none readable, the plan keeps only the paid rows.
    if (periods.isZero())
        return out;
    // A slip of the finger ("120000" periods) would otherwise freeze the editor building rows.
    if (periods > Decimal(MaxInstalments))
        return out;
    // What has been paid comes off the amount: 1000 with 300 in paid rows leaves 700 to spread.
    const Money due = readAmount(amountText) - paidSum(current);
    for (const PayrollRules::Instalment &i : PayrollRules::instalmentPlan(due, periods, startMonth, debtDate.year()))
        out << PlanRow{monthName ? monthName(i.month) : QString(), QString::number(i.year), i.amount.toPlain(), false, 0};
    return out;
}

} // namespace LoanPlan
