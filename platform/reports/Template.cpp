/*
 * Reads a report template from XML into the Template structs and splits each text element's source
 * into literal and placeholder parts. Parser wraps one QXmlStreamReader: run checks the root
 * <report>, readReport hands each child to readPage, readGroup or readBand, and bands hand theirs
 * to readElement. Each reader consumes its element up to its end tag, so the caller's next
 * readNextStartElement lands on the next sibling. Every error goes through fail, which records the
 * first message and raises an error on the reader so that all loops stop. run then prefixes the
 * reader's line number to that message.
 */
#include "Template.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QXmlStreamReader>

namespace Reports {

namespace {

// The page sizes a template names.
const struct {
    const char *name;
    QPageSize::PageSizeId id;
} NamedSizes[] = {{"A3", QPageSize::A3},
                  {"A4", QPageSize::A4},
                  {"A5", QPageSize::A5},
                  {"Letter", QPageSize::Letter},
                  {"Legal", QPageSize::Legal}};

} // namespace

// Scans the table in order and returns the first name that matches; QPageSize gives the portrait
// size, which readPage turns for landscape.
std::optional<QSizeF> PageSetup::namedSize(const QString &name)
{
    for (const auto &s : NamedSizes)
        if (name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0)
            return QPageSize(s.id).size(QPageSize::Millimeter);
    return std::nullopt;
}

// Each named size is turned before the comparison when the page is landscape. So a landscape page
// of 297×210 matches A4 (210×297 turned), but a page whose width or height was set by number to
// anything else matches no name.
QString PageSetup::sizeName() const
{
    for (const auto &s : NamedSizes) {
        QSizeF mm = QPageSize(s.id).size(QPageSize::Millimeter);
        if (landscape && mm.width() < mm.height())
            mm.transpose();
        if (mm == size)
            return QLatin1String(s.name);
    }
    return QString();
}

namespace {

// Only true, yes or 1 (trimmed, any case) count as true. A missing or blank attribute gives def,
// and any other word, including a typo, gives false without an error.
bool attrBool(const QXmlStreamAttributes &a, const char *name, bool def)
{
    const QString v = a.value(QLatin1String(name)).toString().trimmed().toLower();
    if (v.isEmpty())
        return def;
    return v == QLatin1String("true") || v == QLatin1String("yes") || v == QLatin1String("1");
}

double attrNum(const QXmlStreamAttributes &a, const char *name, double def, bool *bad)
{
    const QString v = a.value(QLatin1String(name)).toString().trimmed();
    if (v.isEmpty())
        return def;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok && bad)
        *bad = true;
    return ok ? d : def;
}

// Accepts whatever QColor::fromString reads, such as names or #rrggbb. An invalid colour falls
// back to def with no error; an invalid def stands for transparent.
QColor attrColor(const QXmlStreamAttributes &a, const char *name, const QColor &def)
{
    const QString v = a.value(QLatin1String(name)).toString().trimmed();
    if (v.isEmpty())
        return def;
    QColor c = QColor::fromString(v);
    return c.isValid() ? c : def;
}

// Always yields exactly one horizontal and one vertical flag, matched without regard to case. An
// empty or unknown horizontal value becomes left, and an empty or unknown vertical value becomes
// centred.
Qt::Alignment parseAlign(const QString &h, const QString &v)
{
    Qt::Alignment a;
    const QString hh = h.toLower();
    if (hh == QLatin1String("center"))
        a |= Qt::AlignHCenter;
    else if (hh == QLatin1String("right"))
        a |= Qt::AlignRight;
    else if (hh == QLatin1String("justify"))
        a |= Qt::AlignJustify;
    else
        a |= Qt::AlignLeft;
    const QString vv = v.toLower();
    if (vv == QLatin1String("top"))
        a |= Qt::AlignTop;
    else if (vv == QLatin1String("bottom"))
        a |= Qt::AlignBottom;
    else
        a |= Qt::AlignVCenter;
    return a;
}

// Matched with case, so "Dash" or any other word gives a solid line.
Qt::PenStyle parseStyle(const QString &s)
{
    if (s == QLatin1String("dash"))
        return Qt::DashLine;
    if (s == QLatin1String("dot"))
        return Qt::DotLine;
    return Qt::SolidLine;
}

class Parser {
public:
    Parser(const QByteArray &xml, QString baseDir) : m_xml(xml), m_baseDir(std::move(baseDir)) {}

