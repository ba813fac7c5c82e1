#pragma once

#include <QDialog>
#include <QPlainTextEdit>

class QComboBox;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

// The note field of the history dialog: says when the operator changed its text by typing or
// pasting, as opposed to the dialog filling it.
class HistoryNoteEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;
signals:
    void typed();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    template <class F> void watch(F change);
};

// "History": the history of one employee, one entry per line with its date and type, and the
// note of the selected entry. The operator adds an entry of any type ("Inserir novo", a type,
// OK), changes an entry's type (double click, a type, OK) and rewrites its note ("Guardar").
// Esc returns from choosing a type to the idle layout without writing.
class FrmEmpHistory : public QDialog {
    Q_OBJECT
public:
    explicit FrmEmpHistory(QWidget *parent = nullptr);

    // Fills the dialog for the employee and shows it modally.
    void ShowDialog(int EmployeeID, const QString &EmpName);
    // Fills the dialog without showing it: the types, the entries in ID order, the first one shown.
    void load(int EmployeeID, const QString &EmpName);

    int employeeID() const { return m_employeeId; }
    // Whether the type choice is in front (adding or changing).
    bool choosingType() const;

    void CmdNew_Click();
    void CmdOK_Click();
    void CmdSaveNote_Click();
    void LV_DblClick();
    // Back to the idle layout, nothing written.
    void Escape();

    QTabBar *TBS = nullptr;
    QTreeWidget *LV = nullptr;
    HistoryNoteEdit *TXT = nullptr;
    QPushButton *CmdSaveNote = nullptr;
    QStackedWidget *Choice = nullptr;
    QPushButton *CmdNew = nullptr;
    QComboBox *CboType = nullptr;
    QPushButton *CmdOK = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    enum class Mode { Idle, Add, Change };
    void setLayoutMode(Mode m);
    void showEntry(QTreeWidgetItem *item);
    QTreeWidgetItem *addRow(int id, const QDate &date, const QString &type);

    Mode m_mode = Mode::Idle;
    int m_employeeId = 0;
};

// Registers the history dialog's command (employee, name), one shared dialog owned by the frame.
void registerHistoryDialog();
