/*
 * Holds the shell's menu design as one list of entries, built once and kept for the life of the
 * program. menuTable gives that list. menuItems narrows it to one edition as pointers into that
 * same list. findMenuItem looks a name up among those pointers. menuGuard climbs from a named item
 * through its edition's parents to the nearest item whose access is decided. A lookup only sees
 * entries that the edition includes, so a parent missing from an edition ends the climb.
 */
#include "MenuTable.h"

namespace {

using Kind = MenuItem::Kind;
// These short names let the table entries write .editions = Pelmora in place of the full
// enumerator.
constexpr Editions Pelmora = Editions::PelmoraOnly;
constexpr Editions Corlanth = Editions::CorlanthOnly;
// The table uses Neither only as .shownIn, on the menus that the lists pop up and on the
// attendance viewer's options, which are not shown as a top-level menu in any edition.
constexpr Editions Neither = Editions::Neither;

// Designated initializers have to follow MenuItem's member order, and any member an entry leaves
// out keeps MenuItem's default. Several entries share a name and differ only in .index:
// MnuFontSize 0 to 2, MnuLanguage 0 and 1, and MnuEmploymentTrendOption 0 to 2. A lookup by name
// therefore reaches the first of them in this order. Entries with .corlanthParent name a second
// parent, which matters because MnuHelp and MnuReport exist only in Pelmora.
QList<MenuItem> buildTable()
{
    // clang-format off
    return {
        // File
        {.kind = Kind::Menu, .name = "MnuFile", .caption = {.pelmora = "File", .corlanth = "Ficheiro"}},
        {.name = "MnuServer", .parent = "MnuFile", .caption = {.all = "Manage servers"}, .editions = Pelmora,
         .command = Cmd::StartHarnloft},
        {.name = "MnuCompany", .parent = "MnuFile", .caption = {.pelmora = "Company informations", .corlanth = "Companhia"},
         .command = Cmd::CompanyShowDialog, .access = withRight(Right::CompanyInformation)},
        {.kind = Kind::Separator, .parent = "MnuFile", .editions = Pelmora},
        {.name = "MnuExit", .parent = "MnuFile", .caption = {.pelmora = "Exit", .corlanth = "Sair"},
         .command = Cmd::FrmMainClose},
        {.kind = Kind::Check, .name = "MnuReadReportsLocally", .parent = "MnuFile",
         .caption = {.all = "Ler Relatorios Localement"},
         .editions = Corlanth, .command = Cmd::FrmMainReadReportsLocally},

        // The employee list's menu, popped up by the list.
        {.kind = Kind::Menu, .name = "MnuEmpOption", .caption = {.all = "Funcionario"}, .shownIn = Neither},
        {.name = "MnuEmpEdit", .parent = "MnuEmpOption", .caption = {.all = "Editar"}, .command = Cmd::EmployeeEditEmp},
        {.name = "MnuFeria", .parent = "MnuEmpOption", .caption = {.all = "Ferias"}, .command = Cmd::EmployeeShowFerias},
        {.name = "MnuHistory", .parent = "MnuEmpOption", .caption = {.all = "History"}, .editions = Pelmora,
         .command = Cmd::EmployeeShowHistory},
        {.name = "MnuArchive", .parent = "MnuEmpOption", .caption = {.all = "Archive"}, .editions = Pelmora},
        {.kind = Kind::Menu, .name = "MnuFinancia", .parent = "MnuEmpOption",
         .caption = {.pelmora = "Finance", .corlanth = "Financas"}},
        {.name = "MnuFalta", .parent = "MnuFinancia", .caption = {.all = "Devidas"}, .command = Cmd::EmployeeManageFinance},
        {.name = "MnuPremio", .parent = "MnuFinancia", .caption = {.all = "Premio"}, .command = Cmd::EmployeeEditPremio},
        {.name = "MnuBonus", .parent = "MnuFinancia", .caption = {.all = "Bonus"}, .command = Cmd::EmployeeEditBonus},
        {.kind = Kind::Menu, .name = "MnuAction", .parent = "MnuEmpOption",
         .caption = {.pelmora = "Take action", .corlanth = "Tome uma Atitude"}},
        {.name = "MnuMoveCategory", .parent = "MnuAction",
         .caption = {.pelmora = "Modar o categoria", .corlanth = "Modar a Categoria"},
         .command = Cmd::EmployeeMoveToCategory},
        // Filled with the work-time groups and the operator's branches (FrmMain::LoadMenus).
        {.kind = Kind::Menu, .name = "MnuMoveGroup", .parent = "MnuAction",
         .caption = {.pelmora = "Move to group", .corlanth = "Mover para Grupo"}},
        {.kind = Kind::Menu, .name = "MnuMovePonto", .parent = "MnuAction",
         .caption = {.pelmora = "Move to Ponto", .corlanth = "Mover-se para Filial"}},
        {.name = "MnuPolitine", .parent = "MnuAction", .caption = {.all = "Change politine"}, .editions = Pelmora,
         .command = Cmd::EmployeeUpdatePolitine},
        {.name = "MnuDespedir", .parent = "MnuAction", .caption = {.all = "Despedir"}, .command = Cmd::EmployeeDespedir},
        {.kind = Kind::Menu, .name = "MnuRelatorios", .parent = "MnuEmpOption", .caption = {.all = "Relatorios"}},
        {.name = "MnuPass", .parent = "MnuRelatorios", .caption = {.pelmora = "Imprimir o pass", .corlanth = "Imprimir o Pass"},
         .command = Cmd::EmployeePrintPass},
        {.name = "MnuPrintProfile", .parent = "MnuRelatorios", .caption = {.all = "Imprimir Perfil"}, .editions = Corlanth,
         .command = Cmd::EmployeePrintProfile},
        {.name = "MnuPrintDeclaration", .parent = "MnuRelatorios", .caption = {.all = "Certificado"}, .editions = Corlanth,
         .command = Cmd::EmployeePrintDeclaration},
        {.name = "MnuAll", .parent = "MnuEmpOption", .caption = {.pelmora = "Select all", .corlanth = "Selecionar Tudo"},
         .command = Cmd::EmployeeSelectAll},
        {.name = "Mnu_Do_Dismiss_Samulation", .parent = "MnuEmpOption", .caption = {.all = "Dismission Samulation"},
         .editions = Pelmora, .command = Cmd::EmployeeDoDismissSamulation},

        // View
        {.kind = Kind::Menu, .name = "MnuView", .caption = {.pelmora = "View", .corlanth = "Visao"}},
        {.name = "MnuBackGround", .parent = "MnuView", .caption = {.pelmora = "Back ground", .corlanth = "Antecedentes"},
         .command = Cmd::EmployeeBackGround, .onlyForEmployeeList = true},
        {.kind = Kind::Menu, .name = "MnuFont", .parent = "MnuView",
         .caption = {.pelmora = "Font size", .corlanth = "Tamanho da Fonte"}},
        {.name = "MnuFontSize", .parent = "MnuFont", .caption = {.pelmora = "Normal", .corlanth = "Normal"}, .index = 0,
         .command = Cmd::EmployeeSetFontSize, .args = {9, false}, .onlyForEmployeeList = true},
        {.name = "MnuFontSize", .parent = "MnuFont", .caption = {.pelmora = "Medium", .corlanth = "Médio"}, .index = 1,
         .command = Cmd::EmployeeSetFontSize, .args = {11, false}, .onlyForEmployeeList = true},
        {.name = "MnuFontSize", .parent = "MnuFont", .caption = {.pelmora = "Large", .corlanth = "Grande"}, .index = 2,
         .command = Cmd::EmployeeSetFontSize, .args = {13, true}, .onlyForEmployeeList = true},
        {.kind = Kind::Menu, .name = "MnuLanguageOption", .parent = "MnuView", .caption = {.all = "Swich language"},
         .editions = Pelmora},
        {.name = "MnuLanguage", .parent = "MnuLanguageOption", .caption = {.all = "Portogues"}, .editions = Pelmora, .index = 0,
         .command = Cmd::MnuLanguage, .args = {0}},
        {.name = "MnuLanguage", .parent = "MnuLanguageOption", .caption = {.all = "English"}, .editions = Pelmora, .index = 1,
         .command = Cmd::MnuLanguage, .args = {1}},

        // Tools
        {.kind = Kind::Menu, .name = "MnuTools", .caption = {.pelmora = "Tools", .corlanth = "Ferramentas"}},
        {.name = "MnuDevice", .parent = "MnuTools",
         .caption = {.pelmora = "Device manager", .corlanth = "Gerente Dos Despositivos"},
         .command = Cmd::TessipShowDialog, .access = withRight(Right::MoveToBranchAndTerminals)},
        {.name = "MnuPolicy", .parent = "MnuTools",
         .caption = {.pelmora = "Policies manager", .corlanth = "Gerente dos Politcas"},
         .command = Cmd::PolicyShowDialog, .access = withRight(Right::PoliciesManager)},
        {.name = "MnuFinanceOption", .parent = "MnuTools", .caption = {.pelmora = "Salary effect", .corlanth = "Efeito Salario"},
         .command = Cmd::FinanceEffectShowDilaog, .access = withRight(Right::DebtsAndSalaryEffect),
         .corlanthAccess = withRight(Right::MoneyAndSalaryEffect)},
        {.name = "MnuManagePonto", .parent = "MnuTools",
         .caption = {.pelmora = "Dirigir os pontos",
         .corlanth = "Dirigir os Pontos (Filials)"}, .command = Cmd::PontoManagerShowDialog,
         .access = withRight(Right::BranchManager)},
        {.name = "MnuCambio", .parent = "MnuTools", .caption = {.all = "Modify exchange rate"}, .editions = Pelmora,
         .command = Cmd::MnuCambio, .access = withRight(Right::ExchangeRate)},
        {.name = "MnuAnnuleExtraTime", .parent = "MnuTools", .caption = {.all = "Annular Horas Extar"},
         .command = Cmd::MnuAnnuleExtraTime, .corlanthAccess = withRight(Right::Overtime)},

        // Finance
        {.kind = Kind::Menu, .name = "MnuRptFinance", .caption = {.pelmora = "Finance", .corlanth = "Financa"},
         .access = withRight(Right::FinanceReports)},
        {.name = "MnuSaleBonus", .parent = "MnuRptFinance", .caption = {.all = "Bonus of sales"}, .editions = Pelmora,
         .command = Cmd::FrmMainShowPontoSale},
        {.name = "MnuSalaryBrowser", .parent = "MnuRptFinance", .caption = {.all = "Salary browser"}, .editions = Pelmora,
         .command = Cmd::SalaryShowDialog},
        {.kind = Kind::Menu, .name = "MnuPrintFinanceOption", .parent = "MnuRptFinance",
         .caption = {.pelmora = "Imprimir", .corlanth = "Impressao"}},
        {.kind = Kind::Menu, .name = "MnuEmprestimo", .parent = "MnuPrintFinanceOption", .caption = {.all = "Emprestimo"}},
        {.name = "MnuEmprestimo_Modelo_A", .parent = "MnuEmprestimo", .caption = {.all = "Modelo - A"},
         .command = Cmd::MnuEmprestimo_Modelo_A},
        {.name = "MnuEmprestimo_Modelo_B", .parent = "MnuEmprestimo", .caption = {.all = "Modelo - B"},
         .command = Cmd::MnuEmprestimo_Modelo_B},
        {.name = "MnuModeloC", .parent = "MnuEmprestimo", .caption = {.all = "Modelo - C"}, .command = Cmd::PrintEmprestimoRun},
        {.name = "MnuMapaEfectividade", .parent = "MnuPrintFinanceOption",
         .caption = {.pelmora = "Mapa de efectividade", .corlanth = "Mapa de Efectividade"}, .command = Cmd::MnuMapaEfectividade},
        {.name = "MnuMapaSalario", .parent = "MnuPrintFinanceOption",
         .caption = {.pelmora = "Mapa de salario", .corlanth = "Mapa de Salario"}, .command = Cmd::RptSalaryShowDialog},
        {.name = "MnuImposto", .parent = "MnuPrintFinanceOption", .caption = {.pelmora = "Impstos", .corlanth = "Impostos"},
         .command = Cmd::MnuImposto},
        {.name = "MnuRptStatment", .parent = "MnuPrintFinanceOption",
         .caption = {.pelmora = "Salary statment", .corlanth = "Folha de Vencimento"}, .command = Cmd::MnuRptStatment},
        {.kind = Kind::Menu, .name = "MnuAnalyticReports", .parent = "MnuPrintFinanceOption",
         .caption = {.all = "Analytic reports"},
         .editions = Pelmora},
        {.name = "MnuChartByBranch", .parent = "MnuAnalyticReports", .caption = {.all = "Chart by branch"}, .editions = Pelmora,
         .command = Cmd::MnuChartByBranch},
        {.name = "MnuChartByCategorySummary", .parent = "MnuAnalyticReports", .caption = {.all = "Chart By Category (summary)"},
         .editions = Pelmora, .command = Cmd::MnuChartByCategorySummary},
        {.kind = Kind::Menu, .name = "MnuEmploymentTrend", .parent = "MnuAnalyticReports", .caption = {.all = "Employment trend"},
         .editions = Pelmora},
        {.name = "MnuEmploymentTrendOption", .parent = "MnuEmploymentTrend", .caption = {.all = "By day"}, .editions = Pelmora,
         .index = 0, .command = Cmd::MnuEmploymentTrendOption, .args = {0}},
        {.name = "MnuEmploymentTrendOption", .parent = "MnuEmploymentTrend", .caption = {.all = "By month"}, .editions = Pelmora,
         .index = 1, .command = Cmd::MnuEmploymentTrendOption, .args = {1}},
        {.name = "MnuEmploymentTrendOption", .parent = "MnuEmploymentTrend", .caption = {.all = "By Year"}, .editions = Pelmora,
         .index = 2, .command = Cmd::MnuEmploymentTrendOption, .args = {2}},

        // The attendance viewer's options, shown while it is active.
        {.kind = Kind::Menu, .name = "MnuAttendanceOptions", .caption = {.pelmora = "Options", .corlanth = "Opcoes"},
         .shownIn = Neither},
        {.name = "MnuGenerateDiscount", .parent = "MnuAttendanceOptions",
         .caption = {.pelmora = "Generate discount", .corlanth = "Gerar Desconto"}, .command = Cmd::AttendanceGenerateDiscount},
        {.name = "MnuReset", .parent = "MnuAttendanceOptions", .caption = {.pelmora = "Reset", .corlanth = "Reset (Repor)"},
         .command = Cmd::AttendanceReset},
        {.name = "MnuNormalise", .parent = "MnuAttendanceOptions", .caption = {.pelmora = "Normalise", .corlanth = "Normalize"},
         .command = Cmd::AttendanceNormalizeRecord},

        // Data: Pelmora hides it until the attendance viewer shows it.
        {.kind = Kind::Menu, .name = "MnuData", .caption = {.pelmora = "Data", .corlanth = "Dados"}, .shownIn = Corlanth},
        {.kind = Kind::Menu, .name = "MnuImprt", .parent = "MnuData",
         .caption = {.pelmora = "Import data", .corlanth = "Importar Dados"}},
        {.name = "MnuFromDevice", .parent = "MnuImprt",
         .caption = {.pelmora = "From a fingerprint device", .corlanth = "A partir de um dispositivo de Fingureprint"},
         .command = Cmd::AttendanceReadDevice},
        {.name = "MnuFromFile", .parent = "MnuImprt",
         .caption = {.pelmora = "From a data file", .corlanth = "A partir de um ficheiro de dados"},
         .command = Cmd::AttendanceReadFromFile},
        {.kind = Kind::Separator, .parent = "MnuData", .editions = Pelmora},
        {.name = "MnuSaveAs", .parent = "MnuData", .caption = {.pelmora = "Save as", .corlanth = "Salvar Como"}},
        {.name = "MnuBkpRecords", .parent = "MnuData",
         .caption = {.pelmora = "Back up records", .corlanth = "Fazer Backup de Registros"},
         .command = Cmd::MnuBkpRecords},
        {.name = "MnuRestoreRecords", .parent = "MnuData",
         .caption = {.pelmora = "Restore records", .corlanth = "Restaurar Registros"},
         .command = Cmd::MnuRestoreRecords},

        // Security
        {.kind = Kind::Menu, .name = "MnuSecurity", .caption = {.pelmora = "Security", .corlanth = "Segurança"}},
        {.name = "MnuPassword", .parent = "MnuSecurity",
         .caption = {.pelmora = "Change my password", .corlanth = "Alterar minha senha"},
         .command = Cmd::ChangePasswordShowDialog},
        {.name = "MnuUser", .parent = "MnuSecurity",
         .caption = {.pelmora = "Users and permissions", .corlanth = "Gestao de usuarios"},
         .command = Cmd::SecurityManagerShowDialog, .access = administrators},

        // Windows (in Corlanth it also holds the help items)
        {.kind = Kind::Menu, .name = "MnuWindows", .caption = {.pelmora = "Windows", .corlanth = "Janelas"}},
        {.name = "MnuCascade", .parent = "MnuWindows", .caption = {.pelmora = "Cascade", .corlanth = "Cascata"},
         .command = Cmd::FrmMainCascade},
        {.name = "MnuVertical", .parent = "MnuWindows",
         .caption = {.pelmora = "Tile windows vertically", .corlanth = "Janelas lado a lado verticalmente"},
         .command = Cmd::FrmMainTileVertically},
        {.name = "MnuHorizontal", .parent = "MnuWindows",
         .caption = {.pelmora = "Tile windows horizontally", .corlanth = "Janelas lado a lado horizontalmente"},
         .command = Cmd::FrmMainTileHorizontally},
        {.kind = Kind::Separator, .parent = "MnuWindows"},
        // Filled with the open child windows each time it opens.
        {.kind = Kind::Menu, .name = "MnuWindowName", .parent = "MnuWindows",
         .caption = {.pelmora = "Windows", .corlanth = "Janela"}},
        {.kind = Kind::Menu, .name = "MnuHelp", .caption = {.all = "Help"}, .editions = Pelmora},
        {.name = "MnuTopics", .parent = "MnuHelp", .corlanthParent = "MnuWindows",
         .caption = {.pelmora = "Help topics", .corlanth = "Tópicos de Ajuda"}, .command = Cmd::MnuTopics},
        {.name = "MnuMailTo", .parent = "MnuHelp", .corlanthParent = "MnuWindows",
         .caption = {.pelmora = "Contact the developer", .corlanth = "Contato Desenvolvedor"}, .command = Cmd::MnuMailTo},
        {.kind = Kind::Separator, .parent = "MnuHelp", .corlanthParent = "MnuWindows"},
        {.name = "MnuAbout", .parent = "MnuHelp", .corlanthParent = "MnuWindows",
         .caption = {.pelmora = "About product", .corlanth = "Sobre Produto"}, .command = Cmd::MnuAbout},

        // The dismissed list's menu, popped up by the list.
        {.kind = Kind::Menu, .name = "MnuDespedimentoOption",
         .caption = {.pelmora = "MnuDespedimentoOption", .corlanth = "Opcoes"},
         .shownIn = Neither},
        // Changing a dismissal or undoing it needs the right to dismiss; the list needs only its own.
        {.name = "MnuEditDespedimento", .parent = "MnuDespedimentoOption",
         .caption = {.pelmora = "Editar o nota", .corlanth = "Editar a Nota"}, .command = Cmd::DespedidosEditDespensa,
         .access = withRight(Right::DismissEmployee)},
        // The history needs right 7, as the employee list's History does.
        {.name = "MnuEmpHistory2", .parent = "MnuDespedimentoOption", .caption = {.all = "Historia"}, .editions = Pelmora,
         .command = Cmd::DespedidosShowHistory, .access = withRight(Right::EmployeeHistory)},
        {.name = "MnuSendBack", .parent = "MnuDespedimentoOption",
         .caption = {.pelmora = "Send back to the work",
         .corlanth = "Enviar de volta ao trabalho"}, .command = Cmd::DespedidosSendBack,
         .access = withRight(Right::DismissEmployee)},
        {.kind = Kind::Separator, .parent = "MnuDespedimentoOption"},
        {.name = "MnuPrintDespedimento", .parent = "MnuDespedimentoOption",
         .caption = {.pelmora = "Imprimir o nota de despedimento", .corlanth = "Imprimir a nota de despedimento"},
         .command = Cmd::DespedidosImprimirDespensa},

        // Admin (user 1); in Corlanth it also holds the report items.
        {.kind = Kind::Menu, .name = "MnuAdmin", .caption = {.all = "Admin"}, .access = userOne},
        {.name = "MnuSQL", .parent = "MnuAdmin",
         .caption = {.pelmora = "Direct data access", .corlanth = "Acesso direto aos dados"},
         .command = Cmd::SqlShow},
        {.name = "MnuAppendReport", .parent = "MnuAdmin", .caption = {.pelmora = "Append report", .corlanth = "Anexar Relatório"},
         .command = Cmd::MnuAppendReport},
        {.name = "MnuUpdateApplication", .parent = "MnuAdmin",
         .caption = {.pelmora = "Update application",
         .corlanth = "Aplicativo de Atualização"}, .command = Cmd::MnuUpdateApplication},
        {.name = "MnuFinaliseSimulationSummary", .parent = "MnuAdmin", .caption = {.all = "Resumo Finalização Simulacões"},
         .editions = Corlanth, .command = Cmd::EmployeePrintDismissSamulationSummary},
        {.kind = Kind::Menu, .name = "MnuReport", .caption = {.all = "Reports"}, .editions = Pelmora},
        {.name = "MnyHolidayHistory", .parent = "MnuReport", .corlanthParent = "MnuAdmin",
         .caption = {.pelmora = "Holidays History", .corlanth = "Ferias História"}, .command = Cmd::MnyHolidayHistory},
        {.kind = Kind::Menu, .name = "MnuFullEmpMap", .parent = "MnuReport", .corlanthParent = "MnuAdmin",
         .caption = {.pelmora = "Full Employees Map", .corlanth = "Funcionários Completa do Mapa"}},
        {.name = "MnuPrintActiveEmp", .parent = "MnuFullEmpMap", .caption = {.pelmora = "Activados", .corlanth = "Ativados"},
         .command = Cmd::MnuPrintActiveEmp},
        {.name = "MnuPrintInactiveEmp", .parent = "MnuFullEmpMap",
         .caption = {.pelmora = "Desactivados", .corlanth = "Desativados"},
         .command = Cmd::MnuPrintInactiveEmp},
    };
    // clang-format on
}

} // namespace

