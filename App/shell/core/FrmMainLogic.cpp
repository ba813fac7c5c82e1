#include "FrmMainLogic.h"
#include "BasData.h"
#include "BasSecurity.h"
#include "Db.h"
#include "ListFilters.h"

#include <QRegularExpression>
#include <algorithm>

namespace FrmMainLogic {

QStringList toolbarKeys(Edition e)
{
    if (e == Edition::Corlanth)
        return {QStringLiteral("NEW"),      QString(),
                QStringLiteral("EMPLOYEE"), QStringLiteral("SUBISDO"),
                QStringLiteral("FIND"),     QStringLiteral("PRINT"),
                QStringLiteral("REPORT"),   QStringLiteral("PONTO"),
                QStringLiteral("TESSIP"),   QStringLiteral("TRANSFERE"),
                QStringLiteral("HISTORY"),  QStringLiteral("DESPEDIDOS"),
                QStringLiteral("FERIAS")};
    return {QStringLiteral("NEW"),        QString(),
            QStringLiteral("EMPLOYEE"),   QStringLiteral("FIND"),
            QStringLiteral("PRINT"),      QStringLiteral("REPORT"),
            QStringLiteral("PONTO"),      QStringLiteral("TESSIP"),
            QStringLiteral("TRANSFERE"),  QStringLiteral("HISTORY"),
            QStringLiteral("DESPEDIDOS"), QStringLiteral("FERIAS")};
}

RightsState rightsStep(Edition e, const OperatorRights &op)
{
    const auto right = [&op](int n) { return op.hasRight && op.hasRight(n); };
    RightsState s;
    const QStringList keys = toolbarKeys(e);
    const auto atPosition = [&keys](int position) { return keys.value(position - 1); };

    // The toolbar by position, the same positions in both editions.
    s.toolbarVisible[atPosition(1)] = right(1);
    s.toolbarVisible[atPosition(4)] = right(33);
    s.toolbarVisible[atPosition(6)] = false;
    s.toolbarVisible[atPosition(9)] = right(32);
    s.toolbarVisible[atPosition(10)] = right(31);
    s.toolbarVisible[atPosition(11)] = right(30);
    // Pelmora's leave button is shown with its right and then hidden again.
    s.toolbarVisible[atPosition(12)] = e == Edition::Corlanth ? right(34) : false;

    s.menuVisible[QStringLiteral("MnuUser")] = op.userId == 1 || op.isAdmin;
    s.menuVisible[QStringLiteral("MnuAdmin")] = op.userId == 1;
    s.menuVisible[QStringLiteral("MnuDevice")] = right(5);
    s.menuVisible[QStringLiteral("MnuPolicy")] = right(16);
    s.menuVisible[QStringLiteral("MnuManagePonto")] = right(18);
    s.menuVisible[QStringLiteral("MnuCompany")] = right(35);
    s.menuVisible[QStringLiteral("MnuRptFinance")] = right(38);
    if (e == Edition::Corlanth) {
        s.menuVisible[QStringLiteral("MnuFinanceOption")] = right(3);
        s.menuEnabled[QStringLiteral("MnuFinanceOption")] = right(3);
        s.menuVisible[QStringLiteral("MnuAnnuleExtraTime")] = right(40);
    } else {
        s.menuVisible[QStringLiteral("MnuFinanceOption")] = right(17);
        s.menuVisible[QStringLiteral("MnuCambio")] = right(19);
    }
    return s;
}

bool menuAllowed(Edition e, const QString &guardedItem, const OperatorRights &op)
{
    const RightsState s = rightsStep(e, op);
    return s.menuVisible.value(guardedItem, true) && s.menuEnabled.value(guardedItem, true);
}

QStringList guardedMenus(Edition e)
{
    OperatorRights none;
    return rightsStep(e, none).menuVisible.keys();
}

bool keyAllowed(Edition e, const QString &key, const OperatorRights &op)
{
    const auto right = [&op](int n) { return op.hasRight && op.hasRight(n); };
    if (key == QLatin1String("NEW"))
        return right(1);
    if (e == Edition::Corlanth) {
        if (key == QLatin1String("SUBISDO"))
            return right(33);
        if (key == QLatin1String("DESPEDIDOS"))
            return right(34);
        // Never shown in Corlanth.
        return key != QLatin1String("TRANSFERE") && key != QLatin1String("HISTORY");
    }
    if (key == QLatin1String("FIND"))
        return right(33);
    if (key == QLatin1String("TRANSFERE"))
        return right(32);
    if (key == QLatin1String("HISTORY"))
        return right(31);
    if (key == QLatin1String("DESPEDIDOS"))
        return right(30);
    return true;
}

void corlanthAfterStart(QHash<QString, bool> &toolbarVisible)
{
    const QStringList keys = toolbarKeys(Edition::Corlanth);
    toolbarVisible[keys.value(8)] = true;   // position 9
    toolbarVisible[keys.value(9)] = false;  // position 10
    toolbarVisible[keys.value(10)] = false; // position 11
    toolbarVisible[QStringLiteral("PRINT")] = true;
}

bool isNumericText(const QString &text)
{
    static const QRegularExpression decimal(
        QStringLiteral("^\\s*[+-]?\\s*(\\d[\\d,]*(\\.\\d*)?|\\.\\d+)([eEdD][+-]?\\d+)?\\s*[+-]?\\s*$"));
    static const QRegularExpression radix(QStringLiteral("^\\s*&([hH][0-9a-fA-F]+|[oO][0-7]+)\\s*$"));
    if (decimal.match(text).hasMatch()) {
        // A sign may stand before or after the number, not on both sides.
        const QString t = text.trimmed();
        const bool leading = t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'));
        const bool trailing = t.size() > 1 && (t.endsWith(QLatin1Char('+')) || t.endsWith(QLatin1Char('-')));
        return !(leading && trailing);
    }
    return radix.match(text).hasMatch();
}

namespace {

QString upper(const QString &s)
{
    return s.toUpper();
}

// The branch condition the search adds after its LIKE.
Db::SqlText sitesCondition(int branchTag)
{
    if (branchTag == ListFilters::AllSitesTag)
        return Db::SqlText(QStringLiteral(" PontoID IN ( select pontoid from user_ponto where userid = ? )"),
                           {BasSecurity::CurrentUserID});
    return Db::SqlText(QStringLiteral(" PontoID = ?"), {branchTag});
}

Db::SqlText transferCondition(int branchTag)
{
    if (branchTag == ListFilters::AllSitesTag)
        return Db::SqlText(QStringLiteral(" ( FromPontoID IN ( select pontoid from user_ponto where userid = ? )"
                                          " OR ToPontoID IN ( select pontoid from user_ponto where userid = ? ))"),
                           {BasSecurity::CurrentUserID, BasSecurity::CurrentUserID});
    return Db::SqlText(QStringLiteral(" ( FromPontoID = ? OR ToPontoID = ? )"), {branchTag, branchTag});
}

} // namespace

SearchPlan planSearch(Edition e, const QString &activeViewName, const QString &text, int branchTag)
{
    const QString view = upper(activeViewName);
    SearchPlan plan;
    Db::SqlText condition;
    QString numberColumn;
    if (view == QLatin1String("FRMEMPLOYEE")) {
        condition = sitesCondition(branchTag);
        numberColumn = QStringLiteral("ID");
    } else if (view == QLatin1String("FRMHISTORYVIEWER") || view == QLatin1String("FRMDESPEDIDOSVIEWER")) {
        condition = sitesCondition(branchTag);
        numberColumn = QStringLiteral("EmployeeID");
    } else if (view == QLatin1String("FRMTRANSFERANCIA")) {
        condition = transferCondition(branchTag);
        numberColumn = QStringLiteral("EmpID");
    } else if (view == QLatin1String("FRMATTENDANCEVIEWER") || (view == QLatin1String("FRMPONTOSALE") && e == Edition::Pelmora)) {
        plan.kind = SearchKind::Find;
        return plan;
    } else {
        return plan;
    }
    // The text is searched anywhere in the column, as typed (not trimmed); it is a bound value.
    const Db::Dialect &d = Db::dialect();
    const QString test =
        isNumericText(text) ? d.textOf(numberColumn) + QStringLiteral(" LIKE ?") : d.likeInsensitive(QStringLiteral("Name"));
    plan.kind = SearchKind::Filter;
    plan.clause = Db::SqlText(QStringLiteral(" WHERE ") + test, {QLatin1Char('%') + text + QLatin1Char('%')});
    plan.clause += QStringLiteral(" AND");
    plan.clause += condition;
    return plan;
}

std::optional<Db::SqlText> branchChoiceFilter(Edition e, const QString &activeViewName, int branchTag)
{
    const QString view = upper(activeViewName);
    const bool all = branchTag == ListFilters::AllSitesTag;
    if (view == QLatin1String("FRMEMPLOYEE") || view == QLatin1String("FRMDESPEDIDOSVIEWER") ||
        (view == QLatin1String("FRMHISTORYVIEWER") && e == Edition::Pelmora))
        return all ? ListFilters::UserSitesFilter() : ListFilters::SiteFilter(branchTag);
    if (view == QLatin1String("FRMTRANSFERANCIA"))
        return all ? ListFilters::TransferSitesFilter() : ListFilters::TransferSiteFilter(branchTag);
    return std::nullopt;
}

Db::SqlText branchButtonFilter(int branchTag)
{
    return branchTag == ListFilters::AllSitesTag ? ListFilters::UserSitesFilter() : ListFilters::SiteFilter(branchTag);
}

Db::SqlText groupMenuQuery()
{
    return Db::SqlText(QStringLiteral("SELECT ID, Name FROM ") + Db::dialect().quote(QStringLiteral("Group")) +
                       QStringLiteral(" WHERE Name IS NOT NULL ORDER BY lower(Name), Name, ID"));
}

Db::SqlText branchMenuQuery(int userId)
{
    return Db::SqlText(QStringLiteral("SELECT ID, Name FROM Ponto WHERE Name IS NOT NULL AND ID IN "
                                      "(SELECT PontoID FROM User_Ponto WHERE UserID = ?) ORDER BY lower(Name), Name, ID"),
                       {userId});
}

namespace {

bool readEntries(const Db::SqlText &sql, QList<MenuEntry> &out)
{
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

} // namespace FrmMainLogic
