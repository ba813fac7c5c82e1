/*
 * Runs a modal dialog for managing work-time groups, with the group list on the left and, on the
 * right, the selected group's week of day rows above a holiday grid. Load fills the groups and
 * selects the first one, and the click handler then calls showWeek to rebuild the day rows from
 * the data layer. Each day row keeps its schedule key in the day column's user role and its period
 * count as text in a hidden column. The double-click editor and the right-click preset menu both
 * read those values back. The day editor is created on first use, and when it saves, the selected
 * group's week is read again. Every way of closing passes through done, which asks the main window
 * to reload its menus.
 */
#include "FrmPolicy.h"
#include "BasData.h"
#include "BasSecurity.h"
#include "Edition.h"
#include "FailureLog.h"
#include "FrameRequests.h"
#include "FrmScheduleEditore.h"
#include "HolidayGrid.h"
#include "Prompter.h"
#include "ScheduleData.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The operation right behind the main window's "Policies manager".
constexpr Right ManagePoliciesRight = Right::PoliciesManager;

// ColDay holds the day text and the row's schedule key. ColPeriodo is a hidden column whose text
// is written by paintDay and read back with toInt by LvSchedule_DblClick.
constexpr int ColDay = 0;
constexpr int ColPeriodo = 5;
// Database keys sit under this role: in column 0 for group items and in ColDay for day rows.
constexpr int IdRole = Qt::UserRole;

// A day whose period is 0 is painted DayOff and any other period is painted WorkingDay. Group
// names are always painted WorkingDay.
const QColor WorkingDay = Qt::blue;
const QColor DayOff = Qt::red;

QString failedText()
{
    return QStringLiteral("Operaçao falhou.");
}

// Paints every column, the hidden one included, so the whole row takes the day's colour.
void setForeground(QTreeWidgetItem *item, const QColor &color)
{
    for (int c = 0; c < item->columnCount(); ++c)
        item->setForeground(c, color);
}

