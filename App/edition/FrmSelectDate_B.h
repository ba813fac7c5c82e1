#pragma once

#include <QDate>
#include <QDialog>

class QDateEdit;
class QPushButton;

// "Selecione a Data": asks for one date. Used through its shared instance: GetDate sets the
// picker to today (the Clock's), blocks until the dialog closes and gives the chosen date and
// whether it was cancelled. OK gives the picker's date; Cancel, the close box and Esc give
// today's date and cancel true.
class FrmSelectDate_B : public QDialog {
    Q_OBJECT
public:
    explicit FrmSelectDate_B(QWidget *parent = nullptr);

    static FrmSelectDate_B &shared();

    void GetDate(QDate &d, bool &Cancel);

    QDateEdit *Dt1 = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdCancel = nullptr;

public slots:
    void CmdOK_Click();
    void CmdCancel_Click();
    void reject() override; // the close box and Esc cancel too

private:
    QDate m_date;
    bool m_cancel = false;
};
