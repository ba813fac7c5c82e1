#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

namespace Reports {

// One piece of a text element: literal text, or a placeholder such as [Name] or
// [Sum(BaseSalary)|#,##0.00] that is worked out for each band it is printed in.
struct TextPart {
    enum class Kind { Literal, Field, Aggregate, PageNumber, PageCount, PrintDate, PrintTime, LineNumber };
    enum class Scope { Default, Group, Report, Page };
    Kind kind = Kind::Literal;
    QString text;     // the literal, or the field of a field or aggregate
    QString function; // Sum, Count, Avg, Min, Max
    Scope scope = Scope::Default;
    QString format;
    bool operator==(const TextPart &) const = default;
};

enum class ElementKind { Text, Line, Box, Picture, BarChart };

// An element of a band. Positions and sizes are in millimetres from the band's top left corner.
struct Element {
    ElementKind kind = ElementKind::Text;
    QString name;
    QRectF rect;
    QPointF p1, p2; // lines

    // Text
    QString source;        // the element's text as written in the template
    QList<TextPart> parts; // the same, split into literals and placeholders
    QString fontFamily;
    double fontSize = 9;
    bool bold = false, italic = false, underline = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;     // break long text into lines (otherwise it is cut short with "…"; a number never is)
    bool grow = false;     // the band grows to show every line of a wrapped text
    bool hideZero = false; // a value of zero prints nothing

    // Colours and frame (text, box)
    QColor color = Qt::black;
    QColor fill;     // invalid: transparent
    QString borders; // any of "LTRB"
    QColor borderColor = Qt::black;
    double lineWidth = 0.2; // millimetres
    Qt::PenStyle lineStyle = Qt::SolidLine;
    double radius = 0; // rounded boxes

    // Picture
    QString field; // a field holding the picture's bytes
    QString file;  // a picture file next to the template, as the template names it
    QImage image;  // set by the program (Report::setPicture) or read from the template's folder
    bool keepAspect = true;

    // Bar chart
    QString category, value, aggregate = QStringLiteral("sum"), title, format;
    QColor barColor = QColor(0x2f, 0x5d, 0x8a);

    bool operator==(const Element &) const = default;
};

enum class BandKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

struct Band {
    BandKind kind = BandKind::Detail;
    double height = 0; // millimetres
    QColor fill;
    QColor stripe;           // detail: the background of every second row
    bool onFirstPage = true; // page header and footer
    bool onLastPage = true;  // page footer
    QList<Element> elements;
    bool canGrow() const;
    bool operator==(const Band &) const = default;
};

struct Group {
    QString name;
    QString key;              // the field whose change starts a new group
    bool repeatHeader = true; // print the header again at the top of a page where the group goes on
    bool newPage = false;     // start every group on a new page
    std::optional<Band> header, footer;
    bool operator==(const Group &) const = default;
};

struct PageSetup {
    QSizeF size = QSizeF(210, 297); // millimetres, after the orientation
    QMarginsF margins = QMarginsF(15, 12, 15, 12);
    bool landscape = false;
    QString fontFamily = QStringLiteral("DejaVu Sans");
    bool operator==(const PageSetup &) const = default;

    // The page sizes a template names (A3, A4, A5, Letter, Legal): the size in millimetres,
    // portrait, of a name found without regard to case; nothing for another name.
    static std::optional<QSizeF> namedSize(const QString &name);
    // The name of this page's size, turned as its orientation says; empty for a size of its own.
    QString sizeName() const;
};

// A report template: page setup, data components and bands.
struct Template {
    QString title;
    PageSetup page;
    QStringList dataNames; // the data components; the first one feeds the bands
    QStringList dataSorts; // per component: the print order ("Ponto, Name desc"), empty: as given
    std::optional<Band> reportHeader, pageHeader, detail, summary, pageFooter;
    QList<Group> groups; // outermost first

    // Reads the XML form. Pictures named by file are looked up in baseDir.
    static std::optional<Template> parse(const QByteArray &xml, const QString &baseDir, QString *error);
    // Writes the XML form that parse reads back into an equal template (TemplateWriter.cpp).
    // Pictures set by the program are not written; a picture read from a file keeps its file name.
    QByteArray toXml() const;

    QList<Band *> bands();
    QList<const Band *> bands() const;
    Element *findElement(const QString &name);
    // The fields the template reads (placeholders, group keys, sort orders, charts, pictures),
    // each once, in the order they first appear.
    QStringList fields() const;

    bool operator==(const Template &) const = default;
};

// Splits an element's text into literals and placeholders; false with error on a bad placeholder.
bool parseText(const QString &text, QList<TextPart> &parts, QString *error);
// The text of parts as a template writes it: brackets of literals doubled, placeholders in [].
QString textSource(const QList<TextPart> &parts);

} // namespace Reports
