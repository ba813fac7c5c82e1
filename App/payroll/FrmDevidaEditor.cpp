/*
 * Edits one debt (type, date, authoriser, amount, number of periods, starting month and note)
 * together with its instalment plan, shown in the list on the right. Prepare refills the type and
 * month lists. For a new debt it then sets defaults from the work date; otherwise it loads the
 * debt and its instalments through LoanStore. The plan is rebuilt by LoanPlan when the operator
 * types an amount or a period count or picks a month, and the current rows are passed in as input.
 * A double-click changes one unpaid instalment and rewrites the total. Save gathers everything
 * into a DebtForm, lets LoanStore validate and save it, and emits SaveComplete.
 */
#include "FrmDevidaEditor.h"
#include "BasData.h"
#include "BasDate.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "Edition.h"
#include "EnterKeys.h"
#include "FrmSelectEmp.h"
#include "LoanStore.h"
#include "PayrollQueries.h"
#include "Prompter.h"
#include "Rights.h"
#include "TextChoice.h"
#include "TypedNumber.h"
#include "WallClock.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Each plan row keeps its record id and its paid flag under these two roles on column 0.
constexpr int RecordRole = Qt::UserRole;
constexpr int PaidRole = Qt::UserRole + 1;

// Linear search on integer data; returns -1 when nothing matches, and passing -1 to
// setCurrentIndex clears the selection.
int itemIndexOfData(const QComboBox *box, int data)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).toInt() == data)
            return i;
    return -1;
}

// Null becomes empty text, and a double is shown through Decimal rather than QVariant's own double
// text.
QString textOf(const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return Decimal::fromDouble(v.toDouble()).toString();
    return v.toString();
}

} // namespace

