#pragma once

#include "ListWindow.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// "Branch monthly sale and bonus" (Pelmora): a branch's sale value and bonus percentage of a month,
// its salary total, the bonus amount and each employee's share (VwBonusOfSale). A list window of
// the main window (Cmd::FrmPontoSale): the print key prints the shares, the search box marks rows.
// Needs right 38.
class FrmPontoSale : public QWidget, public ListWindow {
    Q_OBJECT
public:
    explicit FrmPontoSale(QWidget *parent = nullptr);

    // ListWindow
    QString windowName() const override;
    QWidget *widget() override { return this; }
    // Refills the three lists with nothing chosen and shows the window inside the main window.
    void ShowDialog() override;
    bool hasPrintData() const override { return true; }
    void PrintData() override;
    bool hasFindData() const override { return true; }
    void FindData(const QString &StrData) override;

    // The refill of ShowDialog without showing the window; false when it may not open.
    bool LoadLookups();
    // Shows the chosen branch's month: salary total, sale, bonus amount and shares.
    void ShowSaleData();

    QTabWidget *TBS;
    QComboBox *CboPonto;
    QComboBox *CboMonth;
    QComboBox *CboYear;
    QLineEdit *TxtSale;
    QLineEdit *TxtPercentage;
    QLineEdit *TxtAmount;
    QLineEdit *TxtTotalSalary;
    QPushButton *CmdSave;
    QTreeWidget *LV;

public slots:
    void CmdSave_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The chosen branch, year and month; false unless all three are chosen.
    bool chosen(int *branch, int *year, int *month) const;
    bool m_loading = false;
};
