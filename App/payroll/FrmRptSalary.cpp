/*
 * Chooses branches, employees and a financial month, then generates salaries or prints and exports
 * them. Ticking a branch fills the employee list from SalaryPrintouts::employeesQuery;
 * CmdGenerate_Click runs the salary for the ticked employees, through runner() when one is set,
 * else through SalaryRun::run. The preview, bank-list and export buttons work per ticked branch
 * and month, and are reached through printableMonth or exportChoice, which check the right and the
 * choices first. m_filling is set while rows are added or ticked in bulk, so those changes do not
 * reload the employees row by row. Generate is enabled only while both a month and a year are
 * chosen.
 */
#include "FrmRptSalary.h"
#include "BasData.h"
#include "BasDataWidgets.h"
#include "BasMain.h"
#include "BasReportRun.h"
#include "BasSecurity.h"
#include "Clock.h"
#include "Edition.h"
#include "EnterKeys.h"
#include "FailureLog.h"
#include "SalaryRun.h"
#include "PayrollQueries.h"
#include "Progress.h"
#include "Prompter.h"
#include "Rights.h"
#include "RowsetXml.h"
#include "SalaryExport.h"
#include "SalaryPrintouts.h"
#include "TextChoice.h"
#include "WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// List widths are given in twips: 15 make a pixel.
constexpr int px(int twips)
{
    // Integer division truncates: px(3600) is 240 and px(800) is 53.
    return twips / 15;
}

// A function-local static holds one Runner shared by every window; setRunner replaces it, and
// while it is empty GenerateSalaryFor calls SalaryRun::run.
FrmRptSalary::Runner &runner()
{
    static FrmRptSalary::Runner r;
    return r;
}

// Space ticks or unticks the current row, whichever of its columns holds the cursor (the
// list's own handling only ticks from the first column, where the check box is).
class SpaceTicksRow : public QObject {
public:
    using QObject::QObject;

protected:
    // Only a plain Space press is taken; any other key, or Space with a modifier, goes on to the
    // list unchanged.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier)
            return false;
        auto *list = qobject_cast<QTreeWidget *>(watched);
        QTreeWidgetItem *item = list ? list->currentItem() : nullptr;
        // Rows that cannot be ticked, or are disabled, are left to the list's own handling.
        if (!item || !(item->flags() & Qt::ItemIsUserCheckable) || !(item->flags() & Qt::ItemIsEnabled))
            return false;
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        // Returning true consumes the key, so the list does not toggle the same row a second time.
        return true;
    }
};

QTreeWidget *checkList(const QStringList &headers, const QList<int> &widths, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    // The filter is a child of the list and is deleted with it.
    list->installEventFilter(new SpaceTicksRow(list));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setHeaderLabels(headers);
    for (int i = 0; i < widths.size(); ++i)
        list->setColumnWidth(i, px(widths[i]));
    list->header()->setStretchLastSection(true);
    return list;
}

QTreeWidgetItem *checkRow(QTreeWidget *list, const QStringList &texts, int tag)
{
    auto *item = new QTreeWidgetItem(list, texts);
    // The row's ID is kept in column 0 under Qt::UserRole, where TickedIDs reads it back.
    item->setData(0, Qt::UserRole, tag);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Each row starts unticked; setting the state makes the check box appear.
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

} // namespace

void FrmRptSalary::setRunner(Runner r)
{
    runner() = std::move(r);
}

QList<int> FrmRptSalary::TickedIDs(const QTreeWidget *list)
{
    QList<int> ids;
    // IDs come in list order and only for rows whose column-0 check box is ticked; a list with
    // none ticked gives an empty list.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            ids << item->data(0, Qt::UserRole).toInt();
    }
    return ids;
}

QString FrmRptSalary::SelectedBranches() const
{
    // exportChoice treats an empty text as no branch ticked.
    return SalaryExport::branchesText(TickedIDs(LvPonto));
}

