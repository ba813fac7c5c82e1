/*
 * Applies one multiplication or division by a factor to the base salaries through
 * GlobalBaseSalary. Alterar_Click checks the right, has GlobalBaseSalary::check refuse an
 * unreadable choice or factor, asks for confirmation and then writes. It closes the dialog only
 * after a successful write, and clears both fields first.
 */
#include "FrmGlobalAlterBaseSalary.h"
#include "BasData.h"
#include "BasSecurity.h"
#include "EnterKeys.h"
#include "GlobalBaseSalary.h"
#include "Prompter.h"
#include "Rights.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmGlobalAlterBaseSalary::FrmGlobalAlterBaseSalary(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmGlobalAlterBaseSalary"));
    setWindowTitle(QStringLiteral("Globalmente alterar salario"));
    setModal(true);

    Label1 = new QLabel(QStringLiteral("Aplicar formulario seguinte"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont heading = Label1->font();
    heading.setBold(true);
    Label1->setFont(heading);
    Label2 = new QLabel(QStringLiteral("O salario base vai ser salario base"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    CboOption = new QComboBox(this);
    CboOption->setObjectName(QStringLiteral("CboOption"));
    // Alterar_Click passes the chosen text to GlobalBaseSalary::operationOf to get the operation.
    CboOption->addItems({QStringLiteral("X"), QStringLiteral("/")});
    // No operation is preselected; index -1 becomes nullopt at the apply step.
    CboOption->setCurrentIndex(-1);
    CboOption->setMinimumWidth(56);
    Txt = new QLineEdit(this);
    Txt->setObjectName(QStringLiteral("Txt"));
    Txt->setAlignment(Qt::AlignRight);
    Txt->setMaximumWidth(100);
    Alterar = new QPushButton(QStringLiteral("Applicar"), this);
    Alterar->setObjectName(QStringLiteral("Alterar"));

    auto *formula = new QHBoxLayout;
    formula->addWidget(Label2);
    formula->addWidget(CboOption);
    formula->addWidget(Txt);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Alterar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(formula);
    layout->addLayout(buttons);

    // Enter in the amount applies nothing: "Applicar" is pressed on purpose.
    EnterKeys::pressNoButton(this);
    connect(Alterar, &QPushButton::clicked, this, &FrmGlobalAlterBaseSalary::Alterar_Click);
}

void FrmGlobalAlterBaseSalary::ShowDialog()
{
    // The fields keep their values from the previous opening, unless a successful apply cleared
    // them.
    exec();
}

void FrmGlobalAlterBaseSalary::Alterar_Click()
{
    // The right is checked when the operator applies, not when the dialog opens.
    if (!BasSecurity::HasRight(Right::MoneyAndSalaryEffect)) {
        MsgBox(QStringLiteral("Acesso negado"), MsgIcon::Critical);
        return;
    }
    // With no operation chosen, op is nullopt. GlobalBaseSalary::check then returns the refusal to
    // show, and on success it fills factor.
    const std::optional<GlobalBaseSalary::Operation> op =
        CboOption->currentIndex() >= 0 ? GlobalBaseSalary::operationOf(CboOption->currentText()) : std::nullopt;
    Decimal factor;
    if (const std::optional<GlobalBaseSalary::Refusal> r = GlobalBaseSalary::check(op, Txt->text(), factor)) {
        MsgBox(r->text, r->icon);
        return;
    }
    if (MsgBox(QStringLiteral("Tem certesa que vai fazer este opcaoe critico ?"), MsgIcon::Question, MsgButtons::YesNo) !=
        MsgAnswer::Yes)
        return;
    // op can be dereferenced here only because check found no refusal.
    if (!BasData::ExecuteProcedure([&](QString *error) { return GlobalBaseSalary::apply(*op, factor, error); }, false)) {
        MsgBox(QStringLiteral("Pedido falhou."), MsgIcon::Exclamation);
        return;
    }
    MsgBox(QStringLiteral("Ja esta."), MsgIcon::Information);
    // Both fields are cleared so the next opening starts empty.
    CboOption->setCurrentIndex(-1);
    Txt->clear();
    accept();
}
