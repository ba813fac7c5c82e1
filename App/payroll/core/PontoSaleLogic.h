#pragma once

#include "Money.h"
#include "SqlText.h"

#include <QList>
#include <QString>
#include <QStringList>

// The branch sales window's rules without widgets: the sales bonus amount, the one statement that records a branch's sale of a
// month, and its search.
namespace PontoSaleLogic {

// The bonus to share: value × percentage / 100, rounded half to even to the cent.
Money bonusAmount(Money value, Decimal percentage);

// Records the sale value and percentage of a branch's month: one statement on the unique key of
// branch, year and month, which adds the row the first time and changes it afterwards.
Db::SqlText saveSale(int branch, int year, int month, Money value, Decimal percentage);

// The rows whose number (a numeric search text) or name (any other, in any letter case) contains
// the text; none for a blank text. rows: each row's number and name.
QList<int> findRows(const QList<QStringList> &rows, const QString &text);

// "<n> entry found for <text>".
QString foundText(int hits, const QString &text);

} // namespace PontoSaleLogic
