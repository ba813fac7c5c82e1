// Working out the placeholders of text elements and measuring them.
#include "Format.h"
#include "HalfEven.h"
#include "Money.h"
#include "ReportPrivate.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace Reports {

// Family, size and style come from the element, and outline fonts are preferred over bitmap ones.
QFont makeFont(const Element &e, double pointSize)
{
    QFont f(e.fontFamily);
    f.setPointSizeF(pointSize);
    f.setBold(e.bold);
    f.setItalic(e.italic);
    f.setUnderline(e.underline);
    f.setStyleStrategy(QFont::PreferOutline);
    // A spacing too small to see keeps the shaper from joining letters into ligatures, so
    // that a search in the PDF finds "ff" and "fi" as typed.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
    return f;
}

QFont makeFont(const Element &e)
{
    // A font size of zero or below falls back to 9 points.
    return makeFont(e, e.fontSize > 0 ? e.fontSize : 9);
}

// The device's resolutions are read once for the millimetre-to-pixel conversions; totals starts
// empty and is filled per column on demand.
Report::Private::Private(const Report &r, QPaintDevice *d)
    : report(r), ds(r.rows()), device(d), dpiX(d->logicalDpiX()), dpiY(d->logicalDpiY()),
      totals(std::make_shared<RunningTotals>())
{
}

QVariant Report::Private::field(int row, const QString &name) const
{
    // A row of -1 (a band with no row), a row past the end, an unknown field or a short row all
    // give an invalid QVariant.
    if (row < 0 || row >= ds.rows.size())
        return {};
    const int c = ds.indexOf(name);
    return c < 0 ? QVariant() : ds.rows[row].value(c);
}

namespace {

using Wide = __int128;
// Exact values are whole counts of 10^-9 in a 128-bit integer, so sums of amounts never pass
// through a double.
constexpr qint64 kNanos = 1'000'000'000;
constexpr Wide kLargest = Wide(1'000'000'000'000'000'000) * 100; // 10^20: beyond it a value sums as a double

// "-1234.5" or "1.2345e+12" (digits, an optional point and digits, an optional exponent) as an
// exact count of 10^-9; nothing for more than nine decimal places or beyond 10^20.
std::optional<ExactValue> exactText(QStringView t)
{
    // For "-1234.5", the sign is taken, then digits 12345 with one place after the point; scaling
    // by 10^8 below gives -1,234,500,000,000 nanos and places 1.
    bool negative = false;
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        negative = t.front() == u'-';
        t = t.mid(1);
    }
    Wide digits = 0;
    int count = 0, fraction = 0;
    bool point = false;
    qsizetype i = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' && !point) {
            point = true;
        } else if (c >= u'0' && c <= u'9') {
            // Leading zeros before the point are skipped, so they do not count toward the 30-digit
            // limit; zeros after the point still count as places.
            if (digits == 0 && c == u'0' && !point)
                continue; // a leading zero
            if (++count > 30)
                return std::nullopt;
            digits = digits * 10 + (c.unicode() - u'0');
            if (point)
                ++fraction;
        } else {
            break;
        }
    }
    int exponent = 0;
    // Anything after the digits must be an exponent, so trailing text or a bare "e" gives no exact
    // value; the bound of ±40 keeps the scaling loop short.
    if (i < t.size()) {
        if ((t[i] != u'e' && t[i] != u'E') || i + 1 >= t.size())
            return std::nullopt;
        bool ok = false;
        exponent = t.mid(i + 1).toInt(&ok);
        if (!ok || exponent > 40 || exponent < -40)
            return std::nullopt;
    }
    // These are the places left to reach nine. For "1.2345e+12": fraction 4 and exponent 12 give
    // places -8, so 17 multiplications make 12345 x 10^17 nanos, with 0 places kept.
    int places = fraction - exponent;
    if (places > 9)
        return std::nullopt;
    for (; places < 9; ++places) {
        digits *= 10;
        if (digits > kLargest * kNanos)
            return std::nullopt;
    }
    ExactValue e;
    e.nanos = negative ? -digits : digits;
    e.places = std::max(0, fraction - exponent);
    return e;
}

} // namespace

