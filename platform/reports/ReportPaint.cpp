// The second pass: painting the bands of one page.
#include "Format.h"
#include "HalfEven.h"
#include "ReportPrivate.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace Reports {

namespace {

// A number that does not fit its box is printed smaller, down to this share of its size (and
// never below 6 points unless the template asks for less).
constexpr double kSmallestShare = 0.7;
constexpr double kSmallestPoints = 6;

void drawFrame(QPainter &p, const QRectF &r, const Element &e, double penPx)
{
    if (e.borders.isEmpty())
        return;
    QPen pen(e.borderColor, penPx, e.lineStyle);
    p.setPen(pen);
    if (e.borders.contains(QLatin1Char('L')))
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (e.borders.contains(QLatin1Char('T')))
        p.drawLine(r.topLeft(), r.topRight());
    if (e.borders.contains(QLatin1Char('R')))
        p.drawLine(r.topRight(), r.bottomRight());
    if (e.borders.contains(QLatin1Char('B')))
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

void drawImage(QPainter &p, const QRectF &r, const QImage &img, bool keepAspect)
{
    if (img.isNull() || r.isEmpty())
        return;
    QRectF target = r;
    if (keepAspect) {
        QSizeF s = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
        target = QRectF(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2, s.width(), s.height());
    }
    p.drawImage(target, img);
}

double niceCeiling(double v)
{
    if (v <= 0)
        return 1;
    const double mag = std::pow(10.0, std::floor(std::log10(v)));
    for (double step : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (v <= step * mag + 1e-9)
            return step * mag;
    return 10 * mag;
}

// The step of a chart's grid: a round size that its format prints exactly, so that no two grid
// lines carry the same label (with "#,##0", whole steps only).
double chartStep(double top, const QString &format)
{
    const QString positive = format.section(QLatin1Char(';'), 0, 0);
    int decimals = 0;
    for (qsizetype i = positive.indexOf(QLatin1Char('.')) + 1;
         i > 0 && i < positive.size() && (positive[i] == QLatin1Char('0') || positive[i] == QLatin1Char('#')); ++i)
        ++decimals;
    const double unit = std::pow(10.0, -decimals);
    double step = std::max(niceCeiling(top / 4), unit);
    while (std::fabs(step / unit - std::round(step / unit)) > 1e-6)
        step = niceCeiling(step * (1 + 1e-6));
    return step;
}

// The bars of a chart: categories in the order they first appear, with their values.
struct ChartData {
    QStringList categories;
    QList<double> values;
    QList<QVariant> labels; // the values as they print: exact sums and means where the values allow
};

ChartData chartData(const Element &e, const DataSet &rows, int first, int last)
{
    ChartData out;
    QHash<QString, double> sum;
    QHash<QString, int> count;
    QHash<QString, ExactValue> exact; // places -1: a value that is no short decimal
    const int cc = rows.indexOf(e.category), vc = rows.indexOf(e.value);
    for (int i = first; i <= last && cc >= 0; ++i) {
        const QString c = formatValue(rows.rows[i].value(cc), QString());
        if (!sum.contains(c)) {
            out.categories << c;
            sum[c] = 0;
            count[c] = 0;
        }
        if (vc >= 0) {
            const QVariant v = rows.rows[i].value(vc);
            sum[c] += toNumber(v);
            ExactValue &x = exact[c];
            const std::optional<ExactValue> one = v.isNull() || !v.isValid() ? ExactValue{} : exactOf(v);
            if (x.places >= 0 && one) {
                x.nanos += one->nanos;
                x.places = std::max(x.places, one->places);
            } else {
                x.places = -1;
            }
        }
        ++count[c];
    }
    for (const QString &c : out.categories) {
        const ExactValue x = exact.value(c);
        if (e.aggregate == QLatin1String("count")) {
            out.values << count[c];
            out.labels << count[c];
        } else if (e.aggregate == QLatin1String("avg")) {
            out.values << (count[c] ? sum[c] / count[c] : 0.0);
            out.labels << (count[c] && x.places >= 0 ? exactValue(divideHalfEven(x.nanos, __int128(count[c])), x.places, true)
                                                     : QVariant(out.values.last()));
        } else {
            out.values << sum[c];
            out.labels << (x.places >= 0 ? exactValue(x.nanos, x.places, false) : QVariant(sum[c]));
        }
    }
    return out;
}

// Where a single line of the given width goes in the box: where the alignment puts it when it
// fits; otherwise it keeps the aligned edge and runs over the free side (both sides when centred).
QRectF overflowRect(const QRectF &box, double width, Qt::Alignment align)
{
    if (width <= box.width())
        return box;
    QRectF r = box;
    r.setWidth(width);
    if (align & Qt::AlignRight)
        r.moveRight(box.right());
    else if (align & Qt::AlignHCenter)
        r.moveCenter(box.center());
    return r;
}

// The advances of the Latin letters of one font on one device, looked up once each.
struct LatinAdvances {
    static constexpr int kCount = 0x370;
    std::array<float, kCount> advance;
    LatinAdvances() { advance.fill(-1); }
};

// Whether a single line of text surely fits a width, judged from the advances of its letters
// without shaping it (shaping is the dearest step of printing a cell, and drawing shapes it
// again). Kerning and hinting move a line by little, so a margin is kept; a text that comes
// near the edge, or holds letters beyond Latin that may combine or need shaping of their own,
// says no and is measured properly.
bool surelyFits(const QFontMetricsF &fm, LatinAdvances &cache, const QString &text, double width)
{
    if (text.size() > 200)
        return false;
    double w = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= LatinAdvances::kCount || c.category() == QChar::Mark_NonSpacing)
            return false;
        float &a = cache.advance[u];
        if (a < 0)
            a = float(fm.horizontalAdvance(c));
        w += a + 0.05;
    }
    return w * 1.02 + 2 <= width;
}

// Whether a text is one line as it stands: no line breaks, tabs or other control characters.
bool oneLine(const QString &text)
{
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// Lines kept per text element; past this the element's lines are let go (a column of names
// repeats little, and a print of a million rows must not keep them all).
constexpr qsizetype kLinesPerElement = 512;

} // namespace

// The fonts of the text elements on one device and lines of text shaped in them, kept for every
// page painted from one layout. A column repeats its words from row to row and page to page (a
// department, a category, an amount), and shaping is the dearest step of painting a cell.
struct TextCache {
    struct Font {
        QFont font;
        QFontMetricsF fm;
        bool decorated; // underlined or struck through: such lines are left to drawText
        LatinAdvances latin;
        QHash<QString, std::shared_ptr<QTextLayout>> lines;

