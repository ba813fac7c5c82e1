/*
 * Edits the in and out times of one Schedule row. Load reads the row named by ScheduleID into four
 * time pickers and enables the second period only when Periodo is 2. Save writes the pickers back
 * through ScheduleData::saveDayTimes. The caller sets ScheduleID and Periodo before ShowDialog,
 * and ShowDialog shows nothing when the row cannot be read. Times go to and from the database as
 * HH:mm text, while the pickers display WallClock's format. A failed save leaves the dialog open
 * with what was entered. A successful one emits SaveComplete and then closes the dialog.
 */
#include "FrmScheduleEditore.h"
#include "BasData.h"
#include "Edition.h"
#include "FailureLog.h"
#include "Prompter.h"
#include "ScheduleData.h"
#include "TextChoice.h"
#include "WallClock.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// The Schedule columns keep a time as this text; the pickers show WallClock's form.
const QString StoredTime = QStringLiteral("HH:mm");

// Each picker shows WallClock's time format, whatever form the database uses.
QTimeEdit *timePicker(const QString &name, QWidget *parent)
{
    auto *t = new QTimeEdit(parent);
    t->setObjectName(name);
    t->setDisplayFormat(WallClock::timeFormat());
    t->setMinimumWidth(80);
    return t;
}

// A period's frame: the "In" and "Out" sub-frames, each around its picker.
QGroupBox *periodFrame(const QString &name, const QString &caption, QTimeEdit *in, QTimeEdit *out)
{
    auto *frame = new QGroupBox(caption);
    frame->setObjectName(name);
    auto *row = new QHBoxLayout(frame);
    for (auto [label, picker] : {std::pair{QStringLiteral("In"), in}, std::pair{QStringLiteral("Out"), out}}) {
        auto *sub = new QGroupBox(label);
        auto *l = new QVBoxLayout(sub);
        l->addWidget(picker);
        row->addWidget(sub);
    }
    return frame;
}

// A null value is replaced by whenNull. Only the first five characters are first read as HH:mm, so
// a stored "08:30:00" gives 08:30. When that fails, the whole text is tried as H:mm. An empty text
// leaves the picker as it is, and Load never clears the pickers, so a null In1 keeps whatever time
// the picker last showed.
void setTime(QTimeEdit *picker, const QVariant &value, const QString &whenNull = QString())
{
    const QString text = value.isNull() ? whenNull : value.toString().trimmed();
    const QTime t = QTime::fromString(text.left(5), StoredTime);
    if (t.isValid())
        picker->setTime(t);
    else if (!text.isEmpty())
        picker->setTime(QTime::fromString(text, QStringLiteral("H:mm")));
}

} // namespace