FrmDevidaEditor::FrmDevidaEditor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmDevidaEditor"));
    setWindowTitle(chooseText({.pelmora = "Loan - Discount manager", .corlanth = "Empréstimos -Gerente de Desconto"}));
    setModal(true);

    SSTab = new QTabWidget(this);
    auto *page = new QWidget(SSTab);
    // The tab text starts empty, and Prepare sets it back to empty each time.
    SSTab->addTab(page, QString());

    CboFaltaType = new QComboBox(page);
    CboFaltaType->setObjectName(QStringLiteral("CboFaltaType"));
    TxtDate = new QDateEdit(page);
    TxtDate->setObjectName(QStringLiteral("TxtDate"));
    TxtDate->setCalendarPopup(true);
    TxtDate->setDisplayFormat(WallClock::dateFormat());
    TxtNoter = new QLineEdit(page);
    TxtNoter->setObjectName(QStringLiteral("TxtNoter"));
    // Filled only by a load or by the picker; the id saved with the debt is kept separately in
    // m_noterID.
    TxtNoter->setReadOnly(true);
    CmdNoter = new QPushButton(QStringLiteral("#"), page);
    CmdNoter->setObjectName(QStringLiteral("CmdNoter"));
    CmdNoter->setFixedWidth(28);
    TxtValor = new QLineEdit(page);
    TxtValor->setObjectName(QStringLiteral("TxtValor"));
    TxtPeriode = new QLineEdit(page);
    TxtPeriode->setObjectName(QStringLiteral("TxtPeriode"));
    CboMonth = new QComboBox(page);
    CboMonth->setObjectName(QStringLiteral("CboMonth"));
    TxtNote = new QPlainTextEdit(page);
    TxtNote->setObjectName(QStringLiteral("TxtNote"));

    LV = new QTreeWidget(page);
    LV->setObjectName(QStringLiteral("LV"));
    LV->setRootIsDecorated(false);
    LV->setHeaderLabels({QStringLiteral("Month"), QStringLiteral("Year"), QStringLiteral("Value")});
    LV->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    LV->setColumnWidth(0, 110);
    LV->setColumnWidth(1, 60);
    LV->setColumnWidth(2, 130);
    LV->setMinimumWidth(330);

    // The labels use a fixed-width font so their dot leaders line up.
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    auto label = [&](const TextChoice &t) {
        auto *l = new QLabel(chooseText(t), page);
        l->setFont(mono);
        return l;
    };
    auto *form = new QGridLayout;
    // The type box spans all three columns of the form.
    form->addWidget(CboFaltaType, 0, 0, 1, 3);
    form->addWidget(label({.pelmora = "Date..................:", .corlanth = "Data..................:"}), 1, 0);
    form->addWidget(TxtDate, 1, 1, 1, 2);
    form->addWidget(label({.pelmora = "Done by...............:", .corlanth = "Feito por.............:"}), 2, 0);
    form->addWidget(TxtNoter, 2, 1);
    form->addWidget(CmdNoter, 2, 2);
    form->addWidget(label({.all = "Valor.................:"}), 3, 0);
    form->addWidget(TxtValor, 3, 1, 1, 2);
    form->addWidget(label({.pelmora = "Periodo...............:", .corlanth = "Período...............:"}), 4, 0);
    form->addWidget(TxtPeriode, 4, 1, 1, 2);
    form->addWidget(label({.pelmora = "Comencar..............:", .corlanth = "Começando às..........:"}), 5, 0);
    form->addWidget(CboMonth, 5, 1, 1, 2);
    form->addWidget(TxtNote, 6, 0, 1, 3);
    form->setColumnMinimumWidth(1, 160);
    auto *pageLayout = new QHBoxLayout(page);
    pageLayout->addLayout(form);
    pageLayout->addWidget(LV, 1);

    CmdSave = new QPushButton(chooseText({.pelmora = "Save", .corlanth = "Guardar"}), this);
    CmdSave->setObjectName(QStringLiteral("CmdSave"));
    CmdCancel = new QPushButton(chooseText({.pelmora = "Cancel", .corlanth = "Cancelar"}), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdSave);
    buttons->addWidget(CmdCancel);
    auto *top = new QVBoxLayout(this);
    top->addWidget(SSTab);
    top->addLayout(buttons);
    resize(720, 380);

    // Enter in "Valor", "Periodo" or the date presses neither "#" nor Save.
    EnterKeys::pressNoButton(this);
    connect(CmdSave, &QPushButton::clicked, this, &FrmDevidaEditor::CmdSave_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdNoter, &QPushButton::clicked, this, &FrmDevidaEditor::CmdNoter_Click);
    // Only the operator's own edits rebuild the plan: loading a debt sets these fields without it.
    // A text the box refuses ("2,5", "1e3") leaves the plan as it was; the save then refuses it.
    auto rebuildOnNumber = [this](const QString &text) {
        // A value that reads as "0" does not rebuild the plan either.
        const TypedNumber::Reading typed = TypedNumber::read(text);
        if (typed.number != QLatin1String("0") && !TypedNumber::refused(typed))
            BuildInstalmentPlan();
    };
    connect(TxtValor, &QLineEdit::textEdited, this, rebuildOnNumber);
    connect(TxtPeriode, &QLineEdit::textEdited, this, rebuildOnNumber);
    // activated fires only for the operator's picks, not when Prepare or LoadDebt set the month.
    connect(CboMonth, &QComboBox::activated, this, &FrmDevidaEditor::BuildInstalmentPlan);
    connect(LV, &QTreeWidget::itemDoubleClicked, this, &FrmDevidaEditor::LV_DblClick);
}

void FrmDevidaEditor::ShowDialog()
{
    // exec runs only when Prepare succeeded.
    if (Prepare())
        exec();
}

bool FrmDevidaEditor::Prepare()
{
    if (!BasSecurity::HasRight(Right::DebtsAndSalaryEffect)) {
        MsgBox(chooseText({.portuguese = "Nao ten autorisacao.", .english = "Permission denied."}), MsgIcon::Critical);
        return false;
    }
    // Every field is cleared, the authoriser id included, so a reused editor shows nothing of the
    // previous debt.
    SSTab->setTabText(0, QString());
    CboFaltaType->clear();
    CboMonth->clear();
    LV->clear();
    TxtNoter->clear();
    m_noterID.clear();
    TxtValor->clear();
    TxtPeriode->clear();
    TxtNote->clear();
    Recordset rs;
    if (!BasData::OpenRecordset(rs, PayrollQueries::debtTypes()))
        return false;
    for (int r = 0; r < rs.rowCount(); ++r)
        CboFaltaType->addItem(rs.value(r, "Name").toString(), rs.value(r, "ID").toInt());
    // No type is preselected; the save's validation asks for one.
    CboFaltaType->setCurrentIndex(-1);
    if (!BasData::OpenRecordset(rs, PayrollQueries::months()))
        return false;
    for (int r = 0; r < rs.rowCount(); ++r)
        CboMonth->addItem(rs.value(r, "Name").toString(), rs.value(r, "ID").toInt());
    CboMonth->setCurrentIndex(-1);
    // A new debt starts with an empty plan, the work date and the work month, or no month if the
    // work month is not in the list.
    if (IsNew) {
        CboMonth->setCurrentIndex(itemIndexOfData(CboMonth, BasMain::WorkDate.month()));
        TxtDate->setDate(BasMain::WorkDate);
        return true;
    }
    return LoadDebt();
}

