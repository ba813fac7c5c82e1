#pragma once

#include "SqlText.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// How the employee filter dialog's choices become the employee list's WHERE clause over VwEmp.
// The clause always keeps to the operator's branches; every typed value is bound.
namespace EmpFilter {

// The comparison operators the amount boxes offer, and the one they start with.
const QStringList &operators();
inline const QString DefaultOperator = QStringLiteral(">");

struct Amount {
    bool on = false;
    QString op = QStringLiteral(">");
    QString text; // the box's text; its leading number is compared
};

struct Choices {
    // The entries of each list and the ones marked. Some but not all marked limits the list.
    QList<int> pontoIds, pontoMarked;
    QList<int> categoryIds, categoryMarked;
    bool startDate = false;
    QDate startFrom, startTo; // both days included
    Amount salary, falta, bonus, premio, devida;
};

// The clause: empty when nothing is chosen; else the operator's branch condition (the logged-in
// operator's, ListFilters::UserSitesFilter), then
// " AND PontoID IN (..)", " AND CategoryID IN (..)", the start dates and the amount conditions in
// the dialog's order, joined by AND.
Db::SqlText buildClause(const Choices &c);

// The categories the dialog lists: those with a name, by name whatever its case.
Db::SqlText categoriesQuery();

} // namespace EmpFilter