    // Gives a template only when neither fail nor the XML reader recorded an error; the message
    // names the line where the reader stopped.
    std::optional<Template> run(QString *error)
    {
        Template t;
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("report")) {
            fail(QStringLiteral("the file is not a report template (no <report> element)"));
        } else {
            t.title = m_xml.attributes().value(QLatin1String("title")).toString();
            readReport(t);
        }
        // Malformed XML that no fail call described, such as a mismatched tag, still fails with
        // the reader's own message.
        if (m_xml.hasError() && m_error.isEmpty())
            m_error = m_xml.errorString();
        if (!m_error.isEmpty()) {
            if (error)
                *error = QStringLiteral("line %1: %2").arg(m_xml.lineNumber()).arg(m_error);
            return std::nullopt;
        }
        return t;
    }

private:
    // Later calls keep the first message, so the report names the earliest problem. raiseError
    // makes readNextStartElement return false from then on, which ends every reading loop.
    void fail(const QString &why)
    {
        if (m_error.isEmpty())
            m_error = why;
        m_xml.raiseError(why);
    }

    // Children may come in any order; a repeated band replaces the earlier one, and groups are
    // appended in document order. Text elements copy the page's font family when they are read, so
    // a <page> that comes after a band leaves that band's texts with the default family.
    void readReport(Template &t)
    {
        while (m_xml.readNextStartElement()) {
            const auto n = m_xml.name();
            if (n == QLatin1String("page"))
                readPage(t.page);
            else if (n == QLatin1String("data")) {
                const QString name = m_xml.attributes().value(QLatin1String("name")).toString().trimmed();
                if (name.isEmpty())
                    fail(QStringLiteral("<data> needs a name"));
                // dataNames and dataSorts get one entry per <data> and stay parallel, even for the
                // nameless entry appended just before reading stops.
                t.dataNames << name;
                t.dataSorts << m_xml.attributes().value(QLatin1String("sort")).toString().trimmed();
                m_xml.skipCurrentElement();
            } else if (n == QLatin1String("reportHeader"))
                t.reportHeader = readBand(BandKind::ReportHeader, t.page);
            else if (n == QLatin1String("pageHeader"))
                t.pageHeader = readBand(BandKind::PageHeader, t.page);
            else if (n == QLatin1String("detail"))
                t.detail = readBand(BandKind::Detail, t.page);
            else if (n == QLatin1String("summary"))
                t.summary = readBand(BandKind::Summary, t.page);
            else if (n == QLatin1String("pageFooter"))
                t.pageFooter = readBand(BandKind::PageFooter, t.page);
            else if (n == QLatin1String("group"))
                t.groups << readGroup(t.page);
            else
                fail(QStringLiteral("unknown element <%1> in <report>").arg(n.toString()));
            if (!m_error.isEmpty())
                return;
        }
    }

