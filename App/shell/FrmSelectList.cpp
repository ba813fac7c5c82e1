/*
 * Modal pickers in which the operator checks entries of a list. FrmSelectList builds the list, and
 * each subclass supplies entries() and nothingMarkedText(). ShowDialog rebuilds the list on every
 * use as unchecked entries carrying their id in UserRole, then blocks in exec. OK collects the
 * checked ids into m_ids and Cancel empties it. PontoIDs and CategoryIDs call ShowDialog and
 * return chosenText().
 */
#include "FrmSelectList.h"
#include "BasSecurity.h"
#include "Edition.h"
#include "PickerButtons.h"
#include "Prompter.h"
#include "TextChoice.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

FrmSelectList::FrmSelectList(const QString &objectName, const QString &caption, QWidget *parent) : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setModal(true);
    Lst = new QListWidget(this);
    Lst->setObjectName(QStringLiteral("Lst"));
    Lst->setMinimumSize(260, 240);
    auto *buttons = okCancelRow(this, CmdOK, CmdCamcel, chooseText({.pelmora = "Cancel", .corlanth = "Cancelar"}),
                                QStringLiteral("CmdCamcel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Lst, 1);
    layout->addLayout(buttons);
    connect(CmdOK, &QPushButton::clicked, this, &FrmSelectList::CmdOK_Click);
    connect(CmdCamcel, &QPushButton::clicked, this, &FrmSelectList::CmdCamcel_Click);
}

void FrmSelectList::ShowDialog()
{
    // The ids are emptied first, so an earlier use's choice cannot carry over.
    m_ids.clear();
    Lst->clear();
    for (const PickerLists::Entry &e : entries()) {
        auto *item = new QListWidgetItem(e.text, Lst);
        item->setData(Qt::UserRole, e.id);
        // The flags are set outright: entries can be checked and selected but not edited.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Every use starts in the list, on its first entry, so that Space marks it.
    Lst->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    Lst->setFocus();
    exec();
}

void FrmSelectList::CmdOK_Click()
{
    QList<int> ids;
    for (int i = 0; i < Lst->count(); ++i)
        if (Lst->item(i)->checkState() == Qt::Checked)
            ids << Lst->item(i)->data(Qt::UserRole).toInt();
    // With nothing checked the dialog stays open after the message, and m_ids stays empty.
    if (ids.isEmpty()) {
        MsgBox(nothingMarkedText(), MsgIcon::Information);
        return;
    }
    m_ids = ids;
    accept();
}

void FrmSelectList::CmdCamcel_Click()
{
    reject();
}

void FrmSelectList::reject()
{
    // Cancel, Esc and the close box all end with no ids.
    m_ids.clear();
    QDialog::reject();
}

FrmSelectPonto::FrmSelectPonto(QWidget *parent)
    : FrmSelectList(QStringLiteral("FrmSelectPonto"), chooseText({.pelmora = "Select branch", .corlanth = "Selecione Filial"}),
                    parent)
{
}

FrmSelectPonto &FrmSelectPonto::shared()
{
    // Built on first use, without a parent, and kept for the rest of the program.
    static FrmSelectPonto *instance = new FrmSelectPonto;
    return *instance;
}

QString FrmSelectPonto::PontoIDs()
{
    ShowDialog();
    return chosenText();
}

QList<PickerLists::Entry> FrmSelectPonto::entries() const
{
    // Only the branches listed for the current operator are offered.
    return PickerLists::branchesOf(BasSecurity::CurrentUserID);
}

QString FrmSelectPonto::nothingMarkedText() const
{
    return chooseText({.pelmora = "Select at least one branch.", .corlanth = "Selecione pelo menos um Filial."});
}

FrmSelectCategory::FrmSelectCategory(QWidget *parent)
    : FrmSelectList(QStringLiteral("FrmSelectCategory"),
                    chooseText({.pelmora = "Select category", .corlanth = "Selecione a Categoria"}), parent)
{
}

FrmSelectCategory &FrmSelectCategory::shared()
{
    static FrmSelectCategory *instance = new FrmSelectCategory;
    return *instance;
}

QString FrmSelectCategory::CategoryIDs()
{
    ShowDialog();
    return chosenText();
}

QList<PickerLists::Entry> FrmSelectCategory::entries() const
{
    return PickerLists::categories();
}

QString FrmSelectCategory::nothingMarkedText() const
{
    return chooseText({.pelmora = "Select at least one category.", .corlanth = "Selecione pelo menos uma Categoria."});
}