FrmRptSalary::FrmRptSalary(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmRptSalary"));
    setWindowTitle(chooseText({.pelmora = "Salary printing options", .corlanth = "Opções de Impressão Salário"}));
    setModal(true);

    SSTab = new QTabWidget(this);
    auto *page = new QWidget(SSTab);
    SSTab->addTab(page, chooseText({.pelmora = "Mapa de salario", .corlanth = "Mapa de Salario"}));

    FraPonto = new QGroupBox(QStringLiteral("Branches"), page);
    LvPonto = checkList({QStringLiteral("Name")}, {3600}, FraPonto);
    LvPonto->setObjectName(QStringLiteral("LvPonto"));
    ChkPonto = new QCheckBox(chooseText({.pelmora = "Check all", .corlanth = "Solucionar Tudo"}), FraPonto);
    ChkPonto->setObjectName(QStringLiteral("ChkPonto"));
    auto *pontoLayout = new QVBoxLayout(FraPonto);
    pontoLayout->addWidget(LvPonto);
    pontoLayout->addWidget(ChkPonto);

    FraEmp = new QGroupBox(QStringLiteral("Employees"), page);
    LvEmp = checkList({QStringLiteral("Pass"), QStringLiteral("Name"), QStringLiteral("Category")}, {800, 4500, 2500}, FraEmp);
    LvEmp->setObjectName(QStringLiteral("LvEmp"));
    auto *empLayout = new QVBoxLayout(FraEmp);
    empLayout->addWidget(LvEmp);

    FraMonth = new QGroupBox(chooseText({.pelmora = "Finacial month", .corlanth = "Mês Finacial"}), page);
    CboMonth = new QComboBox(FraMonth);
    CboMonth->setObjectName(QStringLiteral("CboMonth"));
    CboYear = new QComboBox(FraMonth);
    CboYear->setObjectName(QStringLiteral("CboYear"));
    auto *monthLayout = new QHBoxLayout(FraMonth);
    monthLayout->addWidget(CboMonth, 2);
    monthLayout->addWidget(CboYear, 1);

    FraView = new QGroupBox(chooseText({.pelmora = "View option", .corlanth = "Ver Opção"}), page);
    OptAll = new QRadioButton(chooseText({.pelmora = "All", .corlanth = "Tudo"}), FraView);
    OptAll->setObjectName(QStringLiteral("OptAll"));
    OptCash = new QRadioButton(chooseText({.pelmora = "Cash", .corlanth = "Dinheiro"}), FraView);
    OptCash->setObjectName(QStringLiteral("OptCash"));
    OptBanco = new QRadioButton(QStringLiteral("Banco"), FraView);
    OptBanco->setObjectName(QStringLiteral("OptBanco"));
    ChkRecive = new QCheckBox(chooseText({.pelmora = "Monstrar recibo", .corlanth = "Vista a Recepção"}), FraView);
    ChkRecive->setObjectName(QStringLiteral("ChkRecive"));
    CmdPreview = new QPushButton(chooseText({.pelmora = "Preview", .corlanth = "Visualização"}), FraView);
    CmdPreview->setObjectName(QStringLiteral("CmdPreview"));
    CmdBankAccNum = new QPushButton(QStringLiteral("Contas Bancarias"), FraView);
    CmdBankAccNum->setObjectName(QStringLiteral("CmdBankAccNum"));
    auto *viewLayout = new QVBoxLayout(FraView);
    auto *options = new QHBoxLayout;
    options->addWidget(OptAll);
    options->addWidget(OptCash);
    options->addWidget(OptBanco);
    viewLayout->addLayout(options);
    viewLayout->addWidget(ChkRecive);
    auto *printButtons = new QHBoxLayout;
    printButtons->addWidget(CmdPreview);
    printButtons->addWidget(CmdBankAccNum);
    viewLayout->addLayout(printButtons);

    auto *fraGenerate = new QGroupBox(page);
    CmdGenerate = new QPushButton(chooseText({.pelmora = "Generate", .corlanth = "Gerar"}), fraGenerate);
    CmdGenerate->setObjectName(QStringLiteral("CmdGenerate"));
    auto *generateLayout = new QVBoxLayout(fraGenerate);
    generateLayout->addWidget(CmdGenerate);

    FraExport = new QGroupBox(QStringLiteral("Exportar"), page);
    FraExport->setObjectName(QStringLiteral("FraExport"));
    CmdExport_To_XML = new QPushButton(QStringLiteral("Salvar (Exportar)"), FraExport);
    CmdExport_To_XML->setObjectName(QStringLiteral("CmdExport_To_XML"));
    CmdToExcel = new QPushButton(QStringLiteral("Exportação para Excel"), FraExport);
    CmdToExcel->setObjectName(QStringLiteral("CmdToExcel"));
    auto *exportLayout = new QHBoxLayout(FraExport);
    exportLayout->addWidget(CmdExport_To_XML);
    exportLayout->addWidget(CmdToExcel);
    // The export buttons are shown only in the Corlanth edition.
    FraExport->setVisible(isCorlanth());

    auto *right = new QVBoxLayout;
    right->addWidget(FraMonth);
    right->addWidget(FraView);
    right->addWidget(FraExport);
    right->addWidget(fraGenerate);
    right->addStretch();
    auto *pageLayout = new QHBoxLayout(page);
    pageLayout->addWidget(FraPonto, 3);
    pageLayout->addWidget(FraEmp, 7);
    pageLayout->addLayout(right, 3);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(SSTab);
    // The window opens wide enough for the lists' columns without a horizontal scroll bar; on a
    // smaller screen it is made narrower (the lists then scroll sideways), down to a minimum that
    // leaves every control of it within a 1024-pixel screen.
    FraPonto->setMinimumWidth(px(2400) + 40);
    // These minimums give 200 and 400 pixels, so the branch and employee lists keep a usable width
    // when the window is narrowed.
    FraEmp->setMinimumWidth(px(5400) + 40);
    resize(1160, 520);

    // Only changes of the check column count, and none made while m_filling is set, so filling or
    // ticking all rows does not reload the employees on every row.
    connect(LvPonto, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (!m_filling && column == 0)
            LvPonto_ItemCheck(item);
    });
    connect(ChkPonto, &QCheckBox::clicked, this, &FrmRptSalary::ChkPonto_Click);
    connect(CmdGenerate, &QPushButton::clicked, this, &FrmRptSalary::CmdGenerate_Click);
    connect(CmdPreview, &QPushButton::clicked, this, &FrmRptSalary::CmdPreview_Click);
    connect(CmdBankAccNum, &QPushButton::clicked, this, &FrmRptSalary::CmdBankAccNum_Click);
    connect(CmdExport_To_XML, &QPushButton::clicked, this, &FrmRptSalary::CmdExport_To_XML_Click);
    connect(CmdToExcel, &QPushButton::clicked, this, &FrmRptSalary::CmdToExcel_Click);
    // Changing either list re-evaluates whether Generate may be pressed.
    connect(CboMonth, &QComboBox::currentIndexChanged, this, &FrmRptSalary::updateGenerate);
    connect(CboYear, &QComboBox::currentIndexChanged, this, &FrmRptSalary::updateGenerate);
    // Enter in a box or a list presses no button: each is pressed on purpose.
    EnterKeys::pressNoButton(this);
}

