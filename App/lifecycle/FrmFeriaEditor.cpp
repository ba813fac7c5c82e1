/*
 * A modal editor for one leave record. The caller sets the employee ID, IsNew and, for edits, the
 * leave ID, then ShowDialog fills the form and runs exec. fill loads the types and either sets
 * defaults for a new leave or reads the stored record. Edits to the From date or the days
 * recompute the To date. The employee travels as a "tag" property on the name field and can be
 * replaced through FrmSelectEmp. CmdOK_Click validates, builds a Leave::Record, saves it and
 * raises SaveComplete with display texts before accepting.
 */
#include "FrmFeriaEditor.h"

#include "BasGlobals.h"
#include "BasMain.h"
#include "Db.h"
#include "Edition.h"
#include "FrmSelectEmp.h"
#include "LeaveLogic.h"
#include "Prompter.h"
#include "TextChoice.h"
#include "TypedNumber.h"
#include "WallClock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

FrmFeriaEditor::FrmFeriaEditor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFeriaEditor"));
    setWindowTitle(QStringLiteral("Ferias editor"));
    setModal(true);
    // setWindowFlags replaces every flag set by the constructor, leaving a fixed-size dialog with
    // title and close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    TxtName = new QLineEdit;
    TxtName->setReadOnly(true);
    TxtName->setStyleSheet(QStringLiteral("QLineEdit { background: #E0E0E0; }"));
    CmdName = new QPushButton(QStringLiteral("#"));
    CmdName->setFixedWidth(32);
    CboType = new QComboBox;
    TxtDays = new QLineEdit;
    TxtDays->setFixedWidth(70);
    DtFromDate = new QDateEdit;
    DtToDate = new QDateEdit;
    for (QDateEdit *d : {DtFromDate, DtToDate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(WallClock::dateFormat());
    }
    DtFromTime = new QTimeEdit;
    DtToTime = new QTimeEdit;
    for (QTimeEdit *t : {DtFromTime, DtToTime})
        t->setDisplayFormat(WallClock::timeFormat()); // a leave period is kept to the minute
    TxtNote = new QPlainTextEdit;
    TxtNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ChkJustificada = new QCheckBox(QStringLiteral("Justificada"));
    ChkJustificada->setStyleSheet(QStringLiteral("QCheckBox { color: red; }"));
    CmdCancel = new QPushButton(QStringLiteral("Cancelar"));
    CmdOK = new QPushButton(QStringLiteral("Guardar"));
    // None of the buttons is a default, so Enter cannot press one, and keyPressEvent swallows
    // Enter as well.
    for (QPushButton *b : {CmdName, CmdCancel, CmdOK}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto *form = new QFormLayout;
    // The first widget of each row takes all spare width.
    auto row = [](QWidget *a, QWidget *b) {
        auto *h = new QHBoxLayout;
        h->addWidget(a, 1);
        h->addWidget(b);
        return h;
    };
    const bool c = isCorlanth();
    form->addRow(QStringLiteral("Funcionario"), row(TxtName, CmdName));
    form->addRow(c ? QStringLiteral("Tipo de Feria/Dias") : QStringLiteral("Tipo de feria/Dias"), row(CboType, TxtDays));
    form->addRow(c ? QStringLiteral("A Partir De") : QStringLiteral("De data"), row(DtFromDate, DtFromTime));
    form->addRow(c ? QStringLiteral("Para") : QStringLiteral("Ate data"), row(DtToDate, DtToTime));
    // In a form label, "&&" shows as a single ampersand instead of marking a shortcut key.
    form->addRow(c ? QStringLiteral("Notas && Observacaoes") : QStringLiteral("Notas && observacaoes"), TxtNote);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ChkJustificada);
    buttons->addStretch();
    buttons->addWidget(CmdCancel);
    buttons->addWidget(CmdOK);
    auto *v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);
    resize(520, 340);

    connect(CmdName, &QPushButton::clicked, this, &FrmFeriaEditor::CmdName_Click);
    connect(CmdOK, &QPushButton::clicked, this, &FrmFeriaEditor::CmdOK_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Only the operator's edits move the To date: not the dialog's own filling.
    connect(DtFromDate, &QDateEdit::dateChanged, this, [this] {
        if (!m_filling)
            followFrom();
    });
    // textEdited fires only on user edits, not on setText, so fill needs no m_filling check here.
    connect(TxtDays, &QLineEdit::textEdited, this, [this] { followFrom(); });
}

// Only the To date moves, and the To time is left as it was.
void FrmFeriaEditor::followFrom()
{
    DtToDate->setDate(Leave::toDateFor(DtFromDate->date(), TxtDays->text()));
}

