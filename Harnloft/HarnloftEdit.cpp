/*
 * A small modal tool dialog that edits one entry of the server-list file. The owner sets IsNew and
 * ServerID, calls LoadServer (ShowDialog also runs it) and shows the dialog. OK writes the two
 * boxes through a fresh ServerList::Store on the path, hides the dialog, emits SaveCoplete with
 * the entry's ID and closes as accepted. A failed write leaves the dialog open with its text, so
 * the operator can try again.
 */
#include "HarnloftEdit.h"
#include "FailureLog.h"
#include "HarnloftMain.h"
#include "Prompter.h"
#include "ServerList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Harnloft {

FrmEdit::FrmEdit(const QString &serverListPath, QWidget *parent) : QDialog(parent, Qt::Tool), m_path(serverListPath)
{
    setObjectName(QStringLiteral("FrmEdit"));
    setWindowTitle(QStringLiteral("Pelmora - Servers"));

    LblIP = new QLabel(QStringLiteral("Server IP address"), this);
    TxtIP = new QLineEdit(this);
    TxtIP->setObjectName(QStringLiteral("TxtIP"));
    LblName = new QLabel(QStringLiteral("Server description"), this);
    TxtName = new QLineEdit(this);
    TxtName->setObjectName(QStringLiteral("TxtName"));
    TxtIP->setMinimumWidth(153);
    TxtName->setMinimumWidth(153);
    LblIP->setBuddy(TxtIP);
    LblName->setBuddy(TxtName);
    TxtIP->setToolTip(
        QStringLiteral("The database server and the catalog joined by \"-\": sqlite-FILE, or HOST[:PORT]-DATABASE"));

    CmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    // Only OK is the default button, so Enter in either box confirms rather than cancels.
    CmdCancel->setAutoDefault(false);
    CmdOK = new QPushButton(QStringLiteral("OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setDefault(true);
    for (QPushButton *b : {CmdCancel, CmdOK})
        b->setFixedSize(65, 25);

    auto *grid = new QGridLayout;
    grid->addWidget(LblIP, 0, 0);
    grid->addWidget(TxtIP, 0, 1);
    grid->addWidget(LblName, 1, 0);
    grid->addWidget(TxtName, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdCancel);
    buttons->addWidget(CmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The dialog takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(CmdOK, &QPushButton::clicked, this, &FrmEdit::CmdOK_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmEdit::CmdCancel_Click);
}

void FrmEdit::LoadServer()
{
    // The boxes are emptied first because one dialog may be loaded for several entries in turn.
    TxtIP->clear();
    TxtName->clear();
    if (!IsNew) {
        ServerList::Store store(m_path);
        QString error;
        // find gives an entry or nothing. Nothing with an empty error leaves both boxes empty and
        // shows no message.
        if (const auto entry = store.find(ServerID, &error)) {
            TxtIP->setText(entry->ip);
            TxtName->setText(entry->name);
        } else if (!error.isEmpty()) {
            Log::failure(QStringLiteral("harnloft"), error);
            MsgBox(error, MsgIcon::Critical, MsgButtons::Ok, Title);
        }
    }
    TxtIP->setFocus();
}

void FrmEdit::ShowDialog()
{
    LoadServer();
    exec();
}

void FrmEdit::CmdOK_Click()
{
    ServerList::Store store(m_path);
    QString error;
    const QString ip = TxtIP->text();
    const QString name = TxtName->text();
    // For an edit, the ID is the one that was loaded; for a new entry, it becomes the one add
    // returns.
    int recordId = ServerID;
    if (IsNew) {
        const auto id = store.add(ip, name, &error);
        if (!id) {
            Log::failure(QStringLiteral("harnloft"), error);
            MsgBox(error, MsgIcon::Critical, MsgButtons::Ok, Title);
            return;
        }
        recordId = *id;
    } else {
        switch (store.update(ServerID, ip, name, &error)) {
        case ServerList::Store::Outcome::Done:
            break;
        case ServerList::Store::Outcome::NotFound:
            // A missing entry is only reported to the operator, not written to the failure log.
            MsgBox(QStringLiteral("Can not find selected record!"), MsgIcon::Exclamation, MsgButtons::Ok, Title);
            return;
        case ServerList::Store::Outcome::Failed:
            Log::failure(QStringLiteral("harnloft"), error);
            MsgBox(error, MsgIcon::Critical, MsgButtons::Ok, Title);
            return;
        }
    }
    // Hidden before the signal, so the listener updates its list while the dialog is already off
    // screen; done then ends the exec call.
    hide();
    emit SaveCoplete(recordId, ip, name, IsNew);
    done(QDialog::Accepted);
}

void FrmEdit::CmdCancel_Click()
{
    done(QDialog::Rejected);
}

void FrmEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Accepting Esc here keeps QDialog from rejecting the dialog; every other key, Enter
        // included, goes on to QDialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace Harnloft
