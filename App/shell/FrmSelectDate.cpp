/*
 * A modal dialog that asks for two dates. GetDates sets both fields to today's date from appClock,
 * blocks in exec, then copies out the members that CmdOK_Click or reject set before the dialog
 * closed. reject also catches Esc and the close box, so every way out of exec leaves m_d1, m_d2
 * and m_cancel set.
 */
#include "FrmSelectDate.h"
#include "Clock.h"
#include "Edition.h"
#include "PickerButtons.h"
#include "TextChoice.h"
#include "WallClock.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

FrmSelectDate::FrmSelectDate(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSelectDate"));
    setWindowTitle(chooseText({.pelmora = "Select date", .corlanth = "Selecione a Data"}));
    setModal(true);

    auto makeDate = [this](const char *name) {
        auto *d = new QDateEdit(this);
        d->setObjectName(QString::fromLatin1(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(WallClock::dateFormat());
        d->setMinimumWidth(140);
        return d;
    };
    Dt1 = makeDate("Dt1");
    Dt2 = makeDate("Dt2");
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("From date"), Dt1);
    form->addRow(chooseText({.pelmora = "To date", .corlanth = "Para"}), Dt2);

    auto *buttons = okCancelRow(this, CmdOK, CmdCancel, chooseText({.pelmora = "Cancel", .corlanth = "Cancelar"}));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(CmdOK, &QPushButton::clicked, this, &FrmSelectDate::CmdOK_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmSelectDate::CmdCancel_Click);
}

FrmSelectDate &FrmSelectDate::shared()
{
    // Built on first use, without a parent, and kept for the rest of the program.
    static FrmSelectDate *instance = new FrmSelectDate;
    return *instance;
}

void FrmSelectDate::GetDates(QDate &d1, QDate &d2, bool &cancel)
{
    // The fields are reset on every use, so a previous answer never shows up again.
    const QDate today = appClock().today();
    Dt1->setDate(today);
    Dt2->setDate(today);
    // Every use starts in the first date, wherever the previous use left the focus.
    Dt1->setFocus();
    exec();
    d1 = m_d1;
    d2 = m_d2;
    cancel = m_cancel;
}

void FrmSelectDate::CmdOK_Click()
{
    // The dates are taken as they stand, with no check on their order.
    m_d1 = Dt1->date();
    m_d2 = Dt2->date();
    m_cancel = false;
    accept();
}

void FrmSelectDate::CmdCancel_Click()
{
    reject();
}

void FrmSelectDate::reject()
{
    const QDate today = appClock().today();
    m_d1 = today;
    m_d2 = today;
    m_cancel = true;
    QDialog::reject();
}