FrmScheduleEditore::FrmScheduleEditore(QWidget *parent) : QDialog(parent)
{
    // c chooses between the two caption sets used throughout the constructor.
    const bool c = isCorlanth();
    setObjectName(QStringLiteral("FrmScheduleEditore"));
    setWindowTitle(c ? QStringLiteral("Editor Presença") : QStringLiteral("Presence editor"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    In1 = timePicker(QStringLiteral("In1"), this);
    Out1 = timePicker(QStringLiteral("Out1"), this);
    In2 = timePicker(QStringLiteral("In2"), this);
    Out2 = timePicker(QStringLiteral("Out2"), this);
    fra1 = periodFrame(QStringLiteral("fra1"), c ? QStringLiteral("Primeiro Período") : QStringLiteral("Premeiro periodo"), In1,
                       Out1);
    fra2 =
        periodFrame(QStringLiteral("fra2"), c ? QStringLiteral("Segundo Periodo") : QStringLiteral("Segundo periodo"), In2, Out2);
    FraMain = new QGroupBox(c ? QStringLiteral("Horas de Entrar/Sair") : QStringLiteral("Horas de entrar/sair"));
    FraMain->setObjectName(QStringLiteral("FraMain"));
    auto *frames = new QVBoxLayout(FraMain);
    frames->addWidget(fra1);
    frames->addWidget(fra2);

    Tab = new QTabWidget(this);
    Tab->setObjectName(QStringLiteral("Tab"));
    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(FraMain);
    Tab->addTab(page, c ? QStringLiteral("Editor Programação") : QStringLiteral("Scheduel editor"));

    CmdSave = new QPushButton(QStringLiteral("Guardar"), this);
    CmdSave->setObjectName(QStringLiteral("CmdSave"));
    CmdSave->setDefault(true);
    CmdClose = new QPushButton(QStringLiteral("Cancelar"), this);
    CmdClose->setObjectName(QStringLiteral("CmdClose"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdSave);
    buttons->addWidget(CmdClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Tab);
    layout->addLayout(buttons);
    // With a fixed size constraint the window takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(CmdSave, &QPushButton::clicked, this, &FrmScheduleEditore::CmdSave_Click);
    connect(CmdClose, &QPushButton::clicked, this, &FrmScheduleEditore::CmdClose_Click);
}

// Both period frames are enabled here and in SetOnePeriod; only the second period's two pickers
// differ.
void FrmScheduleEditore::SetTwoPeriods()
{
    fra1->setEnabled(true);
    fra2->setEnabled(true);
    In2->setEnabled(true);
    Out2->setEnabled(true);
}

// fra2 stays enabled and visible, with just its pickers greyed out, so the second period's times
// are shown but cannot be changed.
void FrmScheduleEditore::SetOnePeriod()
{
    fra1->setEnabled(true);
    fra2->setEnabled(true);
    In2->setEnabled(false);
    Out2->setEnabled(false);
}

bool FrmScheduleEditore::Load()
{
    Recordset rs;
    // A failed open returns false with no message of its own here, and ShowDialog then shows
    // nothing.
    if (!BasData::OpenRecordset(rs, ScheduleData::dayQuery(m_scheduleId)))
        return false;
    // An empty result means the ID no longer matches a row. It is logged and reported before
    // giving up.
    if (rs.isEmpty()) {
        Log::failure(QStringLiteral("schedule editor"),
                     QStringLiteral("the schedule row %1 no longer exists").arg(QString::number(int(m_scheduleId))));
        MsgBox(QStringLiteral("The schedule row %1 no longer exists.").arg(m_scheduleId), MsgIcon::Critical);
        return false;
    }
    // The frame title is built from the group name and day of row 0, e.g. a group "Admin" on
    // "Segunda" gives "(Admin - Segunda)".
    FraMain->setTitle(QStringLiteral("(") + rs.value(0, QStringLiteral("GroupName")).toString() + QStringLiteral(" - ") +
                      rs.value(0, QStringLiteral("Day")).toString() + QStringLiteral(")"));
    setTime(In1, rs.value(0, QStringLiteral("In1")));
    setTime(Out1, rs.value(0, QStringLiteral("Out1")));
    if (m_periodo == 2) {
        SetTwoPeriods();
        // A null second period starts at 14:00 to 18:00. In one-period mode In2 and Out2 are not
        // loaded at all.
        setTime(In2, rs.value(0, QStringLiteral("In2")), QStringLiteral("14:00"));
        setTime(Out2, rs.value(0, QStringLiteral("Out2")), QStringLiteral("18:00"));
    } else {
        SetOnePeriod();
    }
    return true;
}

void FrmScheduleEditore::ShowDialog(const QString &)
{
    if (!Load())
        return;
    exec();
}

void FrmScheduleEditore::CmdSave_Click()
{
    QString error;
    bool recomputeFailed = false;
    // All four picker times are passed whatever the period count, together with m_periodo. error
    // and recomputeFailed are filled only for the failure branch below.
    if (!ScheduleData::saveDayTimes(m_scheduleId, m_periodo, In1->time().toString(StoredTime), Out1->time().toString(StoredTime),
                                    In2->time().toString(StoredTime), Out2->time().toString(StoredTime), &error,
                                    &recomputeFailed)) {
        Log::failure(QStringLiteral("schedule editor"),
                     QStringLiteral("row %1: %2").arg(QString::number(int(m_scheduleId)), error));
        // recomputeFailed chooses the message. When set, the SQL failure is shown, then the notice
        // that the required working time was not updated. Otherwise the error text itself is shown
        // as critical.
        if (recomputeFailed) {
            BasData::ShowSqlFailure(error);
            MsgBox(chooseText({.pelmora = "Faild to update required working time",
                               .corlanth = "Falha ao atualizar exigido tempo de trabalho"}),
                   MsgIcon::Information);
        } else {
            MsgBox(error, MsgIcon::Critical);
        }
        return; // the dialog stays open; nothing was stored
    }
    // SaveComplete is raised only after a successful save and before the dialog closes.
    emit SaveComplete();
    accept();
}

void FrmScheduleEditore::CmdClose_Click()
{
    reject();
}
