#pragma once

#include "Edition.h"
#include "Rights.h"
#include "TextChoice.h"

#include <QLatin1StringView>
#include <QList>

// The keys of the frame's toolbar TB, as the frame and its logic name them.
namespace ToolKey {
using Key = QLatin1StringView;
inline constexpr Key New{"NEW"};
inline constexpr Key Employee{"EMPLOYEE"};
inline constexpr Key Subisdo{"SUBISDO"};
inline constexpr Key Find{"FIND"};
inline constexpr Key Print{"PRINT"};
inline constexpr Key Report{"REPORT"};
inline constexpr Key Ponto{"PONTO"}; // the branch button with its drop-down list
inline constexpr Key Tessip{"TESSIP"};
inline constexpr Key Transfere{"TRANSFERE"};
inline constexpr Key History{"HISTORY"};
inline constexpr Key Despedidos{"DESPEDIDOS"};
inline constexpr Key Ferias{"FERIAS"};
} // namespace ToolKey

// One key of the toolbar. The table holds them in the order of the bar; the key without a name
// is the separator.
struct ToolbarKey {
    ToolKey::Key key{};
    TextChoice caption{};
    const char *toolTip = nullptr;
    const char *statusTip = nullptr;
    const char *icon = nullptr; // the name of a QStyle standard pixmap ("SP_FileIcon")
    Editions editions = Editions::Both;
    // Who sees and uses it after the login, per edition.
    Access pelmora{};
    Access corlanth{};
    // Corlanth's start sets it again (as the table has it) once the employee list has opened.
    bool corlanthStartSetsAgain = false;

    const Access &access(Edition e) const { return e == Edition::Corlanth ? corlanth : pelmora; }
    bool isSeparator() const { return key.isEmpty(); }
};

// The toolbar of both editions.
const QList<ToolbarKey> &toolbarTable();
// The keys an edition shows, in position order (position 1 first).
QList<const ToolbarKey *> toolbarKeys(Edition e);
// A key of the edition's toolbar by name; nullptr when the edition has none.
const ToolbarKey *findToolbarKey(Edition e, const QString &key);
