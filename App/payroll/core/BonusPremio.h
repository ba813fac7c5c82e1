#pragma once

#include "Money.h"
#include "SqlText.h"

#include <QDate>
#include <QString>
#include <optional>

// The bonus and premium editors' decisions and their one-transaction saves, without a window.
// Each employee has at most one bonus row and one premium row (unique on EmployeeID): a save
// writes the row (inserted or overwritten in one statement, so that two first saves at once still
// leave one row) and its history entries of type 4 together, or nothing.
namespace BonusPremio {

inline constexpr int HistoryType = 4;

// The employee's bonus as the editor shows it (VwBonusHistory: Date, Value, Note, OwnerID,
// OwnerName and the period's four months and years), and the premium (VwPremioHistory: Date,
// Value, Active, Note, OwnerID, OwnerName); the first row is the one shown.
Db::SqlText bonusQuery(int employeeId);
Db::SqlText premioQuery(int employeeId);

// Whether the work month lies within the period, both ends included; months count as
// year × 12 + month, so that November to February covers December and January.
bool IsBonusActive(int startMonth, int startYear, int endMonth, int endYear, const QDate &workDate);

// The history notes, as the office reads them in the employee's history.
QString bonusNote(const QString &amountText, const QString &fromMonth, const QString &fromYear, const QString &toMonth,
                  const QString &toYear, const QString &userName, const QString &ownerName);
QString premioValueNote(const Money &openingValue, const QString &amountText, const QString &userName, const QString &ownerName);
QString premioActiveNote(bool active, const QString &userName, const QString &ownerName);

struct BonusRow {
    int employeeId = 0;
    QDate date;
    Money value;
    QString note;
    int orderOf = 0;
    int userId = 0;
    int startMonth = 0, startYear = 0, endMonth = 0, endYear = 0;
};
struct PremioRow {
    int employeeId = 0;
    QDate date;
    Money value;
    QString note;
    bool active = false;
    int orderOf = 0;
    int userId = 0;
};

// Writes the row and, when historyNotes are given, one history entry per note, in one
// transaction; false with the error (and nothing written) on any failure. Each needs its right
// (Right::Bonus, Right::Premium); without it the error is the permission text.
bool saveBonus(const BonusRow &row, const QStringList &historyNotes, QString *error);
bool savePremio(const PremioRow &row, const QStringList &historyNotes, QString *error);

} // namespace BonusPremio
