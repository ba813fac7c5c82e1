/*
 * Converts Qt input and display values into the integer codes and Qt settings that the controls'
 * events and properties use. It provides bit masks for modifier keys and mouse buttons, key codes
 * for key events and character codes for typed text. It also builds cursors and alignment flags
 * from the property enums. Each function is a lookup with no shared state, and each maps input it
 * does not know to a fixed fallback (0, -1, nullopt or left alignment).
 */
#include "FormsRuntime.h"

#include <QPixmap>

namespace Veltrix {

// Shift, Ctrl and Alt give bits 1, 2 and 4, so Ctrl+Shift gives 3; Meta and the keypad flag add
// nothing.
qint16 shiftMask(Qt::KeyboardModifiers m)
{
    qint16 s = 0;
    if (m & Qt::ShiftModifier)
        s |= 1;
    if (m & Qt::ControlModifier)
        s |= 2;
    if (m & Qt::AltModifier)
        s |= 4;
    return s;
}

// Left, right and middle give bits 1, 2 and 4, so left and right held together give 3; any other
// button adds nothing.
qint16 buttonMask(Qt::MouseButtons b)
{
    qint16 s = 0;
    if (b & Qt::LeftButton)
        s |= 1;
    if (b & Qt::RightButton)
        s |= 2;
    if (b & Qt::MiddleButton)
        s |= 4;
    return s;
}

qint16 virtualKeyCode(int key, Qt::KeyboardModifiers m)
{
    // Keypad keys are tried first so that keypad digits and operators get their own codes: keypad
    // 5 gives 96 + 5 = 101, where the main-row 5 gives 48 + 5 = 53. Keypad keys with no case here
    // fall through to the general table below.
    if (m & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return qint16(96 + key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return 110;
        case Qt::Key_Slash:
            return 111;
        default:
            break;
        }
    }
    // Letters, digits and function keys are offsets into consecutive ranges: C gives 65 + 2 = 67,
    // and F3 gives 112 + 2 = 114.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return qint16(65 + key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return qint16(48 + key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return qint16(112 + key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Select:
        return 41;
    case Qt::Key_Printer:
        return 42;
    case Qt::Key_Execute:
        return 43;
    case Qt::Key_Print:
    case Qt::Key_SysReq:
        return 44;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Help:
        return 47;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
        return 91;
    case Qt::Key_Super_R:
        return 92;
    case Qt::Key_Menu:
        return 93;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    // The shifted digits of a US keyboard are their digit keys.
    case Qt::Key_ParenRight:
        return 48;
    case Qt::Key_Exclam:
        return 49;
    case Qt::Key_At:
        return 50;
    case Qt::Key_NumberSign:
        return 51;
    case Qt::Key_Dollar:
        return 52;
    case Qt::Key_Percent:
        return 53;
    case Qt::Key_AsciiCircum:
        return 54;
    case Qt::Key_Ampersand:
        return 55;
    case Qt::Key_Asterisk:
        return 56;
    case Qt::Key_ParenLeft:
        return 57;
    // Punctuation keys of a US keyboard.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 222;
    default:
        // Any key not listed has no code and gives 0.
        return 0;
    }
}

int typedCharacterCode(const QKeyEvent &e)
{
    const int key = e.key();
    // Shift is masked out, so Ctrl+Shift+A still counts as Ctrl alone, while Ctrl together with
    // Alt or Meta no longer equals Ctrl.
    const Qt::KeyboardModifiers m = e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (key) {
    // These three give their codes whatever modifiers are held.
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    if (m == Qt::ControlModifier) {
        // Ctrl with a letter gives 1 to 26 (Ctrl+C gives 1 + 2 = 3); Ctrl with any other key types
        // nothing.
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return 1 + key - Qt::Key_A;
        return -1;
    }
    // Alt or Meta without Ctrl also reach this point, and the first UTF-16 unit of the event's
    // text decides.
    const QString text = e.text();
    if (text.isEmpty())
        return -1;
    const char16_t c = text.at(0).unicode();
    // Codes below 0x20 and DEL give -1; every other first unit is returned as it stands.
    if (c < 0x20 || c == 0x7F)
        return -1;
    return c;
}

std::optional<QCursor> cursorFor(MousePointerConstants::Value pointer, const QPixmap &icon)
{
    using P = MousePointerConstants::Value;
    switch (pointer) {
    // vbDefault chooses no cursor at all, unlike vbArrow, which asks for the arrow explicitly.
    case P::vbDefault:
        return std::nullopt;
    case P::vbArrow:
        return QCursor(Qt::ArrowCursor);
    case P::vbCrosshair:
        return QCursor(Qt::CrossCursor);
    case P::vbIbeam:
        return QCursor(Qt::IBeamCursor);
    case P::vbIconPointer:
        return QCursor(Qt::ArrowCursor);
    case P::vbSizePointer:
    case P::vbSizeAll:
        return QCursor(Qt::SizeAllCursor);
    case P::vbSizeNESW:
        return QCursor(Qt::SizeBDiagCursor);
    case P::vbSizeNS:
        return QCursor(Qt::SizeVerCursor);
    case P::vbSizeNWSE:
        return QCursor(Qt::SizeFDiagCursor);
    case P::vbSizeWE:
        return QCursor(Qt::SizeHorCursor);
    case P::vbUpArrow:
        return QCursor(Qt::UpArrowCursor);
    case P::vbHourglass:
        return QCursor(Qt::WaitCursor);
    case P::vbNoDrop:
        return QCursor(Qt::ForbiddenCursor);
    case P::vbArrowHourglass:
        return QCursor(Qt::BusyCursor);
    case P::vbArrowQuestion:
        return QCursor(Qt::WhatsThisCursor);
    case P::vbCustom:
        // A custom pointer without an icon falls back to the arrow rather than an empty cursor.
        return icon.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(icon);
    }
    // Reached for any value the switch does not list.
    return std::nullopt;
}

Qt::Alignment alignmentFlags(AlignmentConstants::Value a)
{
    // Every alignment centres vertically; anything but right or centre, unknown values included,
    // is left-aligned.
    switch (a) {
    case AlignmentConstants::vbRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case AlignmentConstants::vbCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case AlignmentConstants::vbLeftJustify:
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace Veltrix
