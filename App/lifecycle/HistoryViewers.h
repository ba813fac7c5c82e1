#pragma once

#include "ChildListWindow.h"

// "History": every history entry of the employees of the operator's branches, read-only. It has
// no popup, reacts to no click and prints nothing.
class FrmHistoryViewer : public ChildListWindow {
    Q_OBJECT
public:
    explicit FrmHistoryViewer(QWidget *parent = nullptr);
};

// "Transferancias browser": the transfers from or to one of the operator's branches. A double
// click prints the row's transfer note; PrintData prints the transfers of a period.
class FrmTransferancia : public ChildListWindow {
    Q_OBJECT
public:
    explicit FrmTransferancia(QWidget *parent = nullptr);

    bool hasPrintData() const override { return true; }
    // A period, then "Transfere_List.fr3" over the period's transfers of the operator's branches.
    void PrintData() override;
    // "Nota de transferancia.fr3" for the selected row; nothing without one.
    void PrintNote();

protected:
    void rowDoubleClicked(int row) override;
};
