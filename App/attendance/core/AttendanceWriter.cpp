#include "AttendanceWriter.h"
#include "AnalyseAttendace.h"
#include "AttendanceAnalysis.h"
#include "BasGlobals.h"
#include "BulkInsert.h"
#include "Db.h"
#include "FailureLog.h"
#include "PunchStage.h"
#include "RowReader.h"
#include "TextChoice.h"
#include "WallClock.h"

#include <QSet>
#include <algorithm>
#include <atomic>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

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

// A punch as Attendance's unique key tells punches apart: the employee, the terminal and the
// stored time "yyyy-MM-dd HH:mm:ss" written as the number yyyyMMddHHmmss. A row's time is bound
// in exactly that form, so two keys are equal exactly when the engine finds the rows equal.
struct PunchKey {
    qint64 time;
    int employee;
    int machine;
    bool operator==(const PunchKey &) const = default;
};

// The punches seen so far, in one flat table probed in place (a time of 0 marks a free slot):
// a read of a whole terminal log checks and adds every row, which a set of allocated nodes makes
// a good part of the store's time.
class PunchSet {
public:
    explicit PunchSet(qsizetype expected) { grow(std::max<qsizetype>(expected, 64)); }

    // Adds the key; false when it was there already.
    bool insert(const PunchKey &k)
    {
        if ((m_count + 1) * 2 > qsizetype(m_slots.size()))
            grow(qsizetype(m_slots.size()));
        for (size_t i = slot(k);; i = (i + 1) & m_mask) {
            if (m_slots[i].time == 0) {
                m_slots[i] = k;
                ++m_count;
                return true;
            }
            if (m_slots[i] == k)
                return false;
        }
    }

private:
    size_t slot(const PunchKey &k) const
    {
        quint64 h = quint64(k.time) * 0x9E3779B97F4A7C15ull;
        h ^= (quint64(quint32(k.employee)) << 32 | quint32(k.machine)) * 0xC2B2AE3D27D4EB4Full;
        return size_t(h ^ (h >> 29)) & m_mask;
    }
    // Room for twice the keys expected, at least, in a power of two slots.
    void grow(qsizetype keys)
    {
        size_t size = 128;
        while (size < size_t(keys) * 2)
            size *= 2;
        std::vector<PunchKey> old = std::exchange(m_slots, std::vector<PunchKey>(size, PunchKey{0, 0, 0}));
        m_mask = size - 1;
        m_count = 0;
        for (const PunchKey &k : old)
            if (k.time != 0)
                insert(k);
    }

    std::vector<PunchKey> m_slots;
    size_t m_mask = 0;
    qsizetype m_count = 0;
};

qint64 packedTime(const Minute &m)
{
    return ((((qint64(m.year) * 100 + m.month) * 100 + m.day) * 100 + m.hour) * 100 + m.minute) * 100;
}

// The packed form of a stored time's text; 0 for a text in any other form (fractions of a second,
// another layout), which never equals a row's bound time.
qint64 packedTime(QByteArrayView t)
{
    static constexpr char Layout[] = "dddd-dd-dd dd:dd:dd";
    if (t.size() != 19)
        return 0;
    qint64 v = 0;
    for (int i = 0; i < 19; ++i) {
        if (Layout[i] != 'd') {
            if (t[i] != Layout[i])
                return 0;
        } else if (t[i] < '0' || t[i] > '9') {
            return 0;
        } else {
            v = v * 10 + (t[i] - '0');
        }
    }
    return v;
}

// The bound text of a packed time: "yyyy-MM-dd HH:mm:00".
QString boundText(qint64 packed)
{
    Minute m;
    packed /= 100;
    m.minute = int(packed % 100);
    packed /= 100;
    m.hour = int(packed % 100);
    packed /= 100;
    m.day = int(packed % 100);
    packed /= 100;
    m.month = int(packed % 100);
    m.year = int(packed / 100);
    return boundText(m);
}

