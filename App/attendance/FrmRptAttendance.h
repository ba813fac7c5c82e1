#pragma once

#include <QDialog>
#include <QList>
#include <array>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

// "Attendace reports options": which analysed days to print (every day, complete days, days
// without any sign, incomplete days) and whether by date or by name. OK prints the chosen
// template over VwTmp, the result of the last analysis, and the dialog stays open; it is closed
// with its close box. One shared instance, kept by the attendance viewer.
class FrmRptAttendance : public QDialog {
    Q_OBJECT
public:
    explicit FrmRptAttendance(QWidget *parent = nullptr);

    // Selects "Geral" and the arrangement by date, then shows the dialog modally.
    void ShowDialog();
    // What ShowDialog does before showing (tests).
    void resetChoices();
    // The day selection: the index of the last clicked OPT button.
    int daySelection() const { return m_opt; }

    QTabWidget *Tab = nullptr;
    QGroupBox *Frame1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QList<QRadioButton *> OPT;                  // 0 "Geral" ... 3 "Assinarao mal"
    std::array<QRadioButton *, 3> OptGroupBy{}; // 1 by date, 2 by name (0 unused)
    QPushButton *CmdOK = nullptr;

public slots:
    void OPT_Click(int index);
    void CmdOK_Click();

private:
    int m_opt = 0;
};
