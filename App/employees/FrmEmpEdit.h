#pragma once

#include "EmployeeEditorLogic.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

class Family;
class FrmEmployee;
class FrmSelectEmp;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// "Employee editor": creates an employee or edits one. The opener sets IsNew (and RecordID for an
// existing employee) and calls ShowDialog; every successful save raises SaveComplete and leaves
// the window open on the stored employee. ">|" and "|<" move along the employee list's rows.
class FrmEmpEdit : public QDialog {
    Q_OBJECT
public:
    explicit FrmEmpEdit(QWidget *parent = nullptr);
    ~FrmEmpEdit() override;

    bool IsNew() const { return m_isNew; }
    void setIsNew(bool isNew) { m_isNew = isNew; }
    int RecordID() const { return m_recordId; }
    void setRecordID(int id) { m_recordId = id; }

    // Prepare, then show modally; returns when the window has closed.
    void ShowDialog(const QString &ponto = QString());
    // Everything ShowDialog does before showing: the lookups, the defaults of a new employee or
    // the stored employee, the locks and the enabled boxes.
    void Prepare(const QString &ponto = QString());
    // Loads RecordID into the boxes; false (the boxes untouched) when it cannot be read. *gone
    // then says whether the read went well and found no such employee (another workstation
    // removed him), rather than failing (the failure is shown).
    bool LoadRecord(bool *gone = nullptr);
    // Whether the number may be saved; shows the refusal when not.
    bool ValidateEmployeeNumber();

    // The controls, under their names.
    QLineEdit *TxtPass = nullptr;
    QLineEdit *TxtName = nullptr;
    QComboBox *CboPonto = nullptr;
    QComboBox *CboDepartment = nullptr;
    QComboBox *CboCategory = nullptr;
    QComboBox *CboStatus = nullptr; // Pelmora only
    QComboBox *CboGroup = nullptr;
    QLineEdit *TxtBilhete = nullptr;
    QComboBox *CboParent = nullptr; // Pelmora only
    QCheckBox *ChkActive = nullptr;
    QLabel *IMG = nullptr;
    QPushButton *CmdClearPic = nullptr;
    QLabel *Label25 = nullptr;            // "Apresentator:", Pelmora only
    QLineEdit *TxtApresentator = nullptr; // Pelmora only
    QPushButton *CmdNext = nullptr;
    QPushButton *CmdPrevious = nullptr;
    QPushButton *CmdSave = nullptr;
    QPushButton *CmdCancel = nullptr;
    QScrollArea *Details = nullptr;
    QLineEdit *TxtTel1 = nullptr;
    QLineEdit *TxtTel2 = nullptr;
    QDateEdit *DtBirth = nullptr;
    QComboBox *CboGender = nullptr;
    QComboBox *CboEstadoCivil = nullptr;
    QCheckBox *ChkPartner = nullptr;
    QLineEdit *TxtPartner = nullptr;
    QPushButton *CmdPartner = nullptr;
    QDateEdit *DtApplication = nullptr;
    QCheckBox *ChkStart = nullptr; // the start date's check box: cleared, no start date
    QDateEdit *DtStart = nullptr;
    QDateEdit *DtPolitine = nullptr; // Pelmora only
    QComboBox *CboNationality = nullptr;
    QComboBox *CboProvince = nullptr;
    QComboBox *CboVillage = nullptr;
    QLineEdit *TxtAddress = nullptr;
    QComboBox *CboEducation = nullptr;
    QComboBox *CboProffession = nullptr;
    QLineEdit *TxtFixednote = nullptr;
    QLineEdit *TxtVarNote = nullptr;
    Family *Family1 = nullptr;
    QLineEdit *TxtTransport = nullptr;
    QLineEdit *TxtExtraTime = nullptr;
    QLineEdit *TxtOtherBonus = nullptr;
    QCheckBox *ChkBank = nullptr;
    QComboBox *CboBanco = nullptr;
    QLineEdit *TxtConta = nullptr;
    QCheckBox *ChkEnglish = nullptr;
    QCheckBox *ChkFrensh = nullptr;
    QCheckBox *ChkTax = nullptr;  // Pelmora only
    QCheckBox *ChkIRT = nullptr;  // Corlanth only
    QCheckBox *ChkSS = nullptr;   // Corlanth only
    QLabel *LblEndDate = nullptr; // Corlanth only

    // The pickers of the presenting employee and of the spouse, made on first use.
    FrmSelectEmp *ObjApresentator = nullptr;
    FrmSelectEmp *ObjPartner = nullptr;

    // The photo box's picture (null: none) and its tag, the last file chosen in this editor.
    QImage picture() const { return m_picture; }
    QString pictureTag() const { return m_pictureTag; }
    // The combo box's table key under the selection (none: no selection).
    static std::optional<int> selectedKey(const QComboBox *combo);

signals:
    void SaveComplete(int ID, bool IsNew);

public slots:
    void CmdSave_Click();
    void CmdNext_Click();
    void CmdPrevious_Click();
    void CmdCancel_Click();
    void CmdPartner_Click();
    void Label25_Click();
    void ChkPartner_Click();
    void ChkBank_Click();
    void CboEstadoCivil_Click();
    void IMG_DblClick();
    void CmdClearPic_Click();
    // F11 and F12 on the lookup boxes that allow them.
    void AddLookupEntry(QComboBox *combo);
    void RenameLookupEntry(QComboBox *combo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Tab into the details (from the top area, or round from the first box to the last) brings the
    // field into view, as moving between the details' own fields does.
    bool focusNextPrevChild(bool next) override;

private:
    void buildWindow();
    void setTabChain();
    QComboBox *lookupCombo(const char *name);
    void LoadLookups();
    void setNewDefaults();
    void applySpouseRule();
    void applyBankRule(const QVariant &bancoId, const QVariant &noConta);
    void setBoxWhite(QWidget *box, bool white);
    void setStartDate(const QDate &d);
    void showPicture(const QImage &img);
    void LoadPhoto(int employeeId);
    bool PhotoStep(int employeeId);
    void moveAlongList(int step);
    FrmEmployee *employeeList() const;
    EmpEdit::Form form() const;
    bool saveRights();
    void saveFailed(const QString &error);

    bool m_isNew = true;
    int m_recordId = 0;
    int m_createdId = 0; // the employee this showing of the editor created (0: none)
    QString m_apresentatorTag;
    QString m_partnerTag;
    QVariant m_storedEstadoCivil;
    std::optional<EmpEdit::Form> m_loaded; // the boxes as they showed the stored row (EmpEdit::SaveContext::loaded)
    std::optional<int> m_spouseState;      // the marital state the spouse controls were set for
    QImage m_picture;
    QString m_pictureTag;
    QSet<QComboBox *> m_locked; // shown but not changed here (branch and category in Pelmora)
};
