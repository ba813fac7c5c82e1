#include "Report.h"
#include "Engine.h"
#include "Format.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace Reports {

namespace {

constexpr double kPadX = 0.6; // millimetres between a text's frame and its letters
constexpr double kPadY = 0.2;

QFont makeFont(const Element &e)
{
    QFont f(e.fontFamily);
    f.setPointSizeF(e.fontSize > 0 ? e.fontSize : 9);
    f.setBold(e.bold);
    f.setItalic(e.italic);
    f.setUnderline(e.underline);
    f.setStyleStrategy(QFont::PreferOutline);
    // A spacing too small to see keeps the shaper from joining letters into ligatures, so
    // that a search in the PDF finds "ff" and "fi" as typed.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
    return f;
}

bool sameKey(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a == b)
        return true;
    return a.toString() == b.toString();
}

} // namespace

int DataSet::indexOf(const QString &field) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Works out placeholders and measures text for one pass over one device.
struct Report::Private {
    const Report &report;
    const DataSet &ds;
    QPaintDevice *device;
    double dpiX, dpiY;
    const Layout *layout = nullptr; // known in the second pass
    int page = -1;
    mutable QHash<int, QList<double>> sums; // per field: running sums from the first row
    mutable QHash<int, QList<int>> counts;  // per field: running counts of non-Null values

    Private(const Report &r, QPaintDevice *d) : report(r), ds(r.rows()), device(d), dpiX(d->logicalDpiX()), dpiY(d->logicalDpiY())
    {
    }

    double px(double mm) const { return mm * dpiX / 25.4; }
    double py(double mm) const { return mm * dpiY / 25.4; }
    double mmY(double pixels) const { return pixels * 25.4 / dpiY; }

    QVariant field(int row, const QString &name) const
    {
        if (row < 0 || row >= ds.rows.size())
            return {};
        const int c = ds.indexOf(name);
        return c < 0 ? QVariant() : ds.rows[row].value(c);
    }

    void prepare(int column) const
    {
        if (sums.contains(column))
            return;
        QList<double> s(ds.rows.size() + 1, 0.0);
        QList<int> c(ds.rows.size() + 1, 0);
        for (int i = 0; i < ds.rows.size(); ++i) {
            const QVariant v = ds.rows[i].value(column);
            const bool present = v.isValid() && !v.isNull();
            s[i + 1] = s[i] + (present ? toNumber(v) : 0.0);
            c[i + 1] = c[i] + (present ? 1 : 0);
        }
        sums.insert(column, s);
        counts.insert(column, c);
    }

    QVariant aggregate(const TextPart &p, int first, int last) const
    {
        if (p.function == QLatin1String("Count") && p.text.isEmpty())
            return std::max(0, last - first + 1);
        const int c = ds.indexOf(p.text);
        if (c < 0 || last < first)
            return p.function == QLatin1String("Count") || p.function == QLatin1String("Sum") ? QVariant(0) : QVariant();
        if (p.function == QLatin1String("Min") || p.function == QLatin1String("Max")) {
            QVariant best;
            for (int i = first; i <= last; ++i) {
                const QVariant v = ds.rows[i].value(c);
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
                if ((p.function == QLatin1String("Min")) == less)
                    best = v;
            }
            return best;
        }
        prepare(c);
        const double sum = sums[c][last + 1] - sums[c][first];
        const int count = counts[c][last + 1] - counts[c][first];
        if (p.function == QLatin1String("Count"))
            return count;
        if (p.function == QLatin1String("Avg"))
            return count ? QVariant(sum / count) : QVariant();
        return sum;
    }

