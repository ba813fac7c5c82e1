#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

// Asks for a month and a year (a payroll or attendance month). Used through its shared instance:
// ShowDialog blocks until the dialog closes, then MonthID and YearID hold the choice, both 0 when
// the operator cancelled (Cancel, the close box or Esc).
class FrmMonthYear : public QDialog {
    Q_OBJECT
public:
    explicit FrmMonthYear(QWidget *parent = nullptr);

    static FrmMonthYear &shared();

    // Fills the month and year lists afresh (nothing selected) and shows the dialog modally.
    void ShowDialog();
    int MonthID() const { return m_monthId; }
    void setMonthID(int id) { m_monthId = id; }
    int YearID() const { return m_yearId; }
    void setYearID(int id) { m_yearId = id; }

    QComboBox *CboMonth = nullptr;
    QComboBox *CboYear = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdCancel = nullptr;

public slots:
    void CmdOK_Click();
    void CmdCancel_Click();
    void reject() override; // the close box and Esc cancel too

private:
    void fillLists();

    int m_monthId = 0;
    int m_yearId = 0;
};