// A null database time becomes an empty cell. LvSchedule_DblClick treats an empty In1 cell as a
// day with no working time.
QString timeText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// Builds the widgets and wires the signals. c picks between the two edition captions.
FrmPolicy::FrmPolicy(QWidget *parent) : QDialog(parent)
{
    const bool c = isCorlanth();
    const QString caption = c ? QStringLiteral("Políticas Gerente") : QStringLiteral("Policies manager");
    setObjectName(QStringLiteral("FrmPolicy"));
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    LVGroup = new QTreeWidget;
    LVGroup->setObjectName(QStringLiteral("LVGroup"));
    LVGroup->setHeaderLabels({QStringLiteral("Name")});
    LVGroup->setRootIsDecorated(false);
    LVGroup->setMinimumWidth(170);

    LvSchedule = new QTreeWidget;
    LvSchedule->setObjectName(QStringLiteral("LvSchedule"));
    LvSchedule->setHeaderLabels({QStringLiteral("Day"), QStringLiteral("In1"), QStringLiteral("Out1"), QStringLiteral("In2"),
                                 QStringLiteral("Out2"), QString()});
    LvSchedule->setRootIsDecorated(false);
    LvSchedule->setColumnWidth(ColDay, 150);
    for (int col = 1; col <= 4; ++col)
        LvSchedule->setColumnWidth(col, 60);
    LvSchedule->setColumnHidden(ColPeriodo, true); // holds the row's Periodo
    LvSchedule->setMinimumSize(420, 190);
    // Mouse events arrive at the viewport, not at the tree itself, so the filter goes there;
    // eventFilter passes button releases on to LvSchedule_MouseUp.
    LvSchedule->viewport()->installEventFilter(this);

    DGHoliday = new HolidayGrid;
    DGHoliday->setMinimumHeight(150);

    MnuOption = new QMenu(QStringLiteral("Options"), this);
    MnuOption->setObjectName(QStringLiteral("MnuOption"));
    // Adds one action per preset. The index is captured by the lambda and also kept as the
    // action's data, so MnuWorkingTime_Click receives the preset number.
    for (int i = 0; i < ScheduleData::PresetCount; ++i) {
        QAction *a = MnuOption->addAction(ScheduleData::presetCaption(i));
        a->setObjectName(QStringLiteral("MnuWorkingTime"));
        a->setData(i);
        connect(a, &QAction::triggered, this, [this, i] { MnuWorkingTime_Click(i); });
        MnuWorkingTime << a;
    }

    CmdNewGroup = new QPushButton(c ? QStringLiteral("Novo Grupo") : QStringLiteral("Nova grupo"));
    CmdNewGroup->setObjectName(QStringLiteral("CmdNewGroup"));
    CmdOK = new QPushButton(QStringLiteral("OK"));
    CmdOK->setObjectName(QStringLiteral("CmdOK"));

    auto *right = new QSplitter(Qt::Vertical);
    right->addWidget(LvSchedule);
    right->addWidget(DGHoliday);
    auto *lists = new QHBoxLayout;
    lists->addWidget(LVGroup, 1);
    lists->addWidget(right, 3);
    auto *page = new QWidget;
    page->setLayout(lists);
    Tab = new QTabWidget;
    Tab->setObjectName(QStringLiteral("Tab"));
    Tab->addTab(page, caption);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdNewGroup);
    buttons->addStretch();
    buttons->addWidget(CmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Tab);
    layout->addLayout(buttons);
    resize(720, 480);

    connect(CmdNewGroup, &QPushButton::clicked, this, &FrmPolicy::CmdNewGroup_Click);
    connect(CmdOK, &QPushButton::clicked, this, &FrmPolicy::CmdOK_Click);
    // A single click passes the clicked item along. The double-click handlers work from the
    // current selection instead.
    connect(LVGroup, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LVGroup_ItemClick(item); });
    connect(LVGroup, &QTreeWidget::itemDoubleClicked, this, [this] { LVGroup_DblClick(); });
    connect(LvSchedule, &QTreeWidget::itemDoubleClicked, this, [this] { LvSchedule_DblClick(); });
}

// QPointer becomes null if the dialog is deleted, so a fresh one is made on the next call. Its
// parent is the frame window.
FrmPolicy &FrmPolicy::shared()
{
    static QPointer<FrmPolicy> instance;
    if (!instance)
        instance = new FrmPolicy(FrameRequests::frameWindow());
    return *instance;
}

void FrmPolicy::ShowDialog()
{
    // Without the right, the method returns before Load, so nothing is read and no window opens.
    if (!BasSecurity::requireRight(ManagePoliciesRight, nullptr, QStringLiteral("policies manager")))
        return;
    Load();
    exec();
}

// Clears both lists first, so calling ShowDialog again does not duplicate rows. setCurrentItem
// does not emit itemClicked, so LVGroup_ItemClick is called directly. With no groups, the week
// stays empty.
void FrmPolicy::Load()
{
    LVGroup->clear();
    LvSchedule->clear();
    Recordset rs;
    // A list that cannot be read stays empty, after the data layer's message.
    if (BasData::OpenRecordset(rs, ScheduleData::groupsQuery()))
        for (int r = 0; r < rs.rowCount(); ++r)
            addGroupItem(rs.value(r, QStringLiteral("ID")).toInt(), rs.value(r, QStringLiteral("Name")).toString());
    DGHoliday->Load();
    if (QTreeWidgetItem *first = LVGroup->topLevelItem(0)) {
        LVGroup->setCurrentItem(first);
        LVGroup_ItemClick(first);
    }
}

// Appends the group at the end of the list and keeps its key under IdRole.
QTreeWidgetItem *FrmPolicy::addGroupItem(int id, const QString &name)
{
    auto *item = new QTreeWidgetItem(LVGroup, {name});
    item->setData(0, IdRole, id);
    item->setForeground(0, WorkingDay);
    return item;
}

