/*
 * Shows one employee's leave rows in a tree and sends both inserting and editing through a single
 * kept FrmFeriaEditor. When the editor raises SaveComplete, the row is appended or overwritten,
 * then selected, and its document is printed. Each row keeps its leave ID in the user data of
 * column 0 and its type ID in a hidden column. PrintLeaveDocument reads both. setEmployeeID must
 * come before load, because load reads m_employeeId. registerLeaveWindows keeps one shared window
 * and reuses it for every call of its command.
 */
#include "FrmEmpFeria.h"

#include "BasReportRun.h"
#include "Db.h"
#include "FrameRequests.h"
#include "FrmFeriaEditor.h"
#include "LeaveLogic.h"
#include "Prompter.h"
#include "ShellCommands.h"
#include "TypedNumber.h"
#include "WindowRegistry.h"

#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Column widths below are given in twips and divided by this, so 1500 becomes 100 pixels and 650
// becomes 43 by integer division.
constexpr int TwipsPerPixel = 15;
// The order matches the header labels and the text lists built in load and ObjEditor_SaveComplete.
// ColumnCount is 7, and TypeId is the hidden last column.
enum Column { Pass, Nome, Tipo, De, Ate, Status, TypeId, ColumnCount };

} // namespace

FrmEmpFeria::FrmEmpFeria(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmEmpFeria"));
    setWindowTitle(QStringLiteral("Ferias"));
    TBS = new QTabBar(this);
    TBS->addTab(QString());
    CmdInsert = new QPushButton(QStringLiteral("Inserir"), this);
    CmdInsert->setAutoDefault(false);
    LV = new QTreeWidget(this);
    LV->setObjectName(QStringLiteral("LV"));
    LV->setRootIsDecorated(false);
    LV->setColumnCount(ColumnCount);
    LV->setHeaderLabels({QStringLiteral("Pass"), QStringLiteral("Nome"), QStringLiteral("tipo de feria"),
                         QStringLiteral("De data"), QStringLiteral("Ate data"), QStringLiteral("Status"), QString()});
    // There are six widths for Pass through Status. The loop stops before TypeId, so the hidden
    // column gets none.
    const int widths[] = {650, 1500, 1440, 1600, 1600, 1440};
    for (int c = 0; c < TypeId; ++c)
        LV->setColumnWidth(c, widths[c] / TwipsPerPixel);
    // A date and time must show whole at this screen's font.
    const int when = LV->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00")) + 16;
    // De and Ate are only ever widened. At 1600/15 = 106 pixels they keep 106 unless the measured
    // date and time text needs more.
    for (int c : {De, Ate})
        LV->setColumnWidth(c, qMax(LV->columnWidth(c), when));
    LV->setColumnHidden(TypeId, true);
    LV->setSelectionMode(QAbstractItemView::SingleSelection);
    // The viewport, not the tree, receives the mouse release that eventFilter turns into the popup
    // menu.
    LV->viewport()->installEventFilter(this);
    MnuOption = new QMenu(this);
    QAction *edit = MnuOption->addAction(QStringLiteral("Editar"), this, &FrmEmpFeria::MnuEdit_Click);
    MnuOption->addAction(QStringLiteral("Imprimir o guia"), this, &FrmEmpFeria::PrintLeaveDocument);
    MnuOption->setDefaultAction(edit);

    auto *v = new QVBoxLayout(this);
    v->addWidget(TBS);
    auto *top = new QHBoxLayout;
    top->addWidget(CmdInsert);
    top->addStretch();
    v->addLayout(top);
    v->addWidget(LV);
    // The window is fixed at 9600/15 + 40 = 680 pixels wide and 360 tall.
    setFixedSize(9600 / TwipsPerPixel + 40, 360);

    connect(CmdInsert, &QPushButton::clicked, this, &FrmEmpFeria::CmdInsert_Click);
    // The double-clicked item argument is ignored, and MnuEdit_Click acts on the selected row
    // instead.
    connect(LV, &QTreeWidget::itemDoubleClicked, this, [this] { MnuEdit_Click(); });
}

// With single selection there is at most one selected item, and this returns null when there is
// none.
QTreeWidgetItem *FrmEmpFeria::selectedItem() const
{
    const QList<QTreeWidgetItem *> s = LV->selectedItems();
    return s.isEmpty() ? nullptr : s.first();
}

