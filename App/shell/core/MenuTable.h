#pragma once

#include "Edition.h"
#include "Rights.h"
#include "ShellCommands.h"
#include "TextChoice.h"

#include <QList>
#include <QVariantList>
#include <optional>

// One entry of the frame's menu tree: a menu, an item, a check item or a separator. The table
// holds the entries in display order; the frame walks it to build its menus, and its logic reads
// the rights from it.
struct MenuItem {
    enum class Kind : unsigned char { Menu, Item, Check, Separator };
    Kind kind = Kind::Item;
    const char *name = nullptr;           // the objectName; the elements of a control array share it
    const char *parent = nullptr;         // the menu holding it; nullptr for the menu bar
    const char *corlanthParent = nullptr; // where Corlanth puts it, when not under parent
    TextChoice caption{};
    Editions editions = Editions::Both;
    Editions shownIn = Editions::Both; // menus a window shows while it needs them are hidden at first
    int index = -1;                    // the element's number in a control array (MnuFontSize ...)
    Cmd::Key command{};                // what choosing it runs; empty: nothing
    QVariantList args{};               // the command's arguments
    bool onlyForEmployeeList = false;  // runs only while the employee list is the active list
    // Who sees and uses it after the login (also whatever it holds), in both editions unless
    // Corlanth has its own rule.
    Access access{};
    std::optional<Access> corlanthAccess{};

    const char *parentIn(Edition e) const { return e == Edition::Corlanth && corlanthParent ? corlanthParent : parent; }
    const Access &accessIn(Edition e) const { return e == Edition::Corlanth && corlanthAccess ? *corlanthAccess : access; }
    bool isArrayElement() const { return index >= 0; }
};

// The menu tree of both editions.
const QList<MenuItem> &menuTable();
// The entries an edition has, in display order.
QList<const MenuItem *> menuItems(Edition e);
// A named entry of the edition (the first element of a control array); nullptr when it has none.
const MenuItem *findMenuItem(Edition e, const QString &name);
// The entry, or the nearest menu holding it, whose access the rights step decides: what is
// checked again when it is chosen. Empty when nothing guards it.
QString menuGuard(Edition e, const QString &name);