// Callers treat 0 as "no group". Both ObjSheduleEditore_SaveComplete and LvSchedule_MouseUp rely
// on that.
int FrmPolicy::selectedGroupId() const
{
    const QList<QTreeWidgetItem *> s = LVGroup->selectedItems();
    return s.isEmpty() ? 0 : s.first()->data(0, IdRole).toInt();
}

QString FrmPolicy::selectedGroupName() const
{
    const QList<QTreeWidgetItem *> s = LVGroup->selectedItems();
    return s.isEmpty() ? QString() : s.first()->text(0);
}

// Writing the period into the hidden column keeps LvSchedule_DblClick in step with the colour.
void FrmPolicy::paintDay(QTreeWidgetItem *item, int periodo)
{
    item->setText(ColPeriodo, QString::number(periodo));
    setForeground(item, periodo == 0 ? DayOff : WorkingDay);
}

// Clears the rows before querying, so a failed read leaves the week empty. A period of 1 fills In1
// and Out1, a period of 2 fills all four time cells, and a period of 0 leaves them blank and
// paints the row red.
void FrmPolicy::showWeek(int groupId)
{
    LvSchedule->clear();
    Recordset rs;
    if (!BasData::OpenRecordset(rs, ScheduleData::weekQuery(groupId)))
        return;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const int periodo = rs.value(r, QStringLiteral("Periodo")).toInt();
        auto *item = new QTreeWidgetItem(LvSchedule);
        item->setData(ColDay, IdRole, rs.value(r, QStringLiteral("ID")).toInt());
        item->setText(ColDay, ScheduleData::dayText(rs.value(r, QStringLiteral("Day")).toString(), periodo));
        if (periodo >= 1) {
            item->setText(1, timeText(rs.value(r, QStringLiteral("In1"))));
            item->setText(2, timeText(rs.value(r, QStringLiteral("Out1"))));
        }
        if (periodo == 2) {
            item->setText(3, timeText(rs.value(r, QStringLiteral("In2"))));
            item->setText(4, timeText(rs.value(r, QStringLiteral("Out2"))));
        }
        paintDay(item, periodo);
    }
}

// Tolerates a null item, so nothing happens when the click is not on a row.
void FrmPolicy::LVGroup_ItemClick(QTreeWidgetItem *item)
{
    if (item)
        showWeek(item->data(0, IdRole).toInt());
}

// Cancel, or a name that is blank after trimming, does nothing. A failure is logged and shown with
// the data layer's error. On success the new group is appended, selected, its week is shown, and
// focus returns to the list.
void FrmPolicy::CmdNewGroup_Click()
{
    const std::optional<QString> answer =
        prompter().input(QStringLiteral("Por favor entre no nome de grupo:"), QString(), QString());
    if (!answer || answer->trimmed().isEmpty())
        return;
    QString error;
    const std::optional<int> id = ScheduleData::createGroup(*answer, &error);
    if (!id) {
        Log::failure(QStringLiteral("policies manager"), QStringLiteral("new group: %1").arg(error));
        MsgBox(error, MsgIcon::Critical);
        return;
    }
    QTreeWidgetItem *item = addGroupItem(*id, answer->trimmed());
    LVGroup->clearSelection();
    LVGroup->setCurrentItem(item);
    LVGroup_ItemClick(item);
    LVGroup->setFocus();
}

// The list text changes only after the rename procedure succeeds. An empty trimmed name leaves the
// group as it was.
void FrmPolicy::LVGroup_DblClick()
{
    const QList<QTreeWidgetItem *> s = LVGroup->selectedItems();
    if (s.isEmpty())
        return;
    QTreeWidgetItem *item = s.first();
    const std::optional<QString> answer =
        prompter().input(QStringLiteral("Por favor entre novo nome de grupo:"), QString(), item->text(0));
    if (!answer)
        return;
    const QString name = answer->trimmed();
    if (name.isEmpty())
        return;
    const int groupId = item->data(0, IdRole).toInt();
    if (!BasData::ExecuteProcedure([&](QString *error) { return ScheduleData::renameGroup(groupId, name, error); }, false)) {
        MsgBox(failedText(), MsgIcon::Critical);
        return;
    }
    item->setText(0, name);
}

