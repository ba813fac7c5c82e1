/*
 * Shows, in a modal dialog, one employee's history entries with the note of the selected entry.
 * The operator can add an entry, change an entry's type and rewrite its note. HistoryNoteEdit
 * raises typed only when the operator's own input changed the text, and that is the only thing
 * that enables "Guardar". The dialog's own setPlainText does not trigger it. A Mode of Idle, Add
 * or Change flips a stacked widget between the "Inserir novo" button and the type combo with OK.
 * CmdOK_Click acts by mode and returns to Idle on success. Entry IDs live in the user data of
 * column 0.
 */
#include "FrmEmpHistory.h"

#include "BasMain.h"
#include "Clock.h"
#include "Db.h"
#include "FrameRequests.h"
#include "HistoryLogic.h"
#include "Prompter.h"
#include "ShellCommands.h"
#include "WallClock.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>

namespace {

constexpr int TwipsPerPixel = 15;

} // namespace

// The text is compared before and after the base handler. Keys that change nothing, such as
// arrows, raise no typed signal.
template <class F> void HistoryNoteEdit::watch(F change)
{
    const QString before = toPlainText();
    change();
    if (toPlainText() != before)
        emit typed();
}

// Keyboard, input-method and paste input all pass through watch. Programmatic setPlainText and
// clear do not, so filling never enables saving.
void HistoryNoteEdit::keyPressEvent(QKeyEvent *e)
{
    watch([&] { QPlainTextEdit::keyPressEvent(e); });
}

void HistoryNoteEdit::inputMethodEvent(QInputMethodEvent *e)
{
    watch([&] { QPlainTextEdit::inputMethodEvent(e); });
}

void HistoryNoteEdit::insertFromMimeData(const QMimeData *source)
{
    watch([&] { QPlainTextEdit::insertFromMimeData(source); });
}

