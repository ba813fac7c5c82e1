/*
 * Holds the template being edited as a current copy, the copy last saved, and lists of
 * whole-template snapshots for undo and redo. Every edit goes through change or amend, which run
 * the edit on a copy and keep it only when it differs. Saving writes either the saved file's text
 * patched with the changes or the whole template, then makes what was written the new saved state.
 * The static helpers find bands and elements by their place in Template::bands(), build captions,
 * check and move elements within the page body, and make new elements and preview rows; they touch
 * no document state.
 */
#include "TemplateDocument.h"
#include "TemplatePatch.h"
#include "WholeFile.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace Reports {

namespace {
// At most this many snapshots are kept for undo; the oldest is dropped first.
constexpr int kMaxUndo = 200;
}

// With no path or an unreadable file, m_savedXml stays empty and every save writes the whole
// template.
TemplateDocument::TemplateDocument(Template t, QString path, QString baseDir, QObject *parent)
    : QObject(parent), m_current(t), m_saved(std::move(t)), m_path(std::move(path)), m_baseDir(std::move(baseDir))
{
    // The file as it stands, so that a save rewrites only what was changed.
    if (QFile f(m_path); !m_path.isEmpty() && f.open(QIODevice::ReadOnly))
        m_savedXml = f.readAll();
}

bool TemplateDocument::change(const std::function<void(Template &)> &edit)
{
    // The edit runs on a copy, so an edit that changes nothing leaves undo and redo untouched and
    // emits nothing.
    Template next = m_current;
    edit(next);
    if (next == m_current)
        return false;
    m_undo << m_current;
    // Pushing the 201st snapshot removes the oldest, so undo reaches back 200 changes at most.
    if (m_undo.size() > kMaxUndo)
        m_undo.removeFirst();
    // The redo snapshots were built on a state that is no longer current, so any new change drops
    // them.
    m_redo.clear();
    m_current = std::move(next);
    emit changed();
    return true;
}

bool TemplateDocument::amend(const std::function<void(Template &)> &edit)
{
    // With no undo step to fold into (the first edit, or after undoing everything), the step is
    // taken as a change so it can still be undone.
    if (m_undo.isEmpty())
        return change(edit);
    Template next = m_current;
    edit(next);
    if (next == m_current)
        return false;
    // Nothing is pushed: one undo after a drag goes back to where the drag began.
    m_current = std::move(next);
    emit changed();
    return true;
}

bool TemplateDocument::undo()
{
    if (m_undo.isEmpty())
        return false;
    // isModified compares against m_saved, not the stack depth, so undoing back to the saved
    // template shows no changes.
    m_redo << m_current;
    m_current = m_undo.takeLast();
    emit changed();
    return true;
}

bool TemplateDocument::redo()
{
    if (m_redo.isEmpty())
        return false;
    m_undo << m_current;
    m_current = m_redo.takeLast();
    emit changed();
    return true;
}

bool TemplateDocument::save(QString *error)
{
    return saveAs(m_path, error);
}

bool TemplateDocument::saveAs(const QString &path, QString *error)
{
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("the template has no file name");
        return false;
    }
    // Over the file it came from, only the changes are written; elsewhere (a new file, or a file
    // that would not read back as the template) the whole template.
    QByteArray xml;
    // Patching is tried only over the file the text was read from.
    if (!m_savedXml.isEmpty() && path == m_path) {
        xml = templateXmlOver(m_current, m_savedXml, m_saved);
        const std::optional<Template> back = Template::parse(xml, m_baseDir, nullptr);
        const std::optional<Template> whole = Template::parse(m_current.toXml(), m_baseDir, nullptr);
        // The patched text must parse to the same template as the whole XML; if either parse fails
        // or they differ, the patch is discarded.
        if (!back || !whole || !(*back == *whole))
            xml.clear();
    }
    if (xml.isEmpty())
        xml = m_current.toXml();
    // On a failed write, path, saved template and saved text stay as they were, so the document
    // still counts as modified.
    if (!WholeFile::write(path, xml, error))
        return false;
    m_path = path;
    m_saved = m_current;
    m_savedXml = xml;
    // The template itself is unchanged, but listeners can now see that isModified() is false.
    emit changed();
    return true;
}

