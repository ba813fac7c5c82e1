#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The operator changes his own password: a new password of at least BasSecurity::PasswordMinLength()
// characters (at most 15), typed twice. BasSecurity::ChangePassword stores only its hash.
class FrmChangePassword : public QDialog {
    Q_OBJECT
public:
    explicit FrmChangePassword(QWidget *parent = nullptr);

    QLabel *LblWarning;
    QLabel *LblNew;
    QLineEdit *TxtNew;
    QLabel *LblConfirm;
    QLineEdit *TxtConfirm;
    QPushButton *CmdOK;
    QPushButton *CmdCancel;

public slots:
    void CmdOK_Click();
    void CmdCancel_Click();
    void TxtNew_Change();

private:
    void TxtNew_Edited(const QString &text);
    void setConfirmEnabled(bool enabled);
};