        Font(const QFont &f, QPaintDevice *device)
            : font(f), fm(f, device), decorated(f.underline() || f.strikeOut() || f.overline())
        {
        }
        bool fits(const QString &text, double width) { return surelyFits(fm, latin, text, width); }
        // Whether text goes on one line in the box as it stands, judged without shaping it.
        bool plainLine(const QString &text, const QRectF &box)
        {
            return !decorated && fm.height() <= box.height() && oneLine(text) && fits(text, box.width());
        }
    };
    double dpiX = 0, dpiY = 0; // of the device the fonts are made for
    QHash<const Element *, std::shared_ptr<Font>> fonts;
};

std::shared_ptr<TextCache> newTextCache(double dpiX, double dpiY)
{
    auto cache = std::make_shared<TextCache>();
    cache->dpiX = dpiX;
    cache->dpiY = dpiY;
    return cache;
}

// Paints the bands of one page: the rectangle of each element in device pixels, then the
// element by its kind.
struct Report::PagePainter {
    const Report &report;
    QPainter &painter;
    const Private &ev;
    const Layout::Page &pg;
    const double left, top, width; // the body of the page, in millimetres
    TextCache &cache;

    PagePainter(const Report &r, QPainter &p, const Private &evaluator, const Layout::Page &page, TextCache &c)
        : report(r), painter(p), ev(evaluator), pg(page), left(r.m_template.page.margins.left()),
          top(r.m_template.page.margins.top()),
          width(r.m_template.page.size.width() - r.m_template.page.margins.left() - r.m_template.page.margins.right()), cache(c)
    {
    }

