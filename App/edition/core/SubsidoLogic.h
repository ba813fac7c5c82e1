#pragma once

#include "Money.h"
#include "Prompter.h"
#include "Rights.h"
#include "SqlText.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The subsidy list's and editor's work without a window: the proposal of the amount, the checks
// before a save, the statements (every value bound) and the reads.
namespace SubsidoLogic {

// The years a subsidy may be saved for: from FirstYear to the current year.
inline constexpr int FirstYear = 2016;
// The years the editor proposes an amount for: from 2015 to the current year + 1.
inline constexpr int FirstProposalYear = 2015;

// Whether the whole text (blanks around it allowed) is one decimal number: "2016", " 12.5 ".
bool isNumeric(const QString &text);

// The first day of the subsidy's month, or nothing when no month is chosen (0), when the year
// text is empty or not numeric, or when its number lies outside 2015 .. currentYear + 1.
std::optional<QDate> proposalMonthStart(int month, const QString &yearText, int currentYear);

// An employee's base salary and start date as the proposal reads them; nothing for NULL.
struct EmployeePay {
    std::optional<Money> base;
    std::optional<QDate> start;
};

// What the proposal does to the amount box: nothing, empty it, or show an amount.
struct Proposal {
    enum class Kind { Unchanged, Empty, Amount } kind = Kind::Unchanged;
    Money amount;
    friend bool operator==(const Proposal &, const Proposal &) = default;
};

// The proposal: Unchanged when proposalMonthStart refuses; Empty without an employee (pay is
// nothing) or with a NULL base or start date; otherwise months × base / 12 rounded half to even
// to a whole unit, the months being the days between the start date and the month's first day
// (without sign) / 30, rounded half to even.
Proposal ProposeAmount(int month, const QString &yearText, int currentYear, const std::optional<EmployeePay> &pay);

// The editor's values as the operator left them.
struct Form {
    QString employeeTag; // the employee number as text, "" until one is chosen
    int month = 0;       // the chosen month's number, 0 for none
    QString yearText;
    QString amountText;
    QString type; // "FERIA", "NATAL" or "" for none
};

// The first check that fails, in the order employee, month, year (FirstYear .. currentYear),
// amount (at least 1), type; nothing when the form may be saved.
struct Refusal {
    QString text;
    MsgIcon icon;
};
std::optional<Refusal> ValidateInput(const Form &form, int currentYear);

// The right the subsidies need: the one the toolbar's "Subisdo" key is shown with.
inline constexpr Right SubsidyRight = Right::EmployeeFilter;

// Stores the form: the insert of the five columns (recordId 0) or the update of all five of that
// row (a row that is gone is an error). Needs SubsidyRight, whoever calls: without it nothing is
// written and error takes the permission text. False with the reason in error.
bool save(int recordId, const Form &form, QString *error);
// Deletes the subsidy with that number (Db::Procedures::UP_Delete_Subsido; a number without a row
// deletes nothing and succeeds), inside the caller's transaction, if any. Needs SubsidyRight like
// the save: without it nothing is deleted and error takes the permission text. False with the
// reason in error.
bool remove(int recordId, QString *error);

// The list's rows: the subsidies of employees of the logged-in operator's branches.
Db::SqlText listQuery();

// A stored subsidy as the editor loads it; false when the read failed or found no row (the
// reason in error, empty for a missing row).
struct Row {
    int employee = 0;
    QString name;
    int month = 0;
    int year = 0;
    Money amount;
    QString type;
};
bool readRow(int recordId, Row &row, QString *error);

// The employee's base salary (fn_Emp_Base_2) and start date; nothing when the employee does not
// exist. False when the read failed (the reason in error).
bool readEmployeePay(int employee, std::optional<EmployeePay> &pay, QString *error);

} // namespace SubsidoLogic
