#pragma once

#include <QDate>
#include <QDialog>

class QDateEdit;
class QPushButton;

// Asks for a date range. Used through its shared instance: GetDates blocks until the dialog
// closes. OK gives the two dates as they stand (an end before the start included) and cancel
// false; Cancel, the close box and Esc give today's date twice and cancel true.
class FrmSelectDate : public QDialog {
    Q_OBJECT
public:
    explicit FrmSelectDate(QWidget *parent = nullptr);

    static FrmSelectDate &shared();

    void GetDates(QDate &d1, QDate &d2, bool &cancel);

    QDateEdit *Dt1 = nullptr;
    QDateEdit *Dt2 = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdCancel = nullptr;

public slots:
    void CmdOK_Click();
    void CmdCancel_Click();
    void reject() override; // the close box and Esc cancel too

private:
    QDate m_d1;
    QDate m_d2;
    bool m_cancel = false;
};