    // The rows a placeholder's aggregate speaks for, printed in the given band.
    void scopeOf(const TextPart &p, const PlacedBand &pb, int &first, int &last) const
    {
        const BandKind kind = pb.band->kind;
        const int n = int(ds.rows.size());
        TextPart::Scope s = p.scope;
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
            last = kind == BandKind::Detail ? pb.row : n - 1;
        }
    }

    QString text(const Element &e, const PlacedBand &pb) const
    {
        QString out;
        bool hidden = false;
        for (const TextPart &p : e.parts) {
            QVariant v;
            switch (p.kind) {
            case TextPart::Kind::Literal:
                out += p.text;
                continue;
            case TextPart::Kind::Field:
                v = field(pb.row, p.text);
                break;
            case TextPart::Kind::Aggregate: {
                int first = 0, last = -1;
                scopeOf(p, pb, first, last);
                v = aggregate(p, first, last);
                break;
            }
            case TextPart::Kind::PageNumber:
                v = page + 1;
                break;
            case TextPart::Kind::PageCount:
                v = layout ? int(layout->pages.size()) : 999;
                break;
            case TextPart::Kind::PrintDate:
                v = report.m_printAt.isValid() ? report.m_printAt.date() : QDate::currentDate();
                break;
            case TextPart::Kind::PrintTime:
                out += formatValue(QVariant((report.m_printAt.isValid() ? report.m_printAt : QDateTime::currentDateTime())
                                                .time()
                                                .toString(p.format.isEmpty() ? QStringLiteral("HH:mm") : p.format)),
                                   QString());
                continue;
            case TextPart::Kind::LineNumber:
                v = pb.stripe + 1;
                break;
            }
            if (e.hideZero) {
                bool num = false;
                if (toNumber(v, &num) == 0 && num)
                    hidden = true;
            }
            out += formatValue(v, p.format);
        }
        return hidden ? QString() : out;
    }

    int textFlags(const Element &e) const { return int(e.align) | (e.wrap ? Qt::TextWordWrap : Qt::TextSingleLine); }

    // The height in millimetres that a growing text needs.
    double grownHeight(const Element &e, const PlacedBand &pb) const
    {
        const QString t = text(e, pb);
        if (t.isEmpty())
            return e.rect.height();
        const QFontMetricsF fm(makeFont(e), device);
        const QRectF r = fm.boundingRect(QRectF(0, 0, std::max(1.0, px(e.rect.width() - 2 * kPadX)), 1e7), textFlags(e), t);
        return std::max(e.rect.height(), mmY(r.height()) + 2 * kPadY + 0.3);
    }

    double bandHeight(const PlacedBand &pb) const
    {
        double h = pb.band->height;
        if (!pb.band->canGrow())
            return h;
        for (const Element &e : pb.band->elements)
            if (e.kind == ElementKind::Text && e.grow)
                h = std::max(h, e.rect.y() + grownHeight(e, pb));
        return h;
    }
};

Report::Report() = default;
Report::~Report() = default;

bool Report::loadFromFile(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return false;
    }
    if (!loadFromData(f.readAll(), QFileInfo(path).absolutePath(), error)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, *error);
        return false;
    }
    m_fileName = path;
    return true;
}

bool Report::loadFromData(const QByteArray &xml, const QString &baseDir, QString *error)
{
    QString why;
    std::optional<Template> t = Template::parse(xml, baseDir, &why);
    if (!t) {
        if (error)
            *error = why;
        return false;
    }
    m_template = std::move(*t);
    for (Band *b : m_template.bands())
        for (Element &e : b->elements)
            if (e.kind == ElementKind::Text) {
                // The text as written, without the indentation of the XML around it.
                QString s = e.source.trimmed();
                QList<TextPart> parts;
                parseText(s, parts, nullptr);
                e.parts = parts;
            }
    m_data = QList<DataSet>(m_template.dataNames.size());
    m_fileName.clear();
    m_loaded = true;
    return true;
}

Element *Report::findElement(const QString &name)
{
    return m_template.findElement(name);
}

