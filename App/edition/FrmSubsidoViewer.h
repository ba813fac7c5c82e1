#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

class FrmSubsidoEditor;
class QPushButton;
class QTreeWidget;

// "Gerencia de subiso": the holiday and Christmas subsidies of the employees of the operator's
// branches, one row each (name, month, year, type, amount; the row keeps the subsidy's number).
// "New" and a double click open a new editor; a save there reloads the list. The Delete key
// deletes the selected subsidy after a question. Corlanth only; one shared instance.
class FrmSubsidoViewer : public QDialog {
    Q_OBJECT
public:
    explicit FrmSubsidoViewer(QWidget *parent = nullptr);

    // Loads the list afresh and shows the window modally.
    void Run();
    void LoadList();

    QTreeWidget *LV;
    QPushButton *CmdNew;
    // The editor this list opened last, until it reports a save.
    QPointer<FrmSubsidoEditor> ObjEditor;

    // How the editor is shown (tests replace it; by default its Run).
    static void setEditorRunner(std::function<void(FrmSubsidoEditor &)> runner);

public slots:
    void CmdNew_Click();
    void LV_DblClick();
    // The Delete key on the selected row; nothing without one.
    void DeleteSelected();
    void ObjEditor_SaveComplete();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openEditor(int recordId);
};
