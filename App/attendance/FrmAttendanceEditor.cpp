/*
 * A modal dialog that adds one attendance record or changes the date and time of an existing one.
 * The opener sets the properties, ShowDialog calls Load to fill the fields and then runs the
 * dialog, and the Save button checks the right, builds an AttendanceSign::Save and runs it for the
 * current edition. A successful save keeps the record number the run returns, raises SaveComplete
 * and accepts the dialog; m_saved tells ShowDialog whether that happened.
 */
#include "FrmAttendanceEditor.h"
#include "AttendanceSign.h"
#include "BasData.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "Clock.h"
#include "Edition.h"
#include "FailureLog.h"
#include "Prompter.h"
#include "TextChoice.h"
#include "WallClock.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

constexpr Right AddAttendanceRecord = Right::AddAttendanceRecord;
constexpr Right EditAttendanceRecord = Right::EditAttendanceRecord;

QString noDataText()
{
    return chooseText({.pelmora = "Nao a dados.", .corlanth = "Nao ha dados."});
}

} // namespace

FrmAttendanceEditor::FrmAttendanceEditor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmAttendanceEditor"));
    setWindowTitle(QStringLiteral("Manual sign"));
    setModal(true);

    TxtName = new QLineEdit(this);
    TxtName->setObjectName(QStringLiteral("TxtName"));
    TxtName->setReadOnly(true);
    TxtName->setMinimumWidth(280);
    DtDate = new QDateEdit(this);
    DtDate->setObjectName(QStringLiteral("DtDate"));
    // Date and time use the application's wall-clock display formats.
    DtDate->setDisplayFormat(WallClock::dateFormat());
    DtDate->setCalendarPopup(true);
    DtTime = new QTimeEdit(this);
    DtTime->setObjectName(QStringLiteral("DtTime"));
    DtTime->setDisplayFormat(WallClock::timeFormat());
    CmdSave = new QPushButton(QStringLiteral("Guardar"), this);
    CmdSave->setObjectName(QStringLiteral("CmdSave"));
    CmdSave->setDefault(true);
    CmdCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Nome"), TxtName);
    form->addRow(QStringLiteral("Data"), DtDate);
    form->addRow(QStringLiteral("Tempo"), DtTime);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdSave);
    buttons->addWidget(CmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(CmdSave, &QPushButton::clicked, this, &FrmAttendanceEditor::CmdSave_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmAttendanceEditor::CmdCancel_Click);
}

void FrmAttendanceEditor::setEmployeeID(const QString &id)
{
    bool ok = false;
    const int n = id.trimmed().toInt(&ok);
    // Anything that is not a whole number, "12a" for one, becomes 0; surrounding spaces are
    // allowed, so " 12 " gives 12.
    m_employeeId = ok ? n : 0;
}

bool FrmAttendanceEditor::Load()
{
    // The saved flag and the Save button are reset on every load because the viewer reuses one
    // editor for every opening.
    m_saved = false;
    CmdSave->setEnabled(true);
    TxtName->setText(m_employeeName);
    if (m_isNew) {
        // A new record starts on the work date, or today when no valid work date is set, at the
        // application clock's current time.
        DtDate->setDate(BasMain::WorkDate.isValid() ? BasMain::WorkDate : appClock().today());
        DtTime->setTime(appClock().now().time());
        return true;
    }
    QString error;
    // No time with an empty error means the record is gone and the user gets the no-data note; a
    // read error is logged and shown as critical.
    const std::optional<QDateTime> at = AttendanceSign::recordTime(m_touchId, &error);
    if (!at) {
        if (!error.isEmpty()) {
            Log::failure(QStringLiteral("attendance editor"),
                         QStringLiteral("record %1: %2").arg(QString::number(m_touchId), error));
            MsgBox(error, MsgIcon::Critical);
        } else {
            MsgBox(noDataText(), MsgIcon::Information);
        }
        return false;
    }
    DtDate->setDate(at->date());
    DtTime->setTime(at->time());
    return true;
}

bool FrmAttendanceEditor::ShowDialog()
{
    if (!Load())
        return false;
    exec();
    return m_saved;
}

void FrmAttendanceEditor::CmdSave_Click()
{
    // Ignores a click while Save is disabled, which holds during a save and after a failed
    // Corlanth save.
    if (!CmdSave->isEnabled())
        return;
    CmdSave->setEnabled(false);
    // The viewer checks the right before it opens the window; the save checks it again.
    if (!BasSecurity::requireRight(m_isNew ? AddAttendanceRecord : EditAttendanceRecord, nullptr,
                                   QStringLiteral("attendance editor"))) {
        // Re-enabled so the user can try again after the refusal.
        CmdSave->setEnabled(true);
        return;
    }
    AttendanceSign::Save save;
    save.isNew = m_isNew;
    save.employeeId = m_employeeId;
    save.recordId = m_touchId;
    save.time = AttendanceSign::signTime(DtDate->date(), DtTime->time());
    save.userId = BasSecurity::CurrentUserID;

    if (isCorlanth()) {
        QVariant newId;
        // The Corlanth edition saves through ExecuteProcedure, which hands the callback a place
        // for the error; newId carries the run's record number out of the lambda.
        const bool ok = BasData::ExecuteProcedure(
            [&](QString *error) {
                const Db::Result r = AttendanceSign::run(Edition::Corlanth, save);
                if (!r.ok)
                    *error = r.error;
                newId = r.newId;
                return r.ok;
            },
            false);
        if (!ok) {
            MsgBox(QStringLiteral("Operação falhou."), MsgIcon::Exclamation);
            return; // the window stays open with Save disabled
        }
        // The returned record number becomes TouchID, which the viewer uses as the number of a
        // newly added list row.
        m_touchId = newId.toInt();
    } else {
        const Db::Result r = AttendanceSign::run(Edition::Pelmora, save);
        if (!r.ok) {
            Log::failure(QStringLiteral("attendance editor"), QStringLiteral("save: %1").arg(r.error));
            MsgBox(r.error, MsgIcon::Critical);
            // A failed new record closes the dialog, while a failed edit keeps it open with Save
            // enabled for another try.
            if (m_isNew)
                reject();
            else
                CmdSave->setEnabled(true);
            return;
        }
        m_touchId = r.newId.toInt();
    }
    m_saved = true;
    // The viewer's slot takes the date and time from these arguments, not from the dialog, and
    // adds or replaces its list row with them.
    emit SaveComplete(m_touchId, m_employeeName, DtDate->date(), DtTime->time(), m_isNew);
    accept();
}

void FrmAttendanceEditor::CmdCancel_Click()
{
    reject();
}