    using Metrics = TextCache::Font;

    // The font of a text element and its measures on the device, made once per element.
    Metrics &metricsOf(const Element &e)
    {
        std::shared_ptr<Metrics> &m = cache.fonts[&e];
        if (!m)
            m = std::make_shared<Metrics>(makeFont(e), ev.device);
        return *m;
    }

    // One line of text placed in the box as QPainter::drawText places it, drawn from a layout
    // shaped once per print. The caller has found that it fits (Metrics::plainLine), so it is
    // drawn unclipped, as drawText would draw it.
    void drawLine(Metrics &m, const QRectF &box, int flags, const QString &text)
    {
        auto it = m.lines.constFind(text);
        if (it == m.lines.cend()) {
            if (m.lines.size() >= kLinesPerElement)
                m.lines.clear();
            auto l = std::make_shared<QTextLayout>(text, m.font, ev.device);
            l->setTextOption(QTextOption(Qt::AlignLeft)); // the box aligns the line, below
            l->setCacheEnabled(true);                     // keeps the glyphs after endLayout()
            l->beginLayout();
            QTextLine line = l->createLine();
            line.setLineWidth(0x01000000);
            line.setPosition(QPointF(0, 0));
            l->endLayout();
            it = m.lines.insert(text, l);
        }
        const QTextLine line = (*it)->lineAt(0);
        const double height = line.ascent() + line.descent();
        if (height > box.height()) { // a fallback font taller than the element's
            painter.drawText(box, flags, text);
            return;
        }
        double x = 0, y = 0;
        if (flags & Qt::AlignBottom)
            y = box.height() - height;
        else if (flags & Qt::AlignVCenter)
            y = (box.height() - height) / 2;
        if (flags & Qt::AlignRight)
            x = box.width() - line.horizontalAdvance();
        else if (flags & Qt::AlignHCenter)
            x = (box.width() - line.horizontalAdvance()) / 2;
        line.draw(&painter, QPointF(box.x() + x, box.y() + y));
    }

    QRectF rectPx(const PlacedBand &pb, const QRectF &mm) const
    {
        return QRectF(ev.px(left + mm.x()), ev.py(top + pb.y + mm.y()), ev.px(mm.width()), ev.py(mm.height()));
    }

    void paintBand(PlacedBand pb)
    {
        const Band &b = *pb.band;
        if (b.kind == BandKind::PageHeader)
            pb.row = pg.firstRow;
        else if (b.kind == BandKind::PageFooter)
            pb.row = pg.lastRow;
        if (b.fill.isValid())
            painter.fillRect(rectPx(pb, QRectF(0, 0, width, pb.height)), b.fill);
        if (b.kind == BandKind::Detail && b.stripe.isValid() && pb.stripe % 2 == 1)
            painter.fillRect(rectPx(pb, QRectF(0, 0, width, pb.height)), b.stripe);
        for (const Element &e : b.elements) {
            switch (e.kind) {
            case ElementKind::Text:
                paintText(e, pb);
                break;
            case ElementKind::Line:
                paintLine(e, pb);
                break;
            case ElementKind::Box:
                paintBox(e, pb);
                break;
            case ElementKind::Picture:
                paintPicture(e, pb);
                break;
            case ElementKind::BarChart:
                paintChart(e, pb);
                break;
            }
        }
    }

    double penPx(const Element &e) const { return std::max(1.0, ev.px(e.lineWidth)); }

