#pragma once

#include "Edition.h"
#include "Recordset.h"
#include "Rights.h"
#include "SqlText.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// The employee list's decisions that need no window: its columns, its query and orders, how a
// row looks, what its right-click menu offers and the text of the selection.
namespace EmployeeList {

// The 17 columns of the list, in order: caption, width in twips and the VwEmp column by which
// the server sorts when the header is clicked (empty: the list sorts the shown text itself).
struct Column {
    QString caption;
    int twips = 0;
    QString tag;
    QString field; // the VwEmp column shown (empty for the two marker columns)
};
const QList<Column> &columns();
inline constexpr int ColumnCount = 17;
inline constexpr int PassColumn = 2;
inline constexpr int NameColumn = 3;
inline constexpr int StartDateColumn = 7;
inline constexpr int FirstMoneyColumn = 8; // "Base" .. "Devidas" are columns 8 to 12
inline constexpr int LastMoneyColumn = 12;
inline constexpr int PolitineColumn = 14;
bool isMoneyColumn(int column);
bool isDateColumn(int column);
// A width in twips as pixels (15 twips to the pixel at 96 dpi).
inline int pixels(int twips)
{
    return twips / 15;
}

// The VwEmp columns the list reads; the clause may test others (PontoID).
QStringList fields();
// "SELECT <fields> FROM VwEmp" + filter + " ORDER BY " + order.
Db::SqlText listQuery(const Db::SqlText &filter, const QString &order);
// The order of a load from the server: "ID" when the filter changes; a tagged header's column
// with " DESC " or " ASC ". No value for a header without a tag. Only the tags of the fixed
// column list can come out of here.
std::optional<QString> serverOrder(int column, bool descending);
// One employee's row of the list, read as listQuery reads it (no row for a number without an
// employee). False with the engine's text in error when it cannot be read.
bool readRow(int employeeId, Db::Recordset &rs, QString *error = nullptr);

// The employee picker's query: ID, Name and Ponto of VwEmp whose name holds the text anywhere,
// whatever its case, ordered by name. The text is bound, never part of the SQL.
Db::SqlText pickerQuery(const QString &text);

// How a row looks: the two markers and the text colour of the whole row.
struct RowLook {
    QString despedidoMarker; // column 0: "#" for a dismissed employee, else "+"
    QString activeMarker;    // column 1: "+" for an active employee, else "#"
    quint32 color = 0;       // 0xAARRGGBB: red when dismissed, else dark green when active, else dark grey
    bool checked = false;    // the check mark: dismissed
};
// A Null value counts as false.
RowLook rowLook(const QVariant &active, const QVariant &despedido);
// Whether the money columns are filled: always in Pelmora, in Corlanth only with right 3.
bool moneyShown(Edition e, bool hasSeeMoney);
// A value as the list shows it: empty for Null, dates day first, amounts with two decimals.
QString displayText(int column, const QVariant &value);

// The selection as the operations put it into an IN list: "12,15,40"; empty for none.
QString selectedEmpText(const QList<int> &ids);

// The state the right-click sets on the employee menu: for each item it decides, whether it is
// visible and whether it is enabled (an item missing from a map keeps its state).
struct MenuState {
    QHash<QString, bool> visible;
    QHash<QString, bool> enabled;
};
// single: exactly one row selected; clean: no selected row is dismissed.
MenuState menuState(Edition e, const std::function<bool(Right)> &hasRight, bool single, bool clean);

} // namespace EmployeeList
