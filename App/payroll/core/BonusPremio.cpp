/*
 * Builds the bonus and premium queries and the history-note texts, tests a bonus period, and saves
 * either row. Both saves check the operator's right first. Each then builds an upsert keyed on
 * EmployeeID and passes it to inOneTransaction. That function runs the upsert and then one
 * AddHistory per note inside Db::inTransaction, stopping at the first failure.
 */
#include "BonusPremio.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "Db.h"

#include <QStringList>

namespace BonusPremio {

Db::SqlText bonusQuery(int employeeId)
{
    return Db::SqlText(QStringLiteral("SELECT * FROM VwBonusHistory WHERE EmployeeID = ? ORDER BY ID"), {employeeId});
}

Db::SqlText premioQuery(int employeeId)
{
    return Db::SqlText(QStringLiteral("SELECT * FROM VwPremioHistory WHERE EmployeeID = ? ORDER BY ID"), {employeeId});
}

bool IsBonusActive(int startMonth, int startYear, int endMonth, int endYear, const QDate &workDate)
{
    // Each date becomes a single month count. November 2023 to February 2024 is 24287 to 24290,
    // and a January 2024 work date, 24289, lies inside that range.
    const int work = workDate.year() * 12 + workDate.month();
    return startYear * 12 + startMonth <= work && work <= endYear * 12 + endMonth;
}

namespace {

QString byWhom(const QString &userName, const QString &ownerName)
{
    // The user name is trimmed; the owner name is used as given.
    return QStringLiteral(", Operador '") + userName.trimmed() + QStringLiteral("' A ORDEM DE  '") + ownerName +
           QLatin1Char('\'');
}

bool inOneTransaction(const Db::SqlText &upsert, int employeeId, const QStringList &notes, QString *error)
{
    // The upsert runs first, then the notes in order, each dated at the work date with
    // HistoryType. The first false ends the lambda, and the transaction's changes are not kept.
    return Db::inTransaction(error, [&] {
        const Db::Result r = Db::exec(upsert);
        if (!r.ok) {
            if (error)
                *error = r.error;
            return false;
        }
        for (const QString &note : notes)
            if (!BasMain::AddHistory(employeeId, BasMain::WorkDate, HistoryType, note, error))
                return false;
        return true;
    });
}

} // namespace

QString bonusNote(const QString &amountText, const QString &fromMonth, const QString &fromYear, const QString &toMonth,
                  const QString &toYear, const QString &userName, const QString &ownerName)
{
    return amountText + QStringLiteral(" $ BONUS DE ") + fromMonth + QLatin1Char('/') + fromYear + QStringLiteral(" ATE ") +
           toMonth + QLatin1Char('/') + toYear + byWhom(userName, ownerName);
}

QString premioValueNote(const Money &openingValue, const QString &amountText, const QString &userName, const QString &ownerName)
{
    // The old amount comes from the loaded Money; the new one is the text as the user typed it.
    return QStringLiteral("MODAR O PREMIO DE ") + openingValue.toPlain() + QStringLiteral(" PARA ") + amountText +
           QStringLiteral(" ") + byWhom(userName, ownerName);
}

QString premioActiveNote(bool active, const QString &userName, const QString &ownerName)
{
    // The leading space in both texts, and byWhom's leading comma, set the note's layout as it is
    // read in the history.
    return (active ? QStringLiteral(" ACTIVAR O PREMIO ") : QStringLiteral(" De-ACTIVAR O PREMIO ")) +
           byWhom(userName, ownerName);
}

bool saveBonus(const BonusRow &row, const QStringList &historyNotes, QString *error)
{
    // The save is refused before any statement runs, so a missing right never opens a transaction.
    if (!BasSecurity::requireRight(Right::Bonus, error, QStringLiteral("bonus")))
        return false;
    const Db::SqlText upsert(
        QStringLiteral("INSERT INTO BonusHistory (EmployeeID, Date, Value, Note, OrderOf, UserID, StartMonthID, StartYearID, "
                       "EndMonthID, EndYearID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (EmployeeID) DO UPDATE SET "
                       "Date = excluded.Date, Value = excluded.Value, Note = excluded.Note, OrderOf = excluded.OrderOf, "
                       "UserID = excluded.UserID, StartMonthID = excluded.StartMonthID, StartYearID = excluded.StartYearID, "
                       "EndMonthID = excluded.EndMonthID, EndYearID = excluded.EndYearID"),
        {row.employeeId, row.date, QVariant(row.value), row.note, row.orderOf, row.userId, row.startMonth, row.startYear,
         row.endMonth, row.endYear});
    return inOneTransaction(upsert, row.employeeId, historyNotes, error);
}

bool savePremio(const PremioRow &row, const QStringList &historyNotes, QString *error)
{
    if (!BasSecurity::requireRight(Right::Premium, error, QStringLiteral("premium")))
        return false;
    const Db::SqlText upsert(
        QStringLiteral("INSERT INTO PremioHistory (EmployeeID, Date, Value, Note, Active, OrderOf, UserID) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (EmployeeID) DO UPDATE SET Date = excluded.Date, "
                       "Value = excluded.Value, Note = excluded.Note, Active = excluded.Active, OrderOf = excluded.OrderOf, "
                       "UserID = excluded.UserID"),
        {row.employeeId, row.date, QVariant(row.value), row.note, row.active ? 1 : 0, row.orderOf, row.userId});
    return inOneTransaction(upsert, row.employeeId, historyNotes, error);
}

} // namespace BonusPremio
