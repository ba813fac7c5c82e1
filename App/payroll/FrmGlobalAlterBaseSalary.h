#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Globalmente alterar salario" (Corlanth): multiplies or divides the base salary of every
// category by one factor, after a question, in one transaction. It reads as one formula: "O
// salario base vai ser salario base" X or / the factor. A refused step or a failed change keeps
// the dialog open with its values; a change made closes it and the next opening starts empty.
// Needs right 3, as the payroll settings window that opens it.
class FrmGlobalAlterBaseSalary : public QDialog {
    Q_OBJECT
public:
    explicit FrmGlobalAlterBaseSalary(QWidget *parent = nullptr);

    // Shows the dialog modally; returns when it closes.
    void ShowDialog();

    QLabel *Label1;
    QLabel *Label2;
    QComboBox *CboOption;
    QLineEdit *Txt;
    QPushButton *Alterar;

public slots:
    void Alterar_Click();
};
