#pragma once

// The parts of Report that its layout and painting share; not for use outside the engine.
#include "Report.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QVariant>
#include <memory>
#include <optional>

class QPaintDevice;

namespace Reports {

inline constexpr double kPadX = 0.6; // millimetres between a text's frame and its letters
inline constexpr double kPadY = 0.2;

// The font of a text element, as its template asks for it.
QFont makeFont(const Element &e);
// The same font at another size in points.
QFont makeFont(const Element &e, double pointSize);

// An empty cache of fonts and shaped lines for a layout on a device of this resolution
// (ReportPaint.cpp).
std::shared_ptr<TextCache> newTextCache(double dpiX, double dpiY);

// What a text element prints in one band: the text, and whether it is a single number (a number
// never loses digits on paper; other text may be cut short).
struct PrintedText {
    QString text;
    bool isNumber = false;
};

// A value as an exact decimal: a count of 10^-9 in 128 bits and its decimal places; nothing for
// a value that is no decimal of at most nine places (ReportEval.cpp).
struct ExactValue {
    __int128 nanos = 0;
    int places = 0;
};
std::optional<ExactValue> exactOf(const QVariant &value);
// An exact sum (or mean) of values of at most places decimals as the value it prints: a whole
// number, an amount (at most two places), a nine-place factor, or a double where none holds it.
QVariant exactValue(__int128 nanos, int places, bool mean);

// Running sums of a field in exact decimals: each value as a count of 10^-9 in 128 bits, so that
// the total of any run of rows is exact whatever came before it. places is the most decimal
// places of a value (2 for amounts of money), -1 when a value is no decimal of at most nine
// places (a double such as 1/3): the field then sums as doubles.
struct ExactSums {
    QList<__int128> nanos;
    int places = 0;
};

// Per field of a data set: running sums and counts of non-Null values from the first row, so
// that the total of any run of rows is one subtraction. Built once per field and layout.
struct RunningTotals {
    QHash<int, QList<double>> sums;
    QHash<int, ExactSums> exact;
    QHash<int, QList<int>> counts;
};

// Works out placeholders and measures text for one pass over one device.
struct Report::Private {
    const Report &report;
    const DataSet &ds;
    QPaintDevice *device;
    double dpiX, dpiY;
    const Layout *layout = nullptr; // known in the second pass
    int page = -1;
    std::shared_ptr<RunningTotals> totals; // shared with the layout's pages

    Private(const Report &r, QPaintDevice *d);

    double px(double mm) const { return mm * dpiX / 25.4; }
    double py(double mm) const { return mm * dpiY / 25.4; }
    double mmY(double pixels) const { return pixels * 25.4 / dpiY; }

    QVariant field(int row, const QString &name) const;
    // The value of an aggregate over rows first to last.
    QVariant aggregate(const TextPart &p, int first, int last) const;
    // The rows a placeholder's aggregate speaks for, printed in the given band.
    void scopeOf(const TextPart &p, const PlacedBand &pb, int &first, int &last) const;

    PrintedText printed(const Element &e, const PlacedBand &pb) const;
    QString text(const Element &e, const PlacedBand &pb) const { return printed(e, pb).text; }
    int textFlags(const Element &e) const;
    // The height in millimetres that a growing text needs.
    double grownHeight(const Element &e, const PlacedBand &pb) const;
    double bandHeight(const PlacedBand &pb) const;

private:
    void prepare(int column) const;
    QVariant minMax(const TextPart &p, int column, int first, int last) const;
    QVariant value(const TextPart &p, const PlacedBand &pb) const;
};

} // namespace Reports
