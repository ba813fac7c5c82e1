/*
 * A modal dialog in which the operator types a new password twice and, after a Yes/No question,
 * hands it to BasSecurity::ChangePassword. The confirmation box stays disabled and grey until the
 * new box holds something other than blanks. Any change to the new box empties the confirmation,
 * so the two boxes must be typed in that order. Confirm checks the minimum length and the match
 * before asking, and either failure empties both boxes. Only a successful change ends the dialog
 * with accept().
 */
#include "FrmChangePassword.h"
#include "BasSecurity.h"
#include "PasswordBoxes.h"
#include "Prompter.h"
#include "TextChoice.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Given to setMaxLength on both boxes, so typing stops at 15 characters and a longer paste is cut
// to its first 15.
constexpr int MaxPasswordLength = 15;
} // namespace

FrmChangePassword::FrmChangePassword(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmChangePassword"));
    setWindowTitle(chooseText({.pelmora = "System security", .corlanth = "Seguranca do Sistema"}));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    LblWarning = new QLabel(QStringLiteral("Please be carfull when you perform this action"), this);
    LblWarning->setObjectName(QStringLiteral("LblWarning"));
    QFont bold = LblWarning->font();
    bold.setBold(true);
    LblWarning->setFont(bold);

    LblNew =
        new QLabel(chooseText({.pelmora = "New password..................:", .corlanth = "Nova Senha..................:"}), this);
    LblNew->setObjectName(QStringLiteral("LblNew"));
    TxtNew = new QLineEdit(this);
    TxtNew->setObjectName(QStringLiteral("TxtNew"));

    LblConfirm =
        new QLabel(chooseText({.pelmora = "Confirmation new password.....:", .corlanth = "Confirme a Nova Senha.....:"}), this);
    LblConfirm->setObjectName(QStringLiteral("LblConfirm"));
    TxtConfirm = new QLineEdit(this);
    TxtConfirm->setObjectName(QStringLiteral("TxtConfirm"));

    for (QLineEdit *box : {TxtNew, TxtConfirm}) {
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(MaxPasswordLength);
        box->setMinimumWidth(180);
    }
    LblNew->setBuddy(TxtNew);
    LblConfirm->setBuddy(TxtConfirm);

    CmdOK = new QPushButton(QStringLiteral("Confirm"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setDefault(true);
    CmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));

    auto *grid = new QGridLayout;
    grid->addWidget(LblNew, 0, 0);
    grid->addWidget(TxtNew, 0, 1);
    grid->addWidget(LblConfirm, 1, 0);
    grid->addWidget(TxtConfirm, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdOK);
    buttons->addWidget(CmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblWarning);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Starts disabled because the new box is still empty and textChanged has not fired yet.
    setConfirmEnabled(false);
    // textChanged also fires when code sets the text, so the clears in CmdOK_Click also empty and
    // disable the confirmation.
    connect(TxtNew, &QLineEdit::textChanged, this, &FrmChangePassword::TxtNew_Change);
    // textEdited fires only for the operator's own typing and pasting, not for changes made in
    // code.
    connect(TxtNew, &QLineEdit::textEdited, this, &FrmChangePassword::TxtNew_Edited);
    connect(CmdOK, &QPushButton::clicked, this, &FrmChangePassword::CmdOK_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmChangePassword::CmdCancel_Click);
    TxtNew->setFocus();
}

void FrmChangePassword::setConfirmEnabled(bool enabled)
{
    TxtConfirm->setEnabled(enabled);
    // Both boxes mask with "*"; the confirmation is light grey while it cannot be used.
    TxtConfirm->setStyleSheet(enabled ? QStringLiteral("lineedit-password-character: 42; background: rgb(255, 255, 255);")
                                      : QStringLiteral("lineedit-password-character: 42; background: rgb(224, 224, 224);"));
    TxtNew->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

void FrmChangePassword::TxtNew_Change()
{
    // A confirmation typed for an earlier text can never match the current one, so it is thrown
    // away.
    TxtConfirm->clear();
    // Blanks alone do not count: "   " leaves the confirmation disabled, while " a " enables it.
    setConfirmEnabled(!TxtNew->text().trimmed().isEmpty());
}

// A "'" cannot be part of a password: it is dropped, with a word of why.
void FrmChangePassword::TxtNew_Edited(const QString &text)
{
    if (!DropQuotes(TxtNew, text))
        return;
    MsgBox(chooseText({.pelmora = "You can not include some characters in your password such as ' ",
                       .corlanth = "Você não pode incluir alguns caracteres em sua senha, tais como"}),
           MsgIcon::Information);
}

void FrmChangePassword::CmdOK_Click()
{
    // The length rule lives in BasSecurity; the message fills %1 from PasswordMinLength().
    if (!BasSecurity::PasswordLongEnough(TxtNew->text())) {
        MsgBox(chooseText({.pelmora = "Please insert a valid password.\nThe min password lenght can be %1 digits.",
                           .corlanth = "Por favor, insira uma senha válida.\nO comprimento min senha pode ter %1 dígitos."})
                   .arg(BasSecurity::PasswordMinLength()),
               MsgIcon::Information);
        // Clearing the new box also empties and disables the confirmation through TxtNew_Change,
        // so the operator starts both over.
        TxtNew->clear();
        TxtNew->setFocus();
        return;
    }
    // Compared exactly, blanks included, just as the text will be stored.
    if (TxtConfirm->text() != TxtNew->text()) {
        MsgBox(chooseText(
                   {.pelmora =
                        "Your password confirmation does not match the new one that you typed.\nPlease confirm your password.",
                    .corlanth =
                        "Sua confirmação de senha não coincide com o novo que você digitou.\nPor favor, confirme sua senha."}),
               MsgIcon::Information);
        TxtNew->clear();
        TxtNew->setFocus();
        return;
    }
    if (MsgBox(chooseText({.pelmora = "Are you sure and ready that you want to change your password ?!",
                           .corlanth = "Tem certeza e pronto que você deseja alterar sua senha?!"}),
               MsgIcon::Exclamation, MsgButtons::YesNo) != MsgAnswer::Yes) {
        // Answering No ends the dialog without accept(), so nothing is changed and exec() does not
        // return Accepted.
        close();
        return;
    }
    // The password is kept as typed, blanks included, but only as its hash.
    const bool changed = BasSecurity::ChangePassword(TxtNew->text());
    // On failure the dialog stays open with both boxes as typed, for another try after the
    // message.
    if (changed) {
        MsgBox(chooseText({.pelmora = "Your password has been changed.", .corlanth = "Sua senha foi mudada."}),
               MsgIcon::Information);
        accept();
        return;
    }
    MsgBox(chooseText({.pelmora = "Can not change password.\nRequest declined.",
                       .corlanth = "Não é possível alterar a senha.\nRequest declined."}),
           MsgIcon::Critical);
}

void FrmChangePassword::CmdCancel_Click()
{
    reject();
}