// A value as an exact decimal: amounts and factors by their digits, whole numbers as they are,
// doubles by the shortest decimal that reads back as the same double (the decimal they were
// stored from), text by its decimal digits; text that is no number counts as 0, as it always has.
std::optional<ExactValue> exactOf(const QVariant &v)
{
    // Cents times 10^7: 12.34 is 1234 cents, or 12,340,000,000 nanos, with places 2.
    if (v.metaType() == QMetaType::fromType<Money>())
        return ExactValue{Wide(v.value<Money>().cents()) * (kNanos / 100), 2};
    if (v.metaType() == QMetaType::fromType<Decimal>()) {
        // A factor's places drop trailing zeros: 1.5 is 1,500,000,000 nanos, so places fall from 9
        // to 1, and zero ends at 0 places.
        ExactValue e{v.value<Decimal>().nanos(), 9};
        for (qint64 n = v.value<Decimal>().nanos(); e.places > 0 && n % 10 == 0; n /= 10)
            --e.places;
        return e;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::Bool:
        // Whole numbers and booleans are scaled by 10^9 in 128 bits, so no 64-bit value overflows.
        return ExactValue{Wide(v.toLongLong()) * kNanos, 0};
    case QMetaType::ULongLong:
        return ExactValue{Wide(v.toULongLong()) * kNanos, 0};
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return std::nullopt;
        // The shortest form reads back as the same double: 0.1 gives "1e-01", exactly 100,000,000
        // nanos with 1 place, so 0.1 + 0.2 sums to exactly 0.3.
        return exactText(QString::number(d, 'e', QLocale::FloatingPointShortest));
    }
    default:
        break;
    }
    const QString text = v.toString();
    // Blank text is excluded because the parser accepts an empty digit string as zero.
    if (const std::optional<ExactValue> e = exactText(QStringView(text).trimmed()); e && !text.trimmed().isEmpty())
        return e;
    bool number = false;
    const double d = toNumber(v, &number);
    if (!number)
        return ExactValue{};
    return exactOf(QVariant(d));
}

void Report::Private::prepare(int column) const
{
    // Each column is prepared once and cached in totals, which every page painted from the same
    // layout shares.
    if (totals->sums.contains(column))
        return;
    // Prefix tables where entry i+1 covers rows 0..i: rows 5, Null, 7 give sums 0,5,5,12 and
    // counts 0,1,1,2, so rows 1..2 sum to 12 - 5 = 7 over 2 - 1 = 1 value.
    QList<double> s(ds.rows.size() + 1, 0.0);
    QList<int> c(ds.rows.size() + 1, 0);
    ExactSums x;
    x.nanos.resize(ds.rows.size() + 1);
    for (int i = 0; i < ds.rows.size(); ++i) {
        const QVariant v = ds.rows[i].value(column);
        const bool present = v.isValid() && !v.isNull();
        s[i + 1] = s[i] + (present ? toNumber(v) : 0.0);
        c[i + 1] = c[i] + (present ? 1 : 0);
        x.nanos[i + 1] = x.nanos[i];
        // The first present value with no exact form sets places to -1, which turns the column
        // over to the double sums for good.
        if (present && x.places >= 0) {
            const std::optional<ExactValue> e = exactOf(v);
            if (e) {
                x.nanos[i + 1] += e->nanos;
                // The sum keeps the most places of any value, so 1.5 + 2.25 has places 2.
                x.places = std::max(x.places, e->places);
            } else {
                x.places = -1;
            }
        }
    }
    totals->sums.insert(column, s);
    totals->counts.insert(column, c);
    totals->exact.insert(column, x);
}

// An exact sum or mean of a field as the value it prints: a whole number, an amount (at most
// two places), a nine-place factor, or a double where none of these holds it.
QVariant exactValue(Wide nanos, int places, bool mean)
{
    constexpr Wide most = std::numeric_limits<qint64>::max();
    // The first form that fits is taken: a whole sum that fits 64 bits becomes an integer (5 + 7
    // gives 12), a mean that fits becomes a factor, and a whole count of cents becomes an amount
    // (12.34 + 0.66 gives 13.00). A mean too wide for nanos is rounded to cents, other sums that
    // fit become factors, and the rest become doubles.
    if (places == 0 && !mean && nanos % kNanos == 0 && nanos / kNanos <= most && nanos / kNanos >= -most)
        return qlonglong(nanos / kNanos);
    if (mean && nanos <= most && nanos >= -most)
        return QVariant::fromValue(Decimal::fromNanos(qint64(nanos)));
    if (places <= 2 && nanos % (kNanos / 100) == 0) {
        const Wide cents = nanos / (kNanos / 100);
        if (cents <= most && cents >= -most)
            return QVariant::fromValue(Money::fromCents(qint64(cents)));
    }
    if (places <= 2 && mean) {
        const Wide cents = divideHalfEven(nanos, Wide(kNanos / 100));
        if (cents <= most && cents >= -most)
            return QVariant::fromValue(Money::fromCents(qint64(cents)));
    }
    if (!mean && nanos <= most && nanos >= -most)
        return QVariant::fromValue(Decimal::fromNanos(qint64(nanos)));
    return double(nanos) / double(kNanos);
}

