#pragma once

#include <QDialog>

class FrmTessipEditor;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Fingerprint device manager": every terminal of every branch, in machine-number order, with
// the editor for a new terminal ("Nova maquina") or the one double-clicked. Modal, one shared
// instance, for operators holding the right to manage terminals (Cmd::TessipShowDialog).
class FrmTessip : public QDialog {
    Q_OBJECT
public:
    explicit FrmTessip(QWidget *parent = nullptr);

    static FrmTessip &shared();

    // Fills the list and shows the window modally.
    void ShowDialog();
    // ShowDialog's filling step.
    void Load();

    // The editor, made on first use and kept.
    FrmTessipEditor *editor();

    QTreeWidget *LvTessip = nullptr;
    QPushButton *CmdAdd = nullptr;
    FrmTessipEditor *ObjEditor = nullptr;

public slots:
    void CmdAdd_Click();
    void LvTessip_DblClick();
    void ObjEditor_SaveComplete(qint32 MaquinaID, const QString &IPAddress, const QString &Ponto, const QString &Note,
                                bool IsNewMaquina);

private:
    QTreeWidgetItem *m_edited = nullptr; // the row the editor was opened on
};
