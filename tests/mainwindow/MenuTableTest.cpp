// The tables the frame is built from: the menu tree, the toolbar and the rights they name.
#include "MenuTable.h"
#include "Db.h"
#include "Edition.h"
#include "FrmMain.h"
#include "Rights.h"
#include "ShellCommands.h"
#include "TestDatabase.h"
#include "Toolbar.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QSet>
#include <QStyle>
#include <QToolBar>

namespace {

// Builds one outline line: two blanks per depth, the name, the quoted caption and an optional "
// hidden" suffix, e.g. depth 1, MnuExit, "Exit", not hidden gives `  MnuExit "Exit"`.
QString outlineLine(int depth, const QString &name, const QString &caption, bool hidden)
{
    // The three-argument arg fills %1, %2 and %3 in a single pass, so a caption containing a
    // percent marker is not substituted again.
    return QString(depth * 2, QLatin1Char(' ')) +
           QStringLiteral("%1 \"%2\"%3").arg(name, caption, hidden ? QStringLiteral(" hidden") : QString());
}

// An edition's menu tree as the table describes it: two blanks per level, the name and the
// caption of each entry, "hidden" for a menu that starts hidden, "--" for a separator.
void tableOutline(Edition e, const char *parent, int depth, QStringList &out)
{
    // Each level scans the whole edition table and keeps only the children of parent, so siblings
    // come out in table order.
    for (const MenuItem *m : menuItems(e)) {
        // parentIn gives the entry's parent for this edition; null marks a top-level entry.
        const char *p = m->parentIn(e);
        // Keeps an entry when both parents are null (top level) or both are set and name the same
        // menu; a mixed pair is skipped.
        if ((p == nullptr) != (parent == nullptr) || (p && qstrcmp(p, parent) != 0))
            continue;
        // A separator has no name or caption and prints as "--" at its depth.
        if (m->kind == MenuItem::Kind::Separator) {
            out << QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("--");
            continue;
        }
        const bool menu = m->kind == MenuItem::Kind::Menu;
        // Caption index 0 is used throughout; "hidden" is written only for a menu whose shownIn
        // does not include this edition, never for an item.
        out << outlineLine(depth, QLatin1String(m->name), m->caption.in(e, 0), menu && !includes(m->shownIn, e));
        // Recurses with this menu's name as the parent, so nested menus indent one level deeper.
        if (menu)
            tableOutline(e, m->name, depth + 1, out);
    }
}

// Starts at the top level and joins with newlines, with no trailing newline, so the result can
// equal the raw-string trees exactly.
QString tableOutline(Edition e)
{
    QStringList out;
    tableOutline(e, nullptr, 0, out);
    return out.join(QLatin1Char('\n'));
}

// The same of the menus a frame has built.
void frameOutline(const QList<QAction *> &actions, int depth, QStringList &out)
{
    // Walks the menu bar's actions the same way as tableOutline, taking the name from objectName,
    // the caption from the text and "hidden" from the action's visibility.
    for (QAction *a : actions) {
        if (a->isSeparator()) {
            out << QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("--");
            continue;
        }
        out << outlineLine(depth, a->objectName(), a->text(), !a->isVisible());
        // Only actions that carry a submenu are descended into.
        if (a->menu())
            frameOutline(a->menu()->actions(), depth + 1, out);
    }
}

// Both editions' menus as they have always been.
const char *const kPelmoraTree = R"tree(MnuFile "File"
  MnuServer "Manage servers"
  MnuCompany "Company informations"
  --
  MnuExit "Exit"
MnuEmpOption "Funcionario" hidden
  MnuEmpEdit "Editar"
  MnuFeria "Ferias"
  MnuHistory "History"
  MnuArchive "Archive"
  MnuFinancia "Finance"
    MnuFalta "Devidas"
    MnuPremio "Premio"
    MnuBonus "Bonus"
  MnuAction "Take action"
    MnuMoveCategory "Modar o categoria"
    MnuMoveGroup "Move to group"
    MnuMovePonto "Move to Ponto"
    MnuPolitine "Change politine"
    MnuDespedir "Despedir"
  MnuRelatorios "Relatorios"
    MnuPass "Imprimir o pass"
  MnuAll "Select all"
  Mnu_Do_Dismiss_Samulation "Dismission Samulation"
MnuView "View"
  MnuBackGround "Back ground"
  MnuFont "Font size"
    MnuFontSize "Normal"
    MnuFontSize "Medium"
    MnuFontSize "Large"
  MnuLanguageOption "Swich language"
    MnuLanguage "Portogues"
    MnuLanguage "English"
MnuTools "Tools"
  MnuDevice "Device manager"
  MnuPolicy "Policies manager"
  MnuFinanceOption "Salary effect"
  MnuManagePonto "Dirigir os pontos"
  MnuCambio "Modify exchange rate"
  MnuAnnuleExtraTime "Annular Horas Extar"
MnuRptFinance "Finance"
  MnuSaleBonus "Bonus of sales"
  MnuSalaryBrowser "Salary browser"
  MnuPrintFinanceOption "Imprimir"
    MnuEmprestimo "Emprestimo"
      MnuEmprestimo_Modelo_A "Modelo - A"
      MnuEmprestimo_Modelo_B "Modelo - B"
      MnuModeloC "Modelo - C"
    MnuMapaEfectividade "Mapa de efectividade"
    MnuMapaSalario "Mapa de salario"
    MnuImposto "Impstos"
    MnuRptStatment "Salary statment"
    MnuAnalyticReports "Analytic reports"
      MnuChartByBranch "Chart by branch"
      MnuChartByCategorySummary "Chart By Category (summary)"
      MnuEmploymentTrend "Employment trend"
        MnuEmploymentTrendOption "By day"
        MnuEmploymentTrendOption "By month"
        MnuEmploymentTrendOption "By Year"
MnuAttendanceOptions "Options" hidden
  MnuGenerateDiscount "Generate discount"
  MnuReset "Reset"
  MnuNormalise "Normalise"
MnuData "Data" hidden
  MnuImprt "Import data"
    MnuFromDevice "From a fingerprint device"
    MnuFromFile "From a data file"
  --
  MnuSaveAs "Save as"
  MnuBkpRecords "Back up records"
  MnuRestoreRecords "Restore records"
MnuSecurity "Security"
  MnuPassword "Change my password"
  MnuUser "Users and permissions"
MnuWindows "Windows"
  MnuCascade "Cascade"
  MnuVertical "Tile windows vertically"
  MnuHorizontal "Tile windows horizontally"
  --
  MnuWindowName "Windows"
MnuHelp "Help"
  MnuTopics "Help topics"
  MnuMailTo "Contact the developer"
  --
  MnuAbout "About product"
MnuDespedimentoOption "MnuDespedimentoOption" hidden
  MnuEditDespedimento "Editar o nota"
  MnuEmpHistory2 "Historia"
  MnuSendBack "Send back to the work"
  --
  MnuPrintDespedimento "Imprimir o nota de despedimento"
MnuAdmin "Admin"
  MnuSQL "Direct data access"
  MnuAppendReport "Append report"
  MnuUpdateApplication "Update application"
MnuReport "Reports"
  MnyHolidayHistory "Holidays History"
  MnuFullEmpMap "Full Employees Map"
    MnuPrintActiveEmp "Activados"
    MnuPrintInactiveEmp "Desactivados")tree";
