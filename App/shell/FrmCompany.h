#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QLineEdit;
class QPushButton;

// The company's name, suffix, telephones, faxes, e-mail, web address, postal address and logo
// (operators holding right 35). A double-click on the picture chooses another; Delete or the
// picture's menu removes it. Save writes the record and the logo in one transaction, then the
// report folder's LOGO.JPG that every printout shows. Modal, one shared instance.
class FrmCompany : public QDialog {
    Q_OBJECT
public:
    explicit FrmCompany(QWidget *parent = nullptr);

    static FrmCompany &shared();

    // Refuses an operator without right 35 ("Permission denied"); else loads the record and
    // shows the dialog modally.
    void ShowDialog();
    // ShowDialog's loading step without showing the dialog; false (after the message) when the
    // record cannot be read.
    bool Load();

    // The picture the dialog shows (null: none).
    QImage picture() const { return m_picture; }
    void setPicture(const QImage &image);

    QLineEdit *TxtName = nullptr;
    QLineEdit *TxtSuffix = nullptr;
    QLineEdit *TxtTel1 = nullptr;
    QLineEdit *TxtTel2 = nullptr;
    QLineEdit *TxtFax1 = nullptr;
    QLineEdit *TxtFax2 = nullptr;
    QLineEdit *TxtEMail = nullptr;
    QLineEdit *TxtURL = nullptr;
    QLineEdit *TxtAddress = nullptr;
    QLabel *IMG = nullptr;
    QPushButton *CmdSave = nullptr;
    QPushButton *CmdCancel = nullptr;

public slots:
    void IMG_DblClick();
    void IMG_Remove();
    void CmdSave_Click();
    void CmdCancel_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QImage m_picture;
    QByteArray m_stored; // the logo as read, kept as it is while the picture is not changed
    bool m_changed = false;
};
