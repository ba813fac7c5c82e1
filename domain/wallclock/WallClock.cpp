/*
 * Builds and reads wall-clock values as UTC QDateTimes, and writes them in the database's form and
 * the display forms. The display helpers write the digits by hand for years 0 to 9999 and leave
 * other years to QDate::toString. shownPunch rearranges stored text by character position without
 * parsing it.
 */
#include "WallClock.h"

namespace WallClock {

QDateTime at(const QDate &date, const QTime &time)
{
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

QDateTime of(const QDateTime &t)
{
    // A UTC value already reads as it stands. Any other spec is rebuilt from its own date() and
    // time(), so the clock reading is kept rather than converted.
    if (t.timeSpec() == Qt::UTC)
        return t;
    return at(t.date(), t.time());
}

QDateTime fromText(const QString &text)
{
    QString s = text.trimmed();
    // Dropping the "Z" and replacing the 'T' with a blank brings ISO forms to the same checks as
    // the stored form.
    if (s.endsWith(QLatin1Char('Z')))
        s.chop(1);
    if (s.size() > 10 && s.at(10) == QLatin1Char('T'))
        s[10] = QLatin1Char(' ');
    const QDate date = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (s.size() == 10)
        return at(date, QTime(0, 0));
    // Anything past the date must hold at least " HH:mm", which is 16 characters with the blank at
    // position 10.
    if (s.size() < 16 || s.at(10) != QLatin1Char(' '))
        return {};
    const QString clock = s.mid(11);
    // Reading only eight characters ignores fractions after the seconds. The minutes-only reading
    // is tried only when the clock is exactly five characters or its sixth is not ':', so bad
    // seconds after "HH:mm:" leave the value invalid.
    QTime time = QTime::fromString(clock.left(8), QStringLiteral("HH:mm:ss"));
    if (!time.isValid() && (clock.size() == 5 || clock.at(5) != QLatin1Char(':')))
        time = QTime::fromString(clock.left(5), QStringLiteral("HH:mm"));
    return at(date, time);
}

QString text(const QDateTime &t)
{
    if (!t.date().isValid() || !t.time().isValid())
        return {};
    return t.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + t.time().toString(QStringLiteral("HH:mm:ss"));
}

QDateTime now()
{
    return of(QDateTime::currentDateTime());
}

namespace {

// n as two digits (0..99) or four (0..9999), appended.
void appendDigits(QString &out, int n, int width)
{
    // n / unit % 10 keeps only the low digits, so n 7 at width 2 gives "07". This is why
    // appendDate sends years beyond four digits elsewhere.
    for (int unit = width == 4 ? 1000 : 10; unit > 0; unit /= 10)
        out += QChar(u'0' + n / unit % 10);
}

void appendDate(QString &out, const QDate &date)
{
    // QDate allows negative and five-digit years, which four hand-written digits cannot hold.
    if (date.year() < 0 || date.year() > 9999) {
        out += date.toString(dateFormat());
        return;
    }
    appendDigits(out, date.day(), 2);
    out += u'/';
    appendDigits(out, date.month(), 2);
    out += u'/';
    appendDigits(out, date.year(), 4);
}

void appendTime(QString &out, const QTime &time, bool seconds)
{
    appendDigits(out, time.hour(), 2);
    out += u':';
    appendDigits(out, time.minute(), 2);
    if (seconds) {
        out += u':';
        appendDigits(out, time.second(), 2);
    }
}

bool isStoredText(QStringView s)
{
    // Checks only the fixed separators and the digit positions of "yyyy-MM-dd HH:mm:ss". The digit
    // values themselves are not checked.
    if (s.size() != 19 || s[4] != u'-' || s[7] != u'-' || s[10] != u' ' || s[13] != u':' || s[16] != u':')
        return false;
    for (const int i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
        if (s[i] < u'0' || s[i] > u'9')
            return false;
    return true;
}

} // namespace

QString dateFormat()
{
    return QStringLiteral("dd/MM/yyyy");
}

QString timeFormat()
{
    return QStringLiteral("HH:mm");
}

QString shownDate(const QDate &date)
{
    QString out;
    if (date.isValid()) {
        out.reserve(10);
        appendDate(out, date);
    }
    return out;
}

QString shownTime(const QTime &time)
{
    QString out;
    if (time.isValid()) {
        out.reserve(5);
        appendTime(out, time, false);
    }
    return out;
}

QString shownDateTime(const QDateTime &t)
{
    QString out;
    if (t.date().isValid() && t.time().isValid()) {
        out.reserve(16);
        appendDate(out, t.date());
        out += u' ';
        appendTime(out, t.time(), false);
    }
    return out;
}

QString shownPunch(const QDateTime &t)
{
    QString out;
    if (t.date().isValid() && t.time().isValid()) {
        out.reserve(19);
        appendDate(out, t.date());
        out += u' ';
        appendTime(out, t.time(), true);
    }
    return out;
}

QString shownPunch(QStringView stored)
{
    if (!isStoredText(stored))
        return shownPunch(fromText(stored.toString()));
    QString out;
    out.reserve(19);
    out += stored.mid(8, 2);
    out += u'/';
    out += stored.mid(5, 2);
    out += u'/';
    out += stored.left(4);
    // Characters 8-9, 5-6 and 0-3 give "dd/MM/yyyy", and the tail from position 10 keeps "
    // HH:mm:ss" as stored.
    out += stored.mid(10);
    return out;
}

} // namespace WallClock
