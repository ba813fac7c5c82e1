/*
 * Reads query rows through a RowCursor from Dialect::openRows and turns each value's UTF-8 text
 * into the type asked for. A date and time in the fixed 19-character form is parsed here by hand;
 * any other form goes to WallClock::fromText. The first failure is kept in m_error, and from then
 * on next() returns false. exec must have succeeded before any column reader is called, because
 * those readers use the cursor directly.
 */
#include "RowReader.h"
#include "Db.h"
#include "Money.h"
#include "WallClock.h"

namespace Db {

namespace {

// The number written by n digits at s; -1 when one of them is not a digit.
int digits(const char *s, int n)
{
    // Reads n bytes at s as a decimal number: "12" gives 12 and "1x" gives -1.
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const int d = s[i] - '0';
        if (d < 0 || d > 9)
            return -1;
        v = v * 10 + d;
    }
    return v;
}

// "yyyy-MM-dd HH:mm:ss" exactly, the form both engines give (SQLite keeps it, PostgreSQL's
// Dialect::dateTimeText writes it); anything else is left to WallClock::fromText.
bool plainDateTime(QByteArrayView t, QDate &date, QTime &time)
{
    // The length and separators are checked first, so digits reads only inside the 19 bytes.
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':')
        return false;
    const char *s = t.data();
    const int y = digits(s, 4), mo = digits(s + 5, 2), d = digits(s + 8, 2);
    const int h = digits(s + 11, 2), mi = digits(s + 14, 2), se = digits(s + 17, 2);
    // The isValid checks reject values such as month 13 or hour 24, which then go to
    // WallClock::fromText.
    if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || se < 0 || !QDate::isValid(y, mo, d) || !QTime::isValid(h, mi, se))
        return false;
    date = QDate(y, mo, d);
    time = QTime(h, mi, se);
    return true;
}

} // namespace

RowReader::RowReader() = default;
RowReader::~RowReader() = default;

bool RowReader::exec(const SqlText &sql, QString *error)
{
    // The cursor is dropped before the query runs, so after a failed exec next() returns false
    // instead of reading an earlier query's rows.
    m_cursor.reset();
    m_error.clear();
    QSqlDatabase db = connection(&m_error);
    if (db.isValid())
        m_cursor = dialect().openRows(db, sql, &m_error);
    if (m_cursor)
        return true;
    if (m_error.isEmpty())
        m_error = QStringLiteral("The query could not run.");
    if (error)
        *error = m_error;
    return false;
}

bool RowReader::next()
{
    if (!m_cursor || !m_error.isEmpty())
        return false;
    // A step result of 0 (past the last row) and -1 (failure) both give false; failed() tells them
    // apart.
    const int r = m_cursor->step();
    if (r < 0)
        m_error = m_cursor->error();
    return r > 0;
}

Money RowReader::money(int column, bool *ok) const
{
    return m_cursor->money(column, ok);
}

QString RowReader::text(int column) const
{
    if (m_cursor->isNull(column))
        return QString();
    const QByteArrayView t = m_cursor->bytes(column);
    // An empty value that is not NULL gives an empty but non-null QString, so it stays distinct
    // from NULL's null QString.
    return t.isEmpty() ? QStringLiteral("") : QString::fromUtf8(t);
}

QDate RowReader::date(int column) const
{
    if (m_cursor->isNull(column))
        return {};
    const QByteArrayView t = m_cursor->bytes(column).trimmed();
    const char *s = t.data();
    // Only the first 10 characters are read, so a date and time gives its date. An impossible day,
    // such as month 13, gives an invalid QDate.
    if (t.size() >= 10 && s[4] == '-' && s[7] == '-') {
        const int y = digits(s, 4), m = digits(s + 5, 2), d = digits(s + 8, 2);
        if (y >= 0 && m >= 0 && d >= 0)
            return QDate(y, m, d);
    }
    return {};
}

bool RowReader::wallClock(int column, QDate &date, QTime &time) const
{
    if (m_cursor->isNull(column))
        return false;
    // Values in the plain form skip the QString conversion and the general parser.
    if (plainDateTime(m_cursor->bytes(column), date, time))
        return true;
    const QDateTime t = WallClock::fromText(text(column));
    if (!t.isValid())
        return false;
    date = t.date();
    time = t.time();
    return true;
}

QDateTime RowReader::dateTime(int column) const
{
    if (m_cursor->isNull(column))
        return {};
    QDate d;
    QTime t;
    if (plainDateTime(m_cursor->bytes(column), d, t))
        return WallClock::at(d, t);
    return WallClock::fromText(text(column));
}

} // namespace Db