QVariant Report::Private::minMax(const TextPart &p, int column, int first, int last) const
{
    // The first present value becomes the best; later ones compare as numbers when both are
    // numbers, otherwise by their text, case-sensitive.
    QVariant best;
    for (int i = first; i <= last; ++i) {
        const QVariant v = ds.rows[i].value(column);
        if (v.isNull() || !v.isValid())
            continue;
        bool num = false;
        const double d = toNumber(v, &num);
        if (!best.isValid()) {
            best = v;
            continue;
        }
        bool bnum = false;
        const double bd = toNumber(best, &bnum);
        const bool less = (num && bnum) ? d < bd : v.toString() < best.toString();
        // Min takes a value only when it is less, but Max whenever it is not less, so among equal
        // values the earlier row wins for Min and the later for Max.
        if ((p.function == QLatin1String("Min")) == less)
            best = v;
    }
    return best;
}

QVariant Report::Private::aggregate(const TextPart &p, int first, int last) const
{
    if (p.function == QLatin1String("Count") && p.text.isEmpty())
        return std::max(0, last - first + 1);
    const int c = ds.indexOf(p.text);
    if (c < 0 || last < first)
        return p.function == QLatin1String("Count") || p.function == QLatin1String("Sum") ? QVariant(0) : QVariant();
    if (p.function == QLatin1String("Min") || p.function == QLatin1String("Max"))
        return minMax(p, c, first, last);
    prepare(c);
    const QList<int> &counts = totals->counts[c];
    // Differences of prefix entries give the number of present values in rows first..last in
    // constant time.
    const int count = counts[last + 1] - counts[first];
    if (p.function == QLatin1String("Count"))
        return count;
    const bool mean = p.function == QLatin1String("Avg");
    // Avg of a range holding only Nulls is Null, not a division by zero.
    if (mean && count == 0)
        return QVariant();
    // Sums of amounts are exact, each group's on its own, however large the amounts before it.
    const ExactSums &x = totals->exact[c];
    if (x.places >= 0) {
        const Wide sum = x.nanos[last + 1] - x.nanos[first];
        // A mean divides the exact sum by the count, half to even in nanos: 1 and 2 give
        // 1,500,000,000, which prints as the factor 1.5.
        return exactValue(mean ? divideHalfEven(sum, Wide(count)) : sum, x.places, mean);
    }
    const QList<double> &sums = totals->sums[c];
    const double sum = sums[last + 1] - sums[first];
    return mean ? QVariant(sum / count) : QVariant(sum);
}

void Report::Private::scopeOf(const TextPart &p, const PlacedBand &pb, int &first, int &last) const
{
    const BandKind kind = pb.band->kind;
    const int n = int(ds.rows.size());
    TextPart::Scope s = p.scope;
    // The default scope follows the band: group bands and detail take the group, page bands the
    // page, and the others the whole report.
    if (s == TextPart::Scope::Default) {
        switch (kind) {
        case BandKind::GroupHeader:
        case BandKind::GroupFooter:
        case BandKind::Detail:
            s = TextPart::Scope::Group;
            break;
        case BandKind::PageHeader:
        case BandKind::PageFooter:
            s = TextPart::Scope::Page;
            break;
        default:
            s = TextPart::Scope::Report;
        }
    }
    switch (s) {
    case TextPart::Scope::Group:
        // A detail band gets a running value from the innermost group's first row to its own row;
        // group bands cover their whole group, and any other band the whole report.
        if (kind == BandKind::Detail) {
            first = pb.groupFirst;
            last = pb.row;
        } else if (kind == BandKind::GroupHeader || kind == BandKind::GroupFooter) {
            first = pb.scopeFirst;
            last = pb.scopeLast;
        } else {
            first = 0;
            last = n - 1;
        }
        return;
    case TextPart::Scope::Page:
        // A page with no detail rows (firstRow -1) gets an empty range, and so does any band when
        // no layout is attached.
        if (layout && page >= 0) {
            first = layout->pages[page].firstRow;
            last = kind == BandKind::Detail ? pb.row : layout->pages[page].lastRow;
            if (first < 0)
                last = -1;
        } else {
            first = 0;
            last = -1;
        }
        return;
    default:
        first = 0;
        // In a detail band the report scope is a running value from row 0; elsewhere it spans
        // every row.
        last = kind == BandKind::Detail ? pb.row : n - 1;
    }
}