    void paintText(const Element &e, const PlacedBand &pb)
    {
        const Band &b = *pb.band;
        QRectF mm = e.rect;
        if (pb.height > b.height + 1e-6) {
            if (e.grow)
                mm.setHeight(ev.grownHeight(e, pb));
            else if (e.rect.y() <= 1e-6 && std::fabs(e.rect.height() - b.height) < 1e-6)
                mm.setHeight(pb.height); // a cell as tall as its band stays so
        }
        const QRectF r = rectPx(pb, mm);
        if (e.fill.isValid())
            painter.fillRect(r, e.fill);
        const PrintedText t = ev.printed(e, pb);
        if (!t.text.isEmpty()) {
            painter.setPen(e.color);
            const QRectF inner = r.adjusted(ev.px(kPadX), ev.py(kPadY), -ev.px(kPadX), -ev.py(kPadY));
            if (t.isNumber)
                drawNumber(e, inner, t.text);
            else if (e.wrap)
                drawWrapped(e, r, inner, t.text);
            else
                drawElided(e, inner, t.text);
        }
        drawFrame(painter, r, e, penPx(e));
    }

    // Lines broken to the box. When they need more height than the box has (a long name on a
    // card), they print smaller, down to the share a number may shrink to; what still does not
    // fit is cut at the box's lower edge, the first lines whole.
    void drawWrapped(const Element &e, const QRectF &box, const QRectF &inner, const QString &text)
    {
        // Most such cells hold one short line: when it surely fits the box, it is drawn as it is,
        // without a clip (the dear path below shapes it once more to measure it).
        Metrics &m = metricsOf(e);
        if (m.plainLine(text, inner)) {
            painter.setFont(m.font);
            drawLine(m, inner, ev.textFlags(e), text);
            return;
        }
        QFont f = m.font;
        int flags = ev.textFlags(e);
        if (!e.grow) {
            const double size = e.fontSize > 0 ? e.fontSize : 9;
            const double smallest = std::max(size * kSmallestShare, std::min(size, kSmallestPoints));
            auto tall = [&](const QFont &font) {
                return QFontMetricsF(font, ev.device).boundingRect(inner, flags, text).height() > inner.height() + 0.5;
            };
            for (double s = size; tall(f) && s > smallest;) {
                s = std::max(smallest, s - 0.5);
                f = makeFont(e, s);
            }
            if (tall(f))
                flags = (flags & ~int(Qt::AlignVertical_Mask)) | Qt::AlignTop;
        }
        painter.setFont(f);
        painter.save();
        painter.setClipRect(box);
        painter.drawText(inner, flags, text);
        painter.restore();
    }

    // Text on one line, cut short with "…" where the box ends.
    void drawElided(const Element &e, const QRectF &inner, const QString &text)
    {
        Metrics &m = metricsOf(e);
        painter.setFont(m.font);
        QString line = text;
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (m.plainLine(line, inner))
            return drawLine(m, inner, ev.textFlags(e), line);
        if (!m.fits(line, inner.width()))
            line = m.fm.elidedText(line, Qt::ElideRight, inner.width());
        painter.drawText(inner, ev.textFlags(e), line);
    }

    // A number never loses a digit: when it does not fit, it is printed smaller, and when it
    // does not fit at the smallest size either, it runs over the box on its free side.
    void drawNumber(const Element &e, const QRectF &inner, QString text)
    {
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        const double size = e.fontSize > 0 ? e.fontSize : 9;
        const double smallest = std::max(size * kSmallestShare, std::min(size, kSmallestPoints));
        Metrics &m = metricsOf(e);
        QFont f = m.font;
        // A number that surely fits is drawn as it is, shaped only once.
        if (m.plainLine(text, inner)) {
            painter.setFont(f);
            return drawLine(m, inner, int(e.align) & ~int(Qt::AlignJustify), text);
        }
        double w = m.fits(text, inner.width()) ? 0 : m.fm.horizontalAdvance(text);
        if (w > inner.width()) {
            // Text width follows the size closely; the last steps catch what hinting adds.
            double s = std::max(smallest, size * inner.width() / w);
            for (;;) {
                f = makeFont(e, s);
                w = QFontMetricsF(f, ev.device).horizontalAdvance(text);
                if (w <= inner.width() || s <= smallest)
                    break;
                s = std::max(smallest, s - 0.25);
            }
        }
        painter.setFont(f);
        const int flags = (int(e.align) & ~int(Qt::AlignJustify)) | Qt::TextSingleLine | Qt::TextDontClip;
        painter.drawText(overflowRect(inner, w, e.align), flags, text);
    }

