#include "SalaryCalculator.h"
#include "HalfEven.h"

#include <algorithm>

namespace PayrollRules {

Decimal rateFromDouble(double stored)
{
    const qint64 nanos = Decimal::fromDouble(stored).nanos();
    return Decimal::fromParts(divideHalfEven<qint64>(nanos, 100'000), 4);
}

int minutesFromHours(double hours)
{
    const qint64 nanos = Decimal::fromDouble(hours).nanos();
    return int(divideHalfEven(nanos * 60, Decimal::Scale));
}

SalaryLine computeSalary(const SalaryInputs &in, const SalarySettings &settings)
{
    SalaryLine l;
    l.base = in.base;
    l.subido = in.subido;
    l.bonus = in.bonus;
    l.premio = in.premio;
    l.transport = in.transport;
    l.otherBonus = in.otherBonus;
    // Overtime pays half as much again: minutes × base / (176 × 60) × 1.5.
    if (in.extraMinutes > 0)
        l.extraTime = in.base.scaled(Decimal(in.extraMinutes * 3), Decimal(MonthHours * 60 * 2));
    l.children = std::max(0, in.children);
    l.family = settings.childAllowance * l.children;
    l.gross = l.base + l.subido + l.bonus + l.premio + l.transport + l.otherBonus + l.extraTime + l.family;
    // The allowance is a benefit, not pay: the total salary leaves it out.
    const Money total = l.gross - l.family;

    if (in.taxable || in.applySs)
        l.ss = (settings.ssOnBase ? l.base : total).percent(settings.ssPercentage);
    if (in.taxable || in.applyIrt)
        l.irt = incomeTax((settings.irtOnBase ? l.base : total) - l.ss, settings.brackets);

    // Missing hours (a negative absence value) cost the hour's pay, never more than the base;
    // hours beyond those due are not paid.
    if (in.absenceMinutes < 0 && l.base > Money())
        l.absence = std::min(l.base, l.base.scaled(Decimal(-in.absenceMinutes), Decimal(MonthHours * 60)));

    for (const DueInstalment &d : in.instalments) {
        if (d.type == 2)
            l.faltaP += d.amount;
        else if (d.type == 3)
            l.faltaC += d.amount;
        else
            l.emprestimo += d.amount;
    }
    l.net = l.gross - l.irt - l.ss - l.faltaP - l.faltaC - l.absence - l.emprestimo;
    return l;
}

} // namespace PayrollRules
