#pragma once

#include <QDialog>

class QDateEdit;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;

// The pending-loans printout of a date range and chosen debt types ("Modelo - C" of the Finance
// menu): the pending instalments summed per employee and type, through "Emprestimo_C.fr3" when
// A is chosen, else "Emprestimo_D.fr3". Needs right 38. The dialog stays open for more printouts.
class FrmPrintEmprestimo : public QDialog {
    Q_OBJECT
public:
    explicit FrmPrintEmprestimo(QWidget *parent = nullptr);

    // Fills the type list, sets both dates to today and shows the dialog modally.
    void Run();
    // The filling of Run without showing the dialog (tests); false when it may not open.
    bool Prepare();

    QListWidget *Lst = nullptr;
    QDateEdit *DtFrom = nullptr;
    QDateEdit *DtTo = nullptr;
    QGroupBox *Frame1 = nullptr;
    QRadioButton *opta = nullptr;
    QRadioButton *optb = nullptr;
    QPushButton *Command1 = nullptr;

public slots:
    void Command1_Click();
};
