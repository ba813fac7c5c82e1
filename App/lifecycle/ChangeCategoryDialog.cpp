/*
 * Shows one employee's current category and lets the operator pick a destination, a date, who
 * ordered the change and a note, then hands them to Lifecycle::saveCategoryChange. load must run
 * before the window is shown: it fills the category list, reads the employee and resets the
 * inputs. ShowDialog calls load and runs the window modally only when load succeeds. CmdOK_Click
 * validates the choices, saves them, emits SaveComplete with the new row's ID and closes the
 * window.
 */
#include "ChangeCategoryDialog.h"

#include "BasGlobals.h"
#include "Db.h"
#include "Edition.h"
#include "LifecycleLogic.h"
#include "LifecycleMessages.h"
#include "Prompter.h"
#include "TextChoice.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

ChangeCategoryDialog::ChangeCategoryDialog(QWidget *owner)
    : FrmChangeCategory(owner),
      m_frame(owner, QStringLiteral("FrmChangeCategory"),
              chooseText({.pelmora = "Pelmora - Modar categoria", .corlanth = "Pelmora - Modar A Categoria"}))
{
    build();
}

void ChangeCategoryDialog::build()
{
    QWidget *page = m_frame.addPage(chooseText({.pelmora = "Modar o categoria", .corlanth = "Modar A Categoria"}));
    auto *form = new QFormLayout(page);

    QFont bold = window()->font();
    bold.setBold(true);
    TxtPass = new QLineEdit;
    TxtPass->setObjectName(QStringLiteral("TxtPass"));
    TxtPass->setReadOnly(true);
    TxtPass->setFont(bold);
    TxtPass->setFixedWidth(80);
    TxtName = new QLineEdit;
    TxtName->setObjectName(QStringLiteral("TxtName"));
    TxtName->setReadOnly(true);
    TxtName->setFont(bold);
    TxtName->setMinimumWidth(320);
    auto *who = new QHBoxLayout;
    who->addWidget(TxtPass);
    who->addWidget(TxtName);
    DtDate = EditorForm::dateBox(QStringLiteral("DtDate"), nullptr);
    // The picker owns the responsible's name box and button; the dialog keeps both as
    // TxtResposable and CmdResposable so they can be reached by name like the other fields.
    m_owner =
        std::make_unique<EditorForm::OwnerPicker>(QStringLiteral("TxtResposable"), QStringLiteral("CmdResposable"), nullptr);
    TxtResposable = m_owner->name();
    CmdResposable = m_owner->button();
    TxtCategory = new QLineEdit;
    TxtCategory->setObjectName(QStringLiteral("TxtCategory"));
    TxtCategory->setReadOnly(true);
    CboCategory = new QComboBox;
    CboCategory->setObjectName(QStringLiteral("CboCategory"));
    CboCategory->setEditable(false);
    // The items pad their names to line the salaries up.
    QFont fixed(QStringLiteral("DejaVu Sans Mono"));
    fixed.setStyleHint(QFont::Monospace);
    CboCategory->setFont(fixed);
    TxtNote = EditorForm::noteBox(QStringLiteral("TxtNote"), nullptr, 100);

    form->addRow(QStringLiteral("Pass & Nome"), who);
    form->addRow(QStringLiteral("Data"), DtDate);
    form->addRow(chooseText({.pelmora = "A ordem de sr", .corlanth = "A Ordem de Sr"}), m_owner->row());
    form->addRow(chooseText({.pelmora = "De categoria", .corlanth = "De Categoria"}), TxtCategory);
    form->addRow(QStringLiteral("Para Categoria"), CboCategory);
    form->addRow(chooseText({.pelmora = "Notas e observacaoes", .corlanth = "Notas e Observacaoes"}), TxtNote);

    CmdOK = new QPushButton(QStringLiteral("Guardar"));
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdCancel = new QPushButton(chooseText({.pelmora = "Close", .corlanth = "Fechar"}));
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    m_frame.addButtons(CmdOK, CmdCancel);

    connect(CmdResposable, &QPushButton::clicked, this, &ChangeCategoryDialog::CmdResposable_Click);
    connect(CmdOK, &QPushButton::clicked, this, &ChangeCategoryDialog::CmdOK_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &ChangeCategoryDialog::CmdCancel_Click);
}

