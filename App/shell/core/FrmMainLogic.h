#pragma once

#include "Edition.h"
#include "Rights.h"
#include "SqlText.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

// The main window's decisions that need no window: which keys and menus an operator sees (from
// the tables in Toolbar.h and MenuTable.h), the clauses of the branch filter and of the search
// box, the reads behind the dynamic menus and the arrangement of child windows.
namespace FrmMainLogic {

// What the rights step after the login sets, from the toolbar and menu tables: toolbar keys by
// key, menu items by name (only those whose access the step decides; every other item and key
// keeps its design state).
struct RightsState {
    QHash<QString, bool> toolbarVisible;
    QHash<QString, bool> menuVisible;
    QHash<QString, bool> menuEnabled;
};
RightsState rightsStep(Edition e, const OperatorRights &op);
// The rights behind the menus and keys, checked again when they are chosen: a menu item (or the
// menu holding it) that the rights step hides, and a toolbar key that it hides or shuts.
bool menuAllowed(Edition e, const QString &guardedItem, const OperatorRights &op);
bool keyAllowed(Edition e, const QString &key, const OperatorRights &op);
// The keys the edition's start sets again once the employee list has opened (Corlanth: the
// attendance, transfers, history and print keys).
QHash<QString, bool> afterListOpened(Edition e, const OperatorRights &op);

// The program's numeric test of a search text: blanks around a number with an optional sign,
// thousands commas, decimals and exponent, or a hexadecimal (&H) or octal (&O) number.
bool isNumericText(const QString &text);

// What the search box does for the active list window.
enum class SearchKind { None, Filter, Find };
struct SearchPlan {
    SearchKind kind = SearchKind::None;
    Db::SqlText clause; // for Filter: the whole WHERE clause, the search text bound
};
SearchPlan planSearch(Edition e, const QString &activeViewName, const QString &text, int branchTag);

// The clause a choice in the branch button's drop-down list gives the active list; no value when
// that list takes none.
std::optional<Db::SqlText> branchChoiceFilter(Edition e, const QString &activeViewName, int branchTag);
// The employee list's clause for a click on the branch button itself.
Db::SqlText branchButtonFilter(int branchTag);

// One entry of a dynamic menu: the row's ID and name.
struct MenuEntry {
    int id = 0;
    QString name;
    bool operator==(const MenuEntry &o) const { return id == o.id && name == o.name; }
};
Db::SqlText groupMenuQuery();
Db::SqlText branchMenuQuery(int userId);
// Reads the work-time groups / the operator's branches with names, in name order without regard
// to case. False when the read failed (the data layer has shown its messages).
bool readGroups(QList<MenuEntry> &out);
bool readBranches(int userId, QList<MenuEntry> &out);

// Corlanth's currency code: adds Config.CurrencyCode when missing and fills an empty (NULL)
// code with "Kz". Failures are shown as statement failures; false when one happened.
bool upgradeCurrencyCode();

// Tiling of count child windows over the area: side by side (tiled vertically: one column each,
// full height) or one above the other (tiled horizontally: one row each, full width). The strips
// share the area exactly; the last one takes the remainder.
enum class TileMode { SideBySide, Stacked };
QList<QRect> tileRects(const QRect &area, int count, TileMode mode);

// The smallest size of a child window that still shows its controls: the window's own minimum,
// or the minimum its layout asks for, and never below ChildFloor.
inline constexpr int ChildFloorWidth = 360;
inline constexpr int ChildFloorHeight = 220;
QSize childMinimum(const QSize &ownMinimum, const QSize &layoutMinimum);
// Where a child window goes so that it lies inside the area: no larger than the area unless its
// minimum is larger, and moved left and up as far as needed, never past the area's top-left
// corner. A window that already lies inside keeps its place and size.
QRect placeInside(const QRect &window, const QSize &minimum, const QRect &area);
// The cascade of child windows with these minimums over the area: each window one step right
// and down from the one before, all of one size (the area less the steps, at least half the
// area), never below a window's minimum; a window that would leave the area starts again at
// its top-left corner.
QList<QRect> cascadeRects(const QRect &area, const QList<QSize> &minimums, int step);

} // namespace FrmMainLogic
