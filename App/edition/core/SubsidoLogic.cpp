/*
 * Does the subsidy work without a window. proposalMonthStart is the shared gate for ProposeAmount,
 * which turns an employee's pay into a Proposal. ValidateInput checks a Form in a fixed order.
 * save and remove first require SubsidyRight, then write with bound values. readRow and
 * readEmployeePay query with exact numbers, and an empty result is told apart from a failure.
 */
#include "SubsidoLogic.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Dialect.h"
#include "ListFilters.h"
#include "Subsidies.h"
#include "SubsidyProposal.h"
#include "TypedNumber.h"

#include <QRegularExpression>

namespace SubsidoLogic {

bool isNumeric(const QString &text)
{
    // Accepts "12", "12." and ".5", with an optional sign and blanks around. It refuses "", "1e3"
    // and "1,5".
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return number.match(text).hasMatch();
}

std::optional<QDate> proposalMonthStart(int month, const QString &yearText, int currentYear)
{
    if (month < 1 || month > 12 || !isNumeric(yearText))
        return std::nullopt;
    const Decimal year = TypedNumber::number(yearText);
    // With a current year of 2024, 2014 is refused, 2015 through 2025 pass and 2026 is refused. A
    // fractional year passes when it is in range and is then rounded to a whole year.
    if (year < Decimal(FirstProposalYear) || year > Decimal(currentYear + 1))
        return std::nullopt;
    return QDate(int(year.roundedToWhole()), month, 1);
}

Proposal ProposeAmount(int month, const QString &yearText, int currentYear, const std::optional<EmployeePay> &pay)
{
    const std::optional<QDate> first = proposalMonthStart(month, yearText, currentYear);
    if (!first)
        return {};
    // No pay, or a missing base or start date, clears the box rather than leaving an old amount.
    if (!pay || !pay->base || !pay->start || !pay->start->isValid())
        return {Proposal::Kind::Empty, Money()};
    return {Proposal::Kind::Amount, PayrollRules::subsidyProposal(*pay->base, *pay->start, *first)};
}

std::optional<Refusal> ValidateInput(const Form &form, int currentYear)
{
    // An empty tag, or a number of 0 or less, counts as no employee.
    if (form.employeeTag.trimmed().isEmpty() || TypedNumber::number(form.employeeTag) <= Decimal(0))
        return Refusal{QStringLiteral("Seleciona o funcionario."), MsgIcon::Exclamation};
    if (form.month < 1)
        return Refusal{QStringLiteral("Seleciona o mes."), MsgIcon::Exclamation};
    const Decimal year = TypedNumber::number(form.yearText);
    if (year > Decimal(currentYear) || year < Decimal(FirstYear))
        return Refusal{QStringLiteral("Ano invalido."), MsgIcon::Exclamation};
    // checkedAmount gives nothing for unreadable text, so an amount box the proposal left empty is
    // refused here. Any amount under one whole unit is refused too.
    if (const std::optional<Money> amount = TypedNumber::checkedAmount(form.amountText); !amount || *amount < Money::fromUnits(1))
        return Refusal{QStringLiteral("Valor invalido."), MsgIcon::Exclamation};
    // Unlike the other refusals, a missing type uses the Information icon.
    if (form.type.isEmpty())
        return Refusal{QStringLiteral("Seleciona tipe."), MsgIcon::Information};
    return std::nullopt;
}

bool save(int recordId, const Form &form, QString *error)
{
    // Checked before the statement, so without the right nothing is written.
    if (!BasSecurity::requireRight(SubsidyRight, error, QStringLiteral("subsidies")))
        return false;
    // The order must match both statements' placeholders; the update appends recordId for its
    // WHERE.
    const QVariantList values{int(TypedNumber::number(form.employeeTag).roundedToWhole()), form.month,
                              int(TypedNumber::number(form.yearText).roundedToWhole()),
                              QVariant(TypedNumber::amount(form.amountText)), form.type};
    const Db::Result r =
        recordId == 0
            ? Db::exec(Db::SqlText(
                  QStringLiteral("INSERT INTO Subsido (EmpID, MonthID, YearID, Amount, Type) VALUES (?, ?, ?, ?, ?)"), values))
            : Db::exec(Db::SqlText(
                  QStringLiteral("UPDATE Subsido SET EmpID = ?, MonthID = ?, YearID = ?, Amount = ?, Type = ? WHERE ID = ?"),
                  values + QVariantList{recordId}));
    if (!r.ok) {
        if (error)
            *error = r.error;
        return false;
    }
    // Catches an update whose row is gone: the statement succeeds but touches 0 rows.
    if (r.rowsAffected != 1) {
        if (error)
            *error = QStringLiteral("The subsidy %1 no longer exists.").arg(recordId);
        return false;
    }
    return true;
}

bool remove(int recordId, QString *error)
{
    if (!BasSecurity::requireRight(SubsidyRight, error, QStringLiteral("subsidies")))
        return false;
    return Db::Procedures::UP_Delete_Subsido(recordId, error);
}

Db::SqlText listQuery()
{
    // UserSitesFilter narrows the list to the operator's branches before the ordering by ID.
    return Db::SqlText(QStringLiteral("SELECT ID, Name, Mes, YearID, Type, Amount FROM Vw_Subsido")) +
           ListFilters::UserSitesFilter() + QStringLiteral(" ORDER BY ID");
}

bool readRow(int recordId, Row &row, QString *error)
{
    Db::Recordset rs;
    // Exact numbers keep Amount readable as Money without going through a floating-point value.
    if (!Db::query(Db::SqlText(QStringLiteral("SELECT EmpID, Name, MonthID, YearID, Amount, Type FROM Vw_Subsido WHERE ID = ?"),
                               {recordId}),
                   rs, error, Db::Numbers::Exact))
        return false;
    if (rs.isEmpty()) {
        // Cleared so the caller can tell a missing row (empty reason) from a failed read.
        if (error)
            error->clear();
        return false;
    }
    row.employee = rs.value(0, QStringLiteral("EmpID")).toInt();
    row.name = rs.value(0, QStringLiteral("Name")).toString();
    row.month = rs.value(0, QStringLiteral("MonthID")).toInt();
    row.year = rs.value(0, QStringLiteral("YearID")).toInt();
    row.amount = Money::fromDb(rs.value(0, QStringLiteral("Amount")));
    row.type = rs.value(0, QStringLiteral("Type")).toString();
    return true;
}

bool readEmployeePay(int employee, std::optional<EmployeePay> &pay, QString *error)
{
    // Reset first, so both a failure and a missing employee leave pay empty.
    pay.reset();
    Db::Recordset rs;
    if (!Db::query(Db::SqlText(QStringLiteral("SELECT fn_Emp_Base_2(ID) AS BaseSalary, StartDate FROM Employee WHERE ID = ?"),
                               {employee}),
                   rs, error, Db::Numbers::Exact))
        return false;
    // A missing employee is not an error: pay stays empty and the proposal becomes Empty.
    if (rs.isEmpty())
        return true;
    EmployeePay p;
    const QVariant base = rs.value(0, QStringLiteral("BaseSalary"));
    // A NULL base salary leaves base unset, which ProposeAmount treats like a missing employee.
    if (!base.isNull())
        p.base = Money::fromDb(base);
    const QDate start = Db::toDate(rs.value(0, QStringLiteral("StartDate")));
    if (start.isValid())
        p.start = start;
    pay = p;
    return true;
}

} // namespace SubsidoLogic
