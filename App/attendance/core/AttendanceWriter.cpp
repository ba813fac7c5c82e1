#include "AttendanceWriter.h"
#include "AnalyseAttendace.h"
#include "AttendanceAnalysis.h"
#include "BasGlobals.h"
#include "BulkInsert.h"
#include "Db.h"
#include "FailureLog.h"
#include "PunchStage.h"
#include "TextChoice.h"
#include "WallClock.h"

#include <QSet>
#include <atomic>

namespace {

std::atomic<int> g_faultBeforeRow{-1};

// The parts of a record's instant, to the minute.
struct Minute {
    int year, month, day, hour, minute;
};

// Reads minCount to maxCount numbers separated by sep that fill text: each of one or two digits,
// except that the last of maxCount has exactly lastDigits digits when lastDigits is not 0.
bool fields(QStringView text, QChar sep, int *out, int minCount, int maxCount, int lastDigits, int *count)
{
    int n = 0;
    qsizetype i = 0;
    for (;;) {
        if (n == maxCount)
            return false;
        int value = 0;
        int digits = 0;
        for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9') && digits <= 4; ++i, ++digits)
            value = value * 10 + (text[i].unicode() - '0');
        const bool wide = lastDigits > 0 && n == maxCount - 1;
        if (wide ? digits != lastDigits : (digits < 1 || digits > 2))
            return false;
        out[n++] = value;
        if (i == text.size())
            break;
        if (text[i] != sep)
            return false;
        ++i;
    }
    *count = n;
    return n >= minCount;
}

// Date "d/M/yyyy" and Time "H:m" or "H:m:s" read by hand rather than through a locale, so that
// "5/3/2011" is 5 March everywhere; no allocation, as a read of a whole terminal log calls it for
// every row.
std::optional<Minute> readMinute(QStringView date, QStringView time)
{
    int d[3];
    int t[3];
    int dn = 0;
    int tn = 0;
    if (!fields(date.trimmed(), QLatin1Char('/'), d, 3, 3, 4, &dn) || !fields(time.trimmed(), QLatin1Char(':'), t, 2, 3, 0, &tn))
        return std::nullopt;
    if (!QDate::isValid(d[2], d[1], d[0]) || t[0] > 23 || t[1] > 59 || (tn == 3 && t[2] > 59))
        return std::nullopt;
    return Minute{d[2], d[1], d[0], t[0], t[1]};
}

// The minute as it is bound, "yyyy-MM-dd HH:mm:00", written digit by digit: made for every row
// of a read, without a format to parse (the year has four digits, readMinute saw to it).
QString boundText(const Minute &m)
{
    QString text(19, Qt::Uninitialized);
    QChar *c = text.data();
    const auto put = [&c](int value, int digits, char16_t after) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            c[i] = QChar(char16_t(u'0' + value % 10));
        c += digits;
        if (after)
            *c++ = QChar(after);
    };
    put(m.year, 4, u'-');
    put(m.month, 2, u'-');
    put(m.day, 2, u' ');
    put(m.hour, 2, u':');
    put(m.minute, 2, u':');
    put(0, 2, 0);
    return text;
}

// The employee numbers of ids that Employee holds, asked for in slices so that no statement
// grows without bound.
bool knownEmployees(const QSet<int> &ids, QSet<int> &known, QString *error)
{
    const QList<int> all(ids.cbegin(), ids.cend());
    constexpr qsizetype Slice = 500;
    for (qsizetype from = 0; from < all.size(); from += Slice) {
        Db::Recordset rs;
        const QString sql = QStringLiteral("SELECT ID FROM Employee WHERE ID IN ") + Db::intList(all.mid(from, Slice));
        if (!Db::query(Db::SqlText(sql), rs, error))
            return false;
        for (int r = 0; r < rs.rowCount(); ++r)
            known.insert(rs.value(r, 0).toInt());
    }
    return true;
}

} // namespace

AttendanceWriter::AttendanceWriter() : m_userId(BasSecurity::CurrentUserID) {}

AttendanceWriter::AttendanceWriter(int userId) : m_userId(userId) {}

