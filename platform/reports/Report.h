#pragma once

#include "ProgressStep.h"
#include "Template.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QPrinter;

namespace Reports {

// The rows a data component hands to the bands: field names (found without regard to case) and
// rows of values in print order.
struct DataSet {
    QStringList fields;
    QList<QVariantList> rows;
    int indexOf(const QString &field) const;
};

struct PlacedBand;
struct RunningTotals;
struct TextCache;

// The result of laying the bands out on pages (the first of the two passes).
struct Layout {
    struct Page {
        QList<PlacedBand> bands;
        int firstRow = -1, lastRow = -1; // detail rows printed on the page
    };
    QList<Page> pages;
    // The running sums and counts of the rows laid out, built once per field when first asked
    // for and shared by every page painted from this layout (and by its copies).
    std::shared_ptr<RunningTotals> totals;
    // The fonts and shaped lines of its text, likewise shared by every page painted from it
    // (its pages are painted on one thread at a time).
    std::shared_ptr<TextCache> text;
};

// A band printed at one place on one page with the rows it speaks for.
struct PlacedBand {
    const Band *band = nullptr;
    double y = 0, height = 0;           // millimetres from the top margin
    int row = -1;                       // the row its fields are read from (-1: none)
    int scopeFirst = 0, scopeLast = -1; // the rows of its group (or of the report)
    int groupFirst = 0;                 // first row of the innermost open group (detail: running values)
    int stripe = 0;                     // detail: its number within the innermost group, from 0
};

// One report: a loaded template, the rows of its data components and its pictures. It lays the
// bands out on pages, paints them on any paged device (PDF, printer, preview) or on an image,
// and goes to the preview or the designer through the report Engine.
// The engine (hr_reports) needs Qt Gui only. What reaches windows and printers, showPreview(),
// design() and print(QPrinter *), is defined in the preview library (hr_reportpreview, on Widgets
// and PrintSupport, preview/ReportPreview.cpp), which a program that shows or prints links.
class Report {
public:
    Report();
    ~Report();

    // Loads a template file; false (with the reason) when the file is missing or malformed.
    bool loadFromFile(const QString &path, QString *error = nullptr);
    bool loadFromData(const QByteArray &xml, const QString &baseDir = QString(), QString *error = nullptr);
    bool isLoaded() const { return m_loaded; }
    QString fileName() const { return m_fileName; }
    const Template &reportTemplate() const { return m_template; }
    // Puts another template in place (the designer's edits); rows already handed to a data
    // component of the same name stay with it.
    void setTemplate(Template t);
    // Writes the template to a file: a temporary file beside it, then renamed over it, so that
    // a failure leaves the old file whole. False with the reason when it cannot be written.
    bool saveToFile(const QString &path, QString *error = nullptr);

    // A named element of the template, or nullptr.
    Element *findElement(const QString &name);
    // A data component of the template, or nullptr; the program fills its rows.
    DataSet *findData(const QString &name);
    bool hasData(const QString &name) const;
    // Hands rows to a data component; false when the template has no component of that name.
    bool setData(const QString &name, DataSet rows);
    // Gives a picture element its image; false when the template has no picture of that name.
    bool setPicture(const QString &name, const QImage &image);
    // The date and time printed by [Date#] and [Time#] (now unless set).
    void setPrintDateTime(const QDateTime &at) { m_printAt = at; }

    // The rows the bands walk: the first data component's.
    const DataSet &rows() const;

    // First pass: places the bands on pages, measuring text with the device's fonts.
    Layout layout(QPaintDevice *device) const;
    // Second pass: paints one page of a layout.
    void paintPage(QPainter &painter, QPaintDevice *device, const Layout &layout, int page) const;
    // Both passes over a paged device (a PDF writer); returns the page count, 0 when the device
    // cannot be painted or the progress was cancelled (cancelled() says which).
    int print(QPagedPaintDevice *device) const;
    // The same on a printer (hr_reportpreview): a cancelled print job is withdrawn where the
    // platform can, and a print to a file leaves no file; a preview's printer keeps the pages
    // recorded so far. A printer is handed over as a QPrinter, so that this one is called.
    int print(QPrinter *printer) const;
    // Where printing (pages) and the Excel export (rows) report how far they have come; an
    // answer false cancels them. None by default.
    void setProgress(ProgressStep step) { m_progress = std::move(step); }
    // Whether the last print or export stopped because its progress was cancelled.
    bool cancelled() const { return m_cancelled; }

    bool exportPdf(const QString &path, QString *error = nullptr, int *pages = nullptr) const;
    // Writes the report as an Excel workbook (.xlsx) of one sheet: a first line of the page
    // header's texts, then one line per row of the detail band's texts, each line left to right.
    // A text that is a single field gives a number or date cell with the field's format. Written
    // under a temporary name and renamed when complete: a failure leaves no file (XlsxExport.cpp).
    bool exportXlsx(const QString &path, QString *error = nullptr) const;
    int pageCount() const;
    // One page as an image, for looking at a template or testing it.
    QImage renderPage(int page, int dpi = 96) const;

    // Shows the preview or the designer through the engine in force (hr_reportpreview).
    void showPreview();
    void design();

private:
    struct Private;     // placeholders and measures (ReportPrivate.h)
    struct Paginator;   // the first pass (ReportLayout.cpp)
    struct PagePainter; // the second pass (ReportPaint.cpp)
    struct XlsxWriter;  // the steps of the Excel export (XlsxExport.cpp)
    // Both passes over a paged device; withdraw (when given) is called on a cancel, before the
    // painter ends, to withdraw the print job.
    int printOn(QPagedPaintDevice *device, const std::function<void()> &withdraw) const;
    Template m_template;
    QList<DataSet> m_data; // one per data component, in the template's order
    QDateTime m_printAt;
    QString m_fileName;
    bool m_loaded = false;
    ProgressStep m_progress;
    mutable bool m_cancelled = false;
};

} // namespace Reports