Band *TemplateDocument::band(Template &t, int index)
{
    const QList<Band *> all = t.bands();
    return index >= 0 && index < all.size() ? all[index] : nullptr;
}

const Band *TemplateDocument::band(const Template &t, int index)
{
    const QList<const Band *> all = t.bands();
    return index >= 0 && index < all.size() ? all[index] : nullptr;
}

const Element *TemplateDocument::element(const Template &t, const DesignerSelection &s)
{
    const Band *b = band(t, s.band);
    return b && s.element >= 0 && s.element < b->elements.size() ? &b->elements[s.element] : nullptr;
}

Element *TemplateDocument::element(Template &t, const DesignerSelection &s)
{
    Band *b = band(t, s.band);
    return b && s.element >= 0 && s.element < b->elements.size() ? &b->elements[s.element] : nullptr;
}

int TemplateDocument::groupOf(const Template &t, int bandIndex)
{
    const Band *b = band(t, bandIndex);
    // Matches by address, so the band must be one of t's own; an equal band from another template
    // would not match.
    for (int g = 0; b && g < t.groups.size(); ++g)
        if ((t.groups[g].header && &*t.groups[g].header == b) || (t.groups[g].footer && &*t.groups[g].footer == b))
            return g;
    return -1;
}

QString TemplateDocument::bandCaption(const Template &t, int index)
{
    const Band *b = band(t, index);
    if (!b)
        return QString();
    auto groupText = [&] {
        const Group &g = t.groups[groupOf(t, index)];
        return g.name.isEmpty() ? g.key : QStringLiteral("%1 (%2)").arg(g.name, g.key);
    };
    switch (b->kind) {
    case BandKind::ReportHeader:
        return QStringLiteral("Report header");
    case BandKind::PageHeader:
        return QStringLiteral("Page header");
    case BandKind::GroupHeader:
        return QStringLiteral("Group header: ") + groupText();
    case BandKind::Detail:
        return QStringLiteral("Detail");
    case BandKind::GroupFooter:
        return QStringLiteral("Group footer: ") + groupText();
    case BandKind::Summary:
        return QStringLiteral("Summary");
    case BandKind::PageFooter:
        return QStringLiteral("Page footer");
    }
    return QString();
}

QString TemplateDocument::elementCaption(const Element &e)
{
    QString kind;
    switch (e.kind) {
    case ElementKind::Text:
        kind = QStringLiteral("Text");
        break;
    case ElementKind::Line:
        kind = QStringLiteral("Line");
        break;
    case ElementKind::Box:
        kind = QStringLiteral("Box");
        break;
    case ElementKind::Picture:
        kind = QStringLiteral("Picture");
        break;
    case ElementKind::BarChart:
        kind = QStringLiteral("Bar chart");
        break;
    }
    QString out = e.name.isEmpty() ? kind : kind + QLatin1Char(' ') + e.name;
    if (e.kind == ElementKind::Text) {
        // A 50-character source is cut to 39 characters plus an ellipsis, making 40.
        QString s = e.source.simplified();
        if (s.size() > 40)
            s = s.left(39) + QChar(0x2026);
        out += QStringLiteral(": ") + s;
    } else if (e.kind == ElementKind::BarChart && !e.title.isEmpty()) {
        out += QStringLiteral(": ") + e.title;
    }
    return out;
}

double TemplateDocument::bodyWidth(const Template &t)
{
    return t.page.size.width() - t.page.margins.left() - t.page.margins.right();
}

double TemplateDocument::bodyHeight(const Template &t)
{
    return t.page.size.height() - t.page.margins.top() - t.page.margins.bottom();
}