// The value of one placeholder (not a literal, not the print time) in a band.
QVariant Report::Private::value(const TextPart &p, const PlacedBand &pb) const
{
    switch (p.kind) {
    case TextPart::Kind::Field:
        return field(pb.row, p.text);
    case TextPart::Kind::Aggregate: {
        int first = 0, last = -1;
        scopeOf(p, pb, first, last);
        return aggregate(p, first, last);
    }
    case TextPart::Kind::PageNumber:
        return page + 1;
    case TextPart::Kind::PageCount:
        return layout ? int(layout->pages.size()) : 999;
    case TextPart::Kind::PrintDate:
        return report.m_printAt.isValid() ? report.m_printAt.date() : QDate::currentDate();
    case TextPart::Kind::LineNumber:
        // Line numbers restart at 1 in each innermost group.
        return pb.stripe + 1;
    default:
        return {};
    }
}

PrintedText Report::Private::printed(const Element &e, const PlacedBand &pb) const
{
    PrintedText out;
    bool hidden = false;
    int pieces = 0; // placeholders and literals other than blanks
    bool numeric = false;
    for (const TextPart &p : e.parts) {
        if (p.kind == TextPart::Kind::Literal) {
            out.text += p.text;
            // Blanks around a number leave it a number; any other literal makes it text.
            if (!p.text.trimmed().isEmpty())
                ++pieces;
            continue;
        }
        ++pieces;
        // The print time is formatted from the time alone, as HH:mm unless the part has its own
        // format, and is passed on as text.
        if (p.kind == TextPart::Kind::PrintTime) {
            const QDateTime at = report.m_printAt.isValid() ? report.m_printAt : QDateTime::currentDateTime();
            out.text +=
                formatValue(QVariant(at.time().toString(p.format.isEmpty() ? QStringLiteral("HH:mm") : p.format)), QString());
            continue;
        }
        const QVariant v = value(p, pb);
        bool num = false;
        const double d = toNumber(v, &num);
        // Set from the last placeholder only; a print date never counts as a number.
        numeric = num && p.kind != TextPart::Kind::PrintDate;
        // A numeric zero in any placeholder blanks the whole text, literals included.
        if (e.hideZero && num && d == 0)
            hidden = true;
        out.text += formatValue(v, p.format);
    }
    if (hidden)
        out.text.clear();
    // The text counts as a number only when one placeholder stands alone among blanks; a label
    // beside it makes the text plain text.
    out.isNumber = pieces == 1 && numeric;
    return out;
}

int Report::Private::textFlags(const Element &e) const
{
    return int(e.align) | (e.wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
}

double Report::Private::grownHeight(const Element &e, const PlacedBand &pb) const
{
    const QString t = text(e, pb);
    if (t.isEmpty())
        return e.rect.height();
    const QFontMetricsF fm(makeFont(e), device);
    // Measured in device pixels within the element's width less padding (at least 1 px), with a
    // 1e7 px height so nothing is cut, then converted back to millimetres with padding and 0.3 mm
    // of slack.
    const QRectF r = fm.boundingRect(QRectF(0, 0, std::max(1.0, px(e.rect.width() - 2 * kPadX)), 1e7), textFlags(e), t);
    return std::max(e.rect.height(), mmY(r.height()) + 2 * kPadY + 0.3);
}

double Report::Private::bandHeight(const PlacedBand &pb) const
{
    double h = pb.band->height;
    // A band that cannot grow keeps its designed height without measuring anything.
    if (!pb.band->canGrow())
        return h;
    for (const Element &e : pb.band->elements)
        if (e.kind == ElementKind::Text && e.grow)
            h = std::max(h, e.rect.y() + grownHeight(e, pb));
    return h;
}

} // namespace Reports