bool FrmRptSalary::Prepare()
{
    if (!BasSecurity::HasRight(Right::FinanceReports)) {
        MsgBox(chooseText({.portuguese = "Nao ten autorisacao.", .english = "Permission denied."}), MsgIcon::Critical);
        return false;
    }
    // m_filling stays set while the lists are cleared and refilled, so the new unticked branch
    // rows do not trigger LoadEmployees.
    m_filling = true;
    LvPonto->clear();
    LvEmp->clear();
    CboMonth->clear();
    CboYear->clear();
    ChkPonto->setChecked(false);
    ChkPonto->setText(chooseText({.pelmora = "Check all", .corlanth = "Solucionar Tudo"}));
    OptAll->setChecked(true);
    ChkRecive->setChecked(false);

    Recordset rs;
    // Any failed read clears the flag, writes the failure to the log, shows it and stops; lists
    // filled before the failure keep their rows.
    auto readFailed = [&](const char *what) {
        m_filling = false;
        Log::failure(QStringLiteral("FrmRptSalary"), QStringLiteral("the %1 cannot be read").arg(QString::fromLatin1(what)));
        MsgBox(QStringLiteral("The %1 cannot be read.\nError line: 0").arg(QString::fromLatin1(what)), MsgIcon::Critical);
        return false;
    };
    // The Corlanth edition passes true to the branch query.
    const bool byName = edition() == Edition::Corlanth;
    if (!BasData::OpenRecordset(rs, SalaryPrintouts::branchesQuery(byName)))
        return readFailed("branches");
    for (int r = 0; r < rs.rowCount(); ++r)
        checkRow(LvPonto, {rs.value(r, QStringLiteral("Name")).toString()}, rs.value(r, QStringLiteral("ID")).toInt());
    if (!BasData::OpenRecordset(rs, PayrollQueries::months()))
        return readFailed("months");
    for (int r = 0; r < rs.rowCount(); ++r)
        CboMonth->addItem(rs.value(r, QStringLiteral("Name")).toString(), rs.value(r, QStringLiteral("ID")).toInt());
    if (!BasData::OpenRecordset(rs, PayrollQueries::years()))
        return readFailed("years");
    for (int r = 0; r < rs.rowCount(); ++r) {
        const int year = rs.value(r, QStringLiteral("ID")).toInt();
        CboYear->addItem(QString::number(year), year);
    }
    const QDate work = BasMain::WorkDate;
    // The month is matched by item data: a work date in month 3 picks the item whose ID is 3; an
    // invalid work date leaves no month chosen.
    CboMonth->setCurrentIndex(work.isValid() ? BasData::FindItemDataIndex(CboMonth, work.month()) : -1);
    // The year is matched by text, since each year's text is its own number; a year not in the
    // list gives index -1.
    CboYear->setCurrentIndex(work.isValid() ? CboYear->findText(QString::number(work.year())) : -1);
    m_filling = false;
    // Called once after the flag is cleared, because changes made during the refill may have left
    // the button in a stale state.
    updateGenerate();
    return true;
}

