#pragma once

#include "Money.h"
#include "Prompter.h"

#include <QString>
#include <optional>

// The change of every category's base salary by one factor, without a window.
namespace GlobalBaseSalary {

enum class Operation { Multiply, Divide };

// The operation of the dialog's item ("X" multiplies, "/" divides); nothing for any other text.
std::optional<Operation> operationOf(const QString &item);

// The new base salary: base × factor or base / factor, exact, rounded half to even to the cent.
// The factor is never zero here (the dialog refuses it).
Money newBaseSalary(Money base, Operation op, Decimal factor);

// The dialog's checks before its question: an operation chosen ("Seleciona opcao."), a factor
// whose leading number is not zero and that goes on with no decimal comma or point ("Valor
// invalido." for "0", "abc" and "1,1"); the factor when both pass.
struct Refusal {
    QString text;
    MsgIcon icon;
};
std::optional<Refusal> check(const std::optional<Operation> &op, const QString &factorText, Decimal &factor);

// Gives every category with a base salary its new one, in one transaction (a category without
// a base salary keeps none). False with the reason in error; nothing is then changed. Refused,
// with the permission text, to an operator without Right::MoneyAndSalaryEffect.
bool apply(Operation op, Decimal factor, QString *error);

} // namespace GlobalBaseSalary