    void paintLine(const Element &e, const PlacedBand &pb)
    {
        painter.setPen(QPen(e.color, penPx(e), e.lineStyle, Qt::FlatCap));
        painter.drawLine(QPointF(ev.px(left + e.p1.x()), ev.py(top + pb.y + e.p1.y())),
                         QPointF(ev.px(left + e.p2.x()), ev.py(top + pb.y + e.p2.y())));
    }

    void paintBox(const Element &e, const PlacedBand &pb)
    {
        const QRectF r = rectPx(pb, e.rect);
        painter.setPen(e.lineWidth > 0 ? QPen(e.color, penPx(e), e.lineStyle) : QPen(Qt::NoPen));
        painter.setBrush(e.fill.isValid() ? QBrush(e.fill) : QBrush(Qt::NoBrush));
        if (e.radius > 0)
            painter.drawRoundedRect(r, ev.px(e.radius), ev.py(e.radius));
        else
            painter.drawRect(r);
        painter.setBrush(Qt::NoBrush);
    }

    void paintPicture(const Element &e, const PlacedBand &pb)
    {
        const QRectF r = rectPx(pb, e.rect);
        QImage img = e.image;
        if (!e.field.isEmpty()) {
            const QVariant v = ev.field(pb.row, e.field);
            if (v.typeId() == QMetaType::QByteArray)
                img = QImage::fromData(v.toByteArray());
        }
        drawImage(painter, r, img, e.keepAspect);
        drawFrame(painter, r, e, penPx(e));
    }

    // The rows of a chart: its band's group, its page, or the whole report.
    void chartScope(const PlacedBand &pb, int &first, int &last) const
    {
        const BandKind kind = pb.band->kind;
        first = 0;
        last = int(report.rows().rows.size()) - 1;
        if (kind == BandKind::GroupHeader || kind == BandKind::GroupFooter) {
            first = pb.scopeFirst;
            last = pb.scopeLast;
        } else if (kind == BandKind::PageHeader || kind == BandKind::PageFooter) {
            first = pg.firstRow;
            last = first < 0 ? -1 : pg.lastRow;
        }
    }

    void paintChart(const Element &e, const PlacedBand &pb)
    {
        int first = 0, last = -1;
        chartScope(pb, first, last);
        const ChartData data = chartData(e, report.rows(), first, last);
        const QRectF area = rectPx(pb, e.rect);
        if (e.fill.isValid())
            painter.fillRect(area, e.fill);
        QFont f(e.fontFamily);
        f.setPointSizeF(e.fontSize);
        const double titleBottom = drawChartTitle(e, area, f);
        painter.setFont(f);
        const QFontMetricsF fm(f, ev.device);
        const QString fmt = e.format.isEmpty() ? QStringLiteral("#,##0") : e.format;
        // Four grid steps of a round size.
        const double top = data.values.isEmpty() ? 0 : *std::max_element(data.values.begin(), data.values.end());
        const double maxV = 4 * chartStep(top, fmt);
        const double labelW = fm.horizontalAdvance(formatNumber(maxV, fmt)) + ev.px(1.5);
        const QRectF plot(area.left() + labelW, titleBottom + fm.height() / 2, area.width() - labelW - ev.px(1),
                          area.bottom() - titleBottom - fm.height() * 1.6 - fm.height() / 2);
        if (plot.width() <= 0 || plot.height() <= 0)
            return;
        drawChartGrid(e, area, plot, fm, maxV, fmt);
        drawChartBars(e, plot, fm, data, maxV, fmt);
    }

