/*
 * Shows the template's page for editing and turns mouse and keys into edits of the shared
 * TemplateDocument. render() stacks the bands, each body under a caption strip, and has the report
 * engine paint them into a cached image at the zoom's resolution. paintEvent draws that image,
 * then the margins, captions, outlines and selection over it. Clicks are hit-tested in millimetres
 * against the band slots, and drags and arrow keys edit through change() and amend(), so one
 * gesture is one undo step. refresh() must follow each document change: it re-renders, resizes and
 * drops a selection that no longer exists.
 */
#include "DesignerPageView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace Reports {

namespace {
constexpr double kFrame = 16; // pixels of grey around the page

// Projects p onto segment ab and clamps the parameter to 0..1 so the nearest point stays on the
// segment; a zero-length segment measures to a. For a=(0,0), b=(10,0), p=(15,3): t=1.5 becomes 1,
// giving sqrt(25+9)≈5.83.
double distanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF d = b - a;
    const double len2 = d.x() * d.x() + d.y() * d.y();
    double t = len2 > 0 ? ((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF q = a + d * t - p;
    return std::sqrt(q.x() * q.x() + q.y() * q.y());
}
} // namespace

DesignerPageView::DesignerPageView(TemplateDocument &doc, QWidget *parent) : QWidget(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("PageView"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    render();
}

void DesignerPageView::setSelection(const DesignerSelection &s)
{
    if (s == m_selection)
        return;
    m_selection = s;
    update();
    emit selectionChanged(s);
}

void DesignerPageView::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    refresh();
}

QPointF DesignerPageView::origin() const
{
    return QPointF(kFrame, kFrame);
}

// x counts from the left margin and y from the band body's top, below its caption; an unknown band
// counts from the page top. At zoom 1, with left margin 10, slot top 25 and point (5, 2):
// 16+px(15)≈72.7 and 16+px(27)≈118.0.
QPointF DesignerPageView::toWidget(int band, const QPointF &mmPoint) const
{
    const Template &t = m_doc.current();
    const double top = band >= 0 && band < m_slots.size() ? m_slots[band].top : 0;
    return origin() + QPointF(px(t.page.margins.left() + mmPoint.x()), px(top + mmPoint.y()));
}

QSize DesignerPageView::sizeHint() const
{
    return QSize(int(std::ceil(px(m_doc.current().page.size.width()) + 2 * kFrame)),
                 int(std::ceil(px(m_pageHeight) + 2 * kFrame)));
}

// The selection is checked against the new template: a vanished band clears it, a vanished element
// leaves just its band. It is set only after rendering, so selectionChanged listeners see the new
// slots.
void DesignerPageView::refresh()
{
    const Template &t = m_doc.current();
    DesignerSelection s = m_selection;
    if (!TemplateDocument::band(t, s.band))
        s = DesignerSelection();
    else if (s.element >= 0 && !TemplateDocument::element(t, s))
        s.element = -1;
    render();
    resize(sizeHint());
    updateGeometry();
    update();
    if (!(s == m_selection))
        setSelection(s);
}

// The bands one below the other, each under its caption strip, painted by the engine: texts
// show their placeholders as written; charts draw over the sample rows.
void DesignerPageView::render()
{
    const Template &t = m_doc.current();
    const QList<const Band *> bands = t.bands();
    // Slots run from the top margin, each band adding its caption and then its body: top margin 10
    // and bands of 20 and 15 mm give body tops 15 and 40, and a height of 55 plus the bottom
    // margin.
    m_slots.clear();
    double y = t.page.margins.top();
    for (const Band *b : bands) {
        y += kCaption;
        m_slots << Slot{y, b->height};
        y += b->height;
    }
    m_pageHeight = y + t.page.margins.bottom();

    // A copy, so the document stays as it is: every text gets one literal part holding its source,
    // so the engine prints its placeholders as written.
    Template shown = t;
    for (Band *b : shown.bands())
        for (Element &e : b->elements)
            if (e.kind == ElementKind::Text) {
                TextPart literal;
                literal.text = e.source;
                e.parts = {literal};
            }
    Report r;
    r.setTemplate(shown);
    // The sample rows hold each field's name; a chart's value gets numbers, so that its bar shows.
    DataSet sample = TemplateDocument::sampleRows(t);
    for (const Band *b : bands)
        for (const Element &e : b->elements)
            if (e.kind == ElementKind::BarChart && sample.indexOf(e.value) >= 0)
                for (int i = 0; i < sample.rows.size(); ++i)
                    sample.rows[i][sample.indexOf(e.value)] = 1000 * (i + 1);
    if (!shown.dataNames.isEmpty())
        r.setData(shown.dataNames.first(), sample);

    Layout layout;
    Layout::Page page;
    page.firstRow = 0;
    page.lastRow = int(sample.rows.size()) - 1;
    const QList<const Band *> placed = r.reportTemplate().bands();
    // One page holds all sample rows and each band once, at its slot less the top margin; index i
    // addresses m_slots, so the copy must list its bands in t's order.
    for (int i = 0; i < placed.size(); ++i) {
        PlacedBand pb;
        pb.band = placed[i];
        pb.y = m_slots[i].top - t.page.margins.top();
        pb.height = placed[i]->height;
        pb.row = 0;
        pb.scopeFirst = 0;
        pb.scopeLast = page.lastRow;
        page.bands << pb;
    }
    layout.pages << page;

    // The image is sized in device pixels: at zoom 1 and pixel ratio 2, dots is 192 and a 210 mm
    // width gives ceil(1587.4)=1588 px, which drawImage shows at 794 logical pixels once the ratio
    // is set.
    const double ratio = devicePixelRatioF();
    const double dots = dpi() * ratio;
    m_image = QImage(int(std::ceil(t.page.size.width() * dots / 25.4)), int(std::ceil(m_pageHeight * dots / 25.4)),
                     QImage::Format_RGB32);
    m_image.setDotsPerMeterX(qRound(dots / 0.0254));
    m_image.setDotsPerMeterY(qRound(dots / 0.0254));
    m_image.fill(Qt::white);
    {
        QPainter p(&m_image);
        r.paintPage(p, &m_image, layout, 0);
    }
    m_image.setDevicePixelRatio(ratio);
}

// A line is measured by the box of its endpoints; the size is at least 1 px, so flat lines and
// empty elements still get a box.
QRectF DesignerPageView::elementRect(int band, const Element &e) const
{
    const QRectF r = e.kind == ElementKind::Line ? QRectF(e.p1, e.p2).normalized() : e.rect;
    const QPointF tl = toWidget(band, r.topLeft());
    return QRectF(tl, QSizeF(std::max(px(r.width()), 1.0), std::max(px(r.height()), 1.0)));
}

void DesignerPageView::paintEvent(QPaintEvent *)
{
    const Template &t = m_doc.current();
    QPainter p(this);
    p.fillRect(rect(), QColor(0x8a, 0x93, 0x9e));
    const QRectF pageRect(origin(), QSizeF(px(t.page.size.width()), px(m_pageHeight)));
    p.fillRect(pageRect.translated(3, 3), QColor(0x55, 0x5c, 0x66));
    p.drawImage(origin(), m_image);

    // The margins.
    p.setPen(QPen(QColor(0xc0, 0xc8, 0xd2), 1, Qt::DotLine));
    const double left = pageRect.left() + px(t.page.margins.left());
    const double right = pageRect.right() - px(t.page.margins.right());
    p.drawLine(QPointF(left, pageRect.top()), QPointF(left, pageRect.bottom()));
    p.drawLine(QPointF(right, pageRect.top()), QPointF(right, pageRect.bottom()));

    QFont captionFont = font();
    captionFont.setPixelSize(std::max(9, int(px(3.0))));
    const QList<const Band *> bands = t.bands();
    for (int i = 0; i < bands.size() && i < m_slots.size(); ++i) {
        const bool bandChosen = m_selection.band == i && m_selection.element < 0;
        const QRectF caption(left, pageRect.top() + px(m_slots[i].top - kCaption), right - left, px(kCaption) - 1);
        p.fillRect(caption, bandChosen ? QColor(0x2f, 0x6f, 0xb5) : QColor(0xe1, 0xe7, 0xee));
        p.setPen(bandChosen ? Qt::white : QColor(0x3a, 0x45, 0x52));
        p.setFont(captionFont);
        p.drawText(caption.adjusted(px(1), 0, -px(1), 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("%1  (%2 mm)").arg(TemplateDocument::bandCaption(t, i)).arg(bands[i]->height));
        const QRectF body(left, pageRect.top() + px(m_slots[i].top), right - left, px(m_slots[i].height));
        p.setPen(QPen(bandChosen ? QColor(0x2f, 0x6f, 0xb5) : QColor(0xb8, 0xc2, 0xcc), 1, Qt::DashLine));
        p.drawLine(body.bottomLeft(), body.bottomRight());

        // Every element's outline, so that empty texts and pictures without an image show.
        for (const Element &e : bands[i]->elements) {
            if (e.kind == ElementKind::Line)
                continue;
            const QRectF r = elementRect(i, e);
            p.setPen(QPen(QColor(0xa8, 0xb2, 0xbe), 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            if (e.kind == ElementKind::Picture && e.image.isNull()) {
                p.drawLine(r.topLeft(), r.bottomRight());
                p.drawLine(r.topRight(), r.bottomLeft());
                p.setPen(QColor(0x5a, 0x66, 0x74));
                p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap,
                           e.name.isEmpty() ? (e.field.isEmpty() ? e.file : QLatin1Char('[') + e.field + QLatin1Char(']'))
                                            : e.name);
            }
        }
    }

    if (const Element *e = TemplateDocument::element(t, m_selection)) {
        const QRectF r = elementRect(m_selection.band, *e).adjusted(-1, -1, 1, 1);
        p.setPen(QPen(QColor(0x1e, 0x6f, 0xd9), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        p.setBrush(QColor(0x1e, 0x6f, 0xd9));
        for (const QPointF &c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
            p.drawRect(QRectF(c - QPointF(2.5, 2.5), QSizeF(5, 5)));
    }
}

// Converts the point to millimetres from the left margin and the page top, the measure of m_slots.
// A caption strip picks its band. In a body, elements are tried from last to first: lines within
// max(1 mm, their width), others within 0.5 mm of their box. An empty spot picks the band alone,
// and anything beside the body width or between slots picks nothing.
DesignerSelection DesignerPageView::hit(const QPointF &pos) const
{
    const Template &t = m_doc.current();
    const QPointF local = pos - origin();
    const double x = mm(local.x()) - t.page.margins.left();
    const double y = mm(local.y());
    if (x < 0 || x > TemplateDocument::bodyWidth(t))
        return {};
    const QList<const Band *> bands = t.bands();
    for (int i = 0; i < m_slots.size() && i < bands.size(); ++i) {
        const Slot &s = m_slots[i];
        if (y >= s.top - kCaption && y < s.top)
            return {i, -1};
        if (y < s.top || y >= s.top + s.height)
            continue;
        const QPointF at(x, y - s.top);
        const QList<Element> &els = bands[i]->elements;
        for (int k = int(els.size()) - 1; k >= 0; --k) {
            const Element &e = els[k];
            if (e.kind == ElementKind::Line) {
                if (distanceToSegment(at, e.p1, e.p2) <= std::max(1.0, e.lineWidth))
                    return {i, k};
            } else if (e.rect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(at)) {
                return {i, k};
            }
        }
        return {i, -1};
    }
    return {};
}

// Focus is taken so the arrow keys reach this view. A drag starts only on an element; a copy of it
// and the start point are kept, the start in widget millimetres, as only the difference is used.
void DesignerPageView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const DesignerSelection s = hit(event->position());
    setSelection(s);
    const Element *e = TemplateDocument::element(m_doc.current(), s);
    m_dragging = e != nullptr;
    m_dragMoved = false;
    if (e) {
        m_dragOrigin = *e;
        m_dragStart = QPointF(mm(event->position().x()), mm(event->position().y()));
    }
}

void DesignerPageView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF now(mm(event->position().x()), mm(event->position().y()));
    // The offset from the press is rounded to whole steps: a 1.3 mm move is 2.6 steps, so 3 steps
    // or 1.5 mm.
    const double dx = std::round((now.x() - m_dragStart.x()) / kStep) * kStep;
    const double dy = std::round((now.y() - m_dragStart.y()) / kStep) * kStep;
    const DesignerSelection s = m_selection;
    const Element origin = m_dragOrigin;
    // Each move puts the pressed copy back and moves it by the whole offset, so rounding never
    // adds up. m_dragMoved stays false until change() reports a step was made; later moves amend
    // that step.
    auto edit = [s, origin, dx, dy](Template &t) {
        Element *e = TemplateDocument::element(t, s);
        const Band *b = TemplateDocument::band(t, s.band);
        if (!e || !b)
            return;
        *e = origin;
        TemplateDocument::moveElement(*e, *b, TemplateDocument::bodyWidth(t), dx, dy);
    };
    // One drag is one step of undo.
    if (m_dragMoved)
        m_doc.amend(edit);
    else
        m_dragMoved = m_doc.change(edit);
}

void DesignerPageView::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

// Moves the element from where it is now; newStep opens an undo step with change(), otherwise the
// last step is amended.
void DesignerPageView::moveSelected(double dx, double dy, bool newStep)
{
    const DesignerSelection s = m_selection;
    auto edit = [s, dx, dy](Template &t) {
        Element *e = TemplateDocument::element(t, s);
        const Band *b = TemplateDocument::band(t, s.band);
        if (e && b)
            TemplateDocument::moveElement(*e, *b, TemplateDocument::bodyWidth(t), dx, dy);
    };
    if (newStep)
        m_doc.change(edit);
    else
        m_doc.amend(edit);
}

// An arrow key moves the chosen element 0.5 mm; held down, its repeats make one step of undo.
void DesignerPageView::keyPressEvent(QKeyEvent *event)
{
    // Without a chosen element every key goes to QWidget. Delete only emits removeRequested; this
    // view removes nothing itself.
    if (!m_selection.isElement()) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        moveSelected(-kStep, 0, !event->isAutoRepeat());
        break;
    case Qt::Key_Right:
        moveSelected(kStep, 0, !event->isAutoRepeat());
        break;
    case Qt::Key_Up:
        moveSelected(0, -kStep, !event->isAutoRepeat());
        break;
    case Qt::Key_Down:
        moveSelected(0, kStep, !event->isAutoRepeat());
        break;
    case Qt::Key_Delete:
        emit removeRequested();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace Reports
