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
    if (t.timeSpec() == Qt::UTC)
        return t;
    return at(t.date(), t.time());
}

QDateTime fromText(const QString &text)
{
    QString s = text.trimmed();
    if (s.endsWith(QLatin1Char('Z')))
        s.chop(1);
    if (s.size() > 10 && s.at(10) == QLatin1Char('T'))
        s[10] = QLatin1Char(' ');
    const QDate date = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (s.size() == 10)
        return at(date, QTime(0, 0));
    if (s.size() < 16 || s.at(10) != QLatin1Char(' '))
        return {};
    const QString clock = s.mid(11);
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

} // namespace WallClock
