/*
 * Holds the toolbar of both editions in one static table and lets callers take an edition's keys
 * from it. toolbarKeys filters the table by each entry's editions and keeps the table order.
 * findToolbarKey searches that filtered list by name. Both hand out pointers into the table
 * itself.
 */
#include "Toolbar.h"

const QList<ToolbarKey> &toolbarTable()
{
    using namespace ToolKey;
    // Corlanth's dismissed-employees key is guarded by the leave browser's right, as it always was.
    static const QList<ToolbarKey> table{
        {.key = New,
         .caption = {.pelmora = "NEW", .corlanth = "Novo"},
         .toolTip = "Novo",
         .icon = "SP_FileIcon",
         .pelmora = withRight(Right::CreateEmployee),
         .corlanth = withRight(Right::CreateEmployee)},
        {.key = {}},
        {.key = Employee,
         .caption = {.pelmora = "Employees", .corlanth = "Empregados"},
         .toolTip = "Employees",
         .icon = "SP_DirHomeIcon"},
        {.key = Subisdo,
         .caption = {.all = "Subisdo"},
         .statusTip = "Natal e Feria",
         .icon = "SP_DialogApplyButton",
         .editions = Editions::CorlanthOnly,
         .corlanth = withRight(Right::EmployeeFilter)},
        {.key = Find,
         .caption = {.all = "Filter"},
         .toolTip = "FILTRACAO",
         .icon = "SP_FileDialogContentsView",
         .pelmora = withRight(Right::EmployeeFilter)},
        {.key = Print,
         .caption = {.pelmora = "Print", .corlanth = "Imprimir"},
         .toolTip = "Imprimir",
         .icon = "SP_DialogSaveButton",
         .corlanthStartSetsAgain = true},
        {.key = Report,
         .caption = {.pelmora = "Reports", .corlanth = "Relatorio"},
         .toolTip = "Relatorios",
         .icon = "SP_FileDialogDetailedView",
         .pelmora = hiddenAfterLogin},
        {.key = Ponto, .caption = {.pelmora = "Pontos", .corlanth = "Filial"}, .toolTip = "Ponto", .icon = "SP_DirIcon"},
        {.key = Tessip,
         .caption = {.pelmora = "Attendencia", .corlanth = "Presencia"},
         .toolTip = "Attendencia",
         .icon = "SP_BrowserReload",
         .corlanthStartSetsAgain = true},
        {.key = Transfere,
         .caption = {.all = "Transferancias"},
         .toolTip = "Transferancia",
         .icon = "SP_ArrowRight",
         .pelmora = withRight(Right::TransfersBrowser),
         .corlanth = never,
         .corlanthStartSetsAgain = true},
        {.key = History,
         .caption = {.all = "History"},
         .toolTip = "History and events",
         .icon = "SP_FileDialogInfoView",
         .pelmora = withRight(Right::HistoryBrowser),
         .corlanth = never,
         .corlanthStartSetsAgain = true},
        {.key = Despedidos,
         .caption = {.all = "Demitidos"},
         .toolTip = "Demitidos",
         .icon = "SP_TrashIcon",
         .pelmora = withRight(Right::DismissedBrowser),
         .corlanth = withRight(Right::LeaveBrowser)},
        {.key = Ferias,
         .caption = {.pelmora = "Ferias viewer", .corlanth = "Ferias"},
         .toolTip = "Ferias viewer",
         .icon = "SP_FileDialogListView",
         .pelmora = hiddenAfterLogin},
    };
    // The function-local static is built on the first call and lives until the program ends, so
    // the pointers returned by the other two functions stay valid.
    return table;
}

QList<const ToolbarKey *> toolbarKeys(Edition e)
{
    QList<const ToolbarKey *> out;
    // The separator entry has the default editions, Editions::Both, and goes through the same test
    // as the keys.
    for (const ToolbarKey &k : toolbarTable())
        if (includes(k.editions, e))
            out << &k;
    return out;
}

const ToolbarKey *findToolbarKey(Edition e, const QString &key)
{
    // The edition's list is built again on each call and walked in bar order. The separator is
    // skipped because its empty key would otherwise match an empty name, so findToolbarKey(e, "")
    // gives nullptr, as does any key whose editions leave out e.
    for (const ToolbarKey *k : toolbarKeys(e))
        if (!k->isSeparator() && k->key == key)
            return k;
    return nullptr;
}
