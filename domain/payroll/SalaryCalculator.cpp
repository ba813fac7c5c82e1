#include "SalaryCalculator.h"
#include "HalfEven.h"
#include "TypedNumber.h"

#include <algorithm>
#include <cmath>

namespace PayrollRules {

namespace {

// Wide enough for any amount times any minute count or any nine-place factor.
using Wide = __int128;

// Amounts in cents as the line computes them: every amount is checked against the money range as
// it is given or computed, so that the sums that follow stay far inside 64 bits.
class Amounts {
public:
    explicit Amounts(QString *beyond) : m_beyond(beyond) {}

    Money operator()(Wide cents, const char *column)
    {
        const Wide most = TypedNumber::MaxAmount.cents();
        if (m_ok && (cents > most || cents < -most)) {
            m_ok = false;
            if (m_beyond)
                *m_beyond = QString::fromLatin1(column);
        }
        return m_ok ? Money::fromCents(qint64(cents)) : Money();
    }
    bool ok() const { return m_ok; }

private:
    QString *m_beyond;
    bool m_ok = true;
};

Wide cents(Money m)
{
    return m.cents();
}

// cents × numerator / denominator (denominator > 0), rounded half to even to the cent.
Wide scaled(Wide cents, Wide numerator, Wide denominator)
{
    return divideHalfEven(cents * numerator, denominator);
}

} // namespace

Decimal rateFromDouble(double stored)
{
    const qint64 nanos = Decimal::fromDouble(stored).nanos();
    return Decimal::fromParts(divideHalfEven<qint64>(nanos, 100'000), 4);
}

std::optional<qint64> minutesFromHours(double hours)
{
    if (!std::isfinite(hours) || std::abs(hours) > MaxHours)
        return std::nullopt;
    const qint64 nanos = Decimal::fromDouble(hours).nanos();
    return qint64(divideHalfEven(Wide(nanos) * 60, Wide(Decimal::Scale)));
}

std::optional<SalaryLine> computeSalary(const SalaryInputs &in, const SalarySettings &settings, QString *beyond)
{
    Amounts amount(beyond);
    SalaryLine l;
    l.base = amount(cents(in.base), "Base");
    l.subido = amount(cents(in.subido), "Subido");
    l.bonus = amount(cents(in.bonus), "Bonus");
    l.premio = amount(cents(in.premio), "Premio");
    l.transport = amount(cents(in.transport), "Transport");
    l.otherBonus = amount(cents(in.otherBonus), "OtherBonus");
    // Overtime pays half as much again: minutes × base / (176 × 60) × 1.5.
    if (in.extraMinutes > 0)
        l.extraTime = amount(scaled(cents(l.base), Wide(in.extraMinutes) * 3, MonthHours * 60 * 2), "ExtraTime");
    l.children = std::max(0, in.children);
    l.family = amount(cents(settings.childAllowance) * l.children, "Family");
    l.gross = amount(cents(l.base) + cents(l.subido) + cents(l.bonus) + cents(l.premio) + cents(l.transport) +
                         cents(l.otherBonus) + cents(l.extraTime) + cents(l.family),
                     "Gross");
    // The allowance is a benefit, not pay: the total salary leaves it out.
    const Money total = l.gross - l.family;

    if (in.taxable || in.applySs)
        l.ss =
            amount(scaled(cents(settings.ssOnBase ? l.base : total), settings.ssPercentage.nanos(), 100 * Decimal::Scale), "SS");
    if (amount.ok() && (in.taxable || in.applyIrt)) {
        const std::optional<Money> irt = incomeTax((settings.irtOnBase ? l.base : total) - l.ss, settings.brackets);
        l.irt = amount(irt ? cents(*irt) : cents(TypedNumber::MaxAmount) + 1, "IRT");
    }

    // Missing hours (a negative absence value) cost the hour's pay, never more than the base;
    // hours beyond those due are not paid.
    if (in.absenceMinutes < 0 && l.base > Money())
        l.absence = amount(std::min(cents(l.base), scaled(cents(l.base), -Wide(in.absenceMinutes), MonthHours * 60)), "Absence");

    Wide faltaP = 0, faltaC = 0, emprestimo = 0;
    for (const DueInstalment &d : in.instalments) {
        const Wide c = cents(d.amount);
        if (d.type == 2)
            faltaP += c;
        else if (d.type == 3)
            faltaC += c;
        else
            emprestimo += c;
    }
    l.faltaP = amount(faltaP, "FaltaP");
    l.faltaC = amount(faltaC, "FaltaC");
    l.emprestimo = amount(emprestimo, "Emprestimo");
    l.net = amount(cents(l.gross) - cents(l.irt) - cents(l.ss) - cents(l.faltaP) - cents(l.faltaC) - cents(l.absence) -
                       cents(l.emprestimo),
                   "NetUSD");
    if (!amount.ok())
        return std::nullopt;
    return l;
}

} // namespace PayrollRules
