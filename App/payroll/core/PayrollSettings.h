#pragma once

#include "Money.h"
#include "Rights.h"
#include "SqlText.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// The payroll settings' reads, checks and statements without a window: the IRT and SS bases and
// the family allowance of Config, the social-security percentage, the income-tax brackets and the
// categories' base salaries. Every statement binds its values.
namespace PayrollSettings {

// A number as the settings' boxes take it: the whole text is one number (TypedNumber::whole). A
// text the number check would take only in part (letters after the number, "1,000", an
// exponent) is refused, since its leading number is not what the operator typed; an amount
// beyond TypedNumber::MaxAmount too.
std::optional<Decimal> readNumber(const QString &text);
std::optional<Money> readAmount(const QString &text);

// 'B' exactly is the base salary; anything else ('b', 'X', NULL) the total salary.
bool isFromBase(const QVariant &configValue);

struct Config {
    bool ssFromBase = false;
    bool irtFromBase = false;
    Money child;          // family allowance per child; zero: none
    QString bonoText;     // TxtBono's text: empty for zero, else the amount's plain form
    QString ssPercentage; // the first SS row's percentage as plain text (empty without a row)
};
// Reads Config and the first SS row; false with the error when a read fails.
bool readConfig(Config &config, QString *error);

// The right every write of the settings needs: Corlanth's salary effect (Right::MoneyAndSalaryEffect),
// Pelmora's (Right::DebtsAndSalaryEffect), as the window that shows them.
Right settingsRight();

// The writes of the window's controls. Each checks settingsRight() first: without it nothing is
// written and error takes the permission text. False with the reason in error.
bool setIrtFromBase(bool fromBase, QString *error);
bool setSsFromBase(bool fromBase, QString *error);
bool setChild(const Money &perChild, QString *error);
bool setSsPercentage(Decimal percentage, QString *error);
bool deleteBracket(int id, QString *error);
bool setBaseSalary(int categoryId, const Money &baseSalary, QString *error);

struct Bracket {
    int id = 0;
    Money from;
    Money to;
    Decimal percentage;
    Money valor;
};
// Every bracket, in ID order; false with the error when the read fails.
bool readBrackets(QList<Bracket> &brackets, QString *error);
// One bracket; nothing when it is not there (or the read failed: error says so).
std::optional<Bracket> readBracket(int id, QString *error);
// Writes a bracket: a new one (id 0) gets its key from the database; an existing one that is
// gone (deleted on another workstation) is an error and nothing is written. Needs settingsRight().
bool saveBracket(Bracket &bracket, QString *error);

struct Category {
    int id = 0;
    QString name;
    Money baseSalary;
};
// Every category by name; false with the error when the read fails.
bool readCategories(QList<Category> &categories, QString *error);

// The category printout's pieces for the report runner.
inline constexpr const char *CategoryTemplate = "Category.fr3";
inline constexpr const char *CategorySelect = "SELECT Name AS Categoria, BaseSalary AS Basico ";
inline constexpr const char *CategorySource = " Category ";
Db::SqlText categoryCondition();

// Corlanth's currency code from Config (empty when the column is not there yet or holds none).
QString currencyCode();

// The base-salary column's text: the grouped amount (NumberFormat::groupedAmount) followed by " $" (Pelmora) or by a blank and
// the currency code (Corlanth).
QString baseSalaryText(const Money &amount, bool corlanth, const QString &code);

} // namespace PayrollSettings
