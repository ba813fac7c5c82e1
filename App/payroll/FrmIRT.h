#pragma once

#include "Money.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// " IRT Editor": one income-tax bracket (a row of IRT), new or existing. OK checks that every box
// holds a number, writes the row (one INSERT or UPDATE) and raises SaveComplete; Esc closes
// without writing. Brackets are not compared with each other.
class FrmIRT : public QDialog {
    Q_OBJECT
public:
    explicit FrmIRT(QWidget *parent = nullptr);

    bool IsNew() const { return m_isNew; }
    void setIsNew(bool isNew) { m_isNew = isNew; }
    int RecordID() const { return m_recordId; }
    void setRecordID(int id) { m_recordId = id; }

    // Fills the boxes (empty for a new bracket) and shows the dialog modally.
    void ShowDialog();
    // The filling of ShowDialog without showing (tests); false when the bracket cannot be read.
    bool Prepare();

    // Every box holds a plain number.
    bool ValidateEntry() const;

    QTabWidget *SSTab;
    QLabel *LblFrom, *LblTo, *LblPercentage, *LblValor;
    QLineEdit *TxtFrom, *TxtTo, *TxtPercentage, *TxtValor;
    QPushButton *CmdOK;

signals:
    void SaveComplete(int IrtID, Money FromValor, Money ToValor, Decimal Percentage, Money AdditionalValor, bool IsNewRecord);

public slots:
    void CmdOK_Click();

private:
    bool m_isNew = true;
    int m_recordId = 0;
};
