/*
 * Holds the rules behind the main window's administrative commands, with no window involved. These
 * cover reading and storing the exchange rate, guarded backup and restore of attendance records,
 * annulling overtime, the language update and the employment-trend report. The trend runs in a
 * fixed order: employmentTrendQuery builds the grouped rows, fillEmploymentTrend writes them into
 * TblTmp, and printEmploymentTrend wraps filling and printing in one transaction, so the report
 * query reads TblTmp on the same connection.
 */
#include "AdminLogic.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "FailureLog.h"
#include "ServerObjects.h"
#include "TypedNumber.h"
#include "WallClock.h"

#include <cmath>

namespace AdminLogic {

RateAnswer readExchangeRate(const QString &answer)
{
    const TypedNumber::Reading typed = TypedNumber::read(answer);
    // A refused reading, such as "1,5" or "12abc", is Invalid before any range check.
    if (TypedNumber::refused(typed))
        return {RateAnswer::Invalid, 0};
    // Anything longer than six digits is far beyond the range; no need to read it exactly.
    if (typed.number.section(QLatin1Char('.'), 0, 0).remove(QLatin1Char('-')).size() > 6)
        return {RateAnswer::OutOfRange, 0};
    // A number the Decimal parser cannot take falls back to a default Decimal.
    const qint64 value = Decimal::fromString(typed.number).value_or(Decimal()).roundedToWhole();
    // Zero is NoChange rather than OutOfRange. "0.3" rounds to 0 and lands here, while "-5" rounds
    // to -5 and is OutOfRange.
    if (value == 0)
        return {RateAnswer::NoChange, 0};
    if (value < 1 || value > 32767)
        return {RateAnswer::OutOfRange, 0};
    return {RateAnswer::Valid, int(value)};
}

QString currentRateText(const QVariant &usRate)
{
    bool ok = false;
    const double v = usRate.toDouble(&ok);
    // A null or non-numeric rate is proposed as "0", the answer that readExchangeRate treats as
    // NoChange.
    if (!ok || usRate.isNull())
        return QStringLiteral("0");
    return QString::number(static_cast<qint64>(std::nearbyint(v)));
}

Db::SqlText exchangeRateQuery()
{
    return Db::SqlText(QStringLiteral("SELECT USRate FROM Config ORDER BY ID"));
}

namespace {

bool run(const Db::SqlText &statement, QString *error)
{
    // The engine's text reaches the caller only when an error pointer is given.
    const Db::Result r = Db::exec(statement);
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

} // namespace

bool setExchangeRate(int rate, QString *error)
{
    if (!BasSecurity::requireRight(Right::ExchangeRate, error, QStringLiteral("exchange rate")))
        return false;
    return run(Db::SqlText(QStringLiteral("UPDATE Config SET USRate = ?"), {rate}), error);
}

bool backUpRecords(const QDate &from, const QDate &to, QString *error)
{
    if (!BasSecurity::requireRight(Right::AttendanceData, error, QStringLiteral("back up records")))
        return false;
    return Db::Procedures::SP_BackUpRecords(from, to, error);
}

bool restoreRecords(const QDate &from, const QDate &to, QString *error)
{
    if (!BasSecurity::requireRight(Right::AttendanceData, error, QStringLiteral("restore records")))
        return false;
    return Db::Procedures::SP_RestorRecords(from, to, error);
}

bool annulExtraTime(QString *error)
{
    // Only the Corlanth edition checks Right::Overtime; elsewhere the update runs for any
    // operator.
    if (isCorlanth() && !BasSecurity::requireRight(Right::Overtime, error, QStringLiteral("overtime")))
        return false;
    return run(Db::SqlText(QStringLiteral("UPDATE Employee SET ExtraTime = 0")), error);
}

Db::SqlText languageStatement(int languageId, int userId)
{
    // USER is an SQL keyword, so the table name goes through the dialect's quoting.
    return Db::SqlText(
        QStringLiteral("UPDATE %1 SET LanguageID = ? WHERE ID = ?").arg(Db::dialect().quote(QStringLiteral("User"))),
        {languageId, userId});
}

Db::SqlText employmentTrendQuery(int option, const QDate &from, const QDate &to)
{
    const Db::Dialect &d = Db::dialect();
    QString group;
    switch (option) {
    case 0:
        group = QStringLiteral("StartDate");
        break;
    case 1:
        // The dialect supplies the engine's month and year expressions over StartDate.
        group = d.monthOf(QStringLiteral("StartDate"));
        break;
    case 2:
        group = d.yearOf(QStringLiteral("StartDate"));
        break;
    default:
        // An option outside 0..2 gives an empty query, which fillEmploymentTrend turns into its
        // own error text.
        return {};
    }
    // QString::arg replaces both %1 marks, so the SELECT and the GROUP BY use the same grouping
    // expression.
    return Db::SqlText(
        QStringLiteral("SELECT CAST(? AS VARCHAR(10)) AS FromDate, CAST(? AS VARCHAR(10)) AS ToDate, %1 AS InterVal, "
                       "COUNT(ID) AS MyCount FROM Employee WHERE StartDate >= ? AND StartDate < ? GROUP BY %1")
            .arg(group),
        {WallClock::shownDate(from), WallClock::shownDate(to), from, to.addDays(1)});
}

bool fillEmploymentTrend(int option, const QDate &from, const QDate &to, QString *error)
{
    const Db::SqlText query = employmentTrendQuery(option, from, to);
    // Both dates must be valid, as well as the option, before anything touches TblTmp.
    if (query.isEmpty() || !from.isValid() || !to.isValid()) {
        if (error)
            *error = QStringLiteral("The employment trend has no such grouping or period.");
        return false;
    }
    Db::Recordset rows;
    return Db::dialect().fillTempTable(QStringLiteral("TblTmp"), query, rows, error);
}

BasReport::ReportQuery employmentTrendReport()
{
    // The report reads every column of TblTmp with no condition.
    return {QStringLiteral("SELECT * "), QStringLiteral("TblTmp"), {}};
}

bool printEmploymentTrend(int option, const QDate &from, const QDate &to, const std::function<void()> &print, QString *error)
{
    Db::Transaction tx;
    if (!tx.isActive()) {
        *error = tx.error();
        return false;
    }
    if (!fillEmploymentTrend(option, from, to, error))
        return false;
    // The print runs inside the open transaction, so it reads this connection's TblTmp rows.
    print();
    // A failed commit after printing still returns true, since the printout already exists.
    if (!tx.commit())
        Log::failure(QStringLiteral("main window"), QStringLiteral("employment trend: ") + tx.error());
    return true;
}

} // namespace AdminLogic
