#pragma once

#include "Money.h"

#include <QDate>

namespace PayrollRules {

// Whole months of service for a subsidy: the days between the start date and the first day of
// the subsidy's month (a start after that day counts the same as one before it) / 30, rounded
// half to even: 45 days give 2 months, 75 days 2, 15 days 0.
int subsidyMonths(const QDate &start, const QDate &monthStart);

// The holiday or Christmas subsidy the subsidy editor proposes: months of service × base / 12,
// rounded half to even to a whole unit.
Money subsidyProposal(Money base, const QDate &start, const QDate &monthStart);

} // namespace PayrollRules
