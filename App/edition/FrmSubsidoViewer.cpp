/*
 * Lists the subsidies in a tree, keeping each subsidy's ID in column 0 under IdRole. Run reloads
 * the list and shows the window. New and a double click go through openEditor, which builds a
 * fresh editor and hands it to the static runner (its Run when none is set). The editor's
 * SaveComplete reloads the list and drops that editor. The list's Delete key, caught by
 * eventFilter, asks first and then removes the row through SubsidoLogic::remove.
 */
#include "FrmSubsidoViewer.h"
#include "BasData.h"
#include "EnterKeys.h"
#include "FrmSubsidoEditor.h"
#include "Money.h"
#include "Prompter.h"
#include "SubsidoLogic.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int IdRole = Qt::UserRole;

// A function-local static shared by every viewer; while it is empty, openEditor calls the editor's
// own Run.
std::function<void(FrmSubsidoEditor &)> &editorRunner()
{
    static std::function<void(FrmSubsidoEditor &)> runner;
    return runner;
}

} // namespace

void FrmSubsidoViewer::setEditorRunner(std::function<void(FrmSubsidoEditor &)> runner)
{
    editorRunner() = std::move(runner);
}

FrmSubsidoViewer::FrmSubsidoViewer(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSubsidoViewer"));
    setWindowTitle(QStringLiteral("Gerencia de subiso"));
    setModal(true);
    resize(720, 420);

    LV = new QTreeWidget(this);
    LV->setObjectName(QStringLiteral("LV"));
    LV->setColumnCount(5);
    LV->setHeaderLabels({QStringLiteral("Funcionario"), QStringLiteral("Mes"), QStringLiteral("Ano"), QStringLiteral("Tipo"),
                         QStringLiteral("Valor")});
    LV->setRootIsDecorated(false);
    LV->setUniformRowHeights(true);
    LV->setSelectionMode(QAbstractItemView::SingleSelection);
    LV->header()->setStretchLastSection(false);
    for (int c = 0; c < 5; ++c)
        LV->setColumnWidth(c, 136);
    // Only the header's amount column is right-aligned here; LoadList aligns each row's amount
    // cell.
    LV->headerItem()->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    // Lets eventFilter see the list's keys before the tree handles them.
    LV->installEventFilter(this);

    CmdNew = new QPushButton(QStringLiteral("New"), this);
    CmdNew->setObjectName(QStringLiteral("CmdNew"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdNew);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LV, 1);
    layout->addLayout(buttons);

    connect(CmdNew, &QPushButton::clicked, this, &FrmSubsidoViewer::CmdNew_Click);
    connect(LV, &QTreeWidget::itemDoubleClicked, this, &FrmSubsidoViewer::LV_DblClick);
    // Enter in a box or a list presses no button: each is pressed on purpose.
    EnterKeys::pressNoButton(this);
}

void FrmSubsidoViewer::Run()
{
    LoadList();
    exec();
}

void FrmSubsidoViewer::LoadList()
{
    LV->clear();
    Recordset rs;
    // A failed read leaves the list empty, because clear has already run.
    if (!BasData::OpenRecordset(rs, SubsidoLogic::listQuery()))
        return;
    QList<QTreeWidgetItem *> items;
    for (int r = 0; r < rs.rowCount(); ++r) {
        auto *item = new QTreeWidgetItem;
        item->setText(0, rs.value(r, QStringLiteral("Name")).toString());
        item->setText(1, rs.value(r, QStringLiteral("Mes")).toString());
        item->setText(2, rs.value(r, QStringLiteral("YearID")).toString());
        item->setText(3, rs.value(r, QStringLiteral("Type")).toString());
        const QVariant amount = rs.value(r, QStringLiteral("Amount"));
        // A NULL amount shows as a blank cell, not as zero.
        item->setText(4, amount.isNull() ? QString() : Money::fromDb(amount).toPlain());
        item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        // The subsidy ID rides on column 0, where LV_DblClick and DeleteSelected read it.
        item->setData(0, IdRole, rs.value(r, QStringLiteral("ID")).toInt());
        items << item;
    }
    LV->addTopLevelItems(items);
}

void FrmSubsidoViewer::openEditor(int recordId)
{
    // A new editor for each use; one closed without a save is simply replaced.
    if (ObjEditor)
        ObjEditor->deleteLater();
    // The editor is a child of the viewer, so at the latest it goes with the viewer.
    ObjEditor = new FrmSubsidoEditor(this);
    connect(ObjEditor, &FrmSubsidoEditor::SaveComplete, this, &FrmSubsidoViewer::ObjEditor_SaveComplete);
    ObjEditor->setRecordID(recordId);
    if (editorRunner())
        editorRunner()(*ObjEditor);
    else
        ObjEditor->Run();
}

void FrmSubsidoViewer::CmdNew_Click()
{
    openEditor(0);
}

void FrmSubsidoViewer::LV_DblClick()
{
    const QTreeWidgetItem *item = LV->currentItem();
    // Needs a current item that is also selected; a current but unselected row opens nothing.
    if (!item || !item->isSelected())
        return;
    // An item without an ID reads as 0, which the editor treats as a new subsidy.
    openEditor(item->data(0, IdRole).toInt());
}

void FrmSubsidoViewer::ObjEditor_SaveComplete()
{
    LoadList();
    if (ObjEditor)
        ObjEditor->deleteLater();
    // Cleared at once, so the next openEditor does not schedule a second deletion of this editor.
    ObjEditor = nullptr;
}

void FrmSubsidoViewer::DeleteSelected()
{
    QTreeWidgetItem *item = LV->currentItem();
    if (!item || !item->isSelected())
        return;
    // Any answer but Yes leaves the row and the database untouched.
    if (MsgBox(QStringLiteral("Apagar este linha ?"), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    const int id = item->data(0, IdRole).toInt();
    if (!BasData::ExecuteProcedure([id](QString *error) { return SubsidoLogic::remove(id, error); }, false)) {
        MsgBox(QStringLiteral("Operacao falhou."), MsgIcon::Exclamation);
        return;
    }
    // Only this item is removed; the list is not reloaded after a delete.
    delete item;
}

bool FrmSubsidoViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LV && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        DeleteSelected();
        // Every Delete key on the list is consumed, even with nothing selected, so the tree never
        // handles it itself.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
