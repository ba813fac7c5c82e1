/*
 * Shows the server-list file as a two-column list and edits it through the menu and the editor
 * dialog. Each row keeps its entry's ID under IdRole in column 0. Every action opens a fresh
 * ServerList::Store on m_path and changes the file first, and only then the row, so only LoadList
 * rebuilds the list from the file. One editor, created on demand, serves both Insert and
 * double-click and is dropped after each save.
 */
#include "HarnloftMain.h"
#include "FailureLog.h"
#include "HarnloftEdit.h"
#include "Prompter.h"
#include "ServerList.h"

#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace Harnloft {

// An empty path falls back to the user-config file named by ServerList.
FrmMain::FrmMain(const QString &serverListPath, QWidget *parent)
    : QMainWindow(parent),
      m_path(serverListPath.isEmpty() ? ServerList::filePath(ServerList::Location::UserConfig) : serverListPath)
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Pelmora - Avalable servers"));

    MnuOption = menuBar()->addMenu(QStringLiteral("option"));
    MnuOption->setObjectName(QStringLiteral("MnuOption"));
    MnuDef = MnuOption->addAction(QStringLiteral("Set as default"));
    MnuDef->setObjectName(QStringLiteral("MnuDef"));
    MnuDelete = MnuOption->addAction(QStringLiteral("Delete"));
    MnuDelete->setObjectName(QStringLiteral("MnuDelete"));

    auto *central = new QWidget(this);
    LV = new QTreeWidget(central);
    LV->setObjectName(QStringLiteral("LV"));
    LV->setRootIsDecorated(false);
    LV->setUniformRowHeights(true);
    LV->setAllColumnsShowFocus(true);
    LV->setHeaderLabels({QStringLiteral("IP Address"), QStringLiteral("Description")});
    LV->setColumnWidth(0, 96);
    LV->setColumnWidth(1, 333);
    // A long address keeps its start (the engine) and its end (the file or database) in view.
    LV->setTextElideMode(Qt::ElideMiddle);
    LV->setFixedSize(409, 241);
    CmdNew = new QPushButton(QStringLiteral("Insert"), central);
    CmdNew->setObjectName(QStringLiteral("CmdNew"));
    CmdNew->setFixedSize(409, 25);

    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(15);
    layout->addWidget(LV);
    layout->addWidget(CmdNew);
    setCentralWidget(central);
    // Taken after the layout is complete, so the window keeps exactly the size of its fixed list
    // and button.
    setFixedSize(sizeHint());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(CmdNew, &QPushButton::clicked, this, &FrmMain::CmdNew_Click);
    connect(LV, &QTreeWidget::itemDoubleClicked, this, &FrmMain::LV_DblClick);
    connect(MnuDef, &QAction::triggered, this, &FrmMain::MnuDef_Click);
    connect(MnuDelete, &QAction::triggered, this, &FrmMain::MnuDelete_Click);
}

FrmMain::~FrmMain() = default;

void FrmMain::report(const QString &error)
{
    Log::failure(QStringLiteral("harnloft"), error);
    MsgBox(error, MsgIcon::Critical, MsgButtons::Ok, Title);
}

void FrmMain::fitColumns()
{
    // The list has a fixed size: the columns share its width. The address column takes what its
    // longest address needs, but leaves the description at least what its text needs up to a
    // third of the width; what does not fit is elided and shown whole in the tooltip.
    const int scrollBar = LV->verticalScrollBar()->isVisible() ? LV->verticalScrollBar()->width() : 0;
    // Worked example: with 400 pixels available and contents of 300 and 200, the description share
    // is min(200, 133) = 133, the address gets min(300, 267) = 267, and the description the
    // remaining 133. With contents of 100 and 50, the address keeps 100 and the description takes
    // the other 300.
    const int available = LV->width() - 2 * LV->frameWidth() - scrollBar;
    // Both columns are sized to their contents first, because the shares below are taken from
    // those widths.
    LV->resizeColumnToContents(0);
    LV->resizeColumnToContents(1);
    const int description = std::min(LV->columnWidth(1), available / 3);
    LV->setColumnWidth(0, std::min(LV->columnWidth(0), available - description));
    LV->setColumnWidth(1, available - LV->columnWidth(0));
}

void FrmMain::paint(QTreeWidgetItem *item, bool isDefault)
{
    const QColor colour = isDefault ? QColor(0, 0, 255) : QColor(0, 0, 0);
    for (int column = 0; column < 2; ++column) {
        QFont font = item->font(column);
        font.setBold(isDefault);
        item->setFont(column, font);
        item->setForeground(column, colour);
    }
}

