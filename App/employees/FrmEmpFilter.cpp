/*
 * Builds and runs the modal employee filter dialog. It has two checkable lists (branches and
 * categories), a start-date range, and five amount conditions, each made of an on box, an operator
 * and a typed amount. GetFilter creates a dialog, load fills it, and then the operator, or a
 * test's ModalRunner, closes it. On OK, EmpFilter::buildClause turns choices() into a clause. That
 * clause is kept in a file-level variable that every call shares until ResetFilter, and the runner
 * is likewise shared by every dialog.
 */
#include "FrmEmpFilter.h"
#include "BasData.h"
#include "BasSecurity.h"
#include "Clock.h"
#include "FrameRequests.h"
#include "FrmMainLogic.h"
#include "Prompter.h"
#include "TypedNumber.h"
#include "WallClock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The clause of the last OK, returned again when the dialog closes without OK; it is empty until
// the first OK and after ResetFilter.
Db::SqlText g_result;
// Empty unless a test sets it; while it is empty, GetFilter runs the real modal loop.
FrmEmpFilter::ModalRunner g_runner;

// Returns the IDs stored under Qt::UserRole, in list order; with markedOnly set, only checked
// entries count. Example: entries 3, 7 and 9 with only 7 checked give {3,7,9}, or {7} when
// markedOnly is true.
QList<int> ids(const QListWidget *list, bool markedOnly)
{
    QList<int> out;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem *it = list->item(i);
        if (!markedOnly || it->checkState() == Qt::Checked)
            out << it->data(Qt::UserRole).toInt();
    }
    return out;
}

// Builds a captioned box holding the list and its two mark buttons. The list is returned through
// the reference, so the caller's member points at the new widget. The buttons' connections use the
// box as context and end with it.
QGroupBox *listFrame(const QString &caption, QListWidget *&list, const QString &name)
{
    auto *box = new QGroupBox(caption);
    auto *v = new QVBoxLayout(box);
    list = new QListWidget;
    list->setObjectName(name);
    list->setMinimumHeight(150);
    v->addWidget(list);
    auto *row = new QHBoxLayout;
    auto *all = new QPushButton(QStringLiteral("Select all"));
    auto *none = new QPushButton(QStringLiteral("De-Select all"));
    QListWidget *target = list;
    QObject::connect(all, &QPushButton::clicked, box, [target] { FrmEmpFilter::markAll(target, true); });
    QObject::connect(none, &QPushButton::clicked, box, [target] { FrmEmpFilter::markAll(target, false); });
    row->addWidget(all);
    row->addWidget(none);
    v->addLayout(row);
    return box;
}

} // namespace

// Only builds the controls. The lists stay empty and the boxes unset until load(), which GetFilter
// calls before showing the dialog.
FrmEmpFilter::FrmEmpFilter(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmEmpFilter"));
    setWindowTitle(QStringLiteral("Pelmora - Filter option"));
    setModal(true);

    auto *lists = new QHBoxLayout;
    lists->addWidget(listFrame(QStringLiteral("Ponto"), LstPonto, QStringLiteral("LstPonto")));
    lists->addWidget(listFrame(QStringLiteral("Ponto"), LstCategory, QStringLiteral("LstCategory")));

    auto *filter = new QGroupBox(QStringLiteral("Filter"));
    auto *grid = new QGridLayout(filter);
    ChkStartDate = new QCheckBox(QStringLiteral("Start date between............"));
    ChkStartDate->setObjectName(QStringLiteral("ChkStartDate"));
    DTPicker1 = new QDateEdit;
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker2 = new QDateEdit;
    DTPicker2->setObjectName(QStringLiteral("DTPicker2"));
    // Both pickers use the program's wall-clock date format and offer a popup calendar.
    for (QDateEdit *d : {DTPicker1, DTPicker2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(WallClock::dateFormat());
    }
    grid->addWidget(ChkStartDate, 0, 0);
    grid->addWidget(DTPicker1, 0, 1);
    grid->addWidget(DTPicker2, 0, 2);
    // Creates one amount row: a check box, a combo box filled from EmpFilter::operators(), and a
    // text box. Their names are Chk, Cbo and Txt followed by the row name, and they are written to
    // the member pointers passed in.
    const auto amountRow = [&](int row, const QString &name, const QString &caption, QCheckBox *&chk, QComboBox *&cbo,
                               QLineEdit *&txt) {
        chk = new QCheckBox(caption);
        chk->setObjectName(QStringLiteral("Chk") + name);
        cbo = new QComboBox;
        cbo->setObjectName(QStringLiteral("Cbo") + name);
        cbo->addItems(EmpFilter::operators());
        txt = new QLineEdit;
        txt->setObjectName(QStringLiteral("Txt") + name);
        grid->addWidget(chk, row, 0);
        grid->addWidget(cbo, row, 1);
        grid->addWidget(txt, row, 2);
    };
    amountRow(1, QStringLiteral("Salary"), QStringLiteral("Salario......................."), ChkSalary, CboSalary, TxtSalary);
    amountRow(2, QStringLiteral("Falta"), QStringLiteral("Falta (Produto - Caixa)......."), ChkFalta, CboFalta, TxtFalta);
    amountRow(3, QStringLiteral("Bonus"), QStringLiteral("Recibe bonus.................."), ChkBonus, CboBonus, TxtBonus);
    amountRow(4, QStringLiteral("Premio"), QStringLiteral("Recibe premio................."), ChkPremio, CboPremio, TxtPremio);
    amountRow(5, QStringLiteral("Devida"), QStringLiteral("Tem devidas..................."), ChkDevida, CboDevida, TxtDevida);
    // Only the amount column stretches when the dialog grows wider.
    grid->setColumnStretch(2, 1);

    CmdOK = new QPushButton(QStringLiteral("OK"));
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setDefault(true);
    // OK does not accept directly; CmdOK_Click checks the amounts first. Only an OK button is
    // added, so closing the window is the way out without OK.
    connect(CmdOK, &QPushButton::clicked, this, &FrmEmpFilter::CmdOK_Click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CmdOK);

    auto *v = new QVBoxLayout(this);
    v->addLayout(lists);
    v->addWidget(filter);
    v->addLayout(buttons);
}

// Changes only the check states, not the list's selection.
void FrmEmpFilter::markAll(QListWidget *list, bool marked)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(marked ? Qt::Checked : Qt::Unchecked);
}