    // Values apply in a set order: the named size, then width and height, then the landscape turn,
    // then margin for all sides, then each side. For example, size="A4" orientation="landscape"
    // margin="10" left="20" gives 297×210 with margins 20, 10, 10, 10.
    void readPage(PageSetup &p)
    {
        const auto a = m_xml.attributes();
        bool bad = false;
        const QString size = a.value(QLatin1String("size")).toString().trimmed();
        QSizeF mm(210, 297);
        if (!size.isEmpty()) {
            if (const std::optional<QSizeF> named = PageSetup::namedSize(size))
                mm = *named;
            else
                fail(QStringLiteral("unknown page size %1").arg(size));
        }
        mm.setWidth(attrNum(a, "width", mm.width(), &bad));
        mm.setHeight(attrNum(a, "height", mm.height(), &bad));
        p.landscape = a.value(QLatin1String("orientation")).toString().trimmed().toLower() == QLatin1String("landscape");
        if (p.landscape && mm.width() < mm.height())
            mm.transpose();
        p.size = mm;
        // -1 marks an absent attribute, so a negative margin value is ignored as well.
        const double all = attrNum(a, "margin", -1, &bad);
        if (all >= 0)
            p.margins = QMarginsF(all, all, all, all);
        p.margins.setLeft(attrNum(a, "left", p.margins.left(), &bad));
        p.margins.setTop(attrNum(a, "top", p.margins.top(), &bad));
        p.margins.setRight(attrNum(a, "right", p.margins.right(), &bad));
        p.margins.setBottom(attrNum(a, "bottom", p.margins.bottom(), &bad));
        const QString font = a.value(QLatin1String("font")).toString().trimmed();
        if (!font.isEmpty())
            p.fontFamily = font;
        if (bad)
            fail(QStringLiteral("a number of <page> cannot be read"));
        // At least 10 mm of width and height must remain inside the margins. An A4 width of 210
        // with side margins of 100 each leaves exactly 10 and fails, because the test is <=.
        if (p.size.width() <= p.margins.left() + p.margins.right() + 10 ||
            p.size.height() <= p.margins.top() + p.margins.bottom() + 10)
            fail(QStringLiteral("the margins leave no room on the page"));
        m_xml.skipCurrentElement();
    }

