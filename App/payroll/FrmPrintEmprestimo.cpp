/*
 * Prints the pending loans of a date range for the debt types ticked in the list. Prepare checks
 * right FinanceReports, fills the list from PayrollQueries::debtTypes with each type's ID in the
 * item, sets both dates to today and clears the template choice. Command1_Click gathers the ticked
 * IDs and runs the report from LoanStore::pendingLoansReport through one of two templates. The
 * dialog stays open, so several printouts can follow one another.
 */
#include "FrmPrintEmprestimo.h"
#include "BasData.h"
#include "BasReportRun.h"
#include "BasSecurity.h"
#include "Clock.h"
#include "EnterKeys.h"
#include "LoanStore.h"
#include "PayrollQueries.h"
#include "Prompter.h"
#include "Rights.h"
#include "TextChoice.h"
#include "WallClock.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

FrmPrintEmprestimo::FrmPrintEmprestimo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPrintEmprestimo"));
    setWindowTitle(chooseText({.pelmora = "Form1", .corlanth = "Impressão"}));
    setModal(true);
    Lst = new QListWidget(this);
    Lst->setObjectName(QStringLiteral("Lst"));
    // MultiSelection lets a click tick or untick a type without Ctrl; every selected item counts
    // as a chosen type.
    Lst->setSelectionMode(QAbstractItemView::MultiSelection);
    DtFrom = new QDateEdit(this);
    DtFrom->setObjectName(QStringLiteral("DtFrom"));
    DtTo = new QDateEdit(this);
    DtTo->setObjectName(QStringLiteral("DtTo"));
    for (QDateEdit *d : {DtFrom, DtTo}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(WallClock::dateFormat());
    }
    Frame1 = new QGroupBox(this);
    opta = new QRadioButton(QStringLiteral("A"), Frame1);
    opta->setObjectName(QStringLiteral("opta"));
    optb = new QRadioButton(QStringLiteral("B"), Frame1);
    optb->setObjectName(QStringLiteral("optb"));
    auto *frame = new QHBoxLayout(Frame1);
    frame->addWidget(opta);
    frame->addWidget(optb);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(Lst, 0, 0, 4, 1);
    grid->addWidget(new QLabel(chooseText({.pelmora = "De", .corlanth = "A Partir De"}), this), 0, 1);
    grid->addWidget(DtFrom, 0, 2);
    grid->addWidget(new QLabel(chooseText({.pelmora = "Ate", .corlanth = "Para"}), this), 1, 1);
    grid->addWidget(DtTo, 1, 2);
    grid->addWidget(Frame1, 2, 1, 1, 2);
    grid->addWidget(Command1, 3, 2);
    resize(460, 220);
    connect(Command1, &QPushButton::clicked, this, &FrmPrintEmprestimo::Command1_Click);
    // Enter in a box or a list presses no button: each is pressed on purpose.
    EnterKeys::pressNoButton(this);
}

bool FrmPrintEmprestimo::Prepare()
{
    if (!BasSecurity::HasRight(Right::FinanceReports)) {
        MsgBox(chooseText({.portuguese = "Nao ten autorisacao.", .english = "Permission denied."}), MsgIcon::Critical);
        return false;
    }
    Lst->clear();
    Recordset rs;
    // A failed read of the types returns false without a message of its own here, and the dialog
    // does not open.
    if (!BasData::OpenRecordset(rs, PayrollQueries::debtTypes()))
        return false;
    for (int r = 0; r < rs.rowCount(); ++r) {
        auto *item = new QListWidgetItem(rs.value(r, "Name").toString(), Lst);
        // The type's ID is kept in Qt::UserRole; Command1_Click collects it from there.
        item->setData(Qt::UserRole, rs.value(r, "ID").toInt());
    }
    DtFrom->setDate(appClock().today());
    DtTo->setDate(appClock().today());
    // Neither template is chosen when the dialog opens.
    opta->setAutoExclusive(false);
    optb->setAutoExclusive(false);
    opta->setChecked(false);
    optb->setChecked(false);
    opta->setAutoExclusive(true);
    optb->setAutoExclusive(true);
    // The button is enabled again in case an earlier opening left it otherwise.
    Command1->setEnabled(true);
    return true;
}

void FrmPrintEmprestimo::Run()
{
    if (Prepare())
        exec();
}

void FrmPrintEmprestimo::Command1_Click()
{
    // The button stays disabled while the report runs, so a second click cannot start a second
    // run.
    Command1->setEnabled(false);
    // Only opta picks "Emprestimo_C.fr3"; optb and no choice at all both give "Emprestimo_D.fr3".
    const QString templ = opta->isChecked() ? QStringLiteral("Emprestimo_C.fr3") : QStringLiteral("Emprestimo_D.fr3");
    QList<int> types;
    for (int i = 0; i < Lst->count(); ++i)
        if (Lst->item(i)->isSelected())
            types << Lst->item(i)->data(Qt::UserRole).toInt();
    // With no type ticked nothing is printed, and the button is enabled again for another try.
    if (types.isEmpty()) {
        MsgBox(chooseText({.pelmora = "select at least one type", .corlanth = "Selecionar pelo menos um tipo"}));
        Command1->setEnabled(true);
        return;
    }
    // The report takes the two dates as they stand and the IDs in list order.
    BasReport::RunReport(templ, LoanStore::pendingLoansReport(DtFrom->date(), DtTo->date(), types));
    Command1->setEnabled(true);
}
