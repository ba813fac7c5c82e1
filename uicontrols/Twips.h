#pragma once

#include <QRect>
#include <QSize>
#include <QtMath>

namespace Veltrix {

// Sizes and positions of the controls are worked out in twips (1/1440 inch, 15 to a pixel at
// 96 dots per inch) and turned into pixels only at the end.
inline constexpr int TwipsPerPixel = 15;

inline int twipsToPixels(double twips)
{
    return qRound(twips / TwipsPerPixel);
}
inline int pixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}
inline float pixelsToTwips(qreal pixels)
{
    return static_cast<float>(pixels * TwipsPerPixel);
}

inline QSize pixelsToTwips(QSize px)
{
    return px * TwipsPerPixel;
}
inline QSize twipsToPixels(QSize tw)
{
    return {twipsToPixels(tw.width()), twipsToPixels(tw.height())};
}

// A rectangle in twips to pixels, rounding its edges so that neighbours keep meeting.
inline QRect twipsToPixels(const QRect &tw)
{
    const int left = twipsToPixels(tw.left());
    const int top = twipsToPixels(tw.top());
    const int right = twipsToPixels(tw.left() + tw.width());
    const int bottom = twipsToPixels(tw.top() + tw.height());
    return {left, top, right - left, bottom - top};
}

// The size a control takes when set to `size`: no side below `minimum`.
inline QSize atLeast(QSize size, int minimum)
{
    return {qMax(size.width(), minimum), qMax(size.height(), minimum)};
}

// TextBox: made 1000 x 300; never below 300 either way; the field fills the control.
namespace TextBoxRules {
inline constexpr QSize NewSize{1000, 300};
inline constexpr int Minimum = 300;
inline QSize size(QSize twips)
{
    return atLeast(twips, Minimum);
}
inline QRect field(QSize inner)
{
    return {0, 0, inner.width(), inner.height()};
}
} // namespace TextBoxRules

// Button: made 1200 x 400; never below 250; the border shape fills it, the caption sits 25 in.
namespace ButtonRules {
inline constexpr QSize NewSize{1200, 400};
inline constexpr int Minimum = 250;
inline constexpr int CaptionInset = 25;
inline QSize size(QSize twips)
{
    return atLeast(twips, Minimum);
}
inline QRect shape(QSize inner)
{
    return {0, 0, inner.width(), inner.height()};
}
inline QRect caption(QSize inner)
{
    return {CaptionInset, CaptionInset, inner.width() - 2 * CaptionInset, inner.height() - 2 * CaptionInset};
}
} // namespace ButtonRules

} // namespace Veltrix
