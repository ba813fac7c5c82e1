#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

// Punch and schedule times are wall-clock values: a terminal's clock and a typed time are stored,
// shown, analysed and printed as they read. Such a value travels as a QDateTime in UTC, used as a
// plain date and time: UTC has no summer-time gap and no repeated hour, so every time of every
// night exists, and nothing converts it through the workstation's time zone (a local QDateTime of
// 01:30 on a spring-forward night is invalid, and one of the repeated autumn hour is ambiguous).
// Compare, order, format and split (date(), time()) such values as they stand; never mix them with
// local QDateTimes.
namespace WallClock {

// The date and time as they read.
QDateTime at(const QDate &date, const QTime &time);

// The date and time that t reads, whatever its zone or offset (a local time inside a gap keeps them).
// Invalid when t has no valid date or time.
QDateTime of(const QDateTime &t);

// "yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss" (a 'T' may stand for the blank, fractions of a second
// and a trailing "Z" are ignored) or "yyyy-MM-dd" (midnight); invalid when it does not read.
QDateTime fromText(const QString &text);

// "yyyy-MM-dd HH:mm:ss", the form the database keeps.
QString text(const QDateTime &t);

// The workstation's clock as it reads now.
QDateTime now();

// ---- How dates and times are shown: on screen, in lists, and on paper where a template asks for
// no pattern of its own. The one place that writes these forms.

// The display format of a day, also the one of every date box (QDateEdit::setDisplayFormat).
QString dateFormat();
// The display format of a time of day to the minute, also the one of the time boxes.
QString timeFormat();

// "05/03/2011"; empty for an invalid date.
QString shownDate(const QDate &date);
// "08:05"; empty for an invalid time. The signs of the attendance analysis are kept in this form.
QString shownTime(const QTime &time);
// To the minute, as typed times and leave periods are shown: "05/03/2011 08:05".
QString shownDateTime(const QDateTime &t);
// A punch as the lists show it, to the second: "05/03/2011 08:05:09"; empty when invalid.
QString shownPunch(const QDateTime &t);
// The same from the text the database keeps ("yyyy-MM-dd HH:mm:ss"), rearranged without reading
// it as a date (a month of punches shows faster than it is read); other text as fromText reads it.
QString shownPunch(QStringView stored);

} // namespace WallClock
