/*
 * Asks for a finance month and year in a modal dialog with two combo boxes filled from the picker
 * lists. ShowDialog refills both lists with nothing selected, focuses the month box and blocks in
 * exec. OK stores the chosen items' ids and accepts only when both boxes have a selection;
 * otherwise it shows a message and the dialog stays open. Every other close goes through reject,
 * which zeroes both ids first.
 */
#include "FrmMonthYear.h"
#include "Edition.h"
#include "PickerButtons.h"
#include "PickerLists.h"
#include "Prompter.h"
#include "TextChoice.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FrmMonthYear::FrmMonthYear(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmMonthYear"));
    setWindowTitle(
        chooseText({.pelmora = "Pelmora - Attendance - Finance effect", .corlanth = "Pelmora - Presença - Efeito Finanças"}));
    setModal(true);

    auto *frame = new QGroupBox(chooseText({.pelmora = "Finance month/Year", .corlanth = "Mês/Ano Financeira"}), this);
    CboMonth = new QComboBox(frame);
    CboMonth->setObjectName(QStringLiteral("CboMonth"));
    CboMonth->setMinimumWidth(160);
    CboYear = new QComboBox(frame);
    CboYear->setObjectName(QStringLiteral("CboYear"));
    CboYear->setMinimumWidth(160);
    auto *form = new QFormLayout(frame);
    form->addRow(QStringLiteral("Mes"), CboMonth);
    form->addRow(QStringLiteral("Ano"), CboYear);

    auto *buttons = okCancelRow(this, CmdOK, CmdCancel, QStringLiteral("Cancelar"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    connect(CmdOK, &QPushButton::clicked, this, &FrmMonthYear::CmdOK_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmMonthYear::CmdCancel_Click);
}

FrmMonthYear &FrmMonthYear::shared()
{
    // Built on the first call and kept, so every later call returns the same dialog, which has no
    // parent window.
    static FrmMonthYear *instance = new FrmMonthYear;
    return *instance;
}

void FrmMonthYear::fillLists()
{
    CboMonth->clear();
    // Each entry's id is stored as item data; CmdOK_Click reads it back through currentData.
    for (const PickerLists::Entry &e : PickerLists::months())
        CboMonth->addItem(e.text, e.id);
    CboYear->clear();
    for (const PickerLists::Entry &e : PickerLists::years())
        CboYear->addItem(e.text, e.id);
    // Index -1 leaves both boxes blank, so OK is refused until the operator picks a month and a
    // year.
    CboMonth->setCurrentIndex(-1);
    CboYear->setCurrentIndex(-1);
}

void FrmMonthYear::ShowDialog()
{
    fillLists();
    // Every use starts in the month box, wherever the previous use left the focus.
    CboMonth->setFocus();
    exec();
}

void FrmMonthYear::CmdOK_Click()
{
    if (CboMonth->currentIndex() < 0 || CboYear->currentIndex() < 0) {
        MsgBox(chooseText({.pelmora = "Please verify your selection.", .corlanth = "Por favor, verifique sua seleção."}),
               MsgIcon::Information);
        return;
    }
    m_monthId = CboMonth->currentData().toInt();
    m_yearId = CboYear->currentData().toInt();
    accept();
}

void FrmMonthYear::CmdCancel_Click()
{
    reject();
}

void FrmMonthYear::reject()
{
    // Whatever closes the dialog without OK answers "no choice", never the previous use's month.
    m_monthId = 0;
    m_yearId = 0;
    QDialog::reject();
}