void FrmRptSalary::ShowDialog()
{
    if (Prepare())
        exec();
}

void FrmRptSalary::updateGenerate()
{
    CmdGenerate->setEnabled(CboMonth->currentIndex() >= 0 && CboYear->currentIndex() >= 0);
}

void FrmRptSalary::LvPonto_ItemCheck(QTreeWidgetItem *)
{
    // Any tick or untick of a branch rebuilds the whole employee list, so ticks already set on
    // employees are lost.
    LoadEmployees();
}

void FrmRptSalary::ChkPonto_Click()
{
    const bool on = ChkPonto->isChecked();
    ChkPonto->setText(on ? QStringLiteral("Uncheck all") : QStringLiteral("Check all"));
    // All rows are ticked or unticked with m_filling set, so the employees are loaded once
    // afterwards rather than once per branch.
    m_filling = true;
    for (int i = 0; i < LvPonto->topLevelItemCount(); ++i)
        LvPonto->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
    LoadEmployees();
}

void FrmRptSalary::LoadEmployees()
{
    // Cleared first, so with no branch ticked the employee list ends empty.
    LvEmp->clear();
    const QList<int> branches = TickedIDs(LvPonto);
    if (branches.isEmpty())
        return;
    Recordset rs;
    if (!BasData::OpenRecordset(rs, SalaryPrintouts::employeesQuery(branches)))
        return;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const int id = rs.value(r, QStringLiteral("ID")).toInt();
        checkRow(LvEmp,
                 {QString::number(id), rs.value(r, QStringLiteral("Name")).toString(),
                  rs.value(r, QStringLiteral("Category")).toString()},
                 id);
    }
}

