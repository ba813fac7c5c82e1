#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Harnloft {

// The server editor: adds one entry to the server-list file or changes the address and the
// description of one. It never touches the default flag. Esc does not close it.
class FrmEdit : public QDialog {
    Q_OBJECT
public:
    FrmEdit(const QString &serverListPath, QWidget *parent = nullptr);

    bool IsNew = true;
    int ServerID = 0;

    // Loads the entry (unless IsNew) into the boxes and shows the dialog modally.
    void ShowDialog();
    // Empties the boxes and, unless IsNew, reads the entry into them.
    void LoadServer();

    QLabel *LblIP;
    QLineEdit *TxtIP;
    QLabel *LblName;
    QLineEdit *TxtName;
    QPushButton *CmdCancel;
    QPushButton *CmdOK;

signals:
    void SaveCoplete(int RecordID, const QString &SvrIP, const QString &SvrName, bool IsNewRecord);

public slots:
    void CmdOK_Click();
    void CmdCancel_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_path;
};

} // namespace Harnloft
