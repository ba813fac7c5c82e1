#pragma once

#include <QString>
#include <QtGlobal>
#include <span>
#include <vector>

// The control's dispatch surface: its 74 slots in interface order, each with its name, dispatch
// number and kind (a property contributes a getter and a setter under one number), the types of
// its arguments and which of them travel by reference.
namespace ReaderHub {

enum class SlotKind { Method, PropertyGet, PropertyPut, PropertyPutRef };

enum class ValueType {
    None,        // no result
    Int32,       // 32-bit signed
    Bool,        // automation Boolean
    String,      // text
    Byte,        // unsigned 8-bit
    Object,      // a terminal control (or empty)
    StringArray, // QStringList, index 0 upward
    CboArray,    // QList<TypeCBOValue>, index 0 upward
    EnrollData,  // QList<qint32> of EnrollDataSize values
};

struct SlotParam {
    const char *name;
    ValueType type;
    bool byRef;
};

struct Slot {
    const char *name;
    qint32 dispid;
    SlotKind kind;
    ValueType result;
    std::vector<SlotParam> params;
};

namespace Slots {

// All 74, in the interface's order.
std::span<const Slot> all();
// The slot of a number and kind; nullptr when there is none.
const Slot *find(qint32 dispid, SlotKind kind);
// The number of a member's name (case-insensitive, as late binding resolves it); -1 when unknown.
qint32 dispidOf(const QString &name);

} // namespace Slots

} // namespace ReaderHub
