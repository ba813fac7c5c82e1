#pragma once

#include "PickerLists.h"

#include <QDialog>
#include <QList>

class QListWidget;
class QPushButton;

// The twin branch and category pickers: a list in which the operator marks several entries.
// ShowDialog fills the list afresh (nothing marked) and blocks until the dialog closes; then the
// chosen IDs are there in list order, none after Cancel, the close box or Esc.
class FrmSelectList : public QDialog {
    Q_OBJECT
public:
    void ShowDialog();
    // The IDs of the last use, in list order; empty when nothing was chosen.
    QList<int> chosenIds() const { return m_ids; }
    // The same as "(3,7,12)", or "" when nothing was chosen.
    QString chosenText() const { return PickerLists::idListText(m_ids); }

    QListWidget *Lst = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdCamcel = nullptr;

public slots:
    void CmdOK_Click();
    void CmdCamcel_Click();
    void reject() override; // the close box and Esc cancel too

protected:
    FrmSelectList(const QString &objectName, const QString &caption, QWidget *parent);
    virtual QList<PickerLists::Entry> entries() const = 0;
    virtual QString nothingMarkedText() const = 0;

private:
    QList<int> m_ids;
};

// The operator's own branches (User_Ponto), by name.
class FrmSelectPonto : public FrmSelectList {
    Q_OBJECT
public:
    explicit FrmSelectPonto(QWidget *parent = nullptr);
    static FrmSelectPonto &shared();
    // Shows the dialog and returns the choice as "(3,7,12)", "" for none.
    QString PontoIDs();

protected:
    QList<PickerLists::Entry> entries() const override;
    QString nothingMarkedText() const override;
};

// Every category, by name.
class FrmSelectCategory : public FrmSelectList {
    Q_OBJECT
public:
    explicit FrmSelectCategory(QWidget *parent = nullptr);
    static FrmSelectCategory &shared();
    QString CategoryIDs();

protected:
    QList<PickerLists::Entry> entries() const override;
    QString nothingMarkedText() const override;
};
