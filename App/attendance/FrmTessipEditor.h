#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// "Device editor": one terminal's machine number, address, branch and description, and a test of
// the connection to the terminal typed in (on a worker thread; "Testar" stays disabled meanwhile).
// Made by the terminal manager on first use and kept; every ShowDialog starts from fresh boxes.
class FrmTessipEditor : public QDialog {
    Q_OBJECT
public:
    explicit FrmTessipEditor(QWidget *parent = nullptr);

    bool IsNew() const { return m_isNew; }
    void setIsNew(bool isNew) { m_isNew = isNew; }
    // The machine number of the terminal to edit.
    qint32 MaquinaID() const { return m_maquinaId; }
    void setMaquinaID(qint32 id) { m_maquinaId = id; }

    // Loads the boxes and shows the window modally.
    void ShowDialog();
    // ShowDialog's loading step: the branches, and for an existing terminal its values.
    void Load();

    QLineEdit *TxtID = nullptr;
    QLineEdit *TxtIPAddress = nullptr;
    QComboBox *CboPonto = nullptr;
    QLineEdit *TxtNote = nullptr;
    QPushButton *CmdSave = nullptr;
    QPushButton *CmdTest = nullptr;
    QPushButton *CmdCancel = nullptr;

public slots:
    void CmdSave_Click();
    void CmdTest_Click();

    // Closes the window unless a terminal is being read or tested.
    void reject() override;

signals:
    void SaveComplete(qint32 MaquinaID, const QString &IPAddress, const QString &Ponto, const QString &Note, bool IsNewMaquina);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_isNew = true;
    qint32 m_maquinaId = 0;
    bool m_testing = false;
};
