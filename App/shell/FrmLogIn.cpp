/*
 * The start-up login dialog: Accept fills the server box from the server list file, runs the
 * dialog modally and returns whether a login succeeded. Each combo entry shows the entry's name,
 * or its address when the name is blank, and carries the address as item data. CmdOK_Click splits
 * that address into server and catalog and opens the connection through BasData::SetConnection.
 * Only then does it check name and password with BasSecurity::Login. A failed connection ends the
 * dialog and sets m_connectionFailed; a failed login keeps it open for another password.
 */
#include "FrmLogIn.h"
#include "AppVersion.h"
#include "BasData.h"
#include "BasSecurity.h"
#include "Edition.h"
#include "FailureLog.h"
#include "PasswordBoxes.h"
#include "Prompter.h"
#include "ServerList.h"
#include "StartHarnloft.h"
#include "TextChoice.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

FrmLogIn::FrmLogIn(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmLogIn"));
    setWindowTitle(chooseText({.pelmora = "System Security", .corlanth = "Sistema de Seguranca"}));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    LblServer = new QLabel(
        chooseText({.pelmora = "Select server and type your password:", .corlanth = "Selecione servidor e digite sua senha:"}),
        this);
    LblServer->setObjectName(QStringLiteral("LblServer"));
    CboServer = new QComboBox(this);
    CboServer->setObjectName(QStringLiteral("CboServer"));
    CboServer->setMinimumWidth(260);

    LblName = new QLabel(chooseText({.pelmora = "Name", .corlanth = "Nome"}), this);
    LblName->setObjectName(QStringLiteral("LblName"));
    TxtName = new QLineEdit(this);
    TxtName->setObjectName(QStringLiteral("TxtName"));

    LblPassword = new QLabel(chooseText({.pelmora = "Password", .corlanth = "Senha"}), this);
    LblPassword->setObjectName(QStringLiteral("LblPassword"));
    TxtPass = new QLineEdit(this);
    TxtPass->setObjectName(QStringLiteral("TxtPass"));
    MaskWithStars(TxtPass);

    CmdOK = new QPushButton(chooseText({.pelmora = "Enter", .corlanth = "Entrar"}), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setDefault(true);
    // Enabled by TxtPass_Change once the password holds more than blanks.
    CmdOK->setEnabled(false);

    LblVersion = new QLabel(this);
    LblVersion->setObjectName(QStringLiteral("LblVersion"));
    LblVersion->setEnabled(false);

    LblName->setBuddy(TxtName);
    LblPassword->setBuddy(TxtPass);

    auto *form = new QFormLayout;
    form->addRow(LblName, TxtName);
    form->addRow(LblPassword, TxtPass);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(LblVersion);
    buttons->addStretch();
    buttons->addWidget(CmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblServer);
    layout->addWidget(CboServer);
    layout->addSpacing(6);
    layout->addLayout(form);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(CboServer, TxtName);
    setTabOrder(TxtName, TxtPass);
    setTabOrder(TxtPass, CmdOK);

    connect(TxtPass, &QLineEdit::textChanged, this, &FrmLogIn::TxtPass_Change);
    // A "'" typed or pasted into the password box is dropped without a message.
    connect(TxtPass, &QLineEdit::textEdited, this, [this](const QString &text) { DropQuotes(TxtPass, text); });
    connect(CmdOK, &QPushButton::clicked, this, &FrmLogIn::CmdOK_Click);
}

QString FrmLogIn::serverListFile() const
{
    // ServerListPath, when set, overrides the default location. Otherwise the location depends on
    // isCorlanth(): the program folder when it is true, the user's configuration when it is false.
    if (!ServerListPath.isEmpty())
        return ServerListPath;
    return ServerList::filePath(isCorlanth() ? ServerList::Location::ProgramFolder : ServerList::Location::UserConfig);
}

bool FrmLogIn::Accept()
{
    // When the list cannot be read the dialog is never shown and the result is false.
    if (!LoadServers())
        return false;
    // Reset before each run, so closing the window without a successful login returns false.
    m_accepted = false;
    exec();
    return m_accepted;
}

bool FrmLogIn::LoadServers()
{
    // Cleared first, so loading again does not add the entries twice.
    CboServer->clear();
    const QString path = serverListFile();
    const QString shownPath = QDir::toNativeSeparators(path);
    ServerList::Store store(path);
    if (!store.exists()) {
        Log::failure(QStringLiteral("login"), QStringLiteral("the server list file %1 does not exist").arg(path));
        // When isCorlanth() is true the operator is told how to start Harnloft by hand; otherwise
        // Harnloft is offered at once. The result is false either way.
        if (isCorlanth()) {
            MsgBox(QStringLiteral(
                       "O ficheiro da lista de servidores \"%1\" não existe.\n"
                       "Crie uma entrada com o Harnloft (inicie-o com HR_SERVER_LIST=\"%1\") e volte a iniciar o Corlanth.")
                       .arg(shownPath),
                   MsgIcon::Exclamation);
        } else if (MsgBox(QStringLiteral("The server list file \"%1\" does not exist.\n"
                                         "Create an entry for your database server with Harnloft, then start Pelmora again.\n\n"
                                         "Start Harnloft now?")
                              .arg(shownPath),
                          MsgIcon::Exclamation, MsgButtons::YesNo) == MsgAnswer::Yes) {
            StartHarnloft();
        }
        return false;
    }
    QString error;
    const auto entries = store.list(&error);
    // This is a failed read, not an empty list: a list with no entries still passes here, and
    // error holds the reason for the failure.
    if (!entries) {
        Log::failure(QStringLiteral("login"), error);
        MsgBox(error + chooseText({.pelmora = "\nCorrect or replace the file with Harnloft, then start Pelmora again.",
                                   .corlanth = "\nCorrija ou substitua o ficheiro com o Harnloft e volte a iniciar o Corlanth."}),
               MsgIcon::Critical);
        return false;
    }
    const QIcon svr = style()->standardIcon(QStyle::SP_DriveNetIcon);
    for (const ServerList::Entry &e : *entries) {
        // A blank or all-space name shows the address instead; the address always goes in as item
        // data, which CmdOK_Click reads back.
        const QString shown = e.name.trimmed().isEmpty() ? e.ip : e.name;
        CboServer->addItem(svr, shown, e.ip);
    }
    // With no entries nothing is selected, and CmdOK_Click answers with "Select server first".
    CboServer->setCurrentIndex(entries->isEmpty() ? -1 : 0);
    return true;
}

void FrmLogIn::showEvent(QShowEvent *event)
{
    // Set on every show rather than once in the constructor.
    LblVersion->setText(QStringLiteral("Version %1.%2").arg(appVersionMajor()).arg(appVersionRevision()));
    // The label was laid out empty: it keeps room for the whole text.
    LblVersion->setMinimumWidth(LblVersion->sizeHint().width());
    // Focus goes to the password when a name is already filled in.
    if (TxtName->text().isEmpty())
        TxtName->setFocus();
    else
        TxtPass->setFocus();
    MaskWithStars(TxtPass);
    QDialog::showEvent(event);
}

void FrmLogIn::TxtPass_Change()
{
    // Only blanks keep Enter disabled; the password itself is sent as typed.
    CmdOK->setEnabled(!TxtPass->text().trimmed().isEmpty());
}

void FrmLogIn::CmdOK_Click()
{
    if (CboServer->currentIndex() < 0) {
        MsgBox(chooseText({.pelmora = "Select server first", .corlanth = "Escolha um servidor primeiro"}), MsgIcon::Exclamation);
        return;
    }
    const QString ip = CboServer->currentData().toString();
    // No value when the address lacks a "-" between server and catalog, as the message below
    // states.
    const auto address = ServerList::splitAddress(ip);
    if (!address) {
        const QString text =
            chooseText({.pelmora =
                            "The server entry \"%1\" in the server list file \"%2\" has the address \"%3\", which holds no \"-\" "
                            "between the server and the catalog.\nCorrect the entry with Harnloft.",
                        .corlanth = "A entrada \"%1\" da lista de servidores \"%2\" tem o endereço \"%3\", sem \"-\" entre o "
                                    "servidor e o catálogo.\nCorrija a entrada com o Harnloft."})
                .arg(CboServer->currentText(), QDir::toNativeSeparators(serverListFile()), ip);
        Log::failure(QStringLiteral("login"),
                     QStringLiteral("the server entry \"%1\" has no \"-\" in its address").arg(CboServer->currentText()));
        MsgBox(text, MsgIcon::Exclamation);
        return;
    }
    // Stored before connecting, so it is set even when the connection fails.
    BasData::ServerListName = CboServer->currentText();
    // A false result closes the dialog with Rejected, so Accept returns false.
    if (!BasData::SetConnection(address->server, address->catalog)) {
        // A failure while connecting has been shown; the start-up ends without a login.
        m_connectionFailed = true;
        m_accepted = false;
        done(QDialog::Rejected);
        return;
    }
    // A refused login keeps the dialog open; because the password is selected, the next keystroke
    // replaces it.
    if (!BasSecurity::Login(TxtName->text(), TxtPass->text())) {
        TxtPass->setFocus();
        TxtPass->selectAll();
        return;
    }
    // Set before done(), since done ends exec() and Accept reads m_accepted right after.
    m_accepted = true;
    done(QDialog::Accepted);
}
