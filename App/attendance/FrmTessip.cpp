/*
 * Lists terminals in a tree with one row per terminal, keeping each row's numeric ID under
 * KeyRole. A single FrmTessipEditor, made lazily, adds or changes a terminal. CmdAdd and a
 * double-click set m_edited before showing the editor: null for a new terminal, the clicked row
 * otherwise. When the editor emits SaveComplete, ObjEditor_SaveComplete writes the saved values
 * into that row or into a new one at the end. ShowDialog checks the terminal-management right
 * first, then refills the list from the database and shows the window modally.
 */
#include "FrmTessip.h"
#include "BasData.h"
#include "BasSecurity.h"
#include "EnterKeys.h"
#include "FrameRequests.h"
#include "FrmTessipEditor.h"
#include "TessipData.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The ID is kept as a number under this role, so opening the editor does not depend on parsing
// column 0's text.
constexpr int KeyRole = Qt::UserRole;

// Cells follow the header order: ID, branch, IP address, note.
void setRow(QTreeWidgetItem *item, qint32 id, const QString &ponto, const QString &ip, const QString &note)
{
    item->setText(0, QString::number(id));
    item->setData(0, KeyRole, id);
    item->setText(1, ponto);
    item->setText(2, ip);
    item->setText(3, note);
}

} // namespace

FrmTessip::FrmTessip(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTessip"));
    setWindowTitle(QStringLiteral("Fingerprint device manager"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    LvTessip = new QTreeWidget;
    LvTessip->setObjectName(QStringLiteral("LvTessip"));
    LvTessip->setRootIsDecorated(false);
    LvTessip->setHeaderLabels(
        {QStringLiteral("ID"), QStringLiteral("Ponto"), QStringLiteral("IP Endreco"), QString::fromUtf8("Descriçao")});
    LvTessip->setColumnWidth(0, 100);
    LvTessip->setColumnWidth(1, 150);
    LvTessip->setColumnWidth(2, 150);
    LvTessip->header()->setStretchLastSection(true);
    CmdAdd = new QPushButton(QStringLiteral("Nova maquina"));
    CmdAdd->setObjectName(QStringLiteral("CmdAdd"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdAdd);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LvTessip, 1);
    layout->addLayout(buttons);
    resize(620, 360);

    connect(CmdAdd, &QPushButton::clicked, this, &FrmTessip::CmdAdd_Click);
    // The lambda drops the clicked item; the slot works from the current item instead.
    connect(LvTessip, &QTreeWidget::itemDoubleClicked, this, [this] { LvTessip_DblClick(); });
    // Enter in a box or a list presses no button: each is pressed on purpose.
    EnterKeys::pressNoButton(this);
}

// The QPointer becomes null if the window is destroyed, and the next call then makes a new one
// parented to the frame window.
FrmTessip &FrmTessip::shared()
{
    static QPointer<FrmTessip> instance;
    if (!instance)
        instance = new FrmTessip(FrameRequests::frameWindow());
    return *instance;
}

void FrmTessip::ShowDialog()
{
    if (!BasSecurity::requireRight(Right::MoveToBranchAndTerminals, nullptr, QStringLiteral("terminal manager")))
        return;
    Load();
    exec();
}

void FrmTessip::Load()
{
    // The list is cleared before the query, so a failed read leaves it empty rather than stale.
    LvTessip->clear();
    Recordset rs;
    if (!BasData::OpenRecordset(rs, TessipData::allTerminalsQuery()))
        return; // the data layer has said why; the list stays empty
    for (int r = 0; r < rs.rowCount(); ++r) {
        auto *item = new QTreeWidgetItem(LvTessip);
        // A missing branch or note shows as an empty cell.
        setRow(item, rs.value(r, QStringLiteral("ID")).toInt(), rs.value(r, QStringLiteral("PontoName")).toString(),
               rs.value(r, QStringLiteral("IP")).toString(), rs.value(r, QStringLiteral("Note")).toString());
    }
}

// The SaveComplete connection is made once, when the editor is created, so each save reaches
// ObjEditor_SaveComplete a single time.
FrmTessipEditor *FrmTessip::editor()
{
    if (!ObjEditor) {
        ObjEditor = new FrmTessipEditor(this);
        connect(ObjEditor, &FrmTessipEditor::SaveComplete, this, &FrmTessip::ObjEditor_SaveComplete);
    }
    return ObjEditor;
}

void FrmTessip::CmdAdd_Click()
{
    m_edited = nullptr;
    FrmTessipEditor *e = editor();
    e->setIsNew(true);
    e->ShowDialog();
}

void FrmTessip::LvTessip_DblClick()
{
    QTreeWidgetItem *item = LvTessip->currentItem();
    // The double-clicked row must be both current and selected, or nothing opens.
    if (!item || !item->isSelected())
        return;
    m_edited = item;
    FrmTessipEditor *e = editor();
    e->setIsNew(false);
    e->setMaquinaID(item->data(0, KeyRole).toInt());
    e->ShowDialog();
}

void FrmTessip::ObjEditor_SaveComplete(qint32 MaquinaID, const QString &IPAddress, const QString &Ponto, const QString &Note,
                                       bool IsNewMaquina)
{
    QTreeWidgetItem *item = nullptr;
    if (IsNewMaquina) {
        // New rows are appended, so machine-number order holds again only once Load refills the
        // list.
        item = new QTreeWidgetItem(LvTessip); // at the end until the list is filled again
    } else {
        // If no row was recorded, the current row receives the saved values instead.
        item = m_edited ? m_edited : LvTessip->currentItem();
    }
    if (!item)
        return;
    setRow(item, MaquinaID, Ponto, IPAddress, Note);
    // The recorded row is cleared after use, so a later save cannot write into it.
    m_edited = nullptr;
}
