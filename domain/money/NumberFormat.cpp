#include "NumberFormat.h"

#include <QHash>
#include <QList>
#include <algorithm>
#include <cmath>

namespace NumberFormat {

namespace {

struct Section {
    QString prefix, suffix;
    bool grouping = false;
    bool percent = false;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
    bool literalOnly = false; // a section without digits ("-" for zero)
};

Section parseSection(QStringView s)
{
    Section n;
    qsizetype start = -1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'#' || c == u'0' || (c == u'.' && i + 1 < s.size() && (s[i + 1] == u'0' || s[i + 1] == u'#'))) {
            start = i;
            break;
        }
    }
    if (start < 0) {
        n.prefix = s.toString();
        n.literalOnly = true;
        return n;
    }
    qsizetype end = start;
    while (end < s.size() && QStringView(u"#0,.").contains(s[end]))
        ++end;
    n.prefix = s.left(start).toString();
    n.suffix = s.mid(end).toString();
    const QStringView num = s.mid(start, end - start);
    n.grouping = num.contains(u',');
    const qsizetype dot = num.indexOf(u'.');
    const QStringView ip = dot < 0 ? num : num.left(dot);
    const QStringView dp = dot < 0 ? QStringView() : num.mid(dot + 1);
    n.minInt = int(ip.count(u'0'));
    n.minDec = int(dp.count(u'0'));
    n.maxDec = int(dp.count(u'0') + dp.count(u'#'));
    n.percent = n.prefix.contains(u'%') || n.suffix.contains(u'%');
    return n;
}

// A pattern's sections, read once per thread: a report uses a few patterns for every cell.
const QList<Section> &sectionsOf(QStringView pattern)
{
    thread_local QHash<QString, QList<Section>> cache;
    const QString key = pattern.toString();
    const auto it = cache.constFind(key);
    if (it != cache.cend())
        return *it;
    if (cache.size() >= 256)
        cache.clear(); // patterns made up on the fly do not pile up
    QList<Section> sections;
    for (const QStringView s : pattern.split(u';'))
        sections << parseSection(s);
    return *cache.insert(key, sections);
}

// The section's text of a value whose magnitude, times 10^maxDec (and a hundred for a per cent
// section) and rounded, has the given digits.
QString layOut(const Section &n, QString digits)
{
    if (n.literalOnly)
        return n.prefix;
    while (digits.size() <= n.maxDec)
        digits.prepend(u'0');
    QString ip = digits.left(digits.size() - n.maxDec);
    QString dp = digits.right(n.maxDec);
    while (dp.size() > n.minDec && dp.endsWith(u'0'))
        dp.chop(1);
    while (ip.size() > 1 && ip.startsWith(u'0'))
        ip.remove(0, 1);
    if (ip == QLatin1String("0") && n.minInt == 0)
        ip.clear();
    while (ip.size() < n.minInt)
        ip.prepend(u'0');
    if (n.grouping && ip.size() > 3) {
        QString g;
        const qsizetype len = ip.size();
        for (qsizetype i = 0; i < len; ++i) {
            if (i > 0 && (len - i) % 3 == 0)
                g += u',';
            g += ip[i];
        }
        ip = g;
    }
    QString out = n.prefix + ip;
    if (!dp.isEmpty())
        out += u'.' + dp;
    return out + n.suffix;
}

// The choice of section, the same for every kind of value. digitsAt(places, percent) gives the
// magnitude times 10^places (times a hundred more when percent), rounded, as decimal digits.
template <class DigitsAt> QString formatWith(QStringView pattern, bool negative, const DigitsAt &digitsAt)
{
    const QList<Section> &sections = sectionsOf(pattern);
    const Section &first = sections[0];
    const auto text = [&](const Section &s) { return s.literalOnly ? s.prefix : layOut(s, digitsAt(s.maxDec, s.percent)); };
    // A value that prints as zero takes the zero section. A first section without digits (a label
    // shown for any amount but zero) counts to the cent, as the amount beside it does.
    const QString firstDigits = digitsAt(first.literalOnly ? 2 : first.maxDec, false);
    const bool zero = std::all_of(firstDigits.cbegin(), firstDigits.cend(), [](QChar c) { return c == u'0'; });
    if (zero && sections.size() >= 3)
        return layOut(sections[2], QStringLiteral("0"));
    if (negative && !zero) {
        if (sections.size() >= 2)
            return text(sections[1]);
        return u'-' + text(first);
    }
    return text(first);
}

// An exact value, magnitude × 10^-places, at other places: more places append zeros, fewer round
// half away from zero.
QString exactDigits(quint64 magnitude, int places, int wanted)
{
    if (wanted >= places)
        return QString::number(magnitude) + QString(wanted - places, u'0');
    quint64 unit = 1;
    for (int i = wanted; i < places; ++i)
        unit *= 10;
    quint64 q = magnitude / unit;
    if (magnitude % unit >= unit - magnitude % unit)
        ++q; // the remainder is at least half the unit
    return QString::number(q);
}

QString formatExact(qint64 scaled, int places, QStringView pattern)
{
    const bool negative = scaled < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(scaled) : quint64(scaled);
    return formatWith(pattern, negative, [&](int decimals, bool percent) {
        // A per cent is the same digits two places further left.
        return exactDigits(magnitude, percent ? places - 2 : places, decimals);
    });
}

} // namespace

QString format(const Money &amount, QStringView pattern)
{
    return formatExact(amount.cents(), 2, pattern);
}

QString format(const Decimal &value, QStringView pattern)
{
    return formatExact(value.nanos(), Decimal::Places, pattern);
}

QString format(double value, QStringView pattern)
{
    return formatWith(pattern, value < 0, [value](int decimals, bool percent) {
        const double v = percent ? value * 100 : value;
        return QString::number(std::floor(std::fabs(v) * std::pow(10.0, decimals) + 0.5 + 1e-7), 'f', 0);
    });
}

} // namespace NumberFormat

QString Money::formatted(QStringView pattern) const
{
    return NumberFormat::format(*this, pattern);
}

QString Decimal::formatted(QStringView pattern) const
{
    return NumberFormat::format(*this, pattern);
}