bool FrmMain::LoadList()
{
    LV->clear();
    ServerList::Store store(m_path);
    QString error;
    std::optional<QList<ServerList::Entry>> entries;
    if (store.exists() || store.create(&error))
        entries = store.list(&error);
    if (!entries) {
        fitColumns(); // an empty list fits its width too: no scroll bar under nothing
        report(error);
        return false;
    }
    for (const ServerList::Entry &e : *entries) {
        auto *item = new QTreeWidgetItem(LV, {e.ip, e.name});
        item->setData(0, IdRole, e.id);
        // The tooltips carry the whole texts, which the fixed columns may elide.
        item->setToolTip(0, e.ip);
        item->setToolTip(1, e.name);
        paint(item, e.isDefault);
    }
    fitColumns();
    return true;
}

FrmEdit *FrmMain::prepareEditor(bool isNew, int serverId)
{
    // The signal is connected only when the editor is created, so a reused editor does not report
    // a save twice.
    if (!ObjEdit) {
        ObjEdit = new FrmEdit(m_path, this);
        connect(ObjEdit, &FrmEdit::SaveCoplete, this, &FrmMain::ObjEdit_SaveCoplete);
    }
    ObjEdit->IsNew = isNew;
    // A new entry keeps whatever ServerID the editor had; LoadServer and OK ignore it while IsNew
    // is set.
    if (!isNew)
        ObjEdit->ServerID = serverId;
    // Loaded here, so callers show it with exec; calling ShowDialog as well would load it a second
    // time.
    ObjEdit->LoadServer();
    return ObjEdit;
}

void FrmMain::CmdNew_Click()
{
    prepareEditor(true)->exec();
}

void FrmMain::LV_DblClick()
{
    const QTreeWidgetItem *item = LV->currentItem();
    // Only a current row that is also selected counts.
    if (!item || !item->isSelected())
        return;
    prepareEditor(false, item->data(0, IdRole).toInt())->exec();
}

void FrmMain::ObjEdit_SaveCoplete(int RecordID, const QString &SvrIP, const QString &SvrName, bool IsNewRecord)
{
    // The editor was modal, so the current row is still the one that was double-clicked. A new
    // entry gets a row at the end, drawn as not default.
    QTreeWidgetItem *item = IsNewRecord ? nullptr : LV->currentItem();
    if (!item) {
        item = new QTreeWidgetItem(LV);
        paint(item, false);
    }
    item->setData(0, IdRole, RecordID);
    item->setText(0, SvrIP);
    item->setToolTip(0, SvrIP);
    item->setText(1, SvrName);
    item->setToolTip(1, SvrName);
    fitColumns();
    // The next "Insert" or double-click works with a new editor.
    if (ObjEdit)
        ObjEdit->deleteLater();
    // Cleared at once, so prepareEditor makes a new editor even before the deferred deletion runs.
    // deleteLater is needed because the signal comes from inside the editor's OK handler, which
    // still calls done after this slot returns.
    ObjEdit = nullptr;
}

void FrmMain::MnuDef_Click()
{
    QTreeWidgetItem *selected = LV->currentItem();
    if (!selected || !selected->isSelected())
        return;
    ServerList::Store store(m_path);
    QString error;
    switch (store.setDefault(selected->data(0, IdRole).toInt(), &error)) {
    case ServerList::Store::Outcome::Done:
        break;
    case ServerList::Store::Outcome::NotFound:
        MsgBox(QStringLiteral("Can not find selected record!"), MsgIcon::Exclamation, MsgButtons::Ok, Title);
        return;
    case ServerList::Store::Outcome::Failed:
        report(error);
        return;
    }
    // Every row is drawn plain first and then the chosen one as default, so the list shows a
    // single default row.
    for (int i = 0; i < LV->topLevelItemCount(); ++i)
        paint(LV->topLevelItem(i), false);
    paint(selected, true);
}

void FrmMain::MnuDelete_Click()
{
    QTreeWidgetItem *selected = LV->currentItem();
    if (!selected || !selected->isSelected())
        return;
    // This rule counts the rows in the list, not the entries in the file.
    if (LV->topLevelItemCount() == 1) {
        MsgBox(QStringLiteral("You must have at least one server at your records."), MsgIcon::Exclamation, MsgButtons::Ok, Title);
        return;
    }
    if (MsgBox(QStringLiteral("Delete selected record ?"), MsgIcon::Question, MsgButtons::YesNo, Title) != MsgAnswer::Yes)
        return;
    ServerList::Store store(m_path);
    QString error;
    // Only Failed stops here: on NotFound the entry is already absent from the file, so its row is
    // removed as well.
    if (store.remove(selected->data(0, IdRole).toInt(), &error) == ServerList::Store::Outcome::Failed) {
        report(error);
        return;
    }
    delete selected;
}

} // namespace Harnloft