    // The chart's title, bold and a little larger; returns where the plot may start.
    double drawChartTitle(const Element &e, const QRectF &area, const QFont &f)
    {
        double topPx = area.top() + ev.py(1);
        if (e.title.isEmpty())
            return topPx;
        QFont tf = f;
        tf.setBold(true);
        tf.setPointSizeF(e.fontSize + 1.5);
        painter.setFont(tf);
        painter.setPen(e.color);
        const double th = QFontMetricsF(tf, ev.device).height();
        painter.drawText(QRectF(area.left(), topPx, area.width(), th), Qt::AlignHCenter | Qt::AlignVCenter, e.title);
        return topPx + th + ev.py(1);
    }

    void drawChartGrid(const Element &e, const QRectF &area, const QRectF &plot, const QFontMetricsF &fm, double maxV,
                       const QString &fmt)
    {
        const double labelW = plot.left() - area.left();
        const QPen grid(QColor(0xc8, 0xc8, 0xc8), 1);
        painter.setPen(grid);
        for (int g = 0; g <= 4; ++g) {
            const double gy = plot.bottom() - plot.height() * g / 4;
            painter.drawLine(QPointF(plot.left(), gy), QPointF(plot.right(), gy));
            painter.setPen(e.color);
            painter.drawText(QRectF(area.left(), gy - fm.height() / 2, labelW - ev.px(1), fm.height()),
                             Qt::AlignRight | Qt::AlignVCenter, formatNumber(maxV * g / 4, fmt));
            painter.setPen(grid);
        }
        painter.setPen(QPen(e.color, std::max(1.0, ev.px(0.25))));
        painter.drawLine(plot.bottomLeft(), plot.bottomRight());
        painter.drawLine(plot.bottomLeft(), plot.topLeft());
    }

    void drawChartBars(const Element &e, const QRectF &plot, const QFontMetricsF &fm, const ChartData &data, double maxV,
                       const QString &fmt)
    {
        const int count = int(data.values.size());
        for (int i = 0; i < count; ++i) {
            const double slot = plot.width() / count;
            const double bw = slot * 0.64;
            const double h = plot.height() * std::max(0.0, data.values[i]) / maxV;
            const QRectF bar(plot.left() + slot * i + (slot - bw) / 2, plot.bottom() - h, bw, h);
            painter.fillRect(bar, e.barColor);
            painter.setPen(e.color);
            painter.drawText(QRectF(plot.left() + slot * i, bar.top() - fm.height(), slot, fm.height()),
                             Qt::AlignHCenter | Qt::AlignBottom,
                             fmt.isEmpty() ? formatNumber(data.values[i], fmt) : formatValue(data.labels[i], fmt));
            painter.drawText(QRectF(plot.left() + slot * i, plot.bottom() + ev.py(0.5), slot, fm.height()),
                             Qt::AlignHCenter | Qt::AlignTop,
                             fm.elidedText(data.categories[i], Qt::ElideRight, slot - ev.px(0.5)));
        }
    }
};

void Report::paintPage(QPainter &painter, QPaintDevice *device, const Layout &layout, int page) const
{
    Private ev(*this, device);
    ev.layout = &layout;
    ev.page = page;
    if (layout.totals)
        ev.totals = layout.totals; // the sums are built once per layout, not once per page
    // Fonts and shaped lines are kept with the layout for the device it is painted on; a page
    // painted on a device of another resolution makes its own.
    std::shared_ptr<TextCache> cache = layout.text;
    if (!cache || cache->dpiX != ev.dpiX || cache->dpiY != ev.dpiY)
        cache = newTextCache(ev.dpiX, ev.dpiY);
    PagePainter p(*this, painter, ev, layout.pages[page], *cache);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PlacedBand &pb : layout.pages[page].bands)
        p.paintBand(pb);
    painter.restore();
}

} // namespace Reports