DataSet *Report::findData(const QString &name)
{
    for (int i = 0; i < m_template.dataNames.size(); ++i)
        if (m_template.dataNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return &m_data[i];
    return nullptr;
}

bool Report::hasData(const QString &name) const
{
    for (const QString &n : m_template.dataNames)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool Report::setData(const QString &name, DataSet rows)
{
    DataSet *d = findData(name);
    if (!d)
        return false;
    *d = std::move(rows);
    const QString sort = m_template.dataSorts.value(int(d - m_data.data()));
    if (sort.isEmpty())
        return true;
    // The template's print order, stable so that equal keys keep the order they came in.
    struct Key {
        int column;
        bool descending;
    };
    QList<Key> keys;
    for (const QString &part : sort.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        const int c = d->indexOf(words.value(0));
        if (c >= 0)
            keys << Key{c, words.value(1).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0};
    }
    // Each row's keys are read once: Null, number, or text (dates compare as their ISO text).
    struct Value {
        int kind; // 0 Null, 1 number, 2 text
        double number;
        QString text;
    };
    QList<QList<Value>> values(d->rows.size());
    for (int r = 0; r < d->rows.size(); ++r) {
        for (const Key &k : keys) {
            const QVariant &v = d->rows[r].value(k.column);
            Value val{0, 0, QString()};
            if (v.isValid() && !v.isNull()) {
                bool num = false;
                val.number = toNumber(v, &num);
                val.kind = num ? 1 : 2;
                if (!num)
                    val.text = v.toString();
            }
            values[r] << val;
        }
    }
    QList<int> order(d->rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int i = 0; i < keys.size(); ++i) {
            const Value &x = values[a][i], &y = values[b][i];
            int cmp = 0;
            if (x.kind != y.kind)
                cmp = x.kind < y.kind ? -1 : 1; // Null first, then numbers, then text
            else if (x.kind == 1)
                cmp = x.number < y.number ? -1 : (x.number > y.number ? 1 : 0);
            else if (x.kind == 2)
                cmp = QString::compare(x.text, y.text, Qt::CaseInsensitive);
            if (cmp != 0)
                return keys[i].descending ? cmp > 0 : cmp < 0;
        }
        return false;
    });
    QList<QVariantList> sorted;
    sorted.reserve(order.size());
    for (int i : order)
        sorted << std::move(d->rows[i]);
    d->rows = std::move(sorted);
    return true;
}

bool Report::setPicture(const QString &name, const QImage &image)
{
    Element *e = findElement(name);
    if (!e || e->kind != ElementKind::Picture)
        return false;
    e->image = image;
    return true;
}

const DataSet &Report::rows() const
{
    static const DataSet none;
    return m_data.isEmpty() ? none : m_data.first();
}