// Each call starts over. The lists are refilled with every entry unchecked, both ends of the date
// range are set to today, and each amount condition is turned off, with its operator back to
// EmpFilter::DefaultOperator and its text cleared. So the dialog shows none of the previous run's
// choices, even though that run's clause is kept.
void FrmEmpFilter::load()
{
    const auto fill = [](QListWidget *list, const QList<FrmMainLogic::MenuEntry> &rows) {
        list->clear();
        for (const FrmMainLogic::MenuEntry &r : rows) {
            auto *it = new QListWidgetItem(r.name, list);
            it->setData(Qt::UserRole, r.id);
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
        }
    };
    QList<FrmMainLogic::MenuEntry> branches;
    // A failed branch read leaves the branch list unfilled; the dialog still opens.
    if (FrmMainLogic::readBranches(BasSecurity::CurrentUserID, branches))
        fill(LstPonto, branches);
    Db::Recordset rs;
    QList<FrmMainLogic::MenuEntry> categories;
    // Each category row's ID and Name columns become one entry. If the query fails, the category
    // list is not refilled, so a fresh dialog shows it empty.
    if (BasData::OpenRecordset(rs, EmpFilter::categoriesQuery())) {
        for (int r = 0; r < rs.rowCount(); ++r)
            categories.append({rs.value(r, QStringLiteral("ID")).toInt(), rs.value(r, QStringLiteral("Name")).toString()});
        fill(LstCategory, categories);
    }
    const QDate today = appClock().today();
    ChkStartDate->setChecked(false);
    DTPicker1->setDate(today);
    DTPicker2->setDate(today);
    for (QCheckBox *c : {ChkSalary, ChkFalta, ChkBonus, ChkPremio, ChkDevida})
        c->setChecked(false);
    for (QComboBox *c : {CboSalary, CboFalta, CboBonus, CboPremio, CboDevida})
        c->setCurrentIndex(int(EmpFilter::operators().indexOf(EmpFilter::DefaultOperator)));
    for (QLineEdit *t : {TxtSalary, TxtFalta, TxtBonus, TxtPremio, TxtDevida})
        t->clear();
}

// Passes both every ID and the marked IDs of each list. The two dates are read even when the
// start-date box is off.
EmpFilter::Choices FrmEmpFilter::choices() const
{
    EmpFilter::Choices c;
    c.pontoIds = ids(LstPonto, false);
    c.pontoMarked = ids(LstPonto, true);
    c.categoryIds = ids(LstCategory, false);
    c.categoryMarked = ids(LstCategory, true);
    c.startDate = ChkStartDate->isChecked();
    c.startFrom = DTPicker1->date();
    c.startTo = DTPicker2->date();
    const auto amount = [](const QCheckBox *chk, const QComboBox *cbo, const QLineEdit *txt) {
        EmpFilter::Amount a;
        a.on = chk->isChecked();
        a.op = cbo->currentText();
        a.text = txt->text();
        return a;
    };
    c.salary = amount(ChkSalary, CboSalary, TxtSalary);
    c.falta = amount(ChkFalta, CboFalta, TxtFalta);
    c.bonus = amount(ChkBonus, CboBonus, TxtBonus);
    c.premio = amount(ChkPremio, CboPremio, TxtPremio);
    c.devida = amount(ChkDevida, CboDevida, TxtDevida);
    return c;
}

void FrmEmpFilter::CmdOK_Click()
{
    // An amount typed with a decimal comma ("12,50"), an exponent or letters after the digits
    // would be compared as another number.
    const EmpFilter::Choices c = choices();
    // Only ticked conditions are checked. The first bad amount shows the message and keeps the
    // dialog open.
    for (const EmpFilter::Amount &a : {c.salary, c.falta, c.bonus, c.premio, c.devida})
        if (a.on && !TypedNumber::checkedAmount(a.text)) {
            MsgBox(TypedNumber::invalidInputText(), MsgIcon::Information);
            return;
        }
    accept();
}

// A new dialog is built and loaded on every call, with the frame window as its parent. When a
// runner is set, its answer takes the place of exec().
Db::SqlText FrmEmpFilter::GetFilter()
{
    FrmEmpFilter dialog(FrameRequests::frameWindow());
    dialog.load();
    const bool ok = g_runner ? g_runner(dialog) : dialog.exec() == QDialog::Accepted;
    if (ok)
        g_result = EmpFilter::buildClause(dialog.choices());
    return g_result;
}

void FrmEmpFilter::ResetFilter()
{
    // After this call, a dialog closed without OK returns an empty clause again, until the next
    // OK.
    g_result = Db::SqlText();
}

void FrmEmpFilter::setModalRunner(ModalRunner runner)
{
    // An empty function brings back the real modal loop.
    g_runner = std::move(runner);
}
