#pragma once

#include "Veltrix.h"

#include <QCursor>
#include <QKeyEvent>
#include <QPixmap>
#include <optional>

namespace Veltrix {

// The numbers the forms runtime hands to event handlers, taken from Qt's events.

// Shift argument: 1 Shift, 2 Ctrl, 4 Alt.
qint16 shiftMask(Qt::KeyboardModifiers m);

// Button argument: 1 left, 2 right, 4 middle.
qint16 buttonMask(Qt::MouseButtons b);

// The Windows virtual-key code of a key (65 for A, 46 for Delete, 37 to 40 for the arrows,
// 93 for the context-menu key); 0 for a key without one.
qint16 virtualKeyCode(int qtKey, Qt::KeyboardModifiers m);
inline qint16 virtualKeyCode(const QKeyEvent &e)
{
    return virtualKeyCode(e.key(), e.modifiers());
}

// The character code a key press types, as KeyPress receives it: the UTF-16 code of the
// character, 1 to 26 for Ctrl+A to Ctrl+Z, 8 Backspace, 13 Enter, 27 Esc; -1 for a key that
// types nothing (arrows, Delete, Shift+Insert, function keys).
int typedCharacterCode(const QKeyEvent &e);

// The pointer a mouse-pointer number shows; vbCustom uses `icon` (the arrow while it is empty).
// No value for vbDefault: the widget's own pointer.
std::optional<QCursor> cursorFor(MousePointerConstants::Value pointer, const QPixmap &icon);

// Horizontal alignment of the forms runtime's numbers (0 left, 1 right, 2 centre).
Qt::Alignment alignmentFlags(AlignmentConstants::Value a);

} // namespace Veltrix
