#include "Format.h"
#include "Money.h"
#include "NumberFormat.h"
#include "WallClock.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <cmath>

namespace Reports {

namespace {

bool isDatePattern(const QString &f)
{
    if (f.contains(QLatin1Char(';')))
        return false; // sections (positive;negative;zero) belong to numbers only
    bool letters = false;
    for (const QChar c : f) {
        if (c == QLatin1Char('#') || c == QLatin1Char('0'))
            return false;
        if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y') || c == QLatin1Char('H') ||
            c == QLatin1Char('h') || c == QLatin1Char('m') || c == QLatin1Char('s'))
            letters = true;
    }
    return letters;
}

// A date or date and time from a value: QDate, QDateTime or ISO text. Dates and times print as
// they read (wall-clock values): they are held in UTC, which has no gaps or repeated hours and
// spares a look-up of the workstation's time zone for every value.
QDateTime toDateTime(const QVariant &v, bool *hasTime)
{
    *hasTime = false;
    switch (v.typeId()) {
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        *hasTime = d.time() != QTime(0, 0);
        return QDateTime(d.date(), d.time(), Qt::UTC);
    }
    case QMetaType::QString: {
        QString s = v.toString().trimmed();
        if (s.size() < 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-'))
            return {};
        const auto digits = [&s](int from, int count) {
            int v = 0;
            for (int i = from; i < from + count; ++i) {
                if (!s[i].isDigit())
                    return -1;
                v = v * 10 + s[i].digitValue();
            }
            return v;
        };
        const QDate d(digits(0, 4), digits(5, 2), digits(8, 2));
        if (!d.isValid())
            return {};
        QTime t(0, 0);
        if (s.size() >= 16) {
            s.replace(QLatin1Char('T'), QLatin1Char(' '));
            QTime tt = QTime::fromString(s.mid(11, 8), QStringLiteral("HH:mm:ss"));
            if (!tt.isValid())
                tt = QTime::fromString(s.mid(11, 5), QStringLiteral("HH:mm"));
            if (tt.isValid())
                t = tt;
        }
        *hasTime = t != QTime(0, 0);
        return QDateTime(d, t, Qt::UTC);
    }
    default:
        return {};
    }
}

// A format as formatValue reads it: trimmed, and whether it is a date pattern, once per thread.
struct FormatKind {
    QString text;
    bool date = false;
};

FormatKind formatKindOf(const QString &format)
{
    thread_local QHash<QString, FormatKind> cache;
    const auto it = cache.constFind(format);
    if (it != cache.cend())
        return *it;
    if (cache.size() >= 256)
        cache.clear();
    FormatKind k;
    k.text = format.trimmed();
    k.date = !k.text.isEmpty() && isDatePattern(k.text);
    cache.insert(format, k);
    return k;
}

} // namespace

double toNumber(const QVariant &value, bool *ok)
{
    if (ok)
        *ok = false;
    if (value.isNull() || !value.isValid())
        return 0;
    if (value.metaType() == QMetaType::fromType<Money>() || value.metaType() == QMetaType::fromType<Decimal>()) {
        if (ok)
            *ok = true;
        return value.metaType() == QMetaType::fromType<Money>() ? value.value<Money>().toReal()
                                                                : value.value<Decimal>().toDouble();
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Bool:
        if (ok)
            *ok = true;
        return value.toDouble();
    default:
        break;
    }
    const QString text = value.toString();
    const QStringView t = QStringView(text).trimmed();
    // Most text is no number at all (a name, a date), and its first letter tells so without
    // the parser: a number starts with a digit, a sign or a point ("inf" and "nan" pass too).
    if (t.isEmpty() || !QLatin1String("0123456789+-.iInN").contains(t.front()))
        return 0;
    bool good = false;
    const double d = t.toDouble(&good);
    if (ok)
        *ok = good;
    return good ? d : 0;
}

QString formatNumber(double value, const QString &pattern)
{
    return NumberFormat::format(value, pattern);
}

QString formatValue(const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const FormatKind kind = formatKindOf(format);
    const QString &f = kind.text;
    // Amounts and factors print from their digits; without a pattern as their shortest text, as a
    // double of the same value does.
    if (value.metaType() == QMetaType::fromType<Money>()) {
        const Money m = value.value<Money>();
        return f.isEmpty() || kind.date ? m.toPlain() : m.formatted(f);
    }
    if (value.metaType() == QMetaType::fromType<Decimal>()) {
        const Decimal d = value.value<Decimal>();
        return f.isEmpty() || kind.date ? d.toString() : d.formatted(f);
    }
    if (kind.date) {
        bool hasTime = false;
        const QDateTime d = toDateTime(value, &hasTime);
        return d.isValid() ? d.toString(f) : value.toString();
    }
    if (!f.isEmpty()) {
        bool ok = false;
        const double d = toNumber(value, &ok);
        return ok ? formatNumber(d, f) : value.toString();
    }
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QString) {
        // Dates print alike whichever engine gave them (a date, or ISO text from SQLite).
        bool hasTime = false;
        const QDateTime d = toDateTime(value, &hasTime);
        if (d.isValid())
            return hasTime ? WallClock::shownDateTime(d) : WallClock::shownDate(d.date());
        if (value.typeId() == QMetaType::QString)
            return value.toString();
    }
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        if (std::fabs(d) < 1e15 && d == std::floor(d))
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    if (value.typeId() == QMetaType::QByteArray)
        return QString();
    return value.toString();
}

} // namespace Reports