// Every pointer handed out by menuItems, findMenuItem and menuGuard's walk points into the list
// returned here.
const QList<MenuItem> &menuTable()
{
    // The function-local static is built by buildTable on the first call only, and C++ makes that
    // first initialization thread-safe. Because the list is const and never changes afterwards,
    // the addresses of its elements stay fixed, and the pointers taken from it stay valid until
    // the program ends.
    static const QList<MenuItem> table = buildTable();
    return table;
}

// Table order is kept, so the first pointer with a given name is always the first such entry in
// buildTable. A new list is built on every call, and nothing from it is cached.
QList<const MenuItem *> menuItems(Edition e)
{
    QList<const MenuItem *> out;
    // The loop variable is a reference into the static list, so &m is the table entry's own
    // address. A by-value loop variable would hand out pointers to a temporary copy that dies at
    // the end of each pass.
    for (const MenuItem &m : menuTable())
        if (includes(m.editions, e))
            out << &m;
    // An edition that includes no entry gets an empty list back.
    return out;
}

// Returns the first entry of the edition whose name equals the one given, and null when none does.
// The null test on m->name comes first, so an entry without a name, as the separators are written,
// is never compared.
const MenuItem *findMenuItem(Edition e, const QString &name)
{
    // The comparison is exact and case-sensitive. For "MnuFontSize" it returns the index 0 entry
    // ("Normal"), because that one comes first in the table.
    for (const MenuItem *m : menuItems(e))
        if (m->name && name == QLatin1String(m->name))
            return m;
    // Null also comes back for a name that exists only in the other edition. An example is
    // "MnuServer" asked for in Corlanth.
    return nullptr;
}

// Gives the name of the item whose access decides whether the named item may be used: the item
// itself or the nearest enclosing menu. Items such as MnuEditDespedimento carry their own .access,
// while items such as MnuSaleBonus rely on their menu's. The caller can then check the rights of
// the returned name instead of those of every leaf.
QString menuGuard(Edition e, const QString &name)
{
    // Each step looks the parent up again by name within the same edition, using parentIn(e)
    // rather than .parent. An item listed under a Pelmora-only menu with a .corlanthParent, such
    // as MnuTopics, thus climbs toward MnuWindows in Corlanth. If the parent name is not among the
    // edition's items, findMenuItem returns null and the walk stops.
    for (const MenuItem *m = findMenuItem(e, name); m;
         m = m->parentIn(e) ? findMenuItem(e, QLatin1String(m->parentIn(e))) : nullptr)
        if (m->accessIn(e).isDecided())
            return QLatin1String(m->name);
    // The empty string is returned in two cases: the name is unknown in this edition, or neither
    // it nor any ancestor reached has a decided access.
    return QString();
}
