#include "Format.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QStringList>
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

struct NumberSection {
    QString prefix, suffix;
    bool grouping = false;
    bool percent = false;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
    bool literalOnly = false; // a section without digits ("-" for zero)
};

NumberSection parseSection(const QString &s)
{
    NumberSection n;
    qsizetype start = -1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('#') || c == QLatin1Char('0') ||
            (c == QLatin1Char('.') && i + 1 < s.size() && (s[i + 1] == QLatin1Char('0') || s[i + 1] == QLatin1Char('#')))) {
            start = i;
            break;
        }
    }
    if (start < 0) {
        n.prefix = s;
        n.literalOnly = true;
        return n;
    }
    qsizetype end = start;
    while (end < s.size() && QStringLiteral("#0,.").contains(s[end]))
        ++end;
    n.prefix = s.left(start);
    n.suffix = s.mid(end);
    const QString num = s.mid(start, end - start);
    n.grouping = num.contains(QLatin1Char(','));
    const qsizetype dot = num.indexOf(QLatin1Char('.'));
    const QString ip = dot < 0 ? num : num.left(dot);
    const QString dp = dot < 0 ? QString() : num.mid(dot + 1);
    n.minInt = int(ip.count(QLatin1Char('0')));
    n.minDec = int(dp.count(QLatin1Char('0')));
    n.maxDec = int(dp.count(QLatin1Char('0')) + dp.count(QLatin1Char('#')));
    n.percent = n.prefix.contains(QLatin1Char('%')) || n.suffix.contains(QLatin1Char('%'));
    return n;
}

QString formatSection(double v, const NumberSection &n)
{
    if (n.literalOnly)
        return n.prefix;
    if (n.percent)
        v *= 100;
    // Rounded half away from zero on the printed decimals, as an office expects of its totals.
    const double scale = std::pow(10.0, n.maxDec);
    const double scaled = std::floor(std::fabs(v) * scale + 0.5 + 1e-7);
    QString digits = QString::number(scaled, 'f', 0);
    while (digits.size() <= n.maxDec)
        digits.prepend(QLatin1Char('0'));
    QString ip = digits.left(digits.size() - n.maxDec);
    QString dp = digits.right(n.maxDec);
    while (dp.size() > n.minDec && dp.endsWith(QLatin1Char('0')))
        dp.chop(1);
    while (ip.size() > 1 && ip.startsWith(QLatin1Char('0')))
        ip.remove(0, 1);
    if (ip == QLatin1String("0") && n.minInt == 0)
        ip.clear();
    while (ip.size() < n.minInt)
        ip.prepend(QLatin1Char('0'));
    if (n.grouping && ip.size() > 3) {
        QString g;
        const qsizetype len = ip.size();
        for (qsizetype i = 0; i < len; ++i) {
            if (i > 0 && (len - i) % 3 == 0)
                g += QLatin1Char(',');
            g += ip[i];
        }
        ip = g;
    }
    QString out = n.prefix + ip;
    if (!dp.isEmpty())
        out += QLatin1Char('.') + dp;
    return out + n.suffix;
}

// A pattern's sections, read once per thread: a report uses a few patterns for every cell.
const QList<NumberSection> &sectionsOf(const QString &pattern)
{
    thread_local QHash<QString, QList<NumberSection>> cache;
    const auto it = cache.constFind(pattern);
    if (it != cache.cend())
        return *it;
    if (cache.size() >= 256)
        cache.clear(); // patterns made up on the fly do not pile up
    QList<NumberSection> sections;
    for (const QString &s : pattern.split(QLatin1Char(';')))
        sections << parseSection(s);
    return *cache.insert(pattern, sections);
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
    const QList<NumberSection> &sections = sectionsOf(pattern);
    // A value that prints as zero takes the zero section. A first section without digits (a label
    // shown for any amount but zero) counts to the cent, as the amount beside it does.
    const NumberSection &first = sections[0];
    const int decimals = first.literalOnly ? 2 : first.maxDec;
    const double rounded = std::floor(std::fabs(value) * std::pow(10.0, decimals) + 0.5 + 1e-7);
    if (rounded == 0 && sections.size() >= 3)
        return formatSection(0, sections[2]);
    if (value < 0 && rounded != 0) {
        if (sections.size() >= 2)
            return formatSection(-value, sections[1]);
        return QLatin1Char('-') + formatSection(-value, first);
    }
    return formatSection(std::fabs(value), first);
}

QString formatValue(const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const FormatKind kind = formatKindOf(format);
    const QString &f = kind.text;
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
            return d.toString(hasTime ? QStringLiteral("dd/MM/yyyy HH:mm") : QStringLiteral("dd/MM/yyyy"));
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
