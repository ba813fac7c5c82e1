#pragma once

#include "Money.h"

#include <QDialog>
#include <QPointer>

class FrmGlobalAlterBaseSalary;
class FrmIRT;
class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

// "Salary configuration": the parameters the salary run reads. Every change is written the moment
// the operator makes it (an option, the family-allowance check box, Enter in an opened box, a
// bracket saved or deleted, a category's base salary); closing only closes. Opening writes
// nothing. Needs right 17 (Corlanth: 3).
class FrmFinanceEffect : public QDialog {
    Q_OBJECT
public:
    explicit FrmFinanceEffect(QWidget *parent = nullptr);

    // Loads everything afresh and shows the window modally.
    void ShowDilaog();
    // The loading of ShowDilaog without showing (tests); false when the window may not open (no
    // right, a failed read: shown to the operator).
    bool Prepare();

    // The base-salary column's text of a grid row, as the operator sees it.
    QString BasicoText(int row) const;

    QTabWidget *SSTabOuter;
    QTabWidget *SSTab;
    // "Base"
    QTableWidget *DGBase;
    QPushButton *CmdPrintCat;
    QHBoxLayout *BaseButtons; // the "Base" tab's button row
    // Corlanth: "Globalmente alterar salario" (a push button despite its prefix); nullptr in Pelmora.
    QPushButton *CboGlobalSalaryAlteration = nullptr;
    // "S. S."
    QRadioButton *OptSSFromBase, *OptSSFromTotal;
    QFrame *Picture1;
    QLineEdit *TxtSSPercentage;
    // "I. R. T."
    QRadioButton *OptIRTFromBase, *OptIRTFromTotal;
    QTreeWidget *LV;
    QPushButton *CmdNewIRT;
    // "Bono"
    QCheckBox *ChkBono;
    QFrame *Picture5;
    QLineEdit *TxtBono;
    QPushButton *CmdOK;

    // The bracket editor, made on first use and kept.
    QPointer<FrmIRT> ObjIrt;
    // Corlanth's global base-salary change, one dialog made on first use and kept.
    QPointer<FrmGlobalAlterBaseSalary> ObjGlobalAlter;

public slots:
    void ObjIrt_SaveComplete(int IrtID, Money FromValor, Money ToValor, Decimal Percentage, Money AdditionalValor,
                             bool IsNewRecord);
    void CmdNewIRT_Click();
    void LV_DblClick();
    void DeleteBracket();
    void CmdPrintCat_Click();
    void ChkBono_Click();
    // Opens the global base-salary change, then reloads the base-salary grid, changed or not.
    void CboGlobalSalaryAlteration_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool LoadAll();
    // Reads the categories and fills DGBase with the currency code read at opening; false after a
    // failed read (shown).
    bool LoadBaseGrid();
    void openBox(QLineEdit *box, QFrame *panel);
    void lockBox(QLineEdit *box, QFrame *panel);
    void enterBox(QLineEdit *box, QFrame *panel);
    void optionChosen(QRadioButton *option);
    void openEditor(bool isNew, QTreeWidgetItem *item);
    void fillBracketRow(QTreeWidgetItem *item, int id, const Money &from, const Money &to, Decimal percentage,
                        const Money &valor);
    void DGBase_Changed(QTableWidgetItem *item);

    bool m_loading = false;
    QString m_currency;                  // Corlanth's currency code, read at each opening
    QTreeWidgetItem *m_edited = nullptr; // the bracket row the editor was opened on
};
