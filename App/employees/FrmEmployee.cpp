/*
 * Runs the employee list window: a read-only table over EmployeeListModel, filled from the
 * database with the current clause and sort order, plus the handlers that the frame, the mouse and
 * the keys call. setFilter and header clicks on tagged columns reload through LoadList. Other
 * header clicks, and saves coming back from the editor, change the model in place. The editor is
 * opened through WindowRegistry commands rather than directly, and its saves come back through
 * ObjEdit_SaveComplete. Esc ends the program through a replaceable function that every FrmEmployee
 * shares.
 */
#include "FrmEmployee.h"
#include "BasData.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "EmployeeActions.h"
#include "EmployeeListLogic.h"
#include "EmployeeListModel.h"
#include "EmployeePrint.h"
#include "EndProgram.h"
#include "FailureLog.h"
#include "FrmMain.h"
#include "ListFilters.h"
#include "Prompter.h"
#include "ShellCommands.h"
#include "Toolbar.h"
#include "WaitCursor.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

using namespace EmployeeList;

namespace {

// A function-local static holds the Esc action so setProgramEnd can swap it; by default it ends
// the program with code 0.
std::function<void()> &programEnd()
{
    static std::function<void()> end = [] { EndProgram(0); };
    return end;
}

} // namespace

FrmEmployee::FrmEmployee(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmEmployee"));
    setWindowTitle(QStringLiteral("Employees manager"));
    m_model = new EmployeeListModel(this);
    m_actions = new EmployeeActions(*this);
    LV = new QTableView(this);
    LV->setObjectName(QStringLiteral("LV"));
    LV->setModel(m_model);
    LV->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A list of rows: the arrows move in it, Tab goes on to the next control.
    LV->setTabKeyNavigation(false);
    LV->setShowGrid(false);
    LV->setWordWrap(false);
    LV->setAlternatingRowColors(false);
    LV->setContextMenuPolicy(Qt::NoContextMenu);
    LV->verticalHeader()->hide();
    LV->horizontalHeader()->setHighlightSections(false);
    LV->horizontalHeader()->setSectionsClickable(true);
    LV->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    LV->horizontalHeader()->setStretchLastSection(false);
    // Every row has the same height: the view need not measure each one.
    LV->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    applyFont();
    connect(LV->horizontalHeader(), &QHeaderView::sectionClicked, this, &FrmEmployee::LV_ColumnClick);
    connect(LV, &QTableView::doubleClicked, this, [this] { editCurrent(); });
    // Both the table and its viewport are watched, because key presses arrive at the table and
    // mouse releases at the viewport.
    LV->installEventFilter(this);
    LV->viewport()->installEventFilter(this);

    // The list stands 100 twips (about 7 pixels) inside the window on every side.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->addWidget(LV);
    resize(900, 500);
}

FrmEmployee::~FrmEmployee() = default;

QString FrmEmployee::windowName() const
{
    return QString(Cmd::FrmEmployee);
}

void FrmEmployee::ShowDialog()
{
    FrmMain::ShowInFrame(this);
}

void FrmEmployee::setProgramEnd(std::function<void()> end)
{
    // An empty function brings back the default, so programEnd() never holds an empty function
    // when eventFilter or keyPressEvent calls it.
    programEnd() = end ? std::move(end) : [] { EndProgram(0); };
}

void FrmEmployee::setFilter(const Db::SqlText &clause)
{
    // An empty clause is replaced by ListFilters::UserSitesFilter() before the list reloads in ID
    // order.
    m_filter = clause.isEmpty() ? ListFilters::UserSitesFilter() : clause;
    LoadList(QStringLiteral("ID"));
}

// The model is cleared first, so a failed query leaves an empty list. On success, money columns
// are shown only when moneyShown allows it for the edition and the money right, and the first row
// becomes current and selected.
void FrmEmployee::LoadList(const QString &order)
{
    // The load runs to its end without handling other events, so that no click can start a
    // second load in the middle of this one.
    WaitCursor wait;
    m_model->clear();
    // A reload comes back in the server's order, so the local sort's direction starts over.
    m_localDescending = false;
    Db::Recordset rs;
    if (!BasData::OpenRecordset(rs, listQuery(m_filter, order)))
        return; // the data layer has shown the failure; no count is written
    m_model->setRows(rs, moneyShown(edition(), BasSecurity::HasRight(::Right::MoneyAndSalaryEffect)));
    if (m_model->rowCount() > 0) {
        LV->setCurrentIndex(m_model->index(0, 0));
        LV->selectRow(0);
    }
    // The frame's count is written only after a successful read.
    FrmMain::ShowListedCount(m_model->rowCount());
}

