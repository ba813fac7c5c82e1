/*
 * A modal picker that lists the employees matching the search box's text and reports one chosen
 * row through SelectComplete. ShowDialog resets the search text, the sort order and the one-choice
 * flag, loads the list and then blocks in exec. Each edit the operator makes in the search box
 * reloads the list through LoadList. A double-click, OK, or Enter in the list all end in choose,
 * which raises SelectComplete at most once per showing and then accepts. The event filter links
 * the two widgets for the keyboard: Down moves from the box into the list, and Enter in the list
 * acts as OK.
 */
#include "FrmSelectEmp.h"
#include "BasData.h"
#include "EmployeeListLogic.h"
#include "PickerButtons.h"
#include "TextChoice.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

FrmSelectEmp::FrmSelectEmp(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSelectEmp"));
    setWindowTitle(chooseText({.pelmora = "Select emp", .corlanth = "Selecione Empregado"}));
    setModal(true);

    TXT = new QLineEdit(this);
    TXT->setObjectName(QStringLiteral("TXT"));
    // This filter lets eventFilter turn Down in the search box into a move into the list.
    TXT->installEventFilter(this);

    LV = new QTreeWidget(this);
    LV->setObjectName(QStringLiteral("LV"));
    LV->setColumnCount(2);
    LV->setHeaderLabels(
        {chooseText({.pelmora = "Name", .corlanth = "Nome"}), chooseText({.pelmora = "Branch", .corlanth = "Filial"})});
    LV->setRootIsDecorated(false);
    LV->setUniformRowHeights(true);
    LV->setSelectionMode(QAbstractItemView::SingleSelection);
    LV->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV->setAllColumnsShowFocus(true);
    LV->header()->setSectionsClickable(true);
    LV->header()->setSortIndicatorShown(false);
    LV->header()->setStretchLastSection(true);
    LV->setColumnWidth(0, 330);
    LV->setMinimumSize(560, 320);
    // This filter lets Enter pressed in the list reach eventFilter, where it acts as OK instead of
    // being handled by the list.
    LV->installEventFilter(this);
    // Header clicks sort through LV_ColumnClick, which flips one order flag that all columns
    // share.
    connect(LV->header(), &QHeaderView::sectionClicked, this, &FrmSelectEmp::LV_ColumnClick);
    // choose ignores a null item and any second choice in the same showing.
    connect(LV, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { choose(item); });

    auto *buttons = okCancelRow(this, CmdOK, CmdCamcel, chooseText({.pelmora = "Cancel", .corlanth = "Cancelar"}),
                                QStringLiteral("CmdCamcel"));
    // Enter in the search box must not choose for the operator: OK is pressed on purpose.
    CmdOK->setDefault(false);
    CmdOK->setAutoDefault(false);
    CmdCamcel->setAutoDefault(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TXT);
    layout->addWidget(LV, 1);
    layout->addLayout(buttons);
    connect(CmdOK, &QPushButton::clicked, this, &FrmSelectEmp::CmdOK_Click);
    connect(CmdCamcel, &QPushButton::clicked, this, &FrmSelectEmp::CmdCamcel_Click);
    // Only the operator's typing reloads (textEdited is not raised by setText).
    connect(TXT, &QLineEdit::textEdited, this, [this] { LoadList(); });
}

void FrmSelectEmp::ShowDialog()
{
    TXT->clear();
    // The flag is reset for each showing and flips before sorting, so the first header click of a
    // showing sorts descending.
    m_descending = false;
    // Clearing this flag lets choose accept a row again in this showing.
    m_chosen = false;
    // The list is filled for the empty search text before exec blocks.
    LoadList();
    exec();
}

void FrmSelectEmp::LoadList()
{
    // Rows of the previous search are removed first, so a failed query leaves the list empty
    // rather than stale.
    LV->clear();
    Db::Recordset rs;
    if (!BasData::OpenRecordset(rs, EmployeeList::pickerQuery(TXT->text())))
        return; // the data layer has shown the failure; the list stays empty
    QList<QTreeWidgetItem *> items;
    items.reserve(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r) {
        auto *item = new QTreeWidgetItem(
            {rs.value(r, QStringLiteral("Name")).toString(), rs.value(r, QStringLiteral("Ponto")).toString()});
        // The employee ID is kept as text under Qt::UserRole of column 0, and choose reads it back
        // with toInt.
        item->setData(0, Qt::UserRole, rs.value(r, QStringLiteral("ID")).toString());
        items << item;
    }
    LV->addTopLevelItems(items);
}

void FrmSelectEmp::CmdOK_Click()
{
    // The list allows single selection only, so there is at most one item here; with none, the
    // dialog stays open.
    const QList<QTreeWidgetItem *> selected = LV->selectedItems();
    if (selected.isEmpty())
        return;
    choose(selected.first());
}

void FrmSelectEmp::choose(QTreeWidgetItem *item)
{
    // One choice per showing: a second double-click while closing raises nothing.
    if (!item || m_chosen)
        return;
    m_chosen = true;
    // A stored ID that is not a number gives 0 here.
    const int id = item->data(0, Qt::UserRole).toString().toInt();
    const QString name = item->text(0);
    // The signal is emitted before accept, so the holder's handler runs while the dialog is still
    // open and before exec returns in ShowDialog.
    emit SelectComplete(id, name);
    accept();
}

void FrmSelectEmp::CmdCamcel_Click()
{
    // Cancel raises no SelectComplete.
    reject();
}

void FrmSelectEmp::LV_ColumnClick(int column)
{
    // There is one flag for every column: after ShowDialog, clicking Name sorts it descending, and
    // a click on Branch then sorts Branch ascending.
    m_descending = !m_descending;
    LV->sortItems(column, m_descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

bool FrmSelectEmp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TXT && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down) {
        // Returning true below keeps the Down key from also reaching the line edit.
        LV->setFocus(Qt::TabFocusReason);
        // The list takes over at its first row, so that Down and then OK choose it.
        if (LV->selectedItems().isEmpty() && LV->topLevelItemCount() > 0)
            LV->setCurrentItem(LV->topLevelItem(0));
        return true;
    }
    if (watched == LV && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and keypad Enter both go through OK. With no row selected nothing is chosen, but
        // the key is still consumed.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CmdOK_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmSelectEmp::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The base class shows the window first; focus then goes to the search box so that typing
    // starts there.
    TXT->setFocus(Qt::OtherFocusReason);
}

void FrmSelectEmp::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Each time the dialog becomes active again, focus returns to the search box, even if it was
    // in the list before.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        TXT->setFocus(Qt::OtherFocusReason);
}
