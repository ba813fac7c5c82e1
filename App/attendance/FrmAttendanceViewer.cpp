/*
 * A window for choosing employees and viewing, adding, editing, resetting and deleting their
 * attendance records. The left panel narrows the employee list by checked branches (Ponto),
 * department and category, each change reloading the list unless m_programTicks marks it as the
 * window's own; the right panel's AttendanceRecordModel shows the records of the selected
 * employees between the two dates. Double clicks open one shared FrmAttendanceEditor, whose
 * SaveComplete updates the record list without a reread. An event filter on every child turns Esc
 * into closing and Delete in the record list into deletion, and frameNeeds tells the frame which
 * menus and keys to show.
 */
#include "FrmAttendanceViewer.h"
#include "AttendanceAnalysis.h"
#include "AttendanceRecordModel.h"
#include "AttendanceReset.h"
#include "BasData.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "Edition.h"
#include "FailureLog.h"
#include "FrmAttendanceEditor.h"
#include "FrmMain.h"
#include "FrmReader.h"
#include "ListFilters.h"
#include "Prompter.h"
#include "ShellCommands.h"
#include "TextChoice.h"
#include "Toolbar.h"
#include "WaitCursor.h"
#include "WallClock.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

using namespace AttendanceViewerLogic;

namespace {

// The operation rights of the window.
constexpr Right ResetAttendance = Right::ResetAttendance;
constexpr Right NormaliseAttendance = Right::NormaliseAttendance;
constexpr Right GenerateDiscounts = Right::GenerateDiscounts;
constexpr Right AttendanceData = Right::AttendanceData;
constexpr Right AddAttendanceRecord = Right::AddAttendanceRecord;
constexpr Right EditAttendanceRecord = Right::EditAttendanceRecord;
constexpr Right DeleteAttendanceRecords = Right::DeleteAttendanceRecords;

// The hidden fourth column of LV holds the employee's group, which selectedEmployees reads back as
// a number.
constexpr int GroupColumn = 3;
// LV items keep the employee number under this role and LstPonto items the branch number.
constexpr int IdRole = Qt::UserRole;
// Marks the trailing 'all' entry of a combo, which stands for no filter.
constexpr int AllEntryRole = Qt::UserRole + 1;

QString noSelectionText()
{
    return chooseText(
        {.pelmora = "You have to select one employee at least.", .corlanth = "Você tem que selecionar pelo menos um empregado."});
}

QString noDataText()
{
    return chooseText({.pelmora = "Nao a dados.", .corlanth = "Nao ha dados."});
}

QString checkDateText()
{
    return QStringLiteral("Verifica data !");
}

} // namespace

FrmAttendanceViewer::FrmAttendanceViewer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmAttendanceViewer"));
    setWindowTitle(QStringLiteral("Attendance of the employees"));
    setMinimumWidth(867);
    buildControls();
    // Esc anywhere in the window closes it: every control passes its keys by the window first.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

FrmAttendanceViewer::~FrmAttendanceViewer() = default;

QString FrmAttendanceViewer::windowName() const
{
    return QString(Cmd::FrmAttendanceViewer);
}