// Repeated names such as MnuFontSize are elements of one control array, each written as its own
// line.
const char *const kCorlanthTree = R"tree(MnuFile "Ficheiro"
  MnuCompany "Companhia"
  MnuExit "Sair"
  MnuReadReportsLocally "Ler Relatorios Localement"
MnuEmpOption "Funcionario" hidden
  MnuEmpEdit "Editar"
  MnuFeria "Ferias"
  MnuFinancia "Financas"
    MnuFalta "Devidas"
    MnuPremio "Premio"
    MnuBonus "Bonus"
  MnuAction "Tome uma Atitude"
    MnuMoveCategory "Modar a Categoria"
    MnuMoveGroup "Mover para Grupo"
    MnuMovePonto "Mover-se para Filial"
    MnuDespedir "Despedir"
  MnuRelatorios "Relatorios"
    MnuPass "Imprimir o Pass"
    MnuPrintProfile "Imprimir Perfil"
    MnuPrintDeclaration "Certificado"
  MnuAll "Selecionar Tudo"
MnuView "Visao"
  MnuBackGround "Antecedentes"
  MnuFont "Tamanho da Fonte"
    MnuFontSize "Normal"
    MnuFontSize "Médio"
    MnuFontSize "Grande"
MnuTools "Ferramentas"
  MnuDevice "Gerente Dos Despositivos"
  MnuPolicy "Gerente dos Politcas"
  MnuFinanceOption "Efeito Salario"
  MnuManagePonto "Dirigir os Pontos (Filials)"
  MnuAnnuleExtraTime "Annular Horas Extar"
