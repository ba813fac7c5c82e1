#pragma once

#include "FrmScheduleEditore.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class HolidayGrid;
class QAction;
class QMenu;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The policies manager: the work-time groups (create, rename), the weekly schedule of the chosen
// group (presets from a pop-up menu, the day editor on a double click) and the holiday table.
// Modal, one shared instance; closing it has the main window rebuild its group and branch menus.
class FrmPolicy : public QDialog {
    Q_OBJECT
public:
    explicit FrmPolicy(QWidget *parent = nullptr);

    // The shared instance, made on first use.
    static FrmPolicy &shared();

    // Fills the window, selects the first group and shows the window modally (operators holding
    // the right to manage policies only).
    void ShowDialog();
    // ShowDialog's filling step, without showing the window.
    void Load();

    // The selected group's key and name (0 and empty when none is selected).
    int selectedGroupId() const;
    QString selectedGroupName() const;
    // The day editor, once a working day has been opened.
    FrmScheduleEditore *scheduleEditor() const { return ObjSheduleEditore; }

    QTabWidget *Tab = nullptr;
    QTreeWidget *LVGroup = nullptr;
    QTreeWidget *LvSchedule = nullptr;
    HolidayGrid *DGHoliday = nullptr;
    QMenu *MnuOption = nullptr;
    QList<QAction *> MnuWorkingTime;
    QPushButton *CmdNewGroup = nullptr;
    QPushButton *CmdOK = nullptr;

public slots:
    void CmdNewGroup_Click();
    void CmdOK_Click();
    void LVGroup_ItemClick(QTreeWidgetItem *item);
    void LVGroup_DblClick();
    void LvSchedule_DblClick();
    void LvSchedule_MouseUp(Qt::MouseButton button, const QPoint &position);
    void MnuWorkingTime_Click(int index);
    void ObjSheduleEditore_SaveComplete();

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Unload();
    void showWeek(int groupId);
    void paintDay(QTreeWidgetItem *item, int periodo);
    QTreeWidgetItem *addGroupItem(int id, const QString &name);

    QPointer<FrmScheduleEditore> ObjSheduleEditore;
};
