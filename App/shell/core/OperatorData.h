#pragma once

#include "SqlText.h"

#include <QString>
#include <optional>

// What the operators window reads and writes, without a window: the operators, the rights,
// branches and reports that can be granted, one operator's grants, and the statements that
// grant, withdraw, rename, mark as administrator and create an operator. Every value is bound.
namespace OperatorData {

// The three lists of things an operator is granted one row at a time.
enum class Grant { Operation, Ponto, Report };

// The operators in name order, without regard to case; without user 1 unless the viewer is user 1.
Db::SqlText operatorsQuery(bool withUserOne);
// ID and text (Name, or Note for reports) of what can be granted, in the window's order; reports
// also give Name, the template's file name.
Db::SqlText choicesQuery(Grant g);
// The keys the operator holds in that list (one column).
Db::SqlText grantsQuery(Grant g, int userId);
Db::SqlText operatorQuery(int userId);

// The window's writes. Each checks first, whoever calls it, that the logged-in operator is an
// administrator (BasSecurity::requireAdministrator), and that only user 1 changes user 1's grants
// and name: refused, nothing is written and error takes the permission text. False with the
// reason in error (also when the operator is no longer stored).
// One INSERT (granted) or DELETE (withdrawn) of the operator's row for that key.
bool grant(Grant g, int userId, int key, bool granted, QString *error);
bool setAdmin(int userId, bool admin, QString *error);
// The name is stored without the blanks around it; the password stays as it is.
bool rename(int userId, const QString &name, QString *error);
// Every report's Name back to its InitialName: user 1's alone.
bool resetReportNames(QString *error);

// A name holding "'" is refused on creation and on rename.
bool hasApostrophe(const QString &name);

// The first password of a new operator: the prefix of the settings followed by the name.
QString defaultPassword(const QString &name);

// Stores a new operator under the name without the blanks around it, with the hash of
// defaultPassword(that name), no administrator flag, LanguageID 1, Active 0 and empty AtPC and
// PCIP, in one transaction. Gives the new ID, or nothing with the engine's text in error (a name
// that another operator holds in any letter case is refused by the database). Only an
// administrator may (else nothing, with the permission text).
std::optional<int> createOperator(const QString &name, QString *error);

} // namespace OperatorData
