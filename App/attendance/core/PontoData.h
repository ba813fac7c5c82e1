#pragma once

#include "BasReport.h"
#include "SqlText.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The branches (Ponto) and their staffing limits per category (Ponto_Category), without a window:
// what the branch manager reads and writes. Every value travels bound; failures come back through
// error (the engine's text) and nothing is shown here.
namespace PontoData {

// Every branch, by key: ID, Name.
Db::SqlText branchesQuery();
// Every category of one branch, by key: ID, Name, ActualMembers (the branch's active staff of the
// category) and test (the branch's maximum for it, NULL when none is set).
Db::SqlText categoriesQuery(int pontoId);

// Adds a branch under the name exactly as typed; no value on failure (a duplicate name is refused
// by the database). It and setMaximum need Right::BranchManager (else the permission text).
std::optional<int> addBranch(const QString &name, QString *error);
// Renames a branch; needs Right::BranchManager as addBranch does; a branch that is gone is an error.
bool renameBranch(int pontoId, const QString &name, QString *error);

// A maximum as the operator typed it: a whole number from 0 up (blanks around it allowed).
std::optional<int> parseMaximum(const QString &answer);
// Replaces the branch's maximum for the category, in one transaction.
bool setMaximum(int pontoId, int categoryId, int maxAllowed, QString *error);

// "Total = n Funcionarios" for language 0, "Total = n Employees" otherwise.
QString totalText(int total, int languageId);

// The print filter's entries, in order, and the condition each adds on diff.
QStringList filterEntries();
// The report's condition on VwPontoDetail: the chosen branches and categories and the entry's
// condition on diff (filterIndex 0 to 4; 4 "All data" adds none).
Db::SqlText printCondition(const QList<int> &pontoIds, const QList<int> &categoryIds, int filterIndex);
// The report's rows: every column of VwPontoDetail under printCondition.
BasReport::ReportQuery printReport(const QList<int> &pontoIds, const QList<int> &categoryIds, int filterIndex);

} // namespace PontoData