QString TemplateDocument::outsidePage(const Template &t, const Element &e)
{
    // An element may overshoot by up to this much and still count as inside.
    constexpr double slack = 0.005; // what two decimals of a millimetre cannot show
    const double width = bodyWidth(t), height = bodyHeight(t);
    // For a line, the box of its two end points is checked, not its stored rect.
    const QRectF r = e.kind == ElementKind::Line ? QRectF(e.p1, e.p2).normalized() : e.rect;
    // Two decimals with trailing zeros and dot dropped: 12.50 gives "12.5", 40.00 gives "40".
    auto mm = [](double v) { return QString::number(v, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$"))); };
    if (r.left() < -slack || r.top() < -slack)
        return QStringLiteral("An element cannot begin above or to the left of the page's margins.");
    // With a 210 mm page and 20 mm margins the width is 170, so a right edge at 170.004 passes and
    // 170.01 fails.
    if (r.right() > width + slack)
        return QStringLiteral("The element would reach %1 mm from the left margin, but the page is %2 mm wide between its "
                              "margins.")
            .arg(mm(r.right()), mm(width));
    if (r.bottom() > height + slack)
        return QStringLiteral("The element would reach %1 mm from the top of its band, but the page is %2 mm high between "
                              "its margins.")
            .arg(mm(r.bottom()), mm(height));
    return QString();
}

Element TemplateDocument::newElement(const Template &t, ElementKind kind)
{
    Element e;
    e.kind = kind;
    switch (kind) {
    case ElementKind::Text:
        e.fontFamily = t.page.fontFamily;
        e.rect = QRectF(0, 0, 40, 6);
        e.source = QStringLiteral("Text");
        // The parts are filled from the source at once, so the new text element is already parsed.
        parseText(e.source, e.parts, nullptr);
        break;
    case ElementKind::Line:
        e.p1 = QPointF(0, 1);
        e.p2 = QPointF(40, 1);
        e.rect = QRectF(e.p1, e.p2).normalized();
        break;
    case ElementKind::Box:
        e.rect = QRectF(0, 0, 40, 15);
        break;
    case ElementKind::Picture:
        e.rect = QRectF(0, 0, 30, 20);
        break;
    case ElementKind::BarChart: {
        e.rect = QRectF(0, 0, 100, 50);
        e.fontFamily = t.page.fontFamily;
        e.fontSize = 7;
        const QStringList fields = t.fields();
        // The category is the first group's key, else the template's first field, else "Name".
        e.category = t.groups.isEmpty() ? fields.value(0, QStringLiteral("Name")) : t.groups.first().key;
        e.aggregate = QStringLiteral("count");
        e.format = QStringLiteral("#,##0");
        break;
    }
    }
    return e;
}

void TemplateDocument::moveElement(Element &e, const Band &b, double bodyWidth, double dx, double dy)
{
    // The top left corner stays inside the band, so that the element never gets lost.
    const QRectF r = e.kind == ElementKind::Line ? QRectF(e.p1, e.p2).normalized() : e.rect;
    // At x = 30 in a 170 mm body, dx = -50 becomes -30 and dx = 200 becomes 140; the max keeps the
    // upper bound no lower than 0 when the corner already lies past the edge.
    dx = std::clamp(dx, -r.x(), std::max(0.0, bodyWidth - r.x()));
    dy = std::clamp(dy, -r.y(), std::max(0.0, b.height - r.y()));
    if (e.kind == ElementKind::Line) {
        e.p1 += QPointF(dx, dy);
        e.p2 += QPointF(dx, dy);
        // The rect is rebuilt from the moved points so it stays the line's bounding box.
        e.rect = QRectF(e.p1, e.p2).normalized();
    } else {
        e.rect.translate(dx, dy);
    }
}

DataSet TemplateDocument::sampleRows(const Template &t, int count)
{
    DataSet ds;
    ds.fields = t.fields();
    // Each value is its field's name: for fields Name and Total every row is ("Name", "Total").
    for (int i = 0; i < count; ++i) {
        QVariantList row;
        for (const QString &f : ds.fields)
            row << f;
        ds.rows << row;
    }
    return ds;
}

} // namespace Reports