    // A group needs a key. Only header and footer children are allowed, and a second header or
    // footer replaces the first.
    Group readGroup(const PageSetup &page)
    {
        Group g;
        const auto a = m_xml.attributes();
        g.name = a.value(QLatin1String("name")).toString();
        g.key = a.value(QLatin1String("key")).toString().trimmed();
        g.repeatHeader = attrBool(a, "repeatHeader", true);
        g.newPage = attrBool(a, "newPage", false);
        if (g.key.isEmpty())
            fail(QStringLiteral("<group> needs a key field"));
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("header"))
                g.header = readBand(BandKind::GroupHeader, page);
            else if (m_xml.name() == QLatin1String("footer"))
                g.footer = readBand(BandKind::GroupFooter, page);
            else
                fail(QStringLiteral("unknown element <%1> in <group>").arg(m_xml.name().toString()));
            if (!m_error.isEmpty())
                break;
        }
        return g;
    }

    // The height defaults to 0, and a negative or unreadable height fails. The loop tests m_error
    // first, so no element is read after a failure.
    Band readBand(BandKind kind, const PageSetup &page)
    {
        Band b;
        b.kind = kind;
        const auto a = m_xml.attributes();
        bool bad = false;
        b.height = attrNum(a, "height", 0, &bad);
        b.fill = attrColor(a, "fill", QColor());
        b.stripe = attrColor(a, "stripe", QColor());
        b.onFirstPage = attrBool(a, "onFirstPage", true);
        b.onLastPage = attrBool(a, "onLastPage", true);
        if (bad || b.height < 0)
            fail(QStringLiteral("the height of <%1> cannot be read").arg(m_xml.name().toString()));
        while (m_error.isEmpty() && m_xml.readNextStartElement())
            b.elements << readElement(page);
        return b;
    }

    Element readElement(const PageSetup &page)
    {
        Element e;
        const QString tag = m_xml.name().toString();
        const auto a = m_xml.attributes();
        bool bad = false;
        e.name = a.value(QLatin1String("name")).toString();
        // Attributes that all kinds share are read before the tag is checked, so an unreadable
        // number here fails the element whatever its kind.
        e.rect = QRectF(attrNum(a, "x", 0, &bad), attrNum(a, "y", 0, &bad), attrNum(a, "w", 0, &bad), attrNum(a, "h", 0, &bad));
        e.color = attrColor(a, "color", Qt::black);
        e.fill = attrColor(a, "fill", QColor());
        e.borderColor = attrColor(a, "borderColor", Qt::black);
        // For lines, boxes and the rest, width wins over lineWidth, and 0.2 is the default. The
        // inner attrNum always runs, so an unreadable lineWidth fails the element even when width
        // is given.
        e.lineWidth = attrNum(a, "width", attrNum(a, "lineWidth", 0.2, &bad), &bad);
        e.lineStyle = parseStyle(a.value(QLatin1String("style")).toString());
        // Only ALL (in any case) is expanded; other letters are kept, uppercased, as written.
        QString borders = a.value(QLatin1String("border")).toString().trimmed().toUpper();
        if (borders == QLatin1String("ALL"))
            borders = QStringLiteral("LTRB");
        e.borders = borders;
        if (tag == QLatin1String("text")) {
            e.kind = ElementKind::Text;
            // A text takes its frame width only from lineWidth, replacing the value read above
            // from width.
            e.lineWidth = attrNum(a, "lineWidth", 0.2, &bad);
            e.fontFamily = a.value(QLatin1String("font")).toString().trimmed();
            if (e.fontFamily.isEmpty())
                e.fontFamily = page.fontFamily;
            e.fontSize = attrNum(a, "size", 9, &bad);
            e.bold = attrBool(a, "bold", false);
            e.italic = attrBool(a, "italic", false);
            e.underline = attrBool(a, "underline", false);
            e.align = parseAlign(a.value(QLatin1String("align")).toString(), a.value(QLatin1String("valign")).toString());
            e.grow = attrBool(a, "grow", false);
            // wrap defaults to grow, so a growing text wraps unless the template says otherwise.
            e.wrap = attrBool(a, "wrap", e.grow);
            e.hideZero = attrBool(a, "hideZero", false);
            // The text as written, without the indentation of the XML around it.
            e.source = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).trimmed();
            QString why;
            if (!parseText(e.source, e.parts, &why))
                fail(why);
            return e;
        }
        if (tag == QLatin1String("line")) {
            e.kind = ElementKind::Line;
            e.p1 = QPointF(attrNum(a, "x1", 0, &bad), attrNum(a, "y1", 0, &bad));
            e.p2 = QPointF(attrNum(a, "x2", 0, &bad), attrNum(a, "y2", 0, &bad));
            // The bounding box of the end points, normalized so that its size is not negative:
            // (50,10) to (20,5) gives x 20, y 5, w 30, h 5.
            e.rect = QRectF(e.p1, e.p2).normalized();
        } else if (tag == QLatin1String("box")) {
            e.kind = ElementKind::Box;
            e.radius = attrNum(a, "radius", 0, &bad);
        } else if (tag == QLatin1String("picture")) {
            e.kind = ElementKind::Picture;
            e.field = a.value(QLatin1String("field")).toString().trimmed();
            e.keepAspect = attrBool(a, "keepAspect", true);
            e.file = a.value(QLatin1String("file")).toString().trimmed();
            if (!e.file.isEmpty() && !m_baseDir.isEmpty()) {
                // Only a plain file name inside the template's folder: a template never reaches elsewhere.
                const QString plain = QFileInfo(e.file).fileName();
                e.image.load(QDir(m_baseDir).filePath(plain));
            }
        } else if (tag == QLatin1String("barChart")) {
            e.kind = ElementKind::BarChart;
            e.category = a.value(QLatin1String("category")).toString().trimmed();
            e.value = a.value(QLatin1String("value")).toString().trimmed();
            e.aggregate = a.value(QLatin1String("aggregate")).toString().trimmed().toLower();
            // Without a value field there is nothing to add, so the default is count; otherwise it
            // is sum.
            if (e.aggregate.isEmpty())
                e.aggregate = e.value.isEmpty() ? QStringLiteral("count") : QStringLiteral("sum");
            e.title = a.value(QLatin1String("title")).toString();
            e.format = a.value(QLatin1String("format")).toString();
            e.barColor = attrColor(a, "barColor", e.barColor);
            e.fontFamily = page.fontFamily;
            e.fontSize = attrNum(a, "size", 7, &bad);
            if (e.category.isEmpty())
                fail(QStringLiteral("<barChart> needs a category field"));
            if (e.aggregate != QLatin1String("sum") && e.aggregate != QLatin1String("count") &&
                e.aggregate != QLatin1String("avg"))
                fail(QStringLiteral("<barChart> aggregate must be sum, count or avg"));
        } else {
            fail(QStringLiteral("unknown element <%1> in a band").arg(tag));
        }
        if (bad)
            fail(QStringLiteral("a number of <%1> cannot be read").arg(tag));
        // Skips any children and the end tag, so the band's loop continues with the next sibling.
        m_xml.skipCurrentElement();
        return e;
    }

    QXmlStreamReader m_xml;
    QString m_baseDir;
    QString m_error;
};

