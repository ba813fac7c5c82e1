#include "FrmChangePassword.h"
#include "BasData.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "Passwords.h"
#include "Prompter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

namespace {
constexpr int MaxPasswordLength = 15;
constexpr int MinPasswordLength = 5;
} // namespace

FrmChangePassword::FrmChangePassword(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmChangePassword"));
    setWindowTitle(editionText(QStringLiteral("System security"), QStringLiteral("Seguranca do Sistema")));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    LblWarning = new QLabel(QStringLiteral("Please be carfull when you perform this action"), this);
    LblWarning->setObjectName(QStringLiteral("LblWarning"));
    QFont bold = LblWarning->font();
    bold.setBold(true);
    LblWarning->setFont(bold);

    LblNew = new QLabel(editionText(QStringLiteral("New password..................:"), QStringLiteral("Nova Senha..................:")), this);
    LblNew->setObjectName(QStringLiteral("LblNew"));
    TxtNew = new QLineEdit(this);
    TxtNew->setObjectName(QStringLiteral("TxtNew"));

    LblConfirm = new QLabel(editionText(QStringLiteral("Confirmation new password.....:"), QStringLiteral("Confirme a Nova Senha.....:")), this);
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

    setConfirmEnabled(false);
    connect(TxtNew, &QLineEdit::textChanged, this, &FrmChangePassword::TxtNew_Change);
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
    TxtConfirm->clear();
    setConfirmEnabled(!TxtNew->text().trimmed().isEmpty());
}

// A "'" cannot be part of a password: it is dropped, with a word of why.
void FrmChangePassword::TxtNew_Edited(const QString &text)
{
    if (!text.contains(QLatin1Char('\'')))
        return;
    int cursor = TxtNew->cursorPosition();
    cursor -= text.left(cursor).count(QLatin1Char('\''));
    QString clean = text;
    clean.remove(QLatin1Char('\''));
    TxtNew->setText(clean);
    TxtNew->setCursorPosition(cursor);
    MsgBox(editionText(QStringLiteral("You can not include some characters in your password such as ' "),
                       QStringLiteral("Você não pode incluir alguns caracteres em sua senha, tais como")),
           MsgIcon::Information);
}

void FrmChangePassword::CmdOK_Click()
{
    if (TxtNew->text().trimmed().size() < MinPasswordLength) {
        MsgBox(editionText(QStringLiteral("Please insert a valid password.\nThe min password lenght can be 5 digits."),
                           QStringLiteral("Por favor, insira uma senha válida.\nO comprimento min senha pode ter 5 dígitos.")),
               MsgIcon::Information);
        TxtNew->clear();
        TxtNew->setFocus();
        return;
    }
    if (TxtConfirm->text() != TxtNew->text()) {
        MsgBox(editionText(QStringLiteral("Your password confirmation does not match the new one that you typed.\nPlease confirm your password."),
                           QStringLiteral("Sua confirmação de senha não coincide com o novo que você digitou.\nPor favor, confirme sua senha.")),
               MsgIcon::Information);
        TxtNew->clear();
        TxtNew->setFocus();
        return;
    }
    if (MsgBox(editionText(QStringLiteral("Are you sure and ready that you want to change your password ?!"),
                           QStringLiteral("Tem certeza e pronto que você deseja alterar sua senha?!")),
               MsgIcon::Exclamation, MsgButtons::YesNo) != MsgAnswer::Yes) {
        close();
        return;
    }
    // The password is kept as typed, blanks included, but only as its hash.
    const QString hash = Db::Passwords::hash(TxtNew->text());
    bool changed = false;
    if (hash.isEmpty()) {
        std::fprintf(stderr, "security: the new password could not be hashed\n");
    } else {
        // An operator who is no longer in the table has changed nothing: that is a refusal.
        int rows = 0;
        changed = BasData::ExecuteSql({SqlText(QStringLiteral("UPDATE ") + Db::dialect().quote(QStringLiteral("User")) +
                                                   QStringLiteral(" SET Pass = ? WHERE ID = ?"),
                                               {hash, BasSecurity::CurrentUserID})},
                                      rows, false) &&
                  rows == 1;
    }
    if (changed) {
        MsgBox(editionText(QStringLiteral("Your password has been changed."), QStringLiteral("Sua senha foi mudada.")), MsgIcon::Information);
        accept();
        return;
    }
    MsgBox(editionText(QStringLiteral("Can not change password.\nRequest declined."), QStringLiteral("Não é possível alterar a senha.\nRequest declined.")),
           MsgIcon::Critical);
}

void FrmChangePassword::CmdCancel_Click() { reject(); }
