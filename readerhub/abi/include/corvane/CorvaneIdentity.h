#pragma once

// Who the control is to its hosts: the names and identifiers its type library declares, kept as
// constants (nothing here registers anything; installing the Designer plug-in is the registration).
namespace ReaderHub::Identity {

inline constexpr const char *LibraryName = "Corvane";
inline constexpr const char *ProgId = "Corvane.Corvane";
inline constexpr const char *FileVersion = "2.02";
inline constexpr const char *TypeLibVersion = "1.0";
inline constexpr int Locale = 1033;
inline constexpr const char *LibraryId = "{6241EFED-8D57-4DFD-8E1F-3559C185B213}";
inline constexpr const char *ClassId = "{A9A5F897-95C5-4CCA-991E-85498C257049}";
inline constexpr const char *DefaultInterfaceId = "{80FB4C6C-3701-4DC7-9AA6-2A03B43721F9}";
inline constexpr const char *EventInterfaceId = "{42269CB1-CC00-45BC-98C9-56DD36DBE771}";
inline constexpr const char *TypeCBOValueId = "{FD4304D6-4B35-4DD3-8FE3-38A4956D024C}";
// set-client-site-first, activate-when-visible, inside-out, cannot-link-inside, recompose-on-resize
inline constexpr unsigned MiscStatus = 0x20191;

// The ProgIDs of the six terminal controls, by device kind (index 0 unused).
inline constexpr const char *KindProgIds[7] = {
    nullptr,
    "FPKEEPERLib.FPKeeper",
    "FK203IDLib.FK203ID",
    "FK303IDLib.FK303ID",
    "OcxLornNet.LornNet",
    "zkemkeeperCtl.CZKEM",
    "BFLEXOCXLibCtl.BFLex",
};

} // namespace ReaderHub::Identity
