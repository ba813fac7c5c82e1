#pragma once

#include "EmpFilterLogic.h"
#include "SqlText.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;

// The employee filter dialog behind the frame's FIND key: branches, categories, a range of start
// dates and conditions on amounts give the employee list's WHERE clause. It reads the branch and
// category lists and writes nothing.
class FrmEmpFilter : public QDialog {
    Q_OBJECT
public:
    explicit FrmEmpFilter(QWidget *parent = nullptr);

    // Shows the dialog modally and returns the clause of the last OK: OK stores the clause of
    // the choices made (empty when nothing is chosen); the close box keeps the one before (empty
    // before the first OK).
    static Db::SqlText GetFilter();
    // Forgets the last OK's clause (a new login, tests).
    static void ResetFilter();
    // Tests put the operator's part in place of the modal loop: it works on the loaded dialog and
    // answers true for OK, false for the close box.
    using ModalRunner = std::function<bool(FrmEmpFilter &)>;
    static void setModalRunner(ModalRunner runner);

    // Fills the lists (the operator's branches and every category, by name) and resets the boxes.
    void load();
    // The choices as the controls hold them.
    EmpFilter::Choices choices() const;

    QListWidget *LstPonto = nullptr;
    QListWidget *LstCategory = nullptr;
    QCheckBox *ChkStartDate = nullptr;
    QDateEdit *DTPicker1 = nullptr;
    QDateEdit *DTPicker2 = nullptr;
    QCheckBox *ChkSalary = nullptr, *ChkFalta = nullptr, *ChkBonus = nullptr, *ChkPremio = nullptr, *ChkDevida = nullptr;
    QComboBox *CboSalary = nullptr, *CboFalta = nullptr, *CboBonus = nullptr, *CboPremio = nullptr, *CboDevida = nullptr;
    QLineEdit *TxtSalary = nullptr, *TxtFalta = nullptr, *TxtBonus = nullptr, *TxtPremio = nullptr, *TxtDevida = nullptr;
    QPushButton *CmdOK = nullptr;

    // Marks or unmarks every entry of a list ("Select all", "De-Select all").
    static void markAll(QListWidget *list, bool marked);

private:
    void CmdOK_Click();
};