void FrmAttendanceViewer::buildControls()
{
    // The selection panel.
    S1 = new QTabWidget(this);
    S1->setObjectName(QStringLiteral("S1"));
    auto *selection = new QWidget;
    S1->addTab(selection, QStringLiteral("Employees"));
    S1->setFixedWidth(400);

    Dt1 = new QDateEdit(selection);
    Dt1->setObjectName(QStringLiteral("Dt1"));
    Dt2 = new QDateEdit(selection);
    Dt2->setObjectName(QStringLiteral("Dt2"));
    for (QDateEdit *d : {Dt1, Dt2}) {
        d->setDisplayFormat(WallClock::dateFormat());
        d->setCalendarPopup(true);
    }
    LstPonto = new QListWidget(selection);
    LstPonto->setObjectName(QStringLiteral("LstPonto"));
    LstPonto->setMaximumHeight(110);
    CmdCheckPonto = new QPushButton(QStringLiteral("Check all"), selection);
    CmdCheckPonto->setObjectName(QStringLiteral("CmdCheckPonto"));
    CmdUnchekPonto = new QPushButton(QStringLiteral("Uncheck all"), selection);
    CmdUnchekPonto->setObjectName(QStringLiteral("CmdUnchekPonto"));
    CboDepartment = new QComboBox(selection);
    CboDepartment->setObjectName(QStringLiteral("CboDepartment"));
    CboCategory = new QComboBox(selection);
    CboCategory->setObjectName(QStringLiteral("CboCategory"));

    LV = new QTreeWidget(selection);
    LV->setObjectName(QStringLiteral("LV"));
    LV->setRootIsDecorated(false);
    LV->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LV->setHeaderLabels(
        {QStringLiteral("Nome"), QStringLiteral("Ponto"), QStringLiteral("Categoria"), QStringLiteral("GroupID")});
    LV->setColumnWidth(0, 170);
    LV->setColumnWidth(1, 90);
    LV->setColumnWidth(2, 90);
    // The group column exists only as storage for selectedEmployees, so the user never sees it.
    LV->setColumnHidden(GroupColumn, true);
    // Header clicks sort through the sectionClicked handler below, which flips the order on each
    // click.
    LV->header()->setSectionsClickable(true);
    LV->header()->setSortIndicatorShown(true);

    Pic1 = new QWidget(selection);
    Pic1->setObjectName(QStringLiteral("Pic1"));
    CmdShowData = new QPushButton(QStringLiteral("Mostrar dados"), Pic1);
    CmdShowData->setObjectName(QStringLiteral("CmdShowData"));
    // Index 0 is Uncheck and index 1 is Check; CmdCheck_Click uses the index to choose between
    // clearing and selecting everything.
    CmdCheck << new QPushButton(QStringLiteral("Uncheck"), Pic1) << new QPushButton(QStringLiteral("Check"), Pic1);
    CmdCheck[0]->setObjectName(QStringLiteral("CmdCheck_0"));
    CmdCheck[1]->setObjectName(QStringLiteral("CmdCheck_1"));
    auto *picLayout = new QHBoxLayout(Pic1);
    picLayout->setContentsMargins(0, 0, 0, 0);
    picLayout->addWidget(CmdShowData);
    picLayout->addStretch();
    // Check is laid out before Uncheck on screen although it is the second element.
    picLayout->addWidget(CmdCheck[1]);
    picLayout->addWidget(CmdCheck[0]);

    auto *grid = new QGridLayout(selection);
    grid->addWidget(new QLabel(QStringLiteral("From"), selection), 0, 0);
    grid->addWidget(Dt1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("To"), selection), 0, 2);
    grid->addWidget(Dt2, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Ponto"), selection), 1, 0, Qt::AlignTop);
    grid->addWidget(LstPonto, 1, 1, 2, 3);
    auto *pontoButtons = new QHBoxLayout;
    pontoButtons->addStretch();
    pontoButtons->addWidget(CmdCheckPonto);
    pontoButtons->addWidget(CmdUnchekPonto);
    grid->addLayout(pontoButtons, 3, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Department"), selection), 4, 0);
    grid->addWidget(CboDepartment, 4, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Category"), selection), 5, 0);
    grid->addWidget(CboCategory, 5, 1, 1, 3);
    grid->addWidget(LV, 6, 0, 1, 4);
    grid->addWidget(Pic1, 7, 0, 1, 4);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // The record panel.
    S3 = new QTabWidget(this);
    S3->setObjectName(QStringLiteral("S3"));
    auto *records = new QWidget;
    S3->addTab(records, QStringLiteral("Attendance viewer"));
    // Parented to the window, so it is deleted along with the viewer.
    m_records = new AttendanceRecordModel(this);
    LvRecord = new QTableView(records);
    LvRecord->setObjectName(QStringLiteral("LvRecord"));
    LvRecord->setModel(m_records);
    LvRecord->setSelectionBehavior(QAbstractItemView::SelectRows);
    LvRecord->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LvRecord->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A list of rows: the arrows move in it, Tab goes on to the next control.
    LvRecord->setTabKeyNavigation(false);
    LvRecord->setFont(QFont(QStringLiteral("Arial")));
    LvRecord->verticalHeader()->hide();
    // Row height follows the font: its line height plus 6 pixels.
    LvRecord->verticalHeader()->setDefaultSectionSize(LvRecord->fontMetrics().height() + 6);
    LvRecord->setWordWrap(false);
    LvRecord->setColumnWidth(AttendanceRecordModel::Pass, 60);
    LvRecord->setColumnWidth(AttendanceRecordModel::Nome, 190);
    LvRecord->setColumnWidth(AttendanceRecordModel::Ponto, 110);
    LvRecord->setColumnWidth(AttendanceRecordModel::Categoria, 110);
    LvRecord->setColumnWidth(AttendanceRecordModel::Maquina, 175);
    LvRecord->horizontalHeader()->setStretchLastSection(true);
    LvRecord->horizontalHeader()->setMinimumSectionSize(40);
    // The progress bar stays hidden except while ShowRecords loads rows.
    PB = new QProgressBar(records);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setTextVisible(false);
    PB->hide();
    auto *recordLayout = new QVBoxLayout(records);
    recordLayout->addWidget(LvRecord, 1);
    auto *pbRow = new QHBoxLayout;
    pbRow->addStretch(1);
    pbRow->addWidget(PB, 2);
    recordLayout->addLayout(pbRow);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(S1);
    layout->addWidget(S3, 1);

    connect(CmdShowData, &QPushButton::clicked, this, &FrmAttendanceViewer::CmdShowData_Click);
    connect(CmdCheckPonto, &QPushButton::clicked, this, &FrmAttendanceViewer::CmdCheckPonto_Click);
    connect(CmdUnchekPonto, &QPushButton::clicked, this, &FrmAttendanceViewer::CmdUnchekPonto_Click);
    for (int i = 0; i < CmdCheck.size(); ++i)
        connect(CmdCheck[i], &QPushButton::clicked, this, [this, i] { CmdCheck_Click(i); });
    for (QPushButton *b : {CmdShowData, CmdCheck[0], CmdCheck[1]}) {
        // Auto-fill lets the palette colour set by setPressedColour show on the button.
        b->setAutoFillBackground(true);
        connect(b, &QPushButton::pressed, this, [this, b] { setPressedColour(b, true); });
        connect(b, &QPushButton::released, this, [this, b] {
            // A CmdCheck button gives both of the pair their colour back.
            if (b == CmdShowData)
                setPressedColour(b, false);
            else
                for (QPushButton *c : CmdCheck)
                    setPressedColour(c, false);
        });
    }
    connect(LstPonto, &QListWidget::itemChanged, this, [this](QListWidgetItem *) {
        // Ticks the window sets itself, under m_programTicks, do not reload; every tick by the
        // user reloads the employee list.
        if (!m_programTicks)
            LoadEmployees();
    });
    connect(CboDepartment, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_programTicks)
            LoadEmployees();
    });
    connect(CboCategory, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_programTicks)
            LoadEmployees();
    });
    connect(LV->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // One flag serves every column, so clicking a new column also flips the order: Nome sorted
        // ascending, then a click on Ponto gives Ponto descending.
        m_sortAscending = !m_sortAscending;
        LV->sortItems(column, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
    connect(LV, &QTreeWidget::itemDoubleClicked, this, [this] { LV_DblClick(); });
    connect(LvRecord, &QTableView::doubleClicked, this, [this] { LvRecord_DblClick(); });
}

void FrmAttendanceViewer::setPressedColour(QPushButton *button, bool pressed)
{
    QPalette p = button->palette();
    // A pressed button turns grey (192, 192, 192); a released one takes back the window's own
    // button colour.
    p.setColor(QPalette::Button, pressed ? QColor(192, 192, 192) : palette().color(QPalette::Button));
    button->setPalette(p);
}

// ---------------------------------------------------------------------------------------------
// Opening and the lists

void FrmAttendanceViewer::ShowDialog()
{
    // The range opens as the six days ending on the work date: a work date of 10 March gives 5 to
    // 10 March.
    Dt2->setDate(BasMain::WorkDate);
    Dt1->setDate(BasMain::WorkDate.addDays(-5));
    LoadLists();
    FrmMain::ShowInFrame(this);
}

void FrmAttendanceViewer::fillCombo(QComboBox *combo, AttendanceViewerLogic::Lookup table, const QString &allText)
{
    combo->clear();
    Recordset rs;
    // A failed lookup leaves only the 'all' entry in the combo.
    if (BasData::OpenRecordset(rs, lookupQuery(table)))
        for (int r = 0; r < rs.rowCount(); ++r)
            combo->addItem(rs.value(r, 1).toString(), rs.value(r, 0).toInt());
    // The 'all' entry is always last and is made current, so the window opens unfiltered;
    // comboChoice reads it as no choice.
    combo->addItem(allText);
    combo->setItemData(combo->count() - 1, true, AllEntryRole);
    combo->setCurrentIndex(combo->count() - 1);
}

std::optional<int> FrmAttendanceViewer::comboChoice(const QComboBox *combo) const
{
    const int i = combo->currentIndex();
    // No current entry and the 'all' entry both mean no filter.
    if (i < 0 || combo->itemData(i, AllEntryRole).toBool())
        return std::nullopt;
    return combo->itemData(i).toInt();
}

void FrmAttendanceViewer::LoadLists()
{
    // Filling the combos and the list raises their change signals; the flag keeps each of them
    // from reloading employees.
    m_programTicks = true;
    fillCombo(CboDepartment, Lookup::Department, QStringLiteral("All departments"));
    fillCombo(CboCategory, Lookup::Category, QStringLiteral("All Titles"));
    LstPonto->clear();
    Recordset rs;
    if (BasData::OpenRecordset(rs, ListFilters::UserBranchesQuery(BasSecurity::CurrentUserID))) {
        for (int r = 0; r < rs.rowCount(); ++r) {
            auto *item = new QListWidgetItem(rs.value(r, 1).toString(), LstPonto);
            item->setData(IdRole, rs.value(r, 0).toInt());
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            // Branches start unchecked and LV is cleared at the end, so the employee list stays
            // empty until the user ticks a branch.
            item->setCheckState(Qt::Unchecked);
        }
    }
    if (LstPonto->count() > 0)
        LstPonto->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    m_programTicks = false;
    LV->clear();
}

void FrmAttendanceViewer::LoadEmployees()
{
    LV->clear();
    EmployeeChoice choice;
    for (int i = 0; i < LstPonto->count(); ++i)
        if (LstPonto->item(i)->checkState() == Qt::Checked)
            choice.pontoIds << LstPonto->item(i)->data(IdRole).toInt();
    // With no current department and at least one entry, the first entry is made current before
    // the choice is read.
    if (CboDepartment->currentIndex() < 0 && CboDepartment->count() > 0)
        CboDepartment->setCurrentIndex(0);
    choice.departmentId = comboChoice(CboDepartment);
    choice.categoryId = comboChoice(CboCategory);
    // When no query is built, the cleared list stays empty and no read is made.
    const std::optional<SqlText> sql = employeeQuery(choice, BasSecurity::CurrentUserID);
    if (!sql)
        return;
    // Counts the employee queries that are actually run.
    ++m_employeeReads;
    Recordset rs;
    // A failed read leaves the cleared list empty, with no message here.
    if (!BasData::OpenRecordset(rs, *sql))
        return; // the list stays empty
    // Items are gathered first and added in one call instead of one at a time.
    QList<QTreeWidgetItem *> items;
    items.reserve(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r) {
        auto *item = new QTreeWidgetItem(
            {rs.value(r, QStringLiteral("Name")).toString(), rs.value(r, QStringLiteral("Ponto")).toString(),
             rs.value(r, QStringLiteral("Category")).toString(), groupText(rs.value(r, QStringLiteral("GroupID")))});
        item->setData(0, IdRole, rs.value(r, QStringLiteral("ID")).toInt());
        items << item;
    }
    LV->addTopLevelItems(items);
}

void FrmAttendanceViewer::CmdCheckPonto_Click()
{
    // The flag holds back a reload for each ticked item; a single reload follows once every branch
    // is ticked.
    m_programTicks = true;
    for (int i = 0; i < LstPonto->count(); ++i)
        LstPonto->item(i)->setCheckState(Qt::Checked);
    m_programTicks = false;
    LoadEmployees();
}

void FrmAttendanceViewer::CmdUnchekPonto_Click()
{
    // With every branch unticked no employee can match, so the list is just cleared without a
    // query.
    m_programTicks = true;
    for (int i = 0; i < LstPonto->count(); ++i)
        LstPonto->item(i)->setCheckState(Qt::Unchecked);
    m_programTicks = false;
    LV->clear();
}

void FrmAttendanceViewer::CmdCheck_Click(int index)
{
    if (index == 1)
        LV->selectAll();
    else
        LV->clearSelection();
    LV->setFocus();
}

// Walks the top-level items in list order and pairs each selected one's number with its group from
// the hidden column; with showMessage the user is told when nothing is selected.
QList<FrmAttendanceViewer::SelectedEmployee> FrmAttendanceViewer::selectedEmployees(bool showMessage) const
{
    QList<SelectedEmployee> out;
    for (int i = 0; i < LV->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LV->topLevelItem(i);
        if (item->isSelected())
            out << SelectedEmployee{item->data(0, IdRole).toInt(), item->text(GroupColumn).toInt()};
    }
    if (out.isEmpty() && showMessage)
        MsgBox(noSelectionText(), MsgIcon::Information);
    return out;
}

QDate FrmAttendanceViewer::firstDay() const
{
    return Dt1->date();
}

QDate FrmAttendanceViewer::lastDay() const
{
    return Dt2->date();
}

QTreeWidgetItem *FrmAttendanceViewer::currentEmployee() const
{
    return LV->currentItem();
}

// ---------------------------------------------------------------------------------------------
// Records

void FrmAttendanceViewer::CmdShowData_Click()
{
    ShowRecords();
}

void FrmAttendanceViewer::ShowRecords()
{
    // A start date after the end date stops before the current records are cleared.
    if (Dt1->date() > Dt2->date()) {
        MsgBox(checkDateText(), MsgIcon::Exclamation);
        return;
    }
    // Old records are dropped before the selection check, so an empty selection leaves the list
    // empty.
    m_records->clear();
    const QList<SelectedEmployee> employees = selectedEmployees(true);
    if (employees.isEmpty())
        return;
    // Only outside the Corlanth edition is the wait cursor shown; holding it in an optional lets
    // reset() lift it before the no-data message.
    std::optional<WaitCursor> wait;
    if (!isCorlanth())
        wait.emplace();
    QList<RecordRow> rows;
    const QList<int> ids = employeeIds(employees);
    const QDate first = Dt1->date(), last = Dt2->date();
    // The read runs through ReadWithRetry; if it still fails, the method ends with the list left
    // empty.
    if (!BasData::ReadWithRetry([&](QString *error) { return readRecords(ids, first, last, rows, error); }))
        return;
    if (rows.isEmpty()) {
        wait.reset();
        MsgBox(noDataText(), MsgIcon::Information);
        return;
    }
    const int count = int(rows.size());
    // The bar spans the row count but goes from 0 to full around the single setRows call.
    PB->setRange(0, count);
    PB->setValue(0);
    PB->show();
    m_records->setRows(std::move(rows));
    PB->setValue(count);
    PB->hide();
    FrmMain::ShowListedCount(count);
}

void FrmAttendanceViewer::FindData(const QString &StrData)
{
    LvRecord->clearSelection();
    const QList<int> hits = findRows(m_records->rows(), StrData);
    if (hits.isEmpty())
        return;
    // Neighbouring hits go in as one range: a search over a month of records stays quick.
    QItemSelection selection;
    const int lastColumn = AttendanceRecordModel::ColumnCount - 1;
    int start = hits.first();
    int end = start;
    // Runs one step past the last hit so that the last range is also added; hits 3, 4, 5 and 9
    // give the ranges 3 to 5 and 9 to 9.
    for (int i = 1; i <= hits.size(); ++i) {
        if (i < hits.size() && hits[i] == end + 1) {
            end = hits[i];
            continue;
        }
        selection.select(m_records->index(start, 0), m_records->index(end, lastColumn));
        if (i < hits.size())
            start = end = hits[i];
    }
    // Select adds the ranges to the selection cleared at the start.
    LvRecord->selectionModel()->select(selection, QItemSelectionModel::Select);
    showSearchAnswer(foundText(int(hits.size()), StrData));
}

void FrmAttendanceViewer::DeleteRecords()
{
    // Without rows or without the delete right, the key does nothing and shows no message.
    if (m_records->rowCount() == 0 || !BasSecurity::HasRight(DeleteAttendanceRecords))
        return;
    QList<int> ids;
    const QModelIndexList rows = LvRecord->selectionModel()->selectedRows();
    QList<int> positions;
    for (const QModelIndex &i : rows)
        positions << i.row();
    // selectedRows comes in selection order; sorting puts the ids in list order.
    std::sort(positions.begin(), positions.end());
    for (int r : positions)
        ids << m_records->row(r).id;
    if (ids.isEmpty())
        return;
    if (MsgBox(chooseText({.pelmora = "Delete selected records?", .corlanth = "Excluir registros selecionados?"}),
               MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    // Rows leave the list only after the database delete succeeds; on failure they stay.
    if (!BasData::ExecuteProcedure([&](QString *error) { return deleteRecords(ids, error); }, true))
        return;
    // Removal goes by record number, so it does not depend on row positions.
    m_records->removeIds(ids);
}

bool FrmAttendanceViewer::eventFilter(QObject *watched, QEvent *event)
{
    // Esc from any watched child is caught before the child handles it and closes the window.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        closeWindow();
        return true;
    }
    // Delete is taken over only in the record list; in other controls it reaches the control as
    // usual.
    if (watched == LvRecord && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        DeleteRecords();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FrmAttendanceViewer::keyPressEvent(QKeyEvent *event)
{
    // Covers Esc while the window itself has focus, where the child filters do not apply.
    if (event->key() == Qt::Key_Escape) {
        closeWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// The manual record editor

FrmAttendanceEditor *FrmAttendanceViewer::editor()
{
    // One editor is made on first use and kept as a child; the connection is made once, so each
    // save reaches ObjSigna_SaveComplete once.
    if (!ObjSigna) {
        ObjSigna = new FrmAttendanceEditor(this);
        connect(ObjSigna, &FrmAttendanceEditor::SaveComplete, this, &FrmAttendanceViewer::ObjSigna_SaveComplete);
    }
    return ObjSigna;
}

void FrmAttendanceViewer::LV_DblClick()
{
    QTreeWidgetItem *employee = currentEmployee();
    // With no current employee or no right to add, the double click does nothing.
    if (!employee || !BasSecurity::HasRight(AddAttendanceRecord))
        return;
    FrmAttendanceEditor *e = editor();
    e->setIsNew(true);
    // The number goes through text because the editor takes EmployeeID as a string.
    e->setEmployeeID(QString::number(employee->data(0, IdRole).toInt()));
    e->setEmployeeName(employee->text(0));
    e->ShowDialog();
}

void FrmAttendanceViewer::LvRecord_DblClick()
{
    const QModelIndex current = LvRecord->currentIndex();
    QTreeWidgetItem *employee = currentEmployee();
    // Editing also needs a current employee in LV, because the editor shows that employee's name.
    if (!current.isValid() || !employee || !BasSecurity::HasRight(EditAttendanceRecord))
        return;
    FrmAttendanceEditor *e = editor();
    e->setIsNew(false);
    e->setTouchID(m_records->row(current.row()).id);
    e->setEmployeeName(employee->text(0));
    e->ShowDialog();
}

void FrmAttendanceViewer::ObjSigna_SaveComplete(int TouchID, const QString &EmpName, const QDate &DtDate, const QTime &DtTime,
                                                bool IsNewRecord)
{
    // The machine column of an added or edited row reads 'Manuel / ' followed by the operator's
    // trimmed name.
    const QString maquina = QStringLiteral("Manuel / ") + BasSecurity::CurrentUserName.trimmed();
    const QString time = editedTimeText(DtDate, DtTime);
    if (IsNewRecord) {
        RecordRow row;
        row.id = TouchID;
        // A new row takes its employee number, branch and category from the employee now current
        // in LV; with none current, those fields keep their defaults.
        if (QTreeWidgetItem *employee = currentEmployee()) {
            row.employeeId = employee->data(0, IdRole).toInt();
            row.ponto = employee->text(1);
            row.category = employee->text(2);
        }
        row.name = EmpName;
        row.maquina = maquina;
        row.time = time;
        m_records->append(row);
        return;
    }
    // An edit replaces the row at the record list's current index and keeps its other fields; with
    // no current index nothing changes.
    const QModelIndex current = LvRecord->currentIndex();
    if (!current.isValid())
        return;
    RecordRow row = m_records->row(current.row());
    row.maquina = maquina;
    row.time = time;
    m_records->replace(current.row(), row);
}

// ---------------------------------------------------------------------------------------------
// Reset to schedule

void FrmAttendanceViewer::Reset()
{
    // Without the reset right the method stops here.
    if (!BasSecurity::requireRight(ResetAttendance, nullptr, QStringLiteral("attendance reset")))
        return;
    if (Dt1->date() > Dt2->date()) {
        MsgBox(checkDateText(), MsgIcon::Exclamation);
        return;
    }
    const QList<SelectedEmployee> employees = selectedEmployees(true);
    if (employees.isEmpty())
        return;
    const QString question = chooseText(
        {.pelmora = "Are you sure that you wan to reset the attendance for selected employees in the shwown interval of "
                    "dates ?",
         .corlanth = "Tem certeza que você wan para redefinir o atendimento para funcionários selecionados no intervalo de "
                     "datas mostrado ?"});
    if (MsgBox(question, MsgIcon::Exclamation, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    const QString failed = chooseText({.pelmora = "Failed to reset attendance.", .corlanth = "Falha ao redefinir presenca."});

    // The wait cursor lives in its own block so it is gone before any message below.
    int written = 0;
    QString error;
    {
        std::optional<WaitCursor> wait;
        if (!isCorlanth())
            wait.emplace();
        written = AttendanceReset::run(employees, Dt1->date(), Dt2->date(), BasSecurity::CurrentUserID, &error);
    }
    // Busy is tested before the general failure test so that it gets its own message about other
    // running work.
    if (written == AttendanceReset::Busy) {
        Log::failure(QStringLiteral("attendance reset"), error);
        MsgBox(AttendanceAnalysis::othersRunningText(), MsgIcon::Exclamation);
        return;
    }
    if (written < 0) {
        Log::failure(QStringLiteral("attendance reset"), error);
        BasData::ShowSqlFailure(error);
        MsgBox(failed, MsgIcon::Critical);
        return;
    }
    if (written == 0)
        return; // nothing scheduled: the records stay as they are
    // The records are read again so the list shows what the reset wrote.
    ShowRecords();
}

// ---------------------------------------------------------------------------------------------
// Terminal reading

void FrmAttendanceViewer::ReadDevice()
{
    if (!BasSecurity::requireRight(AttendanceData, nullptr, QStringLiteral("terminal reading")))
        return;
    // The reader is made once and kept as a child for later readings.
    if (!ObjReader)
        ObjReader = new FrmReader(this);
    ObjReader->ShowDialog();
}

// ---------------------------------------------------------------------------------------------
// The frame's menus while the window is active

FrameNeeds FrmAttendanceViewer::frameNeeds() const
{
    // The branch key gives way to the Data menu (right 23) and the Options menu, which shows
    // while any of its operations is allowed.
    const bool reset = BasSecurity::HasRight(ResetAttendance);
    const bool normalise = BasSecurity::HasRight(NormaliseAttendance);
    const bool discount = BasSecurity::HasRight(GenerateDiscounts);
    const QString ponto(ToolKey::Ponto);
    FrameNeeds needs;
    // While the window is active the Ponto key is hidden; the afterwards state shows it again and
    // hides both menus.
    needs.whileActive.keysShown = {{ponto, false}};
    needs.whileActive.menusShown = {{QStringLiteral("MnuData"), BasSecurity::HasRight(AttendanceData)},
                                    {QStringLiteral("MnuAttendanceOptions"), reset || normalise || discount}};
    // Each option in the menu is enabled by its own right, while the menu shows when any one of
    // them is allowed.
    needs.whileActive.menusEnabled = {{QStringLiteral("MnuReset"), reset},
                                      {QStringLiteral("MnuNormalise"), normalise},
                                      {QStringLiteral("MnuGenerateDiscount"), discount}};
    needs.afterwards.keysShown = {{ponto, true}};
    needs.afterwards.menusShown = {{QStringLiteral("MnuData"), false}, {QStringLiteral("MnuAttendanceOptions"), false}};
    return needs;
}

void FrmAttendanceViewer::closeWindow()
{
    Deactivated();
    // Inside an MDI frame the sub-window is closed; otherwise the widget closes itself.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}
