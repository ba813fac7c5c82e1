/*
 * Reads punches from the attendance terminals assigned to the current operator, either into the
 * attendance store or into a chosen file. Reading fills a set of hooks with callbacks and hands
 * them, with the selected terminal, to m_read, which calls them back to run the fetch off the GUI
 * thread, report progress, ask about retries and report each outcome. m_busy blocks another read,
 * closing and the unlock while a read runs. m_readAll, set by a hidden Ctrl+Alt+Insert password
 * unlock, applies to the next read only. StoreUnfinishedReads reports reads left over from before.
 */
#include "FrmReader.h"
#include "BasData.h"
#include "BasSecurity.h"
#include "Edition.h"
#include "EnterKeys.h"
#include "OffThread.h"
#include "Prompter.h"
#include "PunchIntake.h"
#include "Settings.h"
#include "TessipData.h"
#include "TextChoice.h"
#include "WaitCursor.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

namespace {

// The terminal key sits under IdRole on column 0, and BranchColumn holds the branch name passed to
// the read.
constexpr int IdRole = Qt::UserRole;
constexpr int BranchColumn = 1;

QString successText()
{
    return QStringLiteral("Lendo operaçao completada prosperamente!");
}

QString savedInText()
{
    return QStringLiteral("Você registros foram economizados em:");
}

QString stoppedText()
{
    return chooseText({.pelmora = "The read was stopped: nothing was read from the terminal.",
                       .corlanth = "A leitura foi parada: nada foi lido do terminal."});
}

// What became of the reads that did not finish; nothing when there were none. tellWaiting: the
// reads of other databases (or of none named) that wait are told too (once per log-in).
void showUnfinished(const PunchIntake::Pending &p, bool tellWaiting)
{
    if (tellWaiting) {
        if (const QString waiting = PunchIntake::waitingText(p); !waiting.isEmpty())
            MsgBox(waiting, MsgIcon::Information);
    }
    // Returns without a message when no unfinished files were stored and none were kept aside.
    if (p.files == 0 && p.keptAsideFiles.isEmpty())
        return;
    MsgBox(successText() + QLatin1Char('\n') +
               chooseText({.pelmora = "A read that did not finish was stored.",
                           .corlanth = "Uma leitura que não terminou foi guardada."}) +
               QLatin1Char('\n') + PunchIntake::countsText(p.stored, p.alreadyStored, p.keptAside),
           MsgIcon::Information);
    // Shows one message for each file kept aside.
    for (const QString &file : p.keptAsideFiles)
        MsgBox(PunchIntake::keptAsideText(p.onlyUnknown, file), MsgIcon::Information);
}

} // namespace