bool ChangeCategoryDialog::load(int EmployeeID)
{
    CboCategory->clear();
    Db::Recordset categories;
    QString error;
    if (!Lifecycle::readCategories(categories, &error)) {
        MsgBox(error, MsgIcon::Critical);
        return false;
    }
    // Each item shows the name from column 1 with the value of column 2, as formatted by
    // Lifecycle::categoryItemText. It carries the category ID from column 0 as its data, which
    // CmdOK_Click sends as toCategoryId.
    for (int r = 0; r < categories.rowCount(); ++r)
        CboCategory->addItem(Lifecycle::categoryItemText(categories.value(r, 1).toString(), categories.value(r, 2)),
                             categories.value(r, 0).toInt());
    // No destination is preselected, so CmdOK_Click refuses until the operator picks one.
    CboCategory->setCurrentIndex(-1);

    Db::Recordset emp;
    // A failed read and an empty result both end here; an empty result has no error text, so only
    // "Please try again." is shown then.
    if (!Lifecycle::readCategoryEmployee(EmployeeID, emp, &error) || emp.isEmpty()) {
        if (!error.isEmpty())
            MsgBox(error, MsgIcon::Critical);
        MsgBox(chooseText({.pelmora = "Please try again.", .corlanth = "Por favor, tente novamente."}), MsgIcon::Critical);
        return false;
    }
    // Set only once the read succeeded; columns 0, 1 and 2 of that row are the pass, the name and
    // the current category.
    m_employeeId = EmployeeID;
    TxtPass->setText(emp.value(0, 0).toString());
    TxtName->setText(emp.value(0, 1).toString());
    TxtCategory->setText(emp.value(0, 2).toString());
    // Each load starts from the working date with no responsible and an empty note, so nothing
    // carries over from the previous employee.
    DtDate->setDate(BasMain::WorkDate);
    m_owner->clear();
    TxtNote->clear();
    return true;
}

void ChangeCategoryDialog::ShowDialog(int EmployeeID)
{
    if (!load(EmployeeID))
        return;
    window()->exec();
}

void ChangeCategoryDialog::CmdResposable_Click()
{
    m_owner->pick(window());
}

// Stores the picker's choice; its ID becomes orderOf on save.
void ChangeCategoryDialog::OBjOwner_SelectComplete(int EmpID, const QString &EmpName)
{
    m_owner->set(EmpID, EmpName);
}

void ChangeCategoryDialog::CmdOK_Click()
{
    if (CboCategory->currentIndex() < 0) {
        MsgBox(chooseText({.pelmora = "Please select the destination category.",
                           .corlanth = "Por favor, selecione a categoria de destino."}),
               MsgIcon::Information);
        return;
    }
    // Only the Corlanth edition insists on who ordered the change; in the other edition an orderOf
    // of 0 is saved.
    if (edition() == Edition::Corlanth && m_owner->id() == 0) {
        MsgBox(QStringLiteral("Selecionar o resonsavel..."));
        return;
    }
    Lifecycle::CategoryChange c;
    c.employeeId = m_employeeId;
    c.employeeName = TxtName->text();
    c.toCategoryId = CboCategory->currentData().toInt();
    c.toItemText = CboCategory->currentText();
    c.orderOf = m_owner->id();
    c.date = DtDate->date();
    c.note = TxtNote->toPlainText();
    QString error;
    // saveCategoryChange returns the new row's ID, or 0 when nothing was stored.
    const int id = Lifecycle::saveCategoryChange(c, &error);
    if (id == 0) {
        // Nothing was kept. Both editions end with the same English text.
        LifecycleMessages::writeFailed(error, QStringLiteral("Operation failed."));
        return;
    }
    // Raised before the window closes, with the ID and the IsNew flag the caller set.
    emit SaveComplete(id, m_isNew);
    window()->accept();
}

void ChangeCategoryDialog::CmdCancel_Click()
{
    window()->reject();
}
