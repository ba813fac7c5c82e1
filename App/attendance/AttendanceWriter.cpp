/*
 * Stores terminal log rows as Attendance records inside one transaction. write() first turns each
 * row's date and time into a minute-exact text and collects the employee numbers, then asks which
 * of them exist in Employee, then inserts each usable row under the operator's user number,
 * counting skipped, unknown, newly stored and already stored rows. Any failure discards the
 * counts, logs and returns the error, and skips the commit. setFaultBeforeRow makes a later write
 * fail on reaching a chosen row.
 */
#include "AttendanceWriter.h"
#include "BasGlobals.h"
#include "Db.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace {

// The row index at which write() fails on purpose; the starting value -1 matches no row, so no
// fault is raised.
std::atomic<int> g_faultBeforeRow{-1};

// A number of one to maxDigits decimal digits, nothing else.
std::optional<int> number(QStringView text, int maxDigits)
{
    // Empty or too long text fails; with maxDigits 2, "123" fails and "07" gives 7.
    if (text.isEmpty() || text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// The employee numbers of ids that Employee holds, asked for in slices so that no statement
// grows without bound.
bool knownEmployees(const QSet<int> &ids, QSet<int> &known, QString *error)
{
    // The set is copied to a list so it can be cut into slices; 1200 numbers give three queries of
    // 500, 500 and 200.
    const QList<int> all(ids.cbegin(), ids.cend());
    constexpr qsizetype Slice = 500;
    for (qsizetype from = 0; from < all.size(); from += Slice) {
        Db::Recordset rs;
        const QString sql = QStringLiteral("SELECT ID FROM Employee WHERE ID IN ") + Db::intList(all.mid(from, Slice));
        // A failing slice returns false at once; known may already hold numbers from earlier
        // slices.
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
    // Read by hand rather than through a locale, so that "5/3/2011" is 5 March everywhere.
    const QList<QStringView> d = QStringView(date).trimmed().split(QLatin1Char('/'));
    const QList<QStringView> t = QStringView(time).trimmed().split(QLatin1Char(':'));
    // The year must have exactly four digits and the time two or three parts, so "5/3/11" or "10"
    // gives no result.
    if (d.size() != 3 || d[2].size() != 4 || t.size() < 2 || t.size() > 3)
        return std::nullopt;
    const std::optional<int> day = number(d[0], 2), month = number(d[1], 2), year = number(d[2], 4);
    const std::optional<int> hour = number(t[0], 2), minute = number(t[1], 2);
    // Seconds are optional, but when present they must be a number of up to two digits, so
    // "08:15:30" passes and "08:15:x" fails.
    const std::optional<int> second = t.size() == 3 ? number(t[2], 2) : std::optional<int>(0);
    if (!day || !month || !year || !hour || !minute || !second)
        return std::nullopt;
    // QDate rejects impossible days, so "31/4/2011" gives an invalid date and no result.
    const QDate onDay(*year, *month, *day);
    if (!onDay.isValid() || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    // The checked seconds are dropped: "08:15:30" and "08:15" give the same time.
    return QDateTime(onDay, QTime(*hour, *minute));
}

QString AttendanceWriter::boundTime(const QDateTime &at)
{
    // Seconds are always written as 00, so 5 March 2011 at 08:15 binds as 2011-03-05 08:15:00.
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:00"));
}

void AttendanceWriter::setFaultBeforeRow(int row)
{
    g_faultBeforeRow = row;
}

AttendanceWriteResult AttendanceWriter::write(const LogTable &rows) const
{
    AttendanceWriteResult result;
    const int total = int(rows.size());

    // times[i] stays a null string for a row whose time cannot be read; the insert loop counts
    // that row as skipped.
    QList<QString> times(total);
    QSet<int> employees;
    for (int i = 0; i < total; ++i) {
        if (const std::optional<QDateTime> at = recordTime(rows.at(i))) {
            times[i] = boundTime(*at);
            // Only rows with a readable time put their employee into the lookup.
            employees.insert(rows.at(i).EmployeeID);
        }
    }

    // fail replaces the whole result, so a failed write reports no counts even when rows were
    // inserted before the failure.
    auto fail = [&result](const QString &error) {
        result = AttendanceWriteResult();
        result.error = error;
        qWarning("Attendance: the terminal records were not stored: %s", qPrintable(error));
        return result;
    };

    Db::Transaction transaction;
    if (!transaction.isActive())
        return fail(transaction.error());
    QSet<int> known;
    QString error;
    if (!knownEmployees(employees, known, &error))
        return fail(error);
    QSqlDatabase db = Db::connection(&error);
    if (!db.isValid())
        return fail(error);
    QSqlQuery insert(db);
    insert.setForwardOnly(true);
    // The dialect's suffix is appended so that an insert which conflicts changes nothing; such a
    // row then counts as already stored below.
    if (!insert.prepare(QStringLiteral("INSERT INTO Attendance (EmployeeID, MaquinaID, Time, UserID) VALUES (?, ?, ?, ?)") +
                        Db::dialect().onConflictDoNothing()))
        return fail(insert.lastError().text());

    // Read once, so a change made while the loop runs does not affect this write.
    const int faultRow = g_faultBeforeRow;
    for (int i = 0; i < total; ++i) {
        const LogRow &row = rows.at(i);
        // The fault comes before row faultRow is handled, so the earlier rows have been inserted
        // but the commit is never reached.
        if (i == faultRow)
            return fail(QStringLiteral("The connection to the database was lost."));
        if (times[i].isNull()) {
            ++result.skipped;
        } else if (!known.contains(row.EmployeeID)) {
            result.unknown.append(row);
        } else {
            insert.bindValue(0, row.EmployeeID);
            insert.bindValue(1, row.MaquinaID);
            insert.bindValue(2, times[i]);
            insert.bindValue(3, m_userId);
            if (!insert.exec())
                return fail(insert.lastError().text());
            if (insert.numRowsAffected() > 0)
                ++result.stored;
            else
                ++result.alreadyStored;
        }
        // Progress goes out for every row, skipped and unknown ones too, as (rows done, total).
        if (m_progress)
            m_progress(i + 1, total);
    }
    insert.finish();
    // ok is set only after the commit succeeds.
    if (!transaction.commit())
        return fail(transaction.error());
    result.ok = true;
    return result;
}