bool FrmDevidaEditor::LoadDebt()
{
    Recordset rs;
    if (!BasData::OpenRecordset(rs, LoanStore::debtQuery(FaltaID)))
        return false;
    // When the debt row is missing, the fields stay empty, but the instalments are still loaded.
    if (rs.rowCount() > 0) {
        TxtDate->setDate(rs.value(0, "Date").toDate());
        TxtValor->setText(rs.value(0, "Valor").isNull() ? QString() : Money::fromDb(rs.value(0, "Valor")).toPlain());
        TxtPeriode->setText(textOf(rs.value(0, "Periodo")));
        TxtNote->setPlainText(rs.value(0, "Note").toString());
        TxtNoter->setText(rs.value(0, "NoterName").toString());
        m_noterID = textOf(rs.value(0, "NoterID"));
        CboMonth->setCurrentIndex(itemIndexOfData(CboMonth, rs.value(0, "DiscountStartMonthID").toInt()));
        CboFaltaType->setCurrentIndex(itemIndexOfData(CboFaltaType, rs.value(0, "FaltaTypeID").toInt()));
    }
    if (!BasData::OpenRecordset(rs, LoanStore::instalmentsQuery(FaltaID)))
        return false;
    QList<LoanPlan::PlanRow> rows;
    for (int r = 0; r < rs.rowCount(); ++r)
        rows << LoanPlan::PlanRow{rs.value(r, "Month").toString(), textOf(rs.value(r, "DueYearID")),
                                  Money::fromDb(rs.value(r, "Valor")).toPlain(), rs.value(r, "Paid").toInt() != 0,
                                  rs.value(r, "ID").toInt()};
    setPlan(rows);
    return true;
}

// Reads the list back from its texts and roles; both the rebuild and the save use this as their
// plan.
QList<LoanPlan::PlanRow> FrmDevidaEditor::planRows() const
{
    QList<LoanPlan::PlanRow> rows;
    for (int i = 0; i < LV->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LV->topLevelItem(i);
        rows << LoanPlan::PlanRow{item->text(0), item->text(1), item->text(2), item->data(0, PaidRole).toBool(),
                                  item->data(0, RecordRole).toInt()};
    }
    return rows;
}

void FrmDevidaEditor::addPlanRow(const LoanPlan::PlanRow &row)
{
    auto *item = new QTreeWidgetItem(LV, {row.month, row.year, row.amount});
    item->setData(0, RecordRole, row.recordId);
    item->setData(0, PaidRole, row.paid);
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    // Paid rows are shown in bold red; LV_DblClick refuses to edit them.
    if (row.paid) {
        QFont bold = LV->font();
        bold.setBold(true);
        for (int c = 0; c < 3; ++c) {
            item->setForeground(c, QColor(255, 0, 0));
            item->setFont(c, bold);
        }
    }
}

void FrmDevidaEditor::setPlan(const QList<LoanPlan::PlanRow> &rows)
{
    LV->clear();
    for (const LoanPlan::PlanRow &r : rows)
        addPlanRow(r);
}

void FrmDevidaEditor::BuildInstalmentPlan()
{
    // With no month chosen but a non-empty list, the first month is used as the start.
    if (CboMonth->currentIndex() < 0 && CboMonth->count() > 0)
        CboMonth->setCurrentIndex(0);
    // The returned rows replace the whole list.
    setPlan(LoanPlan::BuildInstalmentPlan(TxtValor->text(), TxtPeriode->text(), CboMonth->currentData().toInt(), TxtDate->date(),
                                          planRows(), BasDate::GetMonthName));
}

