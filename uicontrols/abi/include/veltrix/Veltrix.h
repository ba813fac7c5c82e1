#pragma once

#include "VeltrixExport.h"

#include <QObject>

// The library's identity and the enumerations its controls share with their hosts.
//
// Each enumeration is an unscoped `Value` inside a struct named as the enumeration, so that
// members keep their own names (`None` is a member of two of them), code reads
// `Veltrix::CharacterType::DateOnly`, and Designer writes and uic emits the same qualified name.
namespace Veltrix {
Q_NAMESPACE_EXPORT(VELTRIX_EXPORT)
Q_CLASSINFO("TypeLibID", "{192161E9-C3AB-4E82-A9B4-A41FFD2C7062}")
Q_CLASSINFO("Version", "1.0")

inline constexpr const char *LibraryName = "Veltrix";

// What the filtering text box lets the operator type.
struct VELTRIX_EXPORT CharacterType {
    Q_GADGET
public:
    enum Value : qint32 { All = 0, Characters = 1, Numbers_Integer = 2, Numbers_Numeric = 3, DateOnly = 4 };
    Q_ENUM(Value)
};

// The case conversion of the filtering text box.
struct VELTRIX_EXPORT CaseType {
    Q_GADGET
public:
    enum Value : qint32 { Both = 0, UperCase = 1, LowerCase = 2 };
    Q_ENUM(Value)
};

// The text box's border: none or a single border.
struct VELTRIX_EXPORT BorderStyleConstants {
    Q_GADGET
public:
    enum Value : qint32 { None = 0, ThreeDimension = 1 };
    Q_ENUM(Value)
};

// The text box's look: flat or three-dimensional.
struct VELTRIX_EXPORT AppearanceConstants {
    Q_GADGET
public:
    enum Value : qint32 { None = 0, FixedSingle = 1 };
    Q_ENUM(Value)
};

// The effects of the timed message label.
struct VELTRIX_EXPORT ShowType {
    Q_GADGET
public:
    enum Value : qint32 { Manifestation = 0, Gloss = 1, Scroll = 2 };
    Q_ENUM(Value)
};

// The forms runtime's text alignment numbers.
struct VELTRIX_EXPORT AlignmentConstants {
    Q_GADGET
public:
    enum Value : qint32 { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };
    Q_ENUM(Value)
};

// The forms runtime's mouse-pointer numbers; vbCustom shows the control's MouseIcon.
struct VELTRIX_EXPORT MousePointerConstants {
    Q_GADGET
public:
    enum Value : qint32 {
        vbDefault = 0,
        vbArrow = 1,
        vbCrosshair = 2,
        vbIbeam = 3,
        vbIconPointer = 4,
        vbSizePointer = 5,
        vbSizeNESW = 6,
        vbSizeNS = 7,
        vbSizeNWSE = 8,
        vbSizeWE = 9,
        vbUpArrow = 10,
        vbHourglass = 11,
        vbNoDrop = 12,
        vbArrowHourglass = 13,
        vbArrowQuestion = 14,
        vbSizeAll = 15,
        vbCustom = 99
    };
    Q_ENUM(Value)
};

} // namespace Veltrix