MnuRptFinance "Financa"
  MnuPrintFinanceOption "Impressao"
    MnuEmprestimo "Emprestimo"
      MnuEmprestimo_Modelo_A "Modelo - A"
      MnuEmprestimo_Modelo_B "Modelo - B"
      MnuModeloC "Modelo - C"
    MnuMapaEfectividade "Mapa de Efectividade"
    MnuMapaSalario "Mapa de Salario"
    MnuImposto "Impostos"
    MnuRptStatment "Folha de Vencimento"
MnuAttendanceOptions "Opcoes" hidden
  MnuGenerateDiscount "Gerar Desconto"
  MnuReset "Reset (Repor)"
  MnuNormalise "Normalize"
MnuData "Dados"
  MnuImprt "Importar Dados"
    MnuFromDevice "A partir de um dispositivo de Fingureprint"
    MnuFromFile "A partir de um ficheiro de dados"
  MnuSaveAs "Salvar Como"
  MnuBkpRecords "Fazer Backup de Registros"
  MnuRestoreRecords "Restaurar Registros"
MnuSecurity "Segurança"
  MnuPassword "Alterar minha senha"
  MnuUser "Gestao de usuarios"
MnuWindows "Janelas"
  MnuCascade "Cascata"
  MnuVertical "Janelas lado a lado verticalmente"
  MnuHorizontal "Janelas lado a lado horizontalmente"
  --
  MnuWindowName "Janela"
  MnuTopics "Tópicos de Ajuda"
  MnuMailTo "Contato Desenvolvedor"
  --
  MnuAbout "Sobre Produto"
MnuDespedimentoOption "Opcoes" hidden
  MnuEditDespedimento "Editar a Nota"
  MnuSendBack "Enviar de volta ao trabalho"
  --
  MnuPrintDespedimento "Imprimir a nota de despedimento"
MnuAdmin "Admin"
  MnuSQL "Acesso direto aos dados"
  MnuAppendReport "Anexar Relatório"
  MnuUpdateApplication "Aplicativo de Atualização"
  MnuFinaliseSimulationSummary "Resumo Finalização Simulacões"
  MnyHolidayHistory "Ferias História"
  MnuFullEmpMap "Funcionários Completa do Mapa"
    MnuPrintActiveEmp "Ativados"
    MnuPrintInactiveEmp "Desativados")tree";

// Puts the edition back to Pelmora when the test ends, however it ends, so a test that switched to
// Corlanth does not leave it set for later tests.
class EditionGuard {
public:
    ~EditionGuard() { setEdition(Edition::Pelmora); }
};

} // namespace

TEST(MenuTable, EachEditionHasItsTreeAsItWas)
{
    // Compared as std::string so a mismatch prints both outlines in full.
    EXPECT_EQ(tableOutline(Edition::Pelmora).toStdString(), std::string(kPelmoraTree));
    EXPECT_EQ(tableOutline(Edition::Corlanth).toStdString(), std::string(kCorlanthTree));
}

