#pragma once

#include "IncomeTax.h"
#include "Money.h"

#include <QList>
#include <optional>

// One employee's salary of one month, from the figures the salary run reads. Every amount is
// rounded half to even to the cent where it is computed, once, from the exact product.
namespace PayrollRules {

// The payroll settings of the month: Config.IRT and Config.SS ('B' exactly: the base salary,
// anything else the total salary), Config.Child, the social-security percentage of the lowest-ID
// SS row and the IRT table.
struct SalarySettings {
    bool irtOnBase = false;
    bool ssOnBase = false;
    Money childAllowance;
    Decimal ssPercentage;
    QList<TaxBracket> brackets;
};

// An instalment of a debt that falls due in the month: FaltaType 2 is a product shortage, 3 a cash
// shortage, anything else a loan.
struct DueInstalment {
    int type = 1;
    Money amount;
};

struct SalaryInputs {
    Money base;   // the category's base salary, 0 without a category
    Money subido; // holiday and Christmas subsidies of the month
    Money bonus;  // the bonus whose period holds the month
    Money premio; // the premium, when active
    Money transport;
    Money otherBonus;
    qint64 extraMinutes = 0;   // overtime; a negative count pays nothing
    int children = 0;          // children the allowance is paid for
    qint64 absenceMinutes = 0; // the month's absence value: negative when hours are missing
    bool taxable = false;      // Employee.Taxable: both income tax and social security
    bool applyIrt = false;
    bool applySs = false;
    QList<DueInstalment> instalments;
};

struct SalaryLine {
    Money base, subido, bonus, premio, transport, otherBonus, extraTime;
    int children = 0;
    Money family, gross, irt, ss, faltaP, faltaC, absence, emprestimo, net;
    friend bool operator==(const SalaryLine &, const SalaryLine &) = default;
};

// The hours of a month's work: an hour of overtime or of absence is the base salary / 176.
inline constexpr int MonthHours = 176;

// The line is computed exactly, however large the counts and amounts: nothing when an amount
// given or computed lies beyond the money range (TypedNumber::MaxAmount, either sign), and then
// beyond, when given, names the first such column ("ExtraTime", "Gross", ...).
std::optional<SalaryLine> computeSalary(const SalaryInputs &in, const SalarySettings &settings, QString *beyond = nullptr);

// How the run reads the factors kept in REAL columns: a rate (a percentage) is the stored double
// rounded half to even to four decimals; an hour count is read in whole minutes, rounded half to
// even: nothing for a count that is no number or lies beyond MaxHours either sign.
Decimal rateFromDouble(double stored);
std::optional<qint64> minutesFromHours(double hours);

// The largest hour count the run reads: the largest a nine-place Decimal holds, some nine thousand
// million hours. Its minutes times any factor of the run fit in 128 bits.
inline constexpr double MaxHours = 9e9;

} // namespace PayrollRules