// The list is cleared before the read. If the read fails, a message is shown and the list stays
// empty. Rows are added in recordset order, and the Done flag becomes "Done" or "Pending".
void FrmEmpFeria::load(const QString &EmpName)
{
    TBS->setTabText(0, EmpName);
    LV->clear();
    Db::Recordset rs;
    QString error;
    if (!Leave::readEmployeeLeaves(m_employeeId, rs, &error)) {
        MsgBox(error, MsgIcon::Critical);
        return;
    }
    for (int r = 0; r < rs.rowCount(); ++r) {
        const auto value = [&](const char *f) { return rs.value(r, QString::fromLatin1(f)); };
        // A null date gives empty text instead of formatting an invalid date.
        const auto when = [&](const char *f) {
            const QVariant v = value(f);
            return v.isNull() ? QString() : Leave::dateTimeText(Db::toDateTime(v));
        };
        auto *item = new QTreeWidgetItem(LV, {value("EmployeeID").toString(), value("Name").toString(),
                                              value("FeriaType").toString(), when("FromDate"), when("ToDate"),
                                              value("Done").toInt() != 0 ? QStringLiteral("Done") : QStringLiteral("Pending"),
                                              value("FeriaTypeID").toString()});
        // Editing and printing both read the leave ID from here.
        item->setData(0, Qt::UserRole, value("ID").toInt());
    }
}

// Shows the window modelessly and returns at once. raise brings an already open window to the
// front.
void FrmEmpFeria::ShowDialog(const QString &EmpName)
{
    load(EmpName);
    show();
    raise();
}

// The editor and its SaveComplete connection are made once, so one save updates the list once. If
// the editor is destroyed, the QPointer becomes null and the next call builds a new one.
FrmFeriaEditor *FrmEmpFeria::editor()
{
    if (!ObjEditor) {
        ObjEditor = new FrmFeriaEditor(this);
        connect(ObjEditor, &FrmFeriaEditor::SaveComplete, this, &FrmEmpFeria::ObjEditor_SaveComplete);
    }
    return ObjEditor;
}

void FrmEmpFeria::CmdInsert_Click()
{
    FrmFeriaEditor *e = editor();
    e->setEmployeeID(m_employeeId);
    e->setIsNew(true);
    // The employee name comes from the tab text that load set.
    e->ShowDialog(TBS->tabText(0));
}

// Does nothing without a selection. IsNew and the leave ID are set before ShowDialog because the
// editor's fill reads them.
void FrmEmpFeria::MnuEdit_Click()
{
    QTreeWidgetItem *item = selectedItem();
    if (!item)
        return;
    FrmFeriaEditor *e = editor();
    e->setIsNew(false);
    e->setEmployeeID(m_employeeId);
    e->setFeriaID(item->data(0, Qt::UserRole).toInt());
    e->ShowDialog(TBS->tabText(0));
}

void FrmEmpFeria::ObjEditor_SaveComplete(int FeriaID, int EmpID, const QString &EmpName, const QString &FromDate,
                                         const QString &ToDate, const QString &FeriaType, bool Done, int TypeID, bool IsNew)
{
    // Inserts get a new row. Edits overwrite the selected row, and the editor's modal exec keeps
    // that selection in place meanwhile. With no selection, the edit result is dropped.
    QTreeWidgetItem *item = IsNew ? new QTreeWidgetItem(LV) : selectedItem();
    if (!item)
        return;
    // The texts follow the Column order, and TypeID lands in the hidden column.
    const QStringList texts{
        QString::number(EmpID), EmpName, FeriaType, FromDate, ToDate, Done ? QStringLiteral("Paid") : QString(),
        QString::number(TypeID)};
    for (int c = 0; c < ColumnCount; ++c)
        item->setText(c, texts[c]);
    item->setData(0, Qt::UserRole, FeriaID);
    // The row is selected first because PrintLeaveDocument prints the selected row.
    LV->setCurrentItem(item);
    item->setSelected(true);
    PrintLeaveDocument();
}

void FrmEmpFeria::PrintLeaveDocument()
{
    QTreeWidgetItem *item = selectedItem();
    if (!item)
        return;
    // The type ID is read back from the hidden column's text. An empty template means nothing is
    // printed.
    const QString templ = Leave::templateFor(int(TypedNumber::toDouble(item->text(TypeId))));
    if (templ.isEmpty())
        return;
    BasReport::RunReport(templ, Leave::documentReport(item->data(0, Qt::UserRole).toInt()));
}

bool FrmEmpFeria::eventFilter(QObject *watched, QEvent *event)
{
    // Only a right-button release over the viewport with a row selected opens the menu. The event
    // still goes on to the base filter.
    if (watched == LV->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *m = static_cast<QMouseEvent *>(event);
        if (m->button() == Qt::RightButton && selectedItem())
            MnuOption->popup(m->globalPosition().toPoint());
    }
    return QWidget::eventFilter(watched, event);
}

// The static QPointer is shared across calls and is rebuilt if the window was destroyed. Argument
// 0 is the employee and 1 the name, and missing ones give 0 or empty. The ID is set before
// ShowDialog because load reads it.
void registerLeaveWindows()
{
    WindowRegistry::registerCommand(QString(Cmd::EmpFeriaShowDialog), [](const QVariantList &args) {
        static QPointer<FrmEmpFeria> shared;
        if (!shared)
            shared = new FrmEmpFeria(FrameRequests::frameWindow());
        shared->setEmployeeID(args.value(0).toInt());
        shared->ShowDialog(args.value(1).toString());
    });
}
