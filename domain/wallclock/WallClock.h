#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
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

} // namespace WallClock
