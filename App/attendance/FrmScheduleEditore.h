#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;
class QTabWidget;
class QTimeEdit;

// The day editor of a work-time group's weekly schedule: the start and end times of one
// Schedule row's one or two periods. Saving stores the times and recomputes the required hours of
// every Schedule row together, then raises SaveComplete and closes. The policies window holds
// one instance and opens it again for later days.
class FrmScheduleEditore : public QDialog {
    Q_OBJECT
public:
    explicit FrmScheduleEditore(QWidget *parent = nullptr);

    short ScheduleID() const { return m_scheduleId; }
    void setScheduleID(short id) { m_scheduleId = id; }
    // 1 or 2: whether the second period is edited.
    short Periodo() const { return m_periodo; }
    void setPeriodo(short p) { m_periodo = p; }

    // Loads the day row and shows the dialog modally; the group's name comes from the row itself.
    void ShowDialog(const QString &groupName);
    // Loads the day row into the pickers (ShowDialog's first step); false when it cannot be read
    // (the data layer has shown why).
    bool Load();

    QTabWidget *Tab = nullptr;
    QGroupBox *FraMain = nullptr;
    QGroupBox *fra1 = nullptr;
    QGroupBox *fra2 = nullptr;
    QTimeEdit *In1 = nullptr;
    QTimeEdit *Out1 = nullptr;
    QTimeEdit *In2 = nullptr;
    QTimeEdit *Out2 = nullptr;
    QPushButton *CmdSave = nullptr;
    QPushButton *CmdClose = nullptr;

signals:
    void SaveComplete();

public slots:
    void CmdSave_Click();
    void CmdClose_Click();

private:
    void SetTwoPeriods();
    void SetOnePeriod();

    short m_scheduleId = 0;
    short m_periodo = 0;
};