Layout Report::layout(QPaintDevice *device) const
{
    Private ev(*this, device);
    const DataSet &ds = rows();
    const int n = int(ds.rows.size());
    const int levels = int(m_template.groups.size());
    const PageSetup &ps = m_template.page;
    const double bodyHeight = ps.size.height() - ps.margins.top() - ps.margins.bottom();
    const double bottom = bodyHeight - (m_template.pageFooter ? m_template.pageFooter->height : 0.0);

    // Where each group starts and ends: a change of any outer key starts every inner group anew.
    QList<int> keyCol(levels);
    for (int k = 0; k < levels; ++k)
        keyCol[k] = ds.indexOf(m_template.groups[k].key);
    QList<QList<int>> segStart(levels, QList<int>(n)), segEnd(levels, QList<int>(n));
    QList<int> changeLevel(n, 0); // outermost level whose group starts at the row (levels: none)
    for (int i = 0; i < n; ++i) {
        int lvl = levels;
        if (i == 0) {
            lvl = 0;
        } else {
            for (int k = 0; k < levels; ++k) {
                const int c = keyCol[k];
                if (c >= 0 && !sameKey(ds.rows[i].value(c), ds.rows[i - 1].value(c))) {
                    lvl = k;
                    break;
                }
            }
        }
        changeLevel[i] = lvl;
    }
    for (int k = 0; k < levels; ++k) {
        int start = 0;
        for (int i = 0; i < n; ++i) {
            if (changeLevel[i] <= k)
                start = i;
            segStart[k][i] = start;
        }
        int end = n - 1;
        for (int i = n - 1; i >= 0; --i) {
            segEnd[k][i] = end;
            if (changeLevel[i] <= k)
                end = i - 1;
        }
    }

    Layout out;
    double y = 0;
    double bodyTop = 0;
    int openLevels = 0;
    int currentRow = 0;

    auto groupBand = [&](int k, bool footer, int row) {
        PlacedBand pb;
        pb.band = footer ? &*m_template.groups[k].footer : &*m_template.groups[k].header;
        pb.scopeFirst = segStart[k][row];
        pb.scopeLast = segEnd[k][row];
        pb.row = footer ? pb.scopeLast : pb.scopeFirst;
        pb.groupFirst = pb.scopeFirst;
        return pb;
    };
    auto put = [&](PlacedBand pb) {
        pb.y = y;
        pb.height = ev.bandHeight(pb);
        y += pb.height;
        out.pages.last().bands << pb;
    };
    auto newPage = [&]() {
        out.pages.append(Layout::Page());
        y = 0;
        const bool first = out.pages.size() == 1;
        if (first && m_template.reportHeader) {
            PlacedBand pb;
            pb.band = &*m_template.reportHeader;
            pb.row = n > 0 ? 0 : -1;
            pb.scopeLast = n - 1;
            put(pb);
        }
        if (m_template.pageHeader && (!first || m_template.pageHeader->onFirstPage)) {
            PlacedBand pb;
            pb.band = &*m_template.pageHeader;
            put(pb);
        }
        if (n > 0) {
            for (int k = 0; k < openLevels; ++k) {
                const Group &g = m_template.groups[k];
                if (g.header && g.repeatHeader)
                    put(groupBand(k, false, currentRow));
            }
        }
        bodyTop = y;
    };
    // Places a band, first turning the page when it does not fit and the page holds more than its headers.
    auto place = [&](PlacedBand pb, double keepWith = 0) {
        const double h = ev.bandHeight(pb);
        if (y + h + keepWith > bottom + 1e-6 && y > bodyTop + 1e-6)
            newPage();
        put(pb);
    };

    newPage();
    for (int i = 0; i < n; ++i) {
        const int lvl = changeLevel[i];
        if (lvl < levels && i > 0) {
            // Close the groups that end before this row, innermost first.
            for (int k = openLevels - 1; k >= lvl; --k) {
                if (m_template.groups[k].footer)
                    place(groupBand(k, true, i - 1));
                openLevels = k;
            }
        }
        currentRow = i;
        if (lvl < levels) {
            openLevels = std::min(openLevels, lvl);
            for (int k = lvl; k < levels; ++k) {
                const Group &g = m_template.groups[k];
                if (g.newPage && y > bodyTop + 1e-6 && k == lvl && i > 0) {
                    openLevels = k;
                    newPage();
                }
                if (g.header) {
                    // A group header never stays alone at the foot of a page: it keeps the headers
                    // below it and the first detail row with it.
                    double keep = 0;
                    for (int j = k + 1; j < levels; ++j)
                        if (m_template.groups[j].header)
                            keep += m_template.groups[j].header->height;
                    if (m_template.detail)
                        keep += m_template.detail->height;
                    place(groupBand(k, false, i), keep);
                }
                openLevels = k + 1;
            }
        }
        if (m_template.detail) {
            PlacedBand pb;
            pb.band = &*m_template.detail;
            pb.row = i;
            pb.scopeFirst = 0;
            pb.scopeLast = n - 1;
            pb.groupFirst = levels > 0 ? segStart[levels - 1][i] : 0;
            pb.stripe = i - pb.groupFirst;
            place(pb);
            Layout::Page &pg = out.pages.last();
            if (pg.firstRow < 0)
                pg.firstRow = i;
            pg.lastRow = i;
        }
    }
    if (n > 0) {
        for (int k = openLevels - 1; k >= 0; --k) {
            if (m_template.groups[k].footer)
                place(groupBand(k, true, n - 1));
            openLevels = k;
        }
    }
    if (m_template.summary) {
        PlacedBand pb;
        pb.band = &*m_template.summary;
        pb.row = n - 1;
        pb.scopeLast = n - 1;
        place(pb);
    }
    if (m_template.pageFooter) {
        for (int p = 0; p < out.pages.size(); ++p) {
            if ((p == 0 && !m_template.pageFooter->onFirstPage) ||
                (p == out.pages.size() - 1 && p > 0 && !m_template.pageFooter->onLastPage))
                continue;
            PlacedBand pb;
            pb.band = &*m_template.pageFooter;
            pb.y = bottom;
            pb.height = m_template.pageFooter->height;
            out.pages[p].bands << pb;
        }
    }
    return out;
}

