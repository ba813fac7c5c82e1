/*
 * A modal dialog that asks for one date. GetDate resets the editor to today, shows the dialog, and
 * hands back what OK or cancel left in m_date and m_cancel. OK stores the editor's date. Every
 * other way of closing goes through reject, which records a cancel with today's date.
 */
#include "FrmSelectDate_B.h"
#include "Clock.h"
#include "PickerButtons.h"
#include "WallClock.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QVBoxLayout>

FrmSelectDate_B::FrmSelectDate_B(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSelectDate_B"));
    setWindowTitle(QStringLiteral("Selecione a Data"));
    setModal(true);

    Dt1 = new QDateEdit(this);
    Dt1->setObjectName(QStringLiteral("Dt1"));
    Dt1->setCalendarPopup(true);
    Dt1->setDisplayFormat(WallClock::dateFormat());
    Dt1->setMinimumWidth(140);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Data"), Dt1);
    auto *buttons = okCancelRow(this, CmdOK, CmdCancel, QStringLiteral("Cancelar"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(CmdOK, &QPushButton::clicked, this, &FrmSelectDate_B::CmdOK_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmSelectDate_B::CmdCancel_Click);
}

FrmSelectDate_B &FrmSelectDate_B::shared()
{
    // The single instance is made on first use with no parent and is never freed.
    static FrmSelectDate_B *instance = new FrmSelectDate_B;
    return *instance;
}

void FrmSelectDate_B::GetDate(QDate &d, bool &Cancel)
{
    Dt1->setDate(appClock().today());
    // Every use starts in the date, wherever the previous use left the focus.
    Dt1->setFocus();
    exec();
    // exec() returns only after accept or reject has set both members, so they hold this use's
    // answer.
    d = m_date;
    Cancel = m_cancel;
}

void FrmSelectDate_B::CmdOK_Click()
{
    m_date = Dt1->date();
    m_cancel = false;
    accept();
}

void FrmSelectDate_B::CmdCancel_Click()
{
    reject();
}

// QDialog sends Escape and the window's close through reject(), so every way out except OK reports
// a cancel.
void FrmSelectDate_B::reject()
{
    m_date = appClock().today();
    m_cancel = true;
    QDialog::reject();
}
