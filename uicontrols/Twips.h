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

// Cadre: made 4155 x 2475; never below 3000 x 2000. The border button lies under everything,
// 10 in; the caption strip and the body are panels 210 in, the caption bar fills the strip's
// width less 75.
namespace CadreRules {
inline constexpr QSize NewSize{4155, 2475};
inline constexpr QSize Minimum{3000, 2000};
inline constexpr int CaptionBarTop = 30;
inline constexpr int CaptionBarHeight = 540;

struct Layout {
    QSize size;       // the control's size after the rule
    QRect cmd;        // border button
    QRect pic1;       // caption strip
    QRect Pic2;       // body
    int captionWidth; // width of the caption bar inside the strip
};

inline Layout layout(QSize twips)
{
    const QSize s(qMax(twips.width(), Minimum.width()), qMax(twips.height(), Minimum.height()));
    const int w = s.width(), h = s.height();
    return {s, QRect(10, 10, w - 40, h - 40), QRect(210, 210, w - 450, 600), QRect(210, 1000, w - 450, h - 1250), w - 525};
}
} // namespace CadreRules

// Laebl: made 1665 x 1515, no minimum; the label fills it.
namespace LaeblRules {
inline constexpr QSize NewSize{1665, 1515};
} // namespace LaeblRules

// Mover and UnLoader: always 300 x 300.
namespace FixedControlRules {
inline constexpr QSize Size{300, 300};
} // namespace FixedControlRules

// UnLoader: the panel 310 x 310 holds the close button, 255 x 255 at its corner.
namespace UnLoaderRules {
inline constexpr QRect Panel{0, 0, 310, 310};
inline constexpr QRect CloseButton{0, 0, 255, 255};
} // namespace UnLoaderRules

// Img4MsAccessRpt: made 2595 x 1470; the picture fills it less 10 on each side, and takes no
// size in a direction where the control is under 20.
namespace ImageHolderRules {
inline constexpr QSize NewSize{2595, 1470};
inline QRect image(QSize inner)
{
    return {10, 10, qMax(0, inner.width() - 20), qMax(0, inner.height() - 20)};
}
} // namespace ImageHolderRules

} // namespace Veltrix