void FrmRptSalary::CmdGenerate_Click()
{
    if (!BasSecurity::HasRight(Right::FinanceReports)) {
        MsgBox(chooseText({.portuguese = "Nao ten autorisacao.", .english = "Permission denied."}), MsgIcon::Critical);
        return;
    }
    // The question comes before the employee check, so an operator with nothing ticked answers it
    // first and only then hears that no one is selected.
    if (MsgBox(chooseText({.portuguese = "Tens certeza que vais gerar o mapa de salario para funcionarios selecionados ?",
                           .english = "Are you sure that you want to generate the salary for selected employees?"}),
               MsgIcon::Exclamation, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    const QList<int> employees = TickedIDs(LvEmp);
    if (employees.isEmpty()) {
        MsgBox(chooseText({.pelmora = "Select at least one employee.", .corlanth = "Selecione pelo menos um empregado."}),
               MsgIcon::Information);
        return;
    }
    GenerateSalaryFor(employees);
}

void FrmRptSalary::GenerateSalaryFor(const QList<int> &employees)
{
    // Without a month or a year the run does not start and nothing is said; the button is disabled
    // in that state anyway.
    if (CboMonth->currentIndex() < 0 || CboYear->currentIndex() < 0)
        return;
    const int month = CboMonth->currentData().toInt();
    const int year = CboYear->currentData().toInt();
    QString error;
    bool ok = false;
    {
        // The run is one transaction of its own: nothing of it is kept unless all of it is.
        WaitCursor wait;
        if (runner()) {
            ok = runner()(employees, month, year, &error);
        } else {
            SalaryRun::Options options;
            options.userId = BasSecurity::CurrentUserID;
            // The run records the current user and the clock's current time.
            options.generatedAt = appClock().now();
            ok = SalaryRun::run(employees, month, year, options, &error);
        }
    }
    if (ok) {
        MsgBox(
            chooseText({.pelmora = "Generate salary completed successfully.", .corlanth = "Gerar salário concluído com êxito."}),
            MsgIcon::Information);
        return;
    }
    // One message: the window's own text, then the reason (which also goes to the log).
    Log::failure(QStringLiteral("salary run"), error.isEmpty() ? QStringLiteral("the run failed") : error);
    QString text = chooseText({.pelmora = "Generate salary failed.", .corlanth = "Gerar salário falhou."});
    if (!error.isEmpty())
        text += QStringLiteral("\n\n") + error;
    MsgBox(text, MsgIcon::Critical);
}

bool FrmRptSalary::printableMonth(QList<int> *branches, int *month, int *year)
{
    if (!BasSecurity::HasRight(Right::FinanceReports)) {
        MsgBox(chooseText({.portuguese = "Nao ten autorisacao.", .english = "Permission denied."}), MsgIcon::Critical);
        return false;
    }
    *branches = TickedIDs(LvPonto);
    if (branches->isEmpty()) {
        MsgBox(chooseText({.pelmora = "Select at least one branch.", .corlanth = "Selecione pelo menos um Filial."}),
               MsgIcon::Information);
        return false;
    }
    // Without a month or a year there is nothing to count: the month has no data.
    int records = 0;
    // Month and year are written out only when both are chosen; otherwise the count stays 0 and
    // the function returns false, so callers never use unset values.
    if (CboMonth->currentIndex() >= 0 && CboYear->currentIndex() >= 0) {
        *month = CboMonth->currentData().toInt();
        *year = CboYear->currentData().toInt();
        Recordset rs;
        if (!BasData::OpenRecordset(rs, SalaryPrintouts::countQuery(*branches, *month, *year)))
            return false; // the data layer has said why; nothing is printed from an unread count
        // A count query that returns no row is taken as zero records.
        records = rs.isEmpty() ? 0 : rs.value(0, QStringLiteral("MyRecords")).toInt();
    }
    if (records == 0) {
        MsgBox(chooseText({.pelmora = "No existing data!", .corlanth = "Não existem dados existente!"}), MsgIcon::Exclamation);
        return false;
    }
    return true;
}

void FrmRptSalary::CmdPreview_Click()
{
    QList<int> branches;
    int month = 0, year = 0;
    if (!printableMonth(&branches, &month, &year))
        return;
    using SalaryPrintouts::Payment;
    // Cash wins over Banco; with neither ticked, every payment kind is printed.
    const Payment payment = OptCash->isChecked() ? Payment::Cash : OptBanco->isChecked() ? Payment::Banco : Payment::All;
    const BasReport::ReportQuery rows = SalaryPrintouts::mapReport(branches, month, year, payment);
    BasReport::RunReport(QString::fromLatin1(SalaryPrintouts::MapTemplate), rows);
    // The payslips follow the map, even one that failed, with the same rows.
    if (ChkRecive->isChecked())
        BasReport::RunReport(QString::fromLatin1(SalaryPrintouts::PayslipTemplate), rows);
}

void FrmRptSalary::CmdBankAccNum_Click()
{
    QList<int> branches;
    int month = 0, year = 0;
    if (!printableMonth(&branches, &month, &year))
        return;
    BasReport::RunReport(QString::fromLatin1(SalaryPrintouts::BankListTemplate),
                         SalaryPrintouts::bankListReport(branches, month, year, edition() == Edition::Corlanth));
}

bool FrmRptSalary::exportChoice(const char *noBranch, QList<int> *branches, int *month, int *year, QString *file)
{
    if (!BasSecurity::HasRight(Right::FinanceReports)) {
        MsgBox(chooseText({.portuguese = "Nao ten autorisacao.", .english = "Permission denied."}), MsgIcon::Critical);
        return false;
    }
    // The message for no ticked branch is the caller's, so each export button keeps its own
    // wording.
    if (SelectedBranches().isEmpty()) {
        MsgBox(QString::fromUtf8(noBranch), MsgIcon::Exclamation);
        return false;
    }
    *branches = TickedIDs(LvPonto);
    if (CboMonth->currentIndex() < 0 || CboYear->currentIndex() < 0) {
        MsgBox(QStringLiteral("Seleciona o mes."), MsgIcon::Exclamation);
        return false;
    }
    *month = CboMonth->currentData().toInt();
    *year = CboYear->currentData().toInt();
    // No file-type filter; the dialog asks before replacing a file. A cancel ends the export.
    *file = prompter().saveFileName(QStringLiteral("Exportar..."), QString(), QString());
    // A cancelled dialog gives an empty name, and the export ends without a message.
    return !file->isEmpty();
}

void FrmRptSalary::CmdExport_To_XML_Click()
{
    QList<int> branches;
    int month = 0, year = 0;
    QString file;
    if (!exportChoice("Seleciona pontos(Filials) primeiro.", &branches, &month, &year, &file))
        return;
    SalaryExport::Rows rows;
    QString error;
    bool read = false;
    {
        WaitCursor wait;
        // The rows are read under a wait cursor; a failed read is logged and shown as two
        // messages, its reason and then "Exportar falhou.".
        read = SalaryExport::read(SalaryExport::statement(branches, month, year), rows, &error);
    }
    if (!read) {
        Log::failure(QStringLiteral("FrmRptSalary"), QStringLiteral("the salaries cannot be read for the export: %1").arg(error));
        MsgBox(error, MsgIcon::Critical);
        MsgBox(QStringLiteral("Exportar falhou."), MsgIcon::Critical);
        return;
    }
    bool saved = false;
    Reports::WorkProgress progress(QStringLiteral("Exportar"), QStringLiteral("linha"), this);
    {
        WaitCursor wait;
        // The progress stepper lets the save report each row and lets the operator stop it.
        saved = RowsetXml::save(file, rows.columns, rows.rows, &error, progress.stepper());
    }
    // A save stopped by the operator ends silently; any other failed save is logged and shown.
    if (!saved && progress.cancelled())
        return; // the operator stopped it: no file, nothing to say
    if (!saved) {
        Log::failure(QStringLiteral("FrmRptSalary"), error);
        MsgBox(error, MsgIcon::Exclamation);
        return;
    }
    MsgBox(QStringLiteral("Ja esta."), MsgIcon::Information);
}

void FrmRptSalary::CmdToExcel_Click()
{
    QList<int> branches;
    int month = 0, year = 0;
    QString chosen;
    if (!exportChoice("Seleciona pontos primeiro.", &branches, &month, &year, &chosen))
        return;
    // The name may be completed from the chosen one; the completed name is where the export
    // writes.
    const QString file = SalaryExport::excelFileName(chosen);
    // The dialog asked about the name as chosen; a file under the completed name is asked about here.
    if (file != chosen && QFileInfo::exists(file) &&
        MsgBox(QStringLiteral("O ficheiro \"%1\" já existe. Substituir ?").arg(QFileInfo(file).fileName()), MsgIcon::Question,
               MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    BasReport::ExportReport(QString::fromLatin1(SalaryExport::ExcelTemplate), SalaryExport::statement(branches, month, year),
                            file);
}
