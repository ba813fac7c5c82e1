#pragma once

#include <QColor>
#include <QPalette>

namespace Veltrix {

// OLE colour values: red in the lowest byte, then green, then blue; a value with the highest
// bit set names a system colour by its number in the low byte.
inline constexpr quint32 SystemColorBit = 0x80000000u;

inline constexpr bool isSystemColor(quint32 ole)
{
    return (ole & SystemColorBit) != 0;
}

// The colour an OLE value stands for; system colours are taken from `palette`, the widget
// class's own palette of the application.
QColor oleToColor(quint32 ole, const QPalette &palette);

// The OLE value of a plain colour.
quint32 colorToOle(const QColor &c);

} // namespace Veltrix
