/*
 * Decides, without widgets, what the main window shows and does. It covers which toolbar keys and
 * menu items an operator sees in each edition, and how the search box text becomes a filter clause
 * for the active list view. It also builds the branch filters, reads the group and branch menus,
 * runs a start-up column upgrade, and computes the geometry for tiling, cascading and fitting
 * child windows. Visibility comes from the access rules of the menu and toolbar tables, and the
 * SQL pieces come from ListFilters and the current dialect. The geometry functions use only their
 * arguments, in pixels.
 */
#include "FrmMainLogic.h"
#include "BasData.h"
#include "BasSecurity.h"
#include "Db.h"
#include "ListFilters.h"
#include "MenuTable.h"
#include "ShellCommands.h"
#include "Toolbar.h"

#include <QRegularExpression>
#include <algorithm>

namespace FrmMainLogic {

RightsState rightsStep(Edition e, const OperatorRights &op)
{
    // Separators and entries whose access is not decided for the edition get no entry, so they are
    // absent from the maps.
    RightsState s;
    for (const ToolbarKey *k : toolbarKeys(e))
        if (!k->isSeparator() && k->access(e).isDecided())
            s.toolbarVisible[QString(k->key)] = k->access(e).visibleTo(op);
    for (const MenuItem *m : menuItems(e)) {
        if (!m->name || !m->accessIn(e).isDecided())
            continue;
        const bool allowed = m->accessIn(e).visibleTo(op);
        s.menuVisible[QLatin1String(m->name)] = allowed;
        // A menu item is enabled exactly when it is visible.
        s.menuEnabled[QLatin1String(m->name)] = allowed;
    }
    return s;
}

bool menuAllowed(Edition e, const QString &guardedItem, const OperatorRights &op)
{
    const MenuItem *m = findMenuItem(e, guardedItem);
    // An item missing from the table is allowed, whereas keyAllowed refuses a key it cannot find.
    return !m || m->accessIn(e).allows(op);
}

bool keyAllowed(Edition e, const QString &key, const OperatorRights &op)
{
    const ToolbarKey *k = findToolbarKey(e, key);
    return k && k->access(e).allows(op);
}

QHash<QString, bool> afterListOpened(Edition e, const OperatorRights &op)
{
    QHash<QString, bool> out;
    // Only Corlanth has keys that are set again after a list opens; any other edition gets an
    // empty map.
    if (e != Edition::Corlanth)
        return out;
    for (const ToolbarKey *k : toolbarKeys(e))
        if (k->corlanthStartSetsAgain)
            out[QString(k->key)] = k->access(e).visibleTo(op);
    return out;
}

bool isNumericText(const QString &text)
{
    // Accepts decimal text such as " -1,234.5 ", ".5", "3E+2", "2D3" or "12-": commas may follow
    // the first digit, and the exponent takes D as well as E.
    static const QRegularExpression decimal(
        QStringLiteral("^\\s*[+-]?\\s*(\\d[\\d,]*(\\.\\d*)?|\\.\\d+)([eEdD][+-]?\\d+)?\\s*[+-]?\\s*$"));
    // Hexadecimal or octal text written as "&H1F" or "&O17".
    static const QRegularExpression radix(QStringLiteral("^\\s*&([hH][0-9a-fA-F]+|[oO][0-7]+)\\s*$"));
    if (decimal.match(text).hasMatch()) {
        // A sign may stand before or after the number, not on both sides.
        const QString t = text.trimmed();
        const bool leading = t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'));
        // For example, "-5-" carries a sign on both sides and is refused, while "5-" and "-5" are
        // accepted.
        const bool trailing = t.size() > 1 && (t.endsWith(QLatin1Char('+')) || t.endsWith(QLatin1Char('-')));
        return !(leading && trailing);
    }
    return radix.match(text).hasMatch();
}

SearchPlan planSearch(Edition e, const QString &activeViewName, const QString &text, int branchTag)
{
    using ListFilters::BranchColumns;
    const QString &view = activeViewName;
    SearchPlan plan;
    Db::SqlText condition;
    QString numberColumn;
    // Each list view picks its branch condition and the column a number is searched in. The
    // attendance viewer, and the sales-point view in Pelmora only, search with Find instead, and
    // any other view gets the plan as default-built.
    if (Cmd::is(view, Cmd::FrmEmployee)) {
        condition = ListFilters::BranchCondition(BranchColumns::Employee, branchTag);
        numberColumn = QStringLiteral("ID");
    } else if (Cmd::is(view, Cmd::FrmHistoryViewer) || Cmd::is(view, Cmd::FrmDespedidosViewer)) {
        condition = ListFilters::BranchCondition(BranchColumns::Employee, branchTag);
        numberColumn = QStringLiteral("EmployeeID");
    } else if (Cmd::is(view, Cmd::FrmTransferancia)) {
        condition = ListFilters::BranchCondition(BranchColumns::Transfer, branchTag);
        numberColumn = QStringLiteral("EmpID");
    } else if (Cmd::is(view, Cmd::FrmAttendanceViewer) || (Cmd::is(view, Cmd::FrmPontoSale) && e == Edition::Pelmora)) {
        plan.kind = SearchKind::Find;
        return plan;
    } else {
        return plan;
    }
    // The text is searched anywhere in the column, as typed (not trimmed); it is a bound value.
    const Db::Dialect &d = Db::dialect();
    // Numeric text searches the number column as text, so "12" matches IDs 12, 112 and 1205; other
    // text searches Name without regard to case. Both use the single bound pattern "%text%".
    const QString test =
        isNumericText(text) ? d.textOf(numberColumn) + QStringLiteral(" LIKE ?") : d.likeInsensitive(QStringLiteral("Name"));
    plan.kind = SearchKind::Filter;
    plan.clause = Db::SqlText(QStringLiteral(" WHERE ") + test, {QLatin1Char('%') + text + QLatin1Char('%')});
    // The branch condition is joined directly after " AND", with no space added between them.
    plan.clause += QStringLiteral(" AND");
    plan.clause += condition;
    return plan;
}

std::optional<Db::SqlText> branchChoiceFilter(Edition e, const QString &activeViewName, int branchTag)
{
    using ListFilters::BranchColumns;
    const QString &view = activeViewName;
    // The history viewer filters by branch only in Pelmora; in Corlanth it gets nullopt, like any
    // view without a branch column.
    if (Cmd::is(view, Cmd::FrmEmployee) || Cmd::is(view, Cmd::FrmDespedidosViewer) ||
        (Cmd::is(view, Cmd::FrmHistoryViewer) && e == Edition::Pelmora))
        return ListFilters::BranchFilter(BranchColumns::Employee, branchTag);
    if (Cmd::is(view, Cmd::FrmTransferancia))
        return ListFilters::BranchFilter(BranchColumns::Transfer, branchTag);
    return std::nullopt;
}

Db::SqlText branchButtonFilter(int branchTag)
{
    return ListFilters::BranchFilter(ListFilters::BranchColumns::Employee, branchTag);
}

Db::SqlText groupMenuQuery()
{
    // Sorting on Name and then ID after lower(Name) gives ties a fixed order before readEntries
    // sorts again.
    return Db::SqlText(QStringLiteral("SELECT ID, Name FROM ") + Db::dialect().quote(QStringLiteral("Group")) +
                       QStringLiteral(" WHERE Name IS NOT NULL ORDER BY lower(Name), Name, ID"));
}

Db::SqlText branchMenuQuery(int userId)
{
    return QStringLiteral("SELECT ID, Name FROM Ponto WHERE Name IS NOT NULL AND ID IN ") + ListFilters::UserSites(userId) +
           QStringLiteral(" ORDER BY lower(Name), Name, ID");
}

namespace {

bool readEntries(const Db::SqlText &sql, QList<MenuEntry> &out)
{
    // Cleared first, so a failed read leaves an empty list.
    out.clear();
    Db::Recordset rs;
    if (!BasData::OpenRecordset(rs, sql))
        return false;
    for (int r = 0; r < rs.rowCount(); ++r)
        out.append({rs.value(r, QStringLiteral("ID")).toInt(), rs.value(r, QStringLiteral("Name")).toString()});
    // Accented and other non-ASCII capitals sort with their small letters as well.
    std::stable_sort(out.begin(), out.end(), [](const MenuEntry &a, const MenuEntry &b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    return true;
}

} // namespace

bool readGroups(QList<MenuEntry> &out)
{
    // The work-time groups belong to the attendance schema; a database without them has no group.
    if (!Db::tableExists(QStringLiteral("Group"))) {
        out.clear();
        return true;
    }
    return readEntries(groupMenuQuery(), out);
}

bool readBranches(int userId, QList<MenuEntry> &out)
{
    return readEntries(branchMenuQuery(userId), out);
}

bool upgradeCurrencyCode()
{
    bool ok = true;
    QString error;
    // A false answer that carries no error text is not counted as a failure; only one with text is
    // shown and makes the result false.
    if (!Db::addColumnIfMissing(QStringLiteral("Config"), QStringLiteral("CurrencyCode"), QStringLiteral("VARCHAR(10)"),
                                QString(), &error) &&
        !error.isEmpty()) {
        BasData::ShowSqlFailure(error);
        ok = false;
    }
    // Only a NULL code is filled: an empty code stays as the office set it.
    if (!BasData::ExecuteSql(
            Db::SqlText(QStringLiteral("UPDATE Config SET CurrencyCode = ? WHERE CurrencyCode IS NULL"), {QStringLiteral("Kz")})))
        ok = false;
    return ok;
}

QList<QRect> tileRects(const QRect &area, int count, TileMode mode)
{
    QList<QRect> out;
    if (count <= 0 || area.isEmpty())
        return out;
    // Splits the width side by side, or else the height, and the last rectangle takes the
    // remainder: a width of 1000 split into 3 gives 333, 333 and 334.
    const int total = mode == TileMode::SideBySide ? area.width() : area.height();
    const int step = total / count;
    int start = 0;
    for (int i = 0; i < count; ++i) {
        const int size = i == count - 1 ? total - start : step;
        if (mode == TileMode::SideBySide)
            out.append(QRect(area.left() + start, area.top(), size, area.height()));
        else
            out.append(QRect(area.left(), area.top() + start, area.width(), size));
        start += size;
    }
    return out;
}

QSize childMinimum(const QSize &ownMinimum, const QSize &layoutMinimum)
{
    // Starts from the floor size and grows to each valid minimum; an invalid size, such as
    // QSize(), is ignored.
    QSize m(ChildFloorWidth, ChildFloorHeight);
    if (ownMinimum.isValid())
        m = m.expandedTo(ownMinimum);
    if (layoutMinimum.isValid())
        m = m.expandedTo(layoutMinimum);
    return m;
}

QRect placeInside(const QRect &window, const QSize &minimum, const QRect &area)
{
    // Shrinks to the area, then grows to the minimum, which wins even over the area: a window 900
    // wide, in an area 800 wide, with a minimum of 850, comes out 850 wide.
    const QSize size = window.size().boundedTo(area.size()).expandedTo(minimum);
    // Moves left or up only as far as needed to end inside the area, but never past the area's
    // top-left corner, so a window larger than the area sits at that corner and overflows right
    // and down.
    int x = std::min(window.x(), area.x() + area.width() - size.width());
    int y = std::min(window.y(), area.y() + area.height() - size.height());
    x = std::max(x, area.x());
    y = std::max(y, area.y());
    return {QPoint(x, y), size};
}

QList<QRect> cascadeRects(const QRect &area, const QList<QSize> &minimums, int step)
{
    QList<QRect> out;
    const int n = int(minimums.size());
    if (n == 0 || area.isEmpty())
        return out;
    step = std::max(step, 1);
    // Every window shares one size that leaves room for n-1 steps, but never less than half the
    // area: an area of 800x600 with 3 windows and a step of 30 gives 740x540.
    const QSize common = QSize(area.width() - step * (n - 1), area.height() - step * (n - 1))
                             .expandedTo(QSize(area.width() / 2, area.height() / 2));
    int k = 0;
    for (const QSize &minimum : minimums) {
        const QSize size = common.expandedTo(minimum);
        QPoint at(area.x() + k * step, area.y() + k * step);
        // A window that would spill past the area restarts the cascade at the top-left corner; the
        // first window never restarts.
        if (k > 0 && (at.x() + size.width() > area.x() + area.width() || at.y() + size.height() > area.y() + area.height())) {
            k = 0;
            at = area.topLeft();
        }
        out.append(QRect(at, size));
        ++k;
    }
    return out;
}

} // namespace FrmMainLogic