// error must not be null; parseText always passes a local. The format is everything after the
// first '|', untrimmed: [Sum(Pay)|#,##0.00] gives the expression Sum(Pay) and the format #,##0.00.
bool parsePlaceholder(const QString &inner, TextPart &p, QString *error)
{
    QString expr = inner;
    const qsizetype bar = inner.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
        expr = inner.left(bar);
        p.format = inner.mid(bar + 1);
    }
    expr = expr.trimmed();
    if (expr.isEmpty()) {
        *error = QStringLiteral("an empty placeholder []");
        return false;
    }
    // The special names must match the whole expression, without regard to case; a format after
    // '|' is still kept for them.
    if (expr.compare(QLatin1String("Page#"), Qt::CaseInsensitive) == 0) {
        p.kind = TextPart::Kind::PageNumber;
        return true;
    }
    if (expr.compare(QLatin1String("Pages#"), Qt::CaseInsensitive) == 0) {
        p.kind = TextPart::Kind::PageCount;
        return true;
    }
    if (expr.compare(QLatin1String("Date#"), Qt::CaseInsensitive) == 0) {
        p.kind = TextPart::Kind::PrintDate;
        return true;
    }
    if (expr.compare(QLatin1String("Time#"), Qt::CaseInsensitive) == 0) {
        p.kind = TextPart::Kind::PrintTime;
        return true;
    }
    if (expr.compare(QLatin1String("Line#"), Qt::CaseInsensitive) == 0) {
        p.kind = TextPart::Kind::LineNumber;
        return true;
    }
    const qsizetype open = expr.indexOf(QLatin1Char('('));
    // Without a parenthesis the whole expression is a field name: [Name] gives a Field part with
    // text Name.
    if (open < 0) {
        p.kind = TextPart::Kind::Field;
        p.text = expr;
        return true;
    }
    if (!expr.endsWith(QLatin1Char(')'))) {
        *error = QStringLiteral("a placeholder [%1] lacks its closing parenthesis").arg(inner);
        return false;
    }
    p.kind = TextPart::Kind::Aggregate;
    const QString fn = expr.left(open).trimmed();
    // The stored name has the canonical case, so sum( becomes Sum.
    static const char *functions[] = {"Sum", "Count", "Avg", "Min", "Max"};
    for (const char *f : functions)
        if (fn.compare(QLatin1String(f), Qt::CaseInsensitive) == 0)
            p.function = QLatin1String(f);
    if (p.function.isEmpty()) {
        *error = QStringLiteral("unknown function %1 in [%2]").arg(fn, inner);
        return false;
    }
    // Takes what lies between the parentheses and splits it on commas into a field and a scope;
    // further arguments are ignored. For "Sum(Pay, group)", open is 3 and mid(4, 15 - 3 - 2) gives
    // "Pay, group". Only Count may leave the field empty.
    const QStringList args = expr.mid(open + 1, expr.size() - open - 2).split(QLatin1Char(','));
    p.text = args.value(0).trimmed();
    if (p.text.isEmpty() && p.function != QLatin1String("Count")) {
        *error = QStringLiteral("%1 needs a field in [%2]").arg(p.function, inner);
        return false;
    }
    const QString scope = args.value(1).trimmed().toLower();
    if (scope.isEmpty())
        p.scope = TextPart::Scope::Default;
    else if (scope == QLatin1String("group"))
        p.scope = TextPart::Scope::Group;
    else if (scope == QLatin1String("report"))
        p.scope = TextPart::Scope::Report;
    else if (scope == QLatin1String("page"))
        p.scope = TextPart::Scope::Page;
    else {
        *error = QStringLiteral("unknown scope %1 in [%2] (group, report or page)").arg(scope, inner);
        return false;
    }
    return true;
}

} // namespace