namespace {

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

} // namespace

void Report::paintPage(QPainter &painter, QPaintDevice *device, const Layout &layout, int page) const
{
    Private ev(*this, device);
    ev.layout = &layout;
    ev.page = page;
    const Layout::Page &pg = layout.pages[page];
    const PageSetup &ps = m_template.page;
    const double left = ps.margins.left();
    const double top = ps.margins.top();
    const double width = ps.size.width() - ps.margins.left() - ps.margins.right();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (PlacedBand pb : pg.bands) {
        const Band &b = *pb.band;
        if (b.kind == BandKind::PageHeader) {
            pb.row = pg.firstRow;
        } else if (b.kind == BandKind::PageFooter) {
            pb.row = pg.lastRow;
        }
        auto rectPx = [&](const QRectF &mm) {
            return QRectF(ev.px(left + mm.x()), ev.py(top + pb.y + mm.y()), ev.px(mm.width()), ev.py(mm.height()));
        };
        if (b.fill.isValid())
            painter.fillRect(rectPx(QRectF(0, 0, width, pb.height)), b.fill);
        if (b.kind == BandKind::Detail && b.stripe.isValid() && pb.stripe % 2 == 1)
            painter.fillRect(rectPx(QRectF(0, 0, width, pb.height)), b.stripe);
        for (const Element &e : b.elements) {
            const double penPx = std::max(1.0, ev.px(e.lineWidth));
            switch (e.kind) {
            case ElementKind::Text: {
                QRectF mm = e.rect;
                if (pb.height > b.height + 1e-6) {
                    if (e.grow)
                        mm.setHeight(ev.grownHeight(e, pb));
                    else if (e.rect.y() <= 1e-6 && std::fabs(e.rect.height() - b.height) < 1e-6)
                        mm.setHeight(pb.height); // a cell as tall as its band stays so
                }
                const QRectF r = rectPx(mm);
                if (e.fill.isValid())
                    painter.fillRect(r, e.fill);
                const QString t = ev.text(e, pb);
                if (!t.isEmpty()) {
                    const QFont f = makeFont(e);
                    painter.setFont(f);
                    painter.setPen(e.color);
                    const QRectF inner = r.adjusted(ev.px(kPadX), ev.py(kPadY), -ev.px(kPadX), -ev.py(kPadY));
                    if (e.wrap) {
                        painter.save();
                        painter.setClipRect(r);
                        painter.drawText(inner, ev.textFlags(e), t);
                        painter.restore();
                    } else {
                        const QFontMetricsF fm(f, device);
                        QString line = t;
                        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
                        painter.drawText(inner, ev.textFlags(e), fm.elidedText(line, Qt::ElideRight, inner.width()));
                    }
                }
                drawFrame(painter, r, e, penPx);
                break;
            }
            case ElementKind::Line:
                painter.setPen(QPen(e.color, penPx, e.lineStyle, Qt::FlatCap));
                painter.drawLine(QPointF(ev.px(left + e.p1.x()), ev.py(top + pb.y + e.p1.y())),
                                 QPointF(ev.px(left + e.p2.x()), ev.py(top + pb.y + e.p2.y())));
                break;
            case ElementKind::Box: {
                const QRectF r = rectPx(e.rect);
                painter.setPen(e.lineWidth > 0 ? QPen(e.color, penPx, e.lineStyle) : QPen(Qt::NoPen));
                painter.setBrush(e.fill.isValid() ? QBrush(e.fill) : QBrush(Qt::NoBrush));
                if (e.radius > 0)
                    painter.drawRoundedRect(r, ev.px(e.radius), ev.py(e.radius));
                else
                    painter.drawRect(r);
                painter.setBrush(Qt::NoBrush);
                break;
            }
            case ElementKind::Picture: {
                const QRectF r = rectPx(e.rect);
                QImage img = e.image;
                if (!e.field.isEmpty()) {
                    const QVariant v = ev.field(pb.row, e.field);
                    if (v.typeId() == QMetaType::QByteArray)
                        img = QImage::fromData(v.toByteArray());
                }
                drawImage(painter, r, img, e.keepAspect);
                drawFrame(painter, r, e, penPx);
                break;
            }
            case ElementKind::BarChart: {
                int first = 0, last = int(rows().rows.size()) - 1;
                if (b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter) {
                    first = pb.scopeFirst;
                    last = pb.scopeLast;
                } else if (b.kind == BandKind::PageHeader || b.kind == BandKind::PageFooter) {
                    first = pg.firstRow;
                    last = first < 0 ? -1 : pg.lastRow;
                }
                // Categories in the order they first appear.
                QStringList cats;
                QHash<QString, double> sum;
                QHash<QString, int> cnt;
                const int cc = rows().indexOf(e.category), vc = rows().indexOf(e.value);
                for (int i = first; i <= last && cc >= 0; ++i) {
                    const QString c = formatValue(rows().rows[i].value(cc), QString());
                    if (!sum.contains(c)) {
                        cats << c;
                        sum[c] = 0;
                        cnt[c] = 0;
                    }
                    if (vc >= 0)
                        sum[c] += toNumber(rows().rows[i].value(vc));
                    ++cnt[c];
                }
                QList<double> values;
                for (const QString &c : cats) {
                    if (e.aggregate == QLatin1String("count"))
                        values << cnt[c];
                    else if (e.aggregate == QLatin1String("avg"))
                        values << (cnt[c] ? sum[c] / cnt[c] : 0.0);
                    else
                        values << sum[c];
                }
                const QRectF area = rectPx(e.rect);
                if (e.fill.isValid())
                    painter.fillRect(area, e.fill);
                QFont f(e.fontFamily);
                f.setPointSizeF(e.fontSize);
                const QFontMetricsF fm(f, device);
                painter.setFont(f);
                double topPx = area.top() + ev.py(1);
                if (!e.title.isEmpty()) {
                    QFont tf = f;
                    tf.setBold(true);
                    tf.setPointSizeF(e.fontSize + 1.5);
                    painter.setFont(tf);
                    painter.setPen(e.color);
                    const double th = QFontMetricsF(tf, device).height();
                    painter.drawText(QRectF(area.left(), topPx, area.width(), th), Qt::AlignHCenter | Qt::AlignVCenter, e.title);
                    topPx += th + ev.py(1);
                    painter.setFont(f);
                }
                const QString fmt = e.format.isEmpty() ? QStringLiteral("#,##0") : e.format;
                // Four grid steps of a round size.
                const double maxV = 4 * niceCeiling((values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end())) / 4);
                const double labelW = fm.horizontalAdvance(formatNumber(maxV, fmt)) + ev.px(1.5);
                const QRectF plot(area.left() + labelW, topPx + fm.height() / 2, area.width() - labelW - ev.px(1),
                                  area.bottom() - topPx - fm.height() * 1.6 - fm.height() / 2);
                if (plot.width() <= 0 || plot.height() <= 0)
                    break;
                painter.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 1));
                for (int g = 0; g <= 4; ++g) {
                    const double gy = plot.bottom() - plot.height() * g / 4;
                    painter.drawLine(QPointF(plot.left(), gy), QPointF(plot.right(), gy));
                    painter.setPen(e.color);
                    painter.drawText(QRectF(area.left(), gy - fm.height() / 2, labelW - ev.px(1), fm.height()),
                                     Qt::AlignRight | Qt::AlignVCenter, formatNumber(maxV * g / 4, fmt));
                    painter.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 1));
                }
                painter.setPen(QPen(e.color, std::max(1.0, ev.px(0.25))));
                painter.drawLine(plot.bottomLeft(), plot.bottomRight());
                painter.drawLine(plot.bottomLeft(), plot.topLeft());
                const int count = int(values.size());
                for (int i = 0; i < count; ++i) {
                    const double slot = plot.width() / count;
                    const double bw = slot * 0.64;
                    const double h = plot.height() * std::max(0.0, values[i]) / maxV;
                    const QRectF bar(plot.left() + slot * i + (slot - bw) / 2, plot.bottom() - h, bw, h);
                    painter.fillRect(bar, e.barColor);
                    painter.setPen(e.color);
                    painter.drawText(QRectF(plot.left() + slot * i, bar.top() - fm.height(), slot, fm.height()),
                                     Qt::AlignHCenter | Qt::AlignBottom, formatNumber(values[i], fmt));
                    painter.drawText(QRectF(plot.left() + slot * i, plot.bottom() + ev.py(0.5), slot, fm.height()),
                                     Qt::AlignHCenter | Qt::AlignTop, fm.elidedText(cats[i], Qt::ElideRight, slot - ev.px(0.5)));
                }
                break;
            }
            }
        }
    }
    painter.restore();
}