TEST(MenuTable, TheFrameBuildsExactlyTheTable)
{
    EditionGuard restore;
    for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        // The edition is set before FrmMain is constructed, so the frame builds its menus for that
        // edition.
        setEdition(e);
        // The registry is emptied before each frame and again after the last one.
        WindowRegistry::clear();
        FrmMain f;
        QStringList built;
        // Starts from the menu bar's top-level actions; submenus are reached through
        // frameOutline's recursion.
        frameOutline(f.menuBar()->actions(), 0, built);
        EXPECT_EQ(built.join(QLatin1Char('\n')).toStdString(), tableOutline(e).toStdString());
    }
    WindowRegistry::clear();
}

TEST(MenuTable, NamesAreUniqueAndEveryParentIsAMenuAboveIt)
{
    for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        QSet<QString> names, menus;
        // For each control-array name, the index its next element must have.
        QHash<QString, int> arrays; // name -> next index
        for (const MenuItem *m : menuItems(e)) {
            const char *parent = m->parentIn(e);
            // A parent must already have been recorded as a menu, so every parent appears earlier
            // in the table than its children.
            if (parent) {
                EXPECT_TRUE(menus.contains(QLatin1String(parent))) << parent;
            }
            // A separator carries no name and cannot sit at the top level.
            if (m->kind == MenuItem::Kind::Separator) {
                EXPECT_EQ(m->name, nullptr);
                EXPECT_NE(parent, nullptr);
                continue;
            }
            // ASSERT here, because the name is used for everything below.
            ASSERT_NE(m->name, nullptr);
            const QString name = QLatin1String(m->name);
            EXPECT_FALSE(m->caption.in(e, 0).isEmpty()) << m->name;
            // E.g. MnuFontSize elements 0, 1, 2: the first expects arrays value 0 and stores 1,
            // the next expects 1 and stores 2, and so on; a gap or a repeat fails.
            if (m->isArrayElement()) {
                // The elements of a control array follow one another, numbered from 0.
                EXPECT_EQ(m->index, arrays.value(name, 0)) << m->name;
                arrays[name] = m->index + 1;
                // An array name must not also be used by a plain entry seen earlier.
                EXPECT_FALSE(names.contains(name)) << m->name;
                continue;
            }
            // A plain name may appear once, and may not reuse a control array's name.
            EXPECT_FALSE(names.contains(name) || arrays.contains(name)) << "twice: " << m->name;
            names << name;
            // Only menus are added to menus, so an item named as a parent fails the check at the
            // top of the loop.
            if (m->kind == MenuItem::Kind::Menu)
                menus << name;
        }
    }
}

TEST(MenuTable, EveryCommandIsKnownAndOnlyTwoItemsDoNothing)
{
    QSet<QString> known;
    // Every command key is listed once in Cmd::all.
    for (Cmd::Key k : Cmd::all) {
        EXPECT_FALSE(known.contains(QString(k))) << "twice: " << qPrintable(QString(k));
        known << QString(k);
    }
    QStringList idle;
    // menuTable is the whole table across both editions, not one edition's items.
    for (const MenuItem &m : menuTable()) {
        // Menus and separators carry no command.
        if (m.kind == MenuItem::Kind::Menu || m.kind == MenuItem::Kind::Separator) {
            EXPECT_TRUE(m.command.isEmpty()) << m.name;
            continue;
        }
        if (m.command.isEmpty()) {
            idle << QLatin1String(m.name);
        } else {
            // A non-empty command must be one of the keys in Cmd::all.
            EXPECT_TRUE(known.contains(QString(m.command))) << m.name << ": " << qPrintable(QString(m.command));
        }
    }
    // The archive and "Save as" items have never done anything.
    EXPECT_EQ(idle, (QStringList{"MnuArchive", "MnuSaveAs"}));
}