// Literal characters collect and are flushed as one part before each placeholder and at the end,
// so empty text gives no parts. [[ and ]] stand for single brackets, and a lone ] is literal. For
// example, "Total: [Sum(Pay)] [[EUR]]" gives the literal "Total: ", an aggregate, and the literal
// " [EUR]".
bool parseText(const QString &text, QList<TextPart> &parts, QString *error)
{
    parts.clear();
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty()) {
            TextPart p;
            p.text = literal;
            parts << p;
            literal.clear();
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('[')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('[')) {
                literal += c;
                ++i;
                continue;
            }
            // A placeholder ends at the first ']', so neither its field nor its format can contain
            // one.
            const qsizetype close = text.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) {
                if (error)
                    *error = QStringLiteral("an unclosed [ in \"%1\"").arg(text);
                return false;
            }
            flush();
            TextPart p;
            QString why;
            // On failure, parts keeps the parts made before the bad placeholder.
            if (!parsePlaceholder(text.mid(i + 1, close - i - 1), p, &why)) {
                if (error)
                    *error = why;
                return false;
            }
            parts << p;
            // The loop's ++i then steps past the ']'.
            i = close;
        } else if (c == QLatin1Char(']') && i + 1 < text.size() && text[i + 1] == QLatin1Char(']')) {
            literal += c;
            ++i;
        } else {
            literal += c;
        }
    }
    flush();
    return true;
}

// Only grow counts here; a text that wraps without grow does not make its band grow.
bool Band::canGrow() const
{
    for (const Element &e : elements)
        if (e.kind == ElementKind::Text && e.grow)
            return true;
    return false;
}

std::optional<Template> Template::parse(const QByteArray &xml, const QString &baseDir, QString *error)
{
    Parser p(xml, baseDir);
    return p.run(error);
}

// Lists bands in print order: report header, page header, group headers from outermost, detail,
// group footers from innermost, summary, page footer. The pointers point into this template's
// optionals and groups list and stay valid only while those are not changed.
QList<Band *> Template::bands()
{
    QList<Band *> out;
    for (auto *b : {&reportHeader, &pageHeader})
        if (*b)
            out << &**b;
    for (Group &g : groups) {
        if (g.header)
            out << &*g.header;
    }
    if (detail)
        out << &*detail;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        if (it->footer)
            out << &*it->footer;
    for (auto *b : {&summary, &pageFooter})
        if (*b)
            out << &**b;
    return out;
}

QList<const Band *> Template::bands() const
{
    QList<const Band *> out;
    // Reuses the non-const walk; this only reads the pointers it returns.
    for (Band *b : const_cast<Template *>(this)->bands())
        out << b;
    return out;
}

// An empty name never matches, so unnamed elements cannot be found. Names compare without regard
// to case, and the first match in band order wins: a page-header element beats a detail element of
// the same name.
Element *Template::findElement(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    for (Band *b : bands())
        for (Element &e : b->elements)
            if (e.name.compare(name, Qt::CaseInsensitive) == 0)
                return &e;
    return nullptr;
}

} // namespace Reports
