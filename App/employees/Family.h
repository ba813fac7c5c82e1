#pragma once

#include <QDate>
#include <QGroupBox>
#include <QList>
#include <QString>
#include <functional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

namespace FamilyData {
enum class Flag;
struct Outcome;
} // namespace FamilyData

// "Filhos": the children of one employee, edited in place. Every change is written at once, one
// bound statement each: a new child, a rename, a flag, the birth date and the note. A host sets
// EmployeeID once it knows the employee; until then the list is empty and refuses children. The
// children change only for an operator who may save their employee in the host editor
// (EmpEdit::editRefusal: the one created there, any other, a dismissed one), which every write
// checks itself (FamilyData).
class Family : public QGroupBox {
    Q_OBJECT
public:
    explicit Family(QWidget *parent = nullptr);

    int EmployeeID() const { return m_employeeId; }
    // Stores the number, and whether the host created that employee (its rights decide then),
    // and reloads (ShowData).
    void setEmployeeID(int id, bool createdHere = false);
    // Reloads the children of the stored employee; the first one becomes the current child.
    void ShowData();

    // The ID of the current child (0 for none).
    int currentChild() const;

    QListWidget *LV = nullptr;
    QPushButton *CmdInsert = nullptr;
    QLabel *LblDt = nullptr;
    QDateEdit *Dt = nullptr;
    QCheckBox *ChkSick = nullptr;
    QCheckBox *ChkStudy = nullptr;
    QCheckBox *ChkWork = nullptr;
    QCheckBox *ChkBenifit = nullptr;
    QPlainTextEdit *TxtNote = nullptr;

public slots:
    void CmdInsert_Click();
    void AddMember();
    // A double-click on an entry: asks for the corrected name.
    void LV_DblClick(QListWidgetItem *item);
    // The birth date and the note are written when their box loses the focus.
    void Dt_LostFocus();
    void TxtNote_LostFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Child {
        int id = 0;
        QString name;
        QDate birth;
        bool sick = false, studying = false, working = false, beneficiary = false;
        QString note;
    };
    Child *child(int id);
    void showChild(QListWidgetItem *item);
    void writeFlag(FamilyData::Flag which, QCheckBox *box, bool Child::*flag);
    bool nameTaken(const QString &name, int exceptId) const;
    // Whether the employee's children may be changed now (FamilyData::refusal); a refusal runs
    // undo, which shows the stored value again, and then says why.
    bool mayChange(const std::function<void()> &undo = {});
    // Whether a write stored; a refusal runs undo and says why, a failure shows the data layer's texts.
    bool stored(const FamilyData::Outcome &outcome, const std::function<void()> &undo = {});

    int m_employeeId = 0;
    bool m_createdHere = false;
    QList<Child> m_children;
    bool m_showing = false; // the boxes are being filled from a child, not edited
};