int Report::print(QPagedPaintDevice *device) const
{
    const Layout l = layout(device);
    QPainter painter;
    if (!painter.begin(device))
        return 0;
    const int pages = std::max<int>(1, int(l.pages.size()));
    // A printer whose paper is smaller than the template's page gets the page shrunk to fit.
    const QSizeF paper = device->pageLayout().fullRectPoints().size() * (25.4 / 72.0);
    const QSizeF want = m_template.page.size;
    double scale = 1;
    if (!paper.isEmpty() && (paper.width() < want.width() - 1 || paper.height() < want.height() - 1))
        scale = std::min(paper.width() / want.width(), paper.height() / want.height());
    for (int i = 0; i < l.pages.size(); ++i) {
        if (i > 0)
            device->newPage();
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, device, l, i);
        painter.restore();
    }
    painter.end();
    return pages;
}

namespace {
QPageLayout pageLayoutOf(const PageSetup &ps)
{
    const double w = std::min(ps.size.width(), ps.size.height());
    const double h = std::max(ps.size.width(), ps.size.height());
    const bool landscape = ps.size.width() > ps.size.height();
    return QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}
} // namespace

bool Report::exportPdf(const QString &path, QString *error, int *pages) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    {
        QPdfWriter w(&file);
        w.setResolution(600);
        w.setPageLayout(pageLayoutOf(m_template.page));
        w.setTitle(m_template.title.isEmpty() ? QFileInfo(m_fileName).completeBaseName() : m_template.title);
        w.setCreator(QStringLiteral("HR office reports"));
        const int n = print(&w);
        if (pages)
            *pages = n;
        if (n == 0) {
            if (error)
                *error = QStringLiteral("%1: the PDF cannot be written").arg(path);
            return false;
        }
    }
    file.close();
    if (file.error() != QFile::NoError) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

int Report::pageCount() const
{
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(qRound(600 / 0.0254));
    probe.setDotsPerMeterY(qRound(600 / 0.0254));
    return std::max<int>(1, int(layout(&probe).pages.size()));
}

QImage Report::renderPage(int page, int dpi) const
{
    const PageSetup &ps = m_template.page;
    QImage img(qRound(ps.size.width() * dpi / 25.4), qRound(ps.size.height() * dpi / 25.4), QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    const Layout l = layout(&img);
    if (page < 0 || page >= l.pages.size())
        return img;
    QPainter p(&img);
    paintPage(p, &img, l, page);
    return img;
}

void Report::showPreview()
{
    engine().preview(*this);
}

void Report::design()
{
    engine().design(*this);
}

} // namespace Reports
