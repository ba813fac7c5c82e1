#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The login dialog: the operator picks a database server from the workstation's server list
// and types his name and password. Every press of Enter connects anew (running SetSvrDat) and
// then checks the name and the password; a wrong password leaves the dialog open for another
// try, a failure while connecting closes it without a login.
class FrmLogIn : public QDialog {
    Q_OBJECT
public:
    explicit FrmLogIn(QWidget *parent = nullptr);

    // Fills the server list, shows the dialog modally and tells whether the operator logged in.
    bool Accept();

    // Fills CboServer from the server-list file (the default entry first and selected). False,
    // after a message that names the file and the fault, when the file is missing or unreadable.
    bool LoadServers();

    // The server-list file; empty means the edition's own file.
    QString ServerListPath;
    QString serverListFile() const;

    bool accepted() const { return m_accepted; }
    bool connectionFailed() const { return m_connectionFailed; }

    QLabel *LblServer;
    QComboBox *CboServer;
    QLabel *LblName;
    QLineEdit *TxtName;
    QLabel *LblPassword;
    QLineEdit *TxtPass;
    QPushButton *CmdOK;
    QLabel *LblVersion;

public slots:
    void CmdOK_Click();
    void TxtPass_Change();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_accepted = false;
    bool m_connectionFailed = false;
};