// The duplicate check's first half: the terminal punches Attendance holds of the employees from
// the first to the last of the rows' times, read through the engine's own interface and added to
// seen. A typed punch (no terminal) is held to no key and is left out.
bool storedPunches(const QList<int> &employees, qint64 first, qint64 last, PunchSet &seen, QString *error)
{
    constexpr qsizetype Slice = 500;
    const QString from = boundText(first);
    const QString to = boundText(last);
    for (qsizetype at = 0; at < employees.size(); at += Slice) {
        Db::RowReader rows;
        if (!rows.exec(Db::SqlText(QStringLiteral("SELECT EmployeeID, MaquinaID, Time FROM Attendance WHERE EmployeeID IN ") +
                                       Db::intList(employees.mid(at, Slice)) +
                                       QStringLiteral(" AND Time >= ? AND Time <= ? AND MaquinaID IS NOT NULL"),
                                   {from, to}),
                       error))
            return false;
        while (rows.next())
            if (const qint64 time = packedTime(rows.bytes(2)))
                seen.insert(PunchKey{time, rows.toInt(0), rows.toInt(1)});
        if (rows.failed()) {
            if (error)
                *error = rows.error();
            return false;
        }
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

    // Each row's time packed from its parts (0: it does not read): no time zone is looked up.
    std::vector<qint64> times(size_t(total), 0);
    QSet<int> employees;
    qint64 first = std::numeric_limits<qint64>::max();
    qint64 last = 0;
    for (int i = 0; i < total; ++i) {
        if (const std::optional<Minute> m = readMinute(rows.at(i).Date, rows.at(i).Time)) {
            const qint64 time = packedTime(*m);
            times[size_t(i)] = time;
            first = std::min(first, time);
            last = std::max(last, time);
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
    // The duplicate check: a row is a repeat when Attendance holds its punch already or an
    // earlier row of the table is the same punch. Read under the attendance lock, which every
    // store of terminal punches takes, so the rows left are new and go in as they are, through
    // the engine's fastest bulk path. Should a punch appear meanwhile all the same, the unique key
    // fails the write and nothing is stored.
    PunchSet seen(total);
    if (!known.isEmpty() && !storedPunches(QList<int>(known.cbegin(), known.cend()), first, last, seen, &error))
        return fail(error);
    Db::BulkInsert insert(
        QStringLiteral("Attendance"),
        {QStringLiteral("EmployeeID"), QStringLiteral("MaquinaID"), QStringLiteral("Time"), QStringLiteral("UserID")}, 200,
        {QStringLiteral("int"), QStringLiteral("int"), QStringLiteral("datetime"), QStringLiteral("int")});
    // No other statement runs until the flush: the engine stores a chunk while the next is made.
    insert.keepCopyOpen();
    const int faultRow = g_faultBeforeRow;
    const QString unreadable = unreadableReason();
    const QString unknown = unknownEmployeeReason();
    auto keepAside = [&result](LogRow row, const QString &reason) {
        row.Reason = reason;
        result.keptAside.append(row);
    };
    // The rows are handled in two passes: the checks of every row in the table's order, then the
    // write of the new punches. Progress counts each row once, as it is kept aside, found stored
    // or written.
    int done = 0;
    auto step = [&] {
        if (m_progress)
            m_progress(++done, total);
    };
    std::vector<PunchKey> fresh;
    fresh.reserve(size_t(total));
    for (int i = 0; i < total; ++i) {
        const LogRow &row = rows.at(i);
        if (i == faultRow)
            return fail(QStringLiteral("The connection to the database was lost."));
        const qint64 time = times[size_t(i)];
        if (time == 0) {
            ++result.skipped;
            // A row that comes with its reason (the numbers a terminal sent, DataReader) keeps it.
            keepAside(row, row.Reason.isEmpty() ? unreadable : row.Reason);
        } else if (!known.contains(row.EmployeeID)) {
            ++result.unknown;
            keepAside(row, unknown);
        } else if (!seen.insert(PunchKey{time, row.EmployeeID, row.MaquinaID})) {
            ++result.alreadyStored;
        } else {
            fresh.push_back(PunchKey{time, row.EmployeeID, row.MaquinaID});
            continue;
        }
        step();
    }
    // The new punches go in in the order of Attendance's unique key (employee, time, terminal):
    // each key then lands beside the one before it in the index (on PostgreSQL, on the index's
    // last page, without a search from its root), instead of anywhere in it.
    std::sort(fresh.begin(), fresh.end(), [](const PunchKey &a, const PunchKey &b) {
        return std::tie(a.employee, a.time, a.machine) < std::tie(b.employee, b.time, b.machine);
    });
    const int half = int(fresh.size()) / 2;
    if (fresh.empty())
        PunchStage::reach(PunchStage::Point::Writing);
    int offered = 0;
    for (const PunchKey &k : fresh) {
        if (offered == half)
            PunchStage::reach(PunchStage::Point::Writing);
        if (!insert.add({k.employee, k.machine, boundText(k.time), m_userId}, &error))
            return fail(error);
        ++offered;
        step();
    }
    if (!insert.flush(&error))
        return fail(error);
    result.stored = int(insert.inserted());
    if (result.stored != offered)
        return fail(QStringLiteral("Attendance: %1 of %2 new punches were stored.").arg(result.stored).arg(offered));
    if (!transaction.commit())
        return fail(transaction.error());
    result.ok = true;
    return result;
}