// m_descending flips on every header click, whatever the column. Example: the first click on a
// tagged column asks the server for descending order, and the next click, even on another tagged
// column, asks for ascending. A column with no server order is sorted locally by text, using its
// own flag, which each reload resets.
void FrmEmployee::LV_ColumnClick(int column)
{
    m_descending = !m_descending;
    if (const std::optional<QString> order = serverOrder(column, m_descending)) {
        LoadList(*order);
        return;
    }
    m_localDescending = !m_localDescending;
    m_model->sortByText(column, m_localDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void FrmEmployee::SelectAll()
{
    LV->selectAll();
}

void FrmEmployee::BackGround()
{
    // The current background is offered as the starting colour, and the answer comes back as an
    // RGBA value.
    const QColor current = LV->palette().color(QPalette::Base);
    const std::optional<quint32> chosen = prompter().color(QStringLiteral("Back ground"), current.rgba());
    if (!chosen)
        return;
    QPalette p = LV->palette();
    p.setColor(QPalette::Base, QColor::fromRgba(*chosen));
    LV->setPalette(p);
}

// Stores the size and weight, then applies them again, row heights and column widths included. A
// size of 0 or less means the default of 8.25 points.
void FrmEmployee::SetFontSize(int NewSize, bool FondBold)
{
    m_fontPoints = NewSize;
    m_fontBold = FondBold;
    applyFont();
}

void FrmEmployee::applyFont()
{
    QFont f(isCorlanth() ? QStringLiteral("Arial") : QStringLiteral("MS Sans Serif"));
    if (m_fontPoints > 0)
        f.setPointSize(m_fontPoints);
    else
        f.setPointSizeF(8.25);
    f.setBold(m_fontBold);
    LV->setFont(f);
    const QFontMetrics fm(f);
    // The row height is the font height plus 4 pixels, used as both the default and the minimum.
    const int h = fm.height() + 4;
    LV->verticalHeader()->setDefaultSectionSize(h);
    LV->verticalHeader()->setMinimumSectionSize(h);
    // The designed widths hold for the normal font; a larger one widens every column as much as
    // its letters grow, so that names keep the room they had. The first column holds the check
    // mark beside its marker; the number and date columns widen to their values by themselves
    // (ColumnFit).
    QFont normal = f;
    normal.setPointSizeF(8.25);
    normal.setBold(false);
    // Example: if the chosen font's average character is 9 pixels wide and the normal one's is 6,
    // every column grows by 1.5. A smaller font gives a ratio below 1, and max keeps the designed
    // widths.
    const double scale = std::max(1.0, QFontMetricsF(f).averageCharWidth() / QFontMetricsF(normal).averageCharWidth());
    // Column 0 gets extra room: the width of the check indicator plus 6 pixels.
    const int check = LV->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6;
    for (int c = 0; c < ColumnCount; ++c)
        LV->setColumnWidth(c, qRound(pixels(columns().at(c).twips) * scale) + (c == 0 ? check : 0));
}

int FrmEmployee::SelCount() const
{
    // Counts whole selected rows only.
    return int(LV->selectionModel()->selectedRows().size());
}

// selectedRows does not come in list order, so the row numbers are sorted first. Example: rows
// selected as 5 then 2 give the ID of row 2 and then the ID of row 5.
QList<int> FrmEmployee::SelectedEmp() const
{
    QList<int> rows;
    for (const QModelIndex &i : LV->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    QList<int> ids;
    ids.reserve(rows.size());
    for (int r : rows)
        ids << m_model->employeeId(r);
    return ids;
}

QString FrmEmployee::SelectedEmpText() const
{
    return selectedEmpText(SelectedEmp());
}

// True when any selected row is dismissed; an empty selection gives false.
bool FrmEmployee::AnySelectedDismissed() const
{
    for (const QModelIndex &i : LV->selectionModel()->selectedRows())
        if (m_model->isDismissed(i.row()))
            return true;
    return false;
}

int FrmEmployee::currentEmployee() const
{
    const QModelIndex i = LV->currentIndex();
    // 0 means there is no current row.
    return i.isValid() ? m_model->employeeId(i.row()) : 0;
}

// Returns false when the employee is not among the loaded rows. Otherwise the selection becomes
// that one row, which is made current and scrolled into view.
bool FrmEmployee::selectEmployee(int employeeId)
{
    const int row = m_model->rowOf(employeeId);
    if (row < 0)
        return false;
    LV->clearSelection();
    LV->setCurrentIndex(m_model->index(row, 0));
    LV->selectRow(row);
    LV->scrollTo(m_model->index(row, 0));
    return true;
}

void FrmEmployee::PrintData()
{
    EmployeePrint::PrintData(SelectedEmp());
}

void FrmEmployee::PrintPass()
{
    // The menu offers it only with the pass right; the operation checks it again.
    if (!BasSecurity::HasRight(::Right::PrintPassCards) || AnySelectedDismissed())
        return;
    EmployeePrint::PrintPass(SelectedEmp());
}

void FrmEmployee::LV_MouseUp(const QPoint &globalPos)
{
    // The menu appears only when a non-empty list has a current row.
    if (!LV->currentIndex().isValid() || m_model->rowCount() == 0)
        return;
    // menuState receives the edition, a rights lookup, whether exactly one row is selected, and
    // whether none of the selected rows is dismissed. Its visible and enabled flags become the
    // frame menu's states.
    const MenuState s = menuState(
        edition(), [](Right r) { return BasSecurity::HasRight(r); }, SelCount() == 1, !AnySelectedDismissed());
    FrameMenu menu;
    menu.menu = QStringLiteral("MnuEmpOption");
    menu.states.menusShown = s.visible;
    menu.states.menusEnabled = s.enabled;
    popUpFrameMenu(menu, globalPos);
}

FrameNeeds FrmEmployee::frameNeeds() const
{
    FrameNeeds needs;
    needs.whileActive.keysEnabled = {{QString(ToolKey::New), BasSecurity::HasRight(::Right::CreateEmployee)}};
    needs.afterwards.keysEnabled = {{QString(ToolKey::New), false}};
    return needs;
}

void FrmEmployee::onActivated()
{
    LV->setFocus();
}

void FrmEmployee::AddNew()
{
    openEditor(true, 0);
}

void FrmEmployee::EditEmp()
{
    // Returns without a word when the edit right or a current row is missing. A dismissed row also
    // needs the dismissed-edit right; without it the operator gets a message.
    const QModelIndex current = LV->currentIndex();
    if (!BasSecurity::HasRight(::Right::EditEmployee) || !current.isValid())
        return;
    if (m_model->isDismissed(current.row()) && !BasSecurity::HasRight(::Right::EditDismissedEmployee)) {
        MsgBox(QStringLiteral("O funcionario selecionado esta dimitido e noa pode ser editado."), MsgIcon::Exclamation);
        return;
    }
    openEditor(false, m_model->employeeId(current.row()));
}

void FrmEmployee::openEditor(bool isNew, int employeeId)
{
    // The editor is reached through the registered command, with this window, the mode and the ID
    // as arguments. If the command does not run, the operator sees "Not ready.".
    if (!WindowRegistry::run(QString(Cmd::EmpEditShowDialog), {QVariant::fromValue<QObject *>(this), isNew, employeeId}))
        MsgBox(QStringLiteral("Not ready."), MsgIcon::Exclamation);
}

void FrmEmployee::ObjEdit_Closed()
{
    // NEW was disabled by the toolbar click that opened the editor.
    frameNeedsChanged();
}

void FrmEmployee::ObjEdit_SaveComplete(int ID, bool IsNew)
{
    // A save that arrives while another view is active is ignored, and the list stays as it was
    // loaded.
    if (!Cmd::is(BasMain::ActiveViewName, Cmd::FrmEmployee))
        return;
    Db::Recordset rs;
    QString error;
    // Every failure is only written down: the row stays as it was.
    if (!readRow(ID, rs, &error)) {
        Log::failure(QStringLiteral("employee list"),
                     QStringLiteral("row %1 not read again: %2").arg(QString::number(ID), error));
        return;
    }
    // A negative index leaves the selection as it was.
    const int row = m_model->putRow(rs, IsNew);
    if (row < 0)
        return;
    LV->clearSelection();
    LV->setCurrentIndex(m_model->index(row, 0));
    LV->selectRow(row);
    LV->scrollTo(m_model->index(row, 0));
}

void FrmEmployee::editCurrent()
{
    if (!LV->currentIndex().isValid())
        return;
    // Double-click and Enter go through the registered EmployeeEditEmp command rather than calling
    // EditEmp here.
    if (!WindowRegistry::run(QString(Cmd::EmployeeEditEmp)))
        MsgBox(QStringLiteral("Not ready."), MsgIcon::Exclamation);
}

// Returning true consumes the event, so the table itself never sees Esc, Enter or the right-button
// release.
bool FrmEmployee::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LV && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Esc in the list ends the program through programEnd, the same way keyPressEvent handles
        // Esc on the window.
        if (k->key() == Qt::Key_Escape) {
            programEnd()();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            editCurrent();
            return true;
        }
    } else if (watched == LV->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *m = static_cast<QMouseEvent *>(event);
        if (m->button() == Qt::RightButton) {
            // The press has already selected the row under the pointer, as a list does.
            LV_MouseUp(m->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmEmployee::keyPressEvent(QKeyEvent *event)
{
    // Esc that reaches the window from any other child also ends the program; any other key goes
    // on to QWidget.
    if (event->key() == Qt::Key_Escape) {
        programEnd()();
        return;
    }
    QWidget::keyPressEvent(event);
}