TEST(ToolbarTable, KeysInTheirPlacesWithIconsOfTheStyle)
{
    const auto keys = [](Edition e) {
        QStringList out;
        for (const ToolbarKey *k : toolbarKeys(e))
            out << QString(k->key);
        return out;
    };
    // The empty string at position 1 is the separator after NEW.
    EXPECT_EQ(keys(Edition::Pelmora), (QStringList{"NEW", "", "EMPLOYEE", "FIND", "PRINT", "REPORT", "PONTO", "TESSIP",
                                                   "TRANSFERE", "HISTORY", "DESPEDIDOS", "FERIAS"}));
    EXPECT_EQ(keys(Edition::Corlanth), (QStringList{"NEW", "", "EMPLOYEE", "SUBISDO", "FIND", "PRINT", "REPORT", "PONTO",
                                                    "TESSIP", "TRANSFERE", "HISTORY", "DESPEDIDOS", "FERIAS"}));
    // Each icon must be the name of a QStyle::StandardPixmap enumerator; keyToValue sets ok to
    // false for any other text.
    const QMetaEnum pixmaps = QMetaEnum::fromType<QStyle::StandardPixmap>();
    for (const ToolbarKey &k : toolbarTable()) {
        if (k.isSeparator())
            continue;
        bool ok = false;
        pixmaps.keyToValue(k.icon, &ok);
        EXPECT_TRUE(ok) << k.icon;
        // Exactly one of the two tips is set for each key, never both and never neither.
        EXPECT_TRUE((k.toolTip != nullptr) != (k.statusTip != nullptr)) << qPrintable(QString(k.key));
    }
}

class RightsTableTest : public DbTest {};
// The macro instantiates this parameterised test, so it runs once for each engine parameter it
// supplies.
HR_INSTANTIATE_ENGINES(RightsTableTest);

// Every named right is an operation of the database, every operation that is not reserved has
// a name, and the tables guard with named rights only.
TEST_P(RightsTableTest, RightsAreTheOperationsOfTheDatabase)
{
    Db::Recordset rs;
    // Reads the operations table as ID to Name.
    ASSERT_TRUE(Db::query(QStringLiteral("SELECT ID, Name FROM Operations ORDER BY ID"), rs));
    QHash<int, QString> operations;
    for (int r = 0; r < rs.rowCount(); ++r)
        operations.insert(rs.value(r, 0).toInt(), rs.value(r, 1).toString());
    QSet<int> named;
    // Every right in allRights must be an existing operation whose name is not "Reserved"; ASSERT
    // stops the test at the first missing ID.
    for (Right right : allRights) {
        const int n = int(right);
        named << n;
        ASSERT_TRUE(operations.contains(n)) << n;
        EXPECT_NE(operations.value(n), QStringLiteral("Reserved")) << n;
    }
    // Conversely, an operation ID with no named right must be "Reserved".
    for (auto it = operations.cbegin(); it != operations.cend(); ++it) {
        if (!named.contains(it.key())) {
            EXPECT_EQ(it.value(), QStringLiteral("Reserved")) << it.key() << " has no name in Rights.h";
        }
    }

    // A WithRight rule must name a known right; any other rule must carry Right::None.
    const auto check = [&named](const Access &a, const char *what) {
        if (a.rule == Access::Rule::WithRight) {
            EXPECT_TRUE(named.contains(int(a.right))) << what;
        } else {
            EXPECT_EQ(a.right, Right::None) << what;
        }
    };
    for (const MenuItem &m : menuTable()) {
        // Separators have no name, so "separator" labels their failures.
        check(m.access, m.name ? m.name : "separator");
        // Entries with a Corlanth-specific access have it checked as well.
        if (m.corlanthAccess)
            check(*m.corlanthAccess, m.name);
    }
    // Each toolbar key carries a separate access for each edition, and both are checked.
    for (const ToolbarKey &k : toolbarTable()) {
        check(k.pelmora, k.key.data());
        check(k.corlanth, k.key.data());
    }
}