std::optional<QDateTime> AttendanceWriter::recordTime(const QString &date, const QString &time)
{
    const std::optional<Minute> m = readMinute(date, time);
    if (!m)
        return std::nullopt;
    return WallClock::at(QDate(m->year, m->month, m->day), QTime(m->hour, m->minute));
}

QString AttendanceWriter::boundTime(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:00"));
}

QString AttendanceWriter::unreadableReason()
{
    return chooseText({.pelmora = "unreadable date or time", .corlanth = "data ou hora ilegível"});
}

QString AttendanceWriter::unknownEmployeeReason()
{
    return chooseText({.pelmora = "unknown employee", .corlanth = "funcionário desconhecido"});
}

void AttendanceWriter::setFaultBeforeRow(int row)
{
    g_faultBeforeRow = row;
}

AttendanceWriteResult AttendanceWriter::write(const LogTable &rows) const
{
    AttendanceWriteResult result;
    const int total = int(rows.size());

    QList<QString> times(total);
    QSet<int> employees;
    for (int i = 0; i < total; ++i) {
        if (const std::optional<Minute> m = readMinute(rows.at(i).Date, rows.at(i).Time)) {
            // The bound text built from the parts: no time zone is looked up for each row.
            times[i] = boundText(*m);
            employees.insert(rows.at(i).EmployeeID);
        }
    }

    auto fail = [&result](const QString &error) {
        result = AttendanceWriteResult();
        result.error = error;
        Log::failure(QStringLiteral("Attendance"), QStringLiteral("the terminal records were not stored: %1").arg(error));
        return result;
    };

    const Db::LongWrite longWrite;
    Db::Transaction transaction;
    if (!transaction.isActive())
        return fail(transaction.error());
    // Waits for a discount run, a reset or another store that is running (before the first read).
    if (const Db::Result wait = Db::Procedures::serialiseAttendance(); !wait.ok) {
        if (!wait.busy)
            return fail(wait.error);
        fail(AttendanceAnalysis::othersRunningText());
        result.busy = true;
        return result;
    }
    QSet<int> known;
    QString error;
    if (!knownEmployees(employees, known, &error))
        return fail(error);
    // The rows go through the bulk insert; a row Attendance holds already is left out by the
    // unique key, so the rows written tell the new ones from the repeats.
    Db::BulkInsert insert(
        QStringLiteral("Attendance"),
        {QStringLiteral("EmployeeID"), QStringLiteral("MaquinaID"), QStringLiteral("Time"), QStringLiteral("UserID")}, 200,
        {QStringLiteral("int"), QStringLiteral("int"), QStringLiteral("datetime"), QStringLiteral("int")});
    insert.skipConflicts();
    int offered = 0;
    const int faultRow = g_faultBeforeRow;
    const QString unreadable = unreadableReason();
    const QString unknown = unknownEmployeeReason();
    auto keepAside = [&result](LogRow row, const QString &reason) {
        row.Reason = reason;
        result.keptAside.append(row);
    };
    for (int i = 0; i < total; ++i) {
        const LogRow &row = rows.at(i);
        if (i == faultRow)
            return fail(QStringLiteral("The connection to the database was lost."));
        if (i == total / 2)
            PunchStage::reach(PunchStage::Point::Writing);
        if (times[i].isNull()) {
            ++result.skipped;
            // A row that comes with its reason (the numbers a terminal sent, DataReader) keeps it.
            keepAside(row, row.Reason.isEmpty() ? unreadable : row.Reason);
        } else if (!known.contains(row.EmployeeID)) {
            ++result.unknown;
            keepAside(row, unknown);
        } else {
            if (!insert.add({row.EmployeeID, row.MaquinaID, times[i], m_userId}, &error))
                return fail(error);
            ++offered;
        }
        if (m_progress)
            m_progress(i + 1, total);
    }
    if (!insert.flush(&error))
        return fail(error);
    result.stored = int(insert.inserted());
    result.alreadyStored = offered - result.stored;
    if (!transaction.commit())
        return fail(transaction.error());
    result.ok = true;
    return result;
}