// The editor is made and connected only once, before the selection check, so SaveComplete is never
// connected twice. Editing needs a selected day with an In1 time and a non-zero period. The key
// and the period are passed as short.
void FrmPolicy::LvSchedule_DblClick()
{
    if (!ObjSheduleEditore) {
        ObjSheduleEditore = new FrmScheduleEditore(this);
        connect(ObjSheduleEditore, &FrmScheduleEditore::SaveComplete, this, &FrmPolicy::ObjSheduleEditore_SaveComplete);
    }
    const QList<QTreeWidgetItem *> s = LvSchedule->selectedItems();
    if (s.isEmpty())
        return;
    QTreeWidgetItem *day = s.first();
    const int periodo = day->text(ColPeriodo).toInt();
    // A day off is changed by a preset first.
    if (day->text(1).isEmpty() || periodo == 0)
        return;
    ObjSheduleEditore->setScheduleID(short(day->data(ColDay, IdRole).toInt()));
    ObjSheduleEditore->setPeriodo(short(periodo));
    ObjSheduleEditore->ShowDialog(selectedGroupName());
}

// Reads the week again after an edit. Nothing happens if no group is selected.
void FrmPolicy::ObjSheduleEditore_SaveComplete()
{
    if (const int group = selectedGroupId())
        showWeek(group);
}

// Never consumes the event, so the list still handles every release itself.
bool FrmPolicy::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LvSchedule->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *me = static_cast<QMouseEvent *>(event);
        LvSchedule_MouseUp(me->button(), me->position().toPoint());
    }
    return QDialog::eventFilter(watched, event);
}

// Opens only for the right button while a group is selected. The click position is mapped from
// viewport to global coordinates.
void FrmPolicy::LvSchedule_MouseUp(Qt::MouseButton button, const QPoint &position)
{
    if (button != Qt::RightButton || selectedGroupId() == 0)
        return;
    MnuOption->popup(LvSchedule->viewport()->mapToGlobal(position));
}

// Writes the preset to the database first. Only on success is the row updated in place from
// ScheduleData::preset, without reading the week again. paintDay also rewrites the hidden period,
// so a preset with period 0 turns the row red and then blocks double-click editing.
void FrmPolicy::MnuWorkingTime_Click(int index)
{
    const QList<QTreeWidgetItem *> s = LvSchedule->selectedItems();
    if (s.isEmpty() || index < 0 || index >= ScheduleData::PresetCount)
        return; // a preset needs a day row
    QTreeWidgetItem *day = s.first();
    const int scheduleId = day->data(ColDay, IdRole).toInt();
    if (!BasData::ExecuteProcedure([&](QString *error) { return ScheduleData::setPreset(scheduleId, index, error); }, false)) {
        MsgBox(failedText(), MsgIcon::Critical);
        return;
    }
    const ScheduleData::DayTimes p = ScheduleData::preset(index);
    day->setText(ColDay, ScheduleData::dayTextAfterPreset(day->text(ColDay), index));
    day->setText(1, timeText(p.in1));
    day->setText(2, timeText(p.out1));
    day->setText(3, timeText(p.in2));
    day->setText(4, timeText(p.out2));
    paintDay(day, p.periodo);
}

void FrmPolicy::CmdOK_Click()
{
    accept();
}

// accept, reject and the window's close button all end here, so Form_Unload runs after every
// close.
void FrmPolicy::done(int result)
{
    QDialog::done(result);
    Form_Unload();
}

void FrmPolicy::Form_Unload()
{
    // New and renamed groups show at once in the main window's menus.
    FrameRequests::reloadMenus();
}