void FrmDevidaEditor::LV_DblClick()
{
    QTreeWidgetItem *item = LV->currentItem();
    if (!item)
        return;
    // A paid instalment cannot be changed.
    if (item->data(0, PaidRole).toBool()) {
        MsgBox(chooseText({.pelmora = "Can not edit this record!", .corlanth = "Não é possível editar este registro!"}),
               MsgIcon::Exclamation);
        return;
    }
    // A cancelled prompt is treated as an empty answer and goes through the same amount check.
    const std::optional<QString> answer = prompter().input(QString(), windowTitle(), QString());
    const std::optional<Money> typed = TypedNumber::checkedAmount(answer.value_or(QString()));
    if (!typed) {
        MsgBox(TypedNumber::invalidInputText(), MsgIcon::Information);
        return;
    }
    const Money amount = *typed;
    // Zero leaves the instalment as it was.
    if (amount.isZero())
        return;
    item->setText(2, amount.toPlain());
    // The total is rewritten with setText, which does not fire textEdited, so the plan is not
    // rebuilt over this edit. Rows of 100, 100 and 100, with the middle one changed to 150, give
    // 350.
    TxtValor->setText(LoanPlan::totalSum(planRows()).toPlain());
}

void FrmDevidaEditor::CmdNoter_Click()
{
    // A new picker at every click; a cancelled choice leaves the previous authoriser in place.
    if (OBjEmp)
        OBjEmp->deleteLater();
    // Each picker is parented to the editor, and its choice arrives through SelectComplete.
    OBjEmp = new FrmSelectEmp(this);
    connect(OBjEmp, &FrmSelectEmp::SelectComplete, this, &FrmDevidaEditor::OBjEmp_SelectComplete);
    OBjEmp->ShowDialog();
}

void FrmDevidaEditor::OBjEmp_SelectComplete(int EmpID, const QString &EmpName)
{
    TxtNoter->setText(EmpName);
    // The id is kept as text because the form carries it as noterText.
    m_noterID = QString::number(EmpID);
}

void FrmDevidaEditor::CmdSave_Click()
{
    LoanStore::DebtForm form;
    form.faltaId = FaltaID;
    form.isNew = IsNew;
    form.employeeId = EmployeeID;
    // A type id of 0 is sent when no type is selected.
    form.typeId = CboFaltaType->currentIndex() >= 0 ? CboFaltaType->currentData().toInt() : 0;
    form.typeName = CboFaltaType->currentText();
    form.amountText = TxtValor->text();
    form.date = TxtDate->date();
    form.note = TxtNote->toPlainText();
    form.noterText = m_noterID;
    form.periodsText = TxtPeriode->text();
    form.plan = planRows();

    // ValidateDebt's non-zero result, minus one, picks the message: a result of 4 (paid value
    // greater than the total) is shown as an exclamation, and the others as information.
    static const TextChoice messages[] = {
        {.pelmora = "Please verify the discount type.", .corlanth = "Por favor, verifique o tipo de desconto."},
        {.pelmora = "Please confirme the amount.", .corlanth = "Por favor, confirme a quantidade."},
        {.pelmora = "Please verify who authenticated this operation.",
         .corlanth = "Por favor, verifique que autenticado esta operação."},
        {.pelmora = "The paid value is greater than the all value, that's not allowed.",
         .corlanth = "O valor pago é maior do que o valor de todos, isso não é permitido."},
        {.pelmora = "Please confirme the periods.", .corlanth = "Por favor, confirme o período."},
    };
    if (const int failed = LoanStore::ValidateDebt(form)) {
        MsgBox(chooseText(messages[failed - 1]), failed == 4 ? MsgIcon::Exclamation : MsgIcon::Information);
        return;
    }
    // The start month is defaulted only after validation, right before the save.
    if (CboMonth->currentIndex() < 0 && CboMonth->count() > 0)
        CboMonth->setCurrentIndex(0);
    form.startMonthId = CboMonth->currentData().toInt();
    QString error;
    if (!LoanStore::SaveDebt(form, &error)) {
        MsgBox(error, MsgIcon::Critical);
        MsgBox(chooseText({.pelmora = "Operation failed", .corlanth = "Operação falhou"}), MsgIcon::Critical);
        // FaltaID is taken from form.faltaId after a failure as well, so whatever id SaveDebt left
        // there is kept for the next save.
        FaltaID = form.faltaId;
        return;
    }
    FaltaID = form.faltaId;
    // The amount and period count are read again from the typed texts; the period count is rounded
    // to a whole number for the int parameter.
    emit SaveComplete(FaltaID, form.date, TypedNumber::amount(form.amountText), form.typeName,
                      int(TypedNumber::number(form.periodsText).roundedToWhole()), IsNew);
    accept();
}