FrmEmpHistory::FrmEmpHistory(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmEmpHistory"));
    setWindowTitle(QStringLiteral("History"));
    setModal(true);

    TBS = new QTabBar(this);
    TBS->addTab(QStringLiteral("Lista de historia"));
    LV = new QTreeWidget(this);
    LV->setObjectName(QStringLiteral("LV"));
    LV->setRootIsDecorated(false);
    LV->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Type")});
    LV->setColumnWidth(0, 1200 / TwipsPerPixel);
    LV->setColumnWidth(1, 1800 / TwipsPerPixel);
    LV->setSelectionMode(QAbstractItemView::SingleSelection);
    LV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV->setMinimumWidth(3200 / TwipsPerPixel);
    TXT = new HistoryNoteEdit(this);
    TXT->setObjectName(QStringLiteral("TXT"));
    TXT->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CmdSaveNote = new QPushButton(QStringLiteral("Guardar"), this);
    // These have no parent yet and are reparented when their pages' layouts take them.
    CmdNew = new QPushButton(QStringLiteral("Inserir novo"));
    CboType = new QComboBox;
    CboType->setEditable(false);
    CboType->setMinimumWidth(180);
    CmdOK = new QPushButton(QStringLiteral("OK"));
    for (QPushButton *b : {CmdSaveNote, CmdNew, CmdOK})
        b->setAutoDefault(false);

    // Page 0 holds CmdNew and page 1 holds the type combo with OK. setLayoutMode picks the page.
    Choice = new QStackedWidget(this);
    auto *idle = new QWidget;
    auto *idleRow = new QHBoxLayout(idle);
    idleRow->setContentsMargins(0, 0, 0, 0);
    idleRow->addWidget(CmdNew);
    idleRow->addStretch();
    auto *typing = new QWidget;
    auto *typeRow = new QHBoxLayout(typing);
    typeRow->setContentsMargins(0, 0, 0, 0);
    typeRow->addWidget(CboType, 1);
    typeRow->addWidget(CmdOK);
    Choice->addWidget(idle);
    Choice->addWidget(typing);

    auto *grid = new QGridLayout(this);
    grid->addWidget(TBS, 0, 0, 1, 2);
    // The list spans two rows, so the note and its save button sit beside it.
    grid->addWidget(LV, 1, 0, 2, 1);
    grid->addWidget(TXT, 1, 1);
    auto *noteRow = new QHBoxLayout;
    noteRow->addStretch();
    noteRow->addWidget(CmdSaveNote);
    grid->addLayout(noteRow, 2, 1);
    grid->addWidget(Choice, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    resize(640, 400);

    connect(CmdNew, &QPushButton::clicked, this, &FrmEmpHistory::CmdNew_Click);
    connect(CmdOK, &QPushButton::clicked, this, &FrmEmpHistory::CmdOK_Click);
    connect(CmdSaveNote, &QPushButton::clicked, this, &FrmEmpHistory::CmdSaveNote_Click);
    // Saving is enabled only by typing. load and a successful save disable it again.
    connect(TXT, &HistoryNoteEdit::typed, this, [this] { CmdSaveNote->setEnabled(true); });
    connect(LV, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { showEntry(item); });
    connect(LV, &QTreeWidget::itemDoubleClicked, this, [this] { LV_DblClick(); });
    CmdSaveNote->setEnabled(false);
    setLayoutMode(Mode::Idle);
}

// Add and Change both show page 1 and enable the combo and OK. Idle shows page 0 with only CmdNew
// enabled.
void FrmEmpHistory::setLayoutMode(Mode m)
{
    m_mode = m;
    const bool choosing = m != Mode::Idle;
    Choice->setCurrentIndex(choosing ? 1 : 0);
    CmdNew->setEnabled(!choosing);
    CboType->setEnabled(choosing);
    CmdOK->setEnabled(choosing);
}

bool FrmEmpHistory::choosingType() const
{
    return m_mode != Mode::Idle;
}

QTreeWidgetItem *FrmEmpHistory::addRow(int id, const QDate &date, const QString &type)
{
    auto *item = new QTreeWidgetItem(LV, {WallClock::shownDate(date), type});
    item->setData(0, Qt::UserRole, id);
    return item;
}

// A failed type read shows a message but loading continues with an empty combo. Index -1 leaves no
// type chosen. The first entry, if any, is selected and its note shown.
void FrmEmpHistory::load(int EmployeeID, const QString &EmpName)
{
    m_employeeId = EmployeeID;
    CboType->clear();
    Db::Recordset types;
    QString error;
    if (!History::readTypes(types, &error))
        MsgBox(error, MsgIcon::Critical);
    for (int r = 0; r < types.rowCount(); ++r)
        CboType->addItem(types.value(r, QStringLiteral("Name")).toString(), types.value(r, QStringLiteral("ID")));
    CboType->setCurrentIndex(-1);

    TBS->setTabText(0, EmpName);
    // The tab's data keeps the employee ID.
    TBS->setTabData(0, EmployeeID);
    LV->clear();
    TXT->clear();
    QList<History::Entry> entries;
    if (!History::loadEntries(EmployeeID, entries, &error))
        MsgBox(error, MsgIcon::Critical);
    for (const History::Entry &e : entries)
        addRow(e.id, e.date, e.type);
    CmdSaveNote->setEnabled(false);
    setLayoutMode(Mode::Idle);
    if (QTreeWidgetItem *first = LV->topLevelItem(0)) {
        LV->setCurrentItem(first);
        showEntry(first);
    }
}

void FrmEmpHistory::ShowDialog(int EmployeeID, const QString &EmpName)
{
    // The employee list's History and the dismissed list's alike need right 7.
    QString denied;
    // On denial the message is shown and the dialog is neither filled nor opened.
    if (!History::mayUse(&denied)) {
        MsgBox(denied, MsgIcon::Critical);
        return;
    }
    load(EmployeeID, EmpName);
    exec();
}

// The note is replaced only when the read succeeds and returns a row, so otherwise the earlier
// text stays. findText gives -1 for an unknown type, which clears the combo.
void FrmEmpHistory::showEntry(QTreeWidgetItem *item)
{
    if (!item)
        return;
    Db::Recordset rs;
    if (History::readNote(item->data(0, Qt::UserRole).toInt(), rs) && !rs.isEmpty())
        TXT->setPlainText(rs.value(0, QStringLiteral("Note")).toString());
    CboType->setCurrentIndex(CboType->findText(item->text(1)));
}

void FrmEmpHistory::CmdNew_Click()
{
    setLayoutMode(Mode::Add);
}

// Needs a current item that is also selected before it enters Change mode.
void FrmEmpHistory::LV_DblClick()
{
    QTreeWidgetItem *item = LV->currentItem();
    if (!item || !item->isSelected())
        return;
    setLayoutMode(Mode::Change);
    CboType->setCurrentIndex(CboType->findText(item->text(1)));
}

// With no type chosen, a message is shown and the mode stays. Add treats ID 0 as failure and
// appends today's row, selected and shown. Change shows the error, if any, and then a fixed
// message. Only success returns to Idle.
void FrmEmpHistory::CmdOK_Click()
{
    if (m_mode == Mode::Idle)
        return;
    if (CboType->currentIndex() < 0) {
        MsgBox(QStringLiteral("Select info type."), MsgIcon::Information);
        return;
    }
    const int typeId = CboType->currentData().toInt();
    const QString typeName = CboType->currentText();
    QString error;
    if (m_mode == Mode::Add) {
        const QDate today = appClock().today();
        const int id = History::addEntry(m_employeeId, typeId, today, &error);
        if (id == 0) {
            MsgBox(error, MsgIcon::Critical);
            return;
        }
        QTreeWidgetItem *item = addRow(id, today, typeName);
        LV->setCurrentItem(item);
        showEntry(item);
    } else {
        QTreeWidgetItem *item = LV->currentItem();
        if (!item)
            return;
        if (!History::setEntryType(item->data(0, Qt::UserRole).toInt(), typeId, &error)) {
            if (!error.isEmpty())
                MsgBox(error, MsgIcon::Critical);
            MsgBox(QStringLiteral("Failed to update the history type."), MsgIcon::Critical);
            return;
        }
        item->setText(1, typeName);
    }
    setLayoutMode(Mode::Idle);
}

// Writes the whole note text to the current entry. On failure "Guardar" stays enabled so the
// operator can retry.
void FrmEmpHistory::CmdSaveNote_Click()
{
    QTreeWidgetItem *item = LV->currentItem();
    if (!item)
        return;
    QString error;
    if (!History::setEntryNote(item->data(0, Qt::UserRole).toInt(), TXT->toPlainText(), &error)) {
        if (!error.isEmpty())
            MsgBox(error, MsgIcon::Critical);
        MsgBox(QStringLiteral("Failed to update the comment."), MsgIcon::Critical);
        return;
    }
    CmdSaveNote->setEnabled(false);
}

void FrmEmpHistory::Escape()
{
    setLayoutMode(Mode::Idle);
}

// Esc is consumed here, so QDialog's own handler never rejects the dialog. Esc only leaves type
// choosing.
void FrmEmpHistory::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        Escape();
        return;
    }
    QDialog::keyPressEvent(e);
}

void registerHistoryDialog()
{
    WindowRegistry::registerCommand(QString(Cmd::EmpHistoryShowDialog), [](const QVariantList &args) {
        static QPointer<FrmEmpHistory> shared;
        if (!shared)
            shared = new FrmEmpHistory(FrameRequests::frameWindow());
        // exec inside ShowDialog makes this call return only after the dialog closes.
        shared->ShowDialog(args.value(0).toInt(), args.value(1).toString());
    });
}
