// The XML form of a template, as Template::parse reads it: the designer saves through it.
#include "Template.h"

#include <QLocale>
#include <QXmlStreamWriter>

namespace Reports {

namespace {

// Shortest text that reads back as the same double: 0.1 gives "0.1" and 10.0 gives "10". Because
// the format is 'g', very large or small values come out in exponent form.
QString num(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// An opaque colour is written as #RRGGBB, any other as #AARRGGBB, both in upper case. For example,
// red at alpha 128 becomes "#80FF0000".
QString colorText(const QColor &c)
{
    return c.alpha() == 255 ? c.name(QColor::HexRgb).toUpper() : c.name(QColor::HexArgb).toUpper();
}

// The bracketed form of a non-literal part. A literal gives an empty string, since textSource
// writes literals itself. Example: Aggregate "Sum" over "Amount" in group scope with format "0.00"
// gives "[Sum(Amount,group)|0.00]".
QString placeholder(const TextPart &p)
{
    QString expr;
    switch (p.kind) {
    case TextPart::Kind::Literal:
        return QString();
    case TextPart::Kind::Field:
        expr = p.text;
        break;
    case TextPart::Kind::Aggregate: {
        // Looked up by the scope's integer value, so the entries must keep the order of
        // TextPart::Scope. The empty first entry is never used, because the Default scope is left
        // out of the text.
        static const char *scopes[] = {"", "group", "report", "page"};
        expr = p.function + QLatin1Char('(') + p.text;
        if (p.scope != TextPart::Scope::Default)
            expr += QLatin1Char(',') + QLatin1String(scopes[int(p.scope)]);
        expr += QLatin1Char(')');
        break;
    }
    case TextPart::Kind::PageNumber:
        expr = QStringLiteral("Page#");
        break;
    case TextPart::Kind::PageCount:
        expr = QStringLiteral("Pages#");
        break;
    case TextPart::Kind::PrintDate:
        expr = QStringLiteral("Date#");
        break;
    case TextPart::Kind::PrintTime:
        expr = QStringLiteral("Time#");
        break;
    case TextPart::Kind::LineNumber:
        expr = QStringLiteral("Line#");
        break;
    }
    // The format, if any, follows a "|" inside the brackets, after the whole expression.
    if (!p.format.isEmpty())
        expr += QLatin1Char('|') + p.format;
    return QLatin1Char('[') + expr + QLatin1Char(']');
}

class Writer {
public:
    explicit Writer(const Template &t) : m_t(t), m_xml(&m_out)
    {
        // Indenting by two spaces is the same step written() in TemplatePatch uses, so elements it
        // inserts line up with the rest of the file.
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(2);
    }

    QByteArray run()
    {
        // Report attributes come first, then page, data, the header bands, groups, detail, summary
        // and page footer. Bands that are absent are skipped by writeBand.
        m_xml.writeStartDocument();
        m_xml.writeStartElement(QStringLiteral("report"));
        m_xml.writeAttribute(QStringLiteral("title"), m_t.title);
        m_xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
        writePage(m_t.page);
        for (int i = 0; i < m_t.dataNames.size(); ++i) {
            m_xml.writeEmptyElement(QStringLiteral("data"));
            m_xml.writeAttribute(QStringLiteral("name"), m_t.dataNames[i]);
            // dataSorts.value(i) gives an empty string past its end, so dataSorts may be shorter
            // than dataNames; an empty sort writes no attribute.
            if (!m_t.dataSorts.value(i).isEmpty())
                m_xml.writeAttribute(QStringLiteral("sort"), m_t.dataSorts[i]);
        }
        writeBand(QStringLiteral("reportHeader"), m_t.reportHeader);
        writeBand(QStringLiteral("pageHeader"), m_t.pageHeader);
        for (const Group &g : m_t.groups) {
            m_xml.writeStartElement(QStringLiteral("group"));
            // The key and repeatHeader are always written. The name is written only when set, and
            // newPage only when true.
            if (!g.name.isEmpty())
                m_xml.writeAttribute(QStringLiteral("name"), g.name);
            m_xml.writeAttribute(QStringLiteral("key"), g.key);
            m_xml.writeAttribute(QStringLiteral("repeatHeader"), flag(g.repeatHeader));
            if (g.newPage)
                m_xml.writeAttribute(QStringLiteral("newPage"), flag(true));
            writeBand(QStringLiteral("header"), g.header);
            writeBand(QStringLiteral("footer"), g.footer);
            m_xml.writeEndElement();
        }
        writeBand(QStringLiteral("detail"), m_t.detail);
        writeBand(QStringLiteral("summary"), m_t.summary);
        writeBand(QStringLiteral("pageFooter"), m_t.pageFooter);
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
        return m_out;
    }

private:
    static QString flag(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

    void attr(const char *name, const QString &value) { m_xml.writeAttribute(QLatin1String(name), value); }
    // Numbers go through num, so every numeric attribute uses the shortest round-trip text.
    void attr(const char *name, double value) { attr(name, num(value)); }

    void writePage(const PageSetup &p)
    {
        m_xml.writeEmptyElement(QStringLiteral("page"));
        const QString named = p.sizeName();
        // A page whose size has a name writes only "size". Otherwise it writes width and height,
        // and the margins and font are written either way.
        if (!named.isEmpty()) {
            attr("size", named);
        } else {
            attr("width", p.size.width());
            attr("height", p.size.height());
        }
        attr("orientation", p.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
        attr("left", p.margins.left());
        attr("top", p.margins.top());
        attr("right", p.margins.right());
        attr("bottom", p.margins.bottom());
        attr("font", p.fontFamily);
    }

    void writeBand(const QString &tag, const std::optional<Band> &b)
    {
        // An absent band writes nothing at all. A present band always writes its height.
        if (!b)
            return;
        m_xml.writeStartElement(tag);
        attr("height", b->height);
        if (b->fill.isValid())
            attr("fill", colorText(b->fill));
        if (b->stripe.isValid())
            attr("stripe", colorText(b->stripe));
        // These flags are written only when false, so the common case adds nothing to the tag.
        if (!b->onFirstPage)
            attr("onFirstPage", flag(false));
        if (!b->onLastPage)
            attr("onLastPage", flag(false));
        for (const Element &e : b->elements)
            writeElement(e);
        m_xml.writeEndElement();
    }

    // The attributes every kind of element reads: name, place, colours, frame.
    void writeCommon(const Element &e)
    {
        if (!e.name.isEmpty())
            attr("name", e.name);
        // Lines carry no x, y, w or h; their ends are written as x1..y2 in writeElement.
        if (e.kind != ElementKind::Line) {
            attr("x", e.rect.x());
            attr("y", e.rect.y());
            attr("w", e.rect.width());
            attr("h", e.rect.height());
        }
        // Black colours and a line width of exactly 0.2 are left out, so only values that differ
        // from these are written.
        if (e.color != QColor(Qt::black))
            attr("color", colorText(e.color));
        if (e.fill.isValid())
            attr("fill", colorText(e.fill));
        if (!e.borders.isEmpty())
            attr("border", e.borders);
        if (e.borderColor != QColor(Qt::black))
            attr("borderColor", colorText(e.borderColor));
        // The same line width is named "lineWidth" on texts and "width" on all other kinds.
        if (e.lineWidth != 0.2)
            attr(e.kind == ElementKind::Text ? "lineWidth" : "width", e.lineWidth);
        // Solid and any other style write nothing; only dash and dot are named.
        if (e.lineStyle == Qt::DashLine)
            attr("style", QStringLiteral("dash"));
        else if (e.lineStyle == Qt::DotLine)
            attr("style", QStringLiteral("dot"));
    }

    void writeElement(const Element &e)
    {
        // Every kind except text is an empty element, and its attributes follow writeCommon's in
        // this fixed order.
        switch (e.kind) {
        case ElementKind::Text:
            writeText(e);
            return;
        case ElementKind::Line:
            m_xml.writeEmptyElement(QStringLiteral("line"));
            writeCommon(e);
            attr("x1", e.p1.x());
            attr("y1", e.p1.y());
            attr("x2", e.p2.x());
            attr("y2", e.p2.y());
            return;
        case ElementKind::Box:
            m_xml.writeEmptyElement(QStringLiteral("box"));
            writeCommon(e);
            if (e.radius != 0)
                attr("radius", e.radius);
            return;
        case ElementKind::Picture:
            m_xml.writeEmptyElement(QStringLiteral("picture"));
            writeCommon(e);
            if (!e.field.isEmpty())
                attr("field", e.field);
            if (!e.file.isEmpty())
                attr("file", e.file);
            if (!e.keepAspect)
                attr("keepAspect", flag(false));
            return;
        case ElementKind::BarChart:
            m_xml.writeEmptyElement(QStringLiteral("barChart"));
            writeCommon(e);
            attr("category", e.category);
            if (!e.value.isEmpty())
                attr("value", e.value);
            attr("aggregate", e.aggregate);
            if (!e.title.isEmpty())
                attr("title", e.title);
            if (!e.format.isEmpty())
                attr("format", e.format);
            // Compared with a default-constructed Element's colour, so only a changed bar colour
            // is written.
            if (e.barColor != Element().barColor)
                attr("barColor", colorText(e.barColor));
            // A chart leaves out size 7, while a text leaves out size 9.
            if (e.fontSize != 7)
                attr("size", e.fontSize);
            return;
        }
    }

    void writeText(const Element &e)
    {
        m_xml.writeStartElement(QStringLiteral("text"));
        writeCommon(e);
        // A text whose font is the page's writes no font attribute.
        if (e.fontFamily != m_t.page.fontFamily)
            attr("font", e.fontFamily);
        if (e.fontSize != 9)
            attr("size", e.fontSize);
        if (e.bold)
            attr("bold", flag(true));
        if (e.italic)
            attr("italic", flag(true));
        if (e.underline)
            attr("underline", flag(true));
        // Centre wins over right, and right over justify; left writes nothing. Justify needs all
        // of its bits, so checking any one bit would not be enough.
        if (e.align & Qt::AlignHCenter)
            attr("align", QStringLiteral("center"));
        else if (e.align & Qt::AlignRight)
            attr("align", QStringLiteral("right"));
        else if ((e.align & Qt::AlignJustify) == Qt::AlignJustify)
            attr("align", QStringLiteral("justify"));
        // Top and bottom are named, and any other vertical alignment writes nothing.
        if (e.align & Qt::AlignTop)
            attr("valign", QStringLiteral("top"));
        else if (e.align & Qt::AlignBottom)
            attr("valign", QStringLiteral("bottom"));
        if (e.grow)
            attr("grow", flag(true));
        // wrap is left out when it equals grow. For example, grow true with wrap true writes only
        // grow="true", while grow false with wrap true writes wrap="true".
        if (e.wrap != e.grow)
            attr("wrap", flag(e.wrap));
        if (e.hideZero)
            attr("hideZero", flag(true));
        // The text's source goes in as the element's content, escaped by the stream writer.
        m_xml.writeCharacters(e.source);
        m_xml.writeEndElement();
    }

    const Template &m_t;
    QByteArray m_out;
    QXmlStreamWriter m_xml;
};

} // namespace

// Literal brackets are doubled so they are not read as placeholders: "a[1]" becomes "a[[1]]".
// Example: "Total: " followed by field Amount with format "0.00" gives "Total: [Amount|0.00]".
QString textSource(const QList<TextPart> &parts)
{
    QString out;
    for (const TextPart &p : parts) {
        if (p.kind == TextPart::Kind::Literal) {
            QString t = p.text;
            t.replace(QLatin1Char('['), QStringLiteral("[["));
            t.replace(QLatin1Char(']'), QStringLiteral("]]"));
            out += t;
        } else {
            out += placeholder(p);
        }
    }
    return out;
}

QByteArray Template::toXml() const
{
    // A new Writer on each call, so each result holds one whole document.
    return Writer(*this).run();
}

// Field names in the order first met, trimmed, with empty names and case-insensitive repeats
// dropped.
QStringList Template::fields() const
{
    QStringList out;
    auto add = [&out](const QString &f) {
        const QString name = f.trimmed();
        if (!name.isEmpty() && !out.contains(name, Qt::CaseInsensitive))
            out << name;
    };
    // Each comma-separated sort part gives its first word, so "Name desc, Date" yields "Name" and
    // "Date".
    for (const QString &sort : dataSorts)
        for (const QString &part : sort.split(QLatin1Char(','), Qt::SkipEmptyParts))
            add(part.simplified().section(QLatin1Char(' '), 0, 0));
    for (const Group &g : groups)
        add(g.key);
    for (const Band *b : bands()) {
        for (const Element &e : b->elements) {
            // Only field and aggregate parts name a field; the aggregate's field is in its text.
            for (const TextPart &p : e.parts)
                if (p.kind == TextPart::Kind::Field || p.kind == TextPart::Kind::Aggregate)
                    add(p.text);
            // A picture's field and a chart's category and value are added too; empty ones are
            // dropped by add.
            if (e.kind == ElementKind::Picture)
                add(e.field);
            if (e.kind == ElementKind::BarChart) {
                add(e.category);
                add(e.value);
            }
        }
    }
    return out;
}

} // namespace Reports