void FrmFeriaEditor::keyPressEvent(QKeyEvent *e)
{
    // Neither Enter nor Esc answers a button or closes the dialog.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Returns 0 when the tag was never set, because an invalid QVariant converts to 0.
int FrmFeriaEditor::chosenEmployee() const
{
    return TxtName->property("tag").toInt();
}

// The flag stays raised while fill's setDate calls fire dateChanged, so the stored To date is not
// replaced by a computed one. Clearing it here covers fill's early returns as well.
void FrmFeriaEditor::load(const QString &EmpName)
{
    m_filling = true;
    fill(EmpName);
    m_filling = false;
}

void FrmFeriaEditor::fill(const QString &EmpName)
{
    CboType->clear();
    Db::Recordset types;
    QString error;
    if (!Leave::readTypes(types, &error))
        MsgBox(error, MsgIcon::Critical);
    for (int r = 0; r < types.rowCount(); ++r)
        CboType->addItem(types.value(r, QStringLiteral("Name")).toString(), types.value(r, QStringLiteral("ID")));
    CboType->setCurrentIndex(-1);
    TxtName->setText(EmpName);
    // The tag starts at the caller's employee. A stored record may replace it below.
    TxtName->setProperty("tag", m_employeeId);
    TxtDays->clear();
    TxtNote->clear();
    ChkJustificada->setChecked(false);
    // A new leave defaults to the work date from 08:00 to 18:00.
    if (m_isNew) {
        DtFromDate->setDate(BasMain::WorkDate);
        DtFromTime->setTime(QTime(8, 0));
        DtToDate->setDate(BasMain::WorkDate);
        DtToTime->setTime(QTime(18, 0));
        return;
    }
    Db::Recordset rs;
    // On a failed read the dates keep whatever the previous use of the dialog left.
    if (!Leave::readLeave(m_feriaId, rs, &error)) {
        MsgBox(error, MsgIcon::Critical);
        return;
    }
    if (rs.isEmpty())
        return;
    TxtName->setText(rs.value(0, QStringLiteral("Name")).toString());
    TxtName->setProperty("tag", rs.value(0, QStringLiteral("EmployeeID")).toInt());
    // An unknown type ID gives -1, leaving no type chosen, and CmdOK_Click then refuses to save.
    CboType->setCurrentIndex(CboType->findData(rs.value(0, QStringLiteral("FeriaTypeID")).toInt()));
    TxtNote->setPlainText(rs.value(0, QStringLiteral("Note")).toString());
    const QDateTime from = Db::toDateTime(rs.value(0, QStringLiteral("FromDate")));
    const QDateTime to = Db::toDateTime(rs.value(0, QStringLiteral("ToDate")));
    DtFromDate->setDate(from.date());
    DtFromTime->setTime(from.time());
    const QVariant days = rs.value(0, QStringLiteral("Days"));
    // The days are shown in their shortest form, so 5.0 shows as "5".
    TxtDays->setText(days.isNull() ? QString() : QString::number(days.toDouble()));
    DtToDate->setDate(to.date());
    DtToTime->setTime(to.time());
    ChkJustificada->setChecked(rs.value(0, QStringLiteral("Done")).toInt() != 0);
}

void FrmFeriaEditor::ShowDialog(const QString &EmpName)
{
    load(EmpName);
    exec();
}

// The selector and its connection are made once and kept.
void FrmFeriaEditor::CmdName_Click()
{
    if (!OBjEmp) {
        OBjEmp = new FrmSelectEmp(this);
        connect(OBjEmp, &FrmSelectEmp::SelectComplete, this, &FrmFeriaEditor::OBjEmp_SelectComplete);
    }
    OBjEmp->ShowDialog();
}

void FrmFeriaEditor::OBjEmp_SelectComplete(int EmpID, const QString &EmpName)
{
    TxtName->setProperty("tag", EmpID);
    TxtName->setText(EmpName);
}

void FrmFeriaEditor::CmdOK_Click()
{
    // A missing type or employee returns without any message. Only the name and the note get
    // prompts.
    if (CboType->currentIndex() < 0 || chosenEmployee() == 0)
        return;
    if (TxtName->text().isEmpty()) {
        MsgBox(chooseText({.pelmora = "Name is required.", .corlanth = "Nome é obrigatório."}), MsgIcon::Exclamation);
        return;
    }
    if (TxtNote->toPlainText().isEmpty()) {
        MsgBox(chooseText({.pelmora = "Description is required.", .corlanth = "Descrição é necessária."}), MsgIcon::Exclamation);
        return;
    }
    Leave::Record r;
    r.id = m_isNew ? 0 : m_feriaId;
    r.employeeId = chosenEmployee();
    r.feriaTypeId = CboType->currentData().toInt();
    // Seconds are dropped, so 08:30:45 is stored as 08:30:00.
    r.from = QDateTime(DtFromDate->date(), QTime(DtFromTime->time().hour(), DtFromTime->time().minute()));
    r.to = QDateTime(DtToDate->date(), QTime(DtToTime->time().hour(), DtToTime->time().minute()));
    r.days = TypedNumber::toDouble(TxtDays->text());
    r.note = TxtNote->toPlainText();
    r.done = ChkJustificada->isChecked();
    QString error;
    // The save returns the record's ID, and 0 means failure. On failure the dialog stays open with
    // the operator's input.
    const int id = Leave::save(r, m_isNew, BasMain::WorkDate, &error);
    if (id == 0) {
        MsgBox(error, MsgIcon::Critical);
        return;
    }
    if (m_isNew)
        m_feriaId = id;
    // The dates are formatted with the same Leave::dateTimeText the leave list uses, so an updated
    // row matches loaded ones. The signal is raised before accept closes the dialog.
    emit SaveComplete(id, r.employeeId, TxtName->text(), Leave::dateTimeText(r.from), Leave::dateTimeText(r.to),
                      CboType->currentText(), r.done, r.feriaTypeId, m_isNew);
    accept();
}