// The "Para systema" option starts checked, so reading into the system is the default.
FrmReader::FrmReader(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmReader"));
    setWindowTitle(QStringLiteral("Attendace system - Data reader"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    LV = new QTreeWidget;
    LV->setObjectName(QStringLiteral("LV"));
    LV->setRootIsDecorated(false);
    LV->setHeaderLabels({QStringLiteral("IP"), QStringLiteral("Ponto"), QStringLiteral("Notas")});
    LV->setColumnWidth(0, 150);
    LV->setColumnWidth(1, 140);
    LV->header()->setStretchLastSection(true);
    // The filter catches the hidden unlock key on the list.
    LV->installEventFilter(this);

    OPT << new QRadioButton(QStringLiteral("Para systema")) << new QRadioButton(QStringLiteral("Para ficheiro"));
    OPT[0]->setObjectName(QStringLiteral("OPT_0"));
    OPT[1]->setObjectName(QStringLiteral("OPT_1"));
    OPT[0]->setChecked(true);
    CmdOK = new QPushButton(QStringLiteral("Ler"));
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setMinimumWidth(90);
    CmdStop = new QPushButton(QStringLiteral("Parar"));
    CmdStop->setObjectName(QStringLiteral("CmdStop"));
    CmdStop->setMinimumWidth(90);
    CmdStop->setEnabled(false);
    PB = new QProgressBar;
    PB->setObjectName(QStringLiteral("PB"));
    PB->setTextVisible(false);
    PB->hide();

    auto *options = new QHBoxLayout;
    options->addWidget(OPT[0]);
    options->addWidget(OPT[1]);
    options->addStretch();
    options->addWidget(CmdOK);
    options->addWidget(CmdStop);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LV, 1);
    layout->addLayout(options);
    layout->addWidget(PB);
    resize(560, 340);

    connect(CmdOK, &QPushButton::clicked, this, &FrmReader::Reading);
    connect(CmdStop, &QPushButton::clicked, this, &FrmReader::Stop);
    // A double click starts a read exactly as the Ler button does.
    connect(LV, &QTreeWidget::itemDoubleClicked, this, [this] { Reading(); });
    // Enter in a box or a list presses no button: each is pressed on purpose.
    EnterKeys::pressNoButton(this);
}

void FrmReader::ShowDialog()
{
    if (!BasSecurity::requireRight(Right::AttendanceData, nullptr, QStringLiteral("terminal reading")))
        return;
    if (!Load())
        return; // the data layer has said why; the window is not shown
    exec();
}

// Lists only the current operator's terminals. It returns false only when the query fails, so an
// empty list still opens the window. The first row is made current.
bool FrmReader::Load()
{
    LV->clear();
    Recordset rs;
    if (!BasData::OpenRecordset(rs, TessipData::operatorTerminalsQuery(BasSecurity::CurrentUserID)))
        return false;
    for (int r = 0; r < rs.rowCount(); ++r) {
        // A missing address, branch or note shows as an empty cell.
        auto *item = new QTreeWidgetItem(LV, {rs.value(r, QStringLiteral("IP")).toString(),
                                              rs.value(r, QStringLiteral("PontoName")).toString(),
                                              rs.value(r, QStringLiteral("Note")).toString()});
        item->setData(0, IdRole, rs.value(r, QStringLiteral("ID")).toInt());
    }
    if (LV->topLevelItemCount() > 0)
        LV->setCurrentItem(LV->topLevelItem(0));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reading

void FrmReader::Reading()
{
    // Guards against a second read starting while one is running.
    if (m_busy)
        return;
    QTreeWidgetItem *item = LV->currentItem();
    // Needs a selected current row and one checked option.
    if (!item || !item->isSelected() || (!OPT[0]->isChecked() && !OPT[1]->isChecked()))
        return;
    // The right is checked again for each read, not only when the window opens.
    if (!BasSecurity::HasRight(Right::AttendanceData))
        return;
    const bool toFile = OPT[1]->isChecked();
    QString path;
    if (toFile) {
        path = prompter().saveFileName(QStringLiteral("LornPro - reading device to a file"), QString(), QString());
        if (path.isEmpty())
            return; // cancelled: the read-all flag stays as it was
    }
    // Built from the displayed IP and branch text plus the key on column 0.
    const TerminalRead::Terminal terminal{item->text(0), item->text(BranchColumn), item->data(0, IdRole).toInt()};

    std::optional<WaitCursor> wait;
    if (!isCorlanth())
        wait.emplace();
    m_busy = true;
    CmdOK->setEnabled(false);
    // The flag is taken and cleared before the read begins, so an unlock covers exactly one read,
    // even one that fails.
    const bool all = m_readAll;
    m_readAll = false;

    using Fetch = TerminalRead::Fetch;
    TerminalRead::Hooks hooks;
    // Drops the wait cursor while the message shows, then restores it.
    hooks.unfinished = [&wait](const PunchIntake::Pending &p) {
        wait.reset();
        showUnfinished(p, false);
        wait.emplace();
    };
    // The terminal is read on a worker thread; "Parar" may stop it meanwhile.
    hooks.runFetch = [this](const std::function<void()> &fetch) {
        CmdStop->setEnabled(true);
        runOffThread(fetch);
        CmdStop->setEnabled(false);
        CmdOK->setEnabled(true);
    };
    // The cursor stays only after a successful Read, because storing follows; every other outcome
    // drops it before its message.
    hooks.fetched = [&wait](Fetch fetch, const QString &failure) {
        if (fetch != Fetch::Read)
            wait.reset();
        switch (fetch) {
        case Fetch::Stopped:
            MsgBox(stoppedText(), MsgIcon::Information);
            break;
        case Fetch::NotConnected:
            MsgBox(QStringLiteral("Nao pode conectar ao maquina especificada."), MsgIcon::Exclamation);
            break;
        case Fetch::BrokeOff:
            MsgBox(failure, MsgIcon::Critical);
            break;
        case Fetch::Refused:
            MsgBox(failure, MsgIcon::Exclamation);
            break;
        case Fetch::NoRows:
            if (!failure.isEmpty())
                MsgBox(failure, MsgIcon::Critical); // not given back
            MsgBox(QStringLiteral("Nao ha nenhum dados no maquina especificada."), MsgIcon::Information);
            break;
        case Fetch::Read:
            if (!failure.isEmpty())
                MsgBox(failure, MsgIcon::Critical); // read whole, but not given back
            break;
        }
    };
    // The range is reset whenever the total changes. Events are processed every 500 rows, user
    // input excluded: with a total of 1200, that happens at 0, 500 and 1000.
    hooks.progress = [this](int done, int total) {
        if (PB->isHidden() || PB->maximum() != total) {
            PB->setRange(0, total);
            PB->show();
        }
        PB->setValue(done);
        if (done % 500 == 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // A busy database shows its own error, anything else a generic one. Returning true retries;
    // after Cancel, the operator is told to keep the punches in a local file.
    hooks.retryStore = [this](const AttendanceWriteResult &failed) {
        PB->setValue(0);
        if (MsgBox(failed.busy ? failed.error : QStringLiteral("Nao pode alcançar o banco de dados."), MsgIcon::Exclamation,
                   MsgButtons::RetryCancel) == MsgAnswer::Retry)
            return true;
        MsgBox(QStringLiteral("Você tem que guardar seus registros em um arquivo local para ler isto depois quando a conexao "
                              "estiver pronta."),
               MsgIcon::Information);
        return false;
    };
    // Reports how many punches were stored.
    hooks.stored = [](const AttendanceWriteResult &write) {
        MsgBox(successText() + QLatin1Char('\n') + PunchIntake::countsText(write), MsgIcon::Information);
    };
    // Abort and Ignore alike give the file up: no success follows a save that failed.
    hooks.retryFile = [](const QString &error) {
        return MsgBox(error, MsgIcon::Critical, MsgButtons::AbortRetryIgnore) == MsgAnswer::Retry;
    };

    const TerminalRead::Result r =
        toFile ? m_read.intoFile(terminal, all, path, hooks) : m_read.intoAttendance(terminal, all, hooks);
    // A saved file gets two messages. A completed read that was neither stored nor saved stays for
    // the next log-in. A stored read may note a kept-aside file, then emits ReadComplete.
    if (!r.savedFile.isEmpty()) {
        MsgBox(successText(), MsgIcon::Information);
        MsgBox(savedInText() + QLatin1Char('\n') + r.savedFile, MsgIcon::Information);
    }
    if (r.fetch == Fetch::Read && !r.stored && r.savedFile.isEmpty())
        MsgBox(PunchIntake::keptForNextLoginText(), MsgIcon::Information); // the read stays in its file
    if (r.stored) {
        if (!r.keptAsideFile.isEmpty())
            MsgBox(PunchIntake::keptAsideText(PunchIntake::onlyUnknown(r.write), r.keptAsideFile), MsgIcon::Information);
        emit ReadComplete();
    }
    // Resets the bar and the buttons on every path, then allows a new read.
    PB->setValue(0);
    PB->hide();
    CmdOK->setEnabled(true);
    m_busy = false;
}

// Only asks m_read to stop; Reading reports the outcome when the fetch returns.
void FrmReader::Stop()
{
    if (m_busy)
        m_read.requestStop();
}

// Passes true so that waiting reads are reported too.
void FrmReader::StoreUnfinishedReads()
{
    showUnfinished(PunchIntake::storeUnfinished(), true);
}

// ---------------------------------------------------------------------------------------------
// The read-all unlock

void FrmReader::Unlock()
{
    // Ignored during a read. After a correct password, the read starts at once with the flag set.
    if (m_busy)
        return;
    const std::optional<QString> answer = prompter().secretInput(QStringLiteral("Enter the admin password:"), QString());
    if (!answer || *answer != Settings::terminalUnlockPassword())
        return; // a wrong password, or Cancel, does nothing and says nothing
    m_readAll = true;
    Reading();
}

bool FrmReader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LV && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only Ctrl, Alt and Shift are compared, so exactly Ctrl+Alt with Shift released is
        // required. The key is consumed.
        const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        if (key->key() == Qt::Key_Insert && mods == (Qt::ControlModifier | Qt::AltModifier)) {
            Unlock();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmReader::closeEvent(QCloseEvent *event)
{
    // While a read runs, the window's close button does nothing.
    if (m_busy) {
        event->ignore(); // the read runs to its end first
        return;
    }
    QDialog::closeEvent(event);
}

// Escape and other reject paths are also blocked while a read runs.
void FrmReader::reject()
{
    if (!m_busy)
        QDialog::reject();
}
