#include "FrmReader.h"
#include "AttendanceWriter.h"
#include "BasData.h"
#include "BasSecurity.h"
#include "Clock.h"
#include "Edition.h"
#include "FailureLog.h"
#include "FallbackFile.h"
#include "OffThread.h"
#include "Prompter.h"
#include "PunchIntake.h"
#include "RecordFile.h"
#include "Settings.h"
#include "TessipData.h"
#include "TextChoice.h"
#include "WaitCursor.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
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

// Removes the read's file once its rows are safe elsewhere (a file the operator named, a fallback
// file); a file that stays is stored at the next read, its rows then being repeats.
void dropKept(const QString &kept)
{
    QString error;
    if (!kept.isEmpty() && !PunchIntake::release(kept, &error))
        Log::failure(QStringLiteral("terminal reading"), QStringLiteral("%1 stays: %2").arg(kept, error));
}

// Shows the kept-aside file of a stored read, trying again on Retry; false when it was given up
// (the read's file then stays, and its next import keeps the rows aside again).
void finishStored(PunchIntake::Stored &stored, const QString &kept)
{
    while (!stored.error.isEmpty() && stored.keptAsideFile.isEmpty()) {
        if (MsgBox(stored.error, MsgIcon::Critical, MsgButtons::AbortRetryIgnore) != MsgAnswer::Retry)
            return;
        PunchIntake::finish(stored, kept);
    }
    if (!stored.keptAsideFile.isEmpty())
        MsgBox(PunchIntake::keptAsideText(PunchIntake::onlyUnknown(stored.write), stored.keptAsideFile), MsgIcon::Information);
}

} // namespace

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
    connect(LV, &QTreeWidget::itemDoubleClicked, this, [this] { Reading(); });
}

void FrmReader::ShowDialog()
{
    if (!BasSecurity::requireRight(Right::AttendanceData, nullptr, QStringLiteral("terminal reading")))
        return;
    if (!Load())
        return; // the data layer has said why; the window is not shown
    exec();
}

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
    if (m_busy)
        return;
    QTreeWidgetItem *item = LV->currentItem();
    if (!item || !item->isSelected() || (!OPT[0]->isChecked() && !OPT[1]->isChecked()))
        return;
    if (!BasSecurity::HasRight(Right::AttendanceData))
        return;
    const bool toFile = OPT[1]->isChecked();
    QString path;
    if (toFile) {
        path = prompter().saveFileName(QStringLiteral("LornPro - reading device to a file"), QString(), QString());
        if (path.isEmpty())
            return; // cancelled: the read-all flag stays as it was
    }
    const Source source{item->text(0), item->text(BranchColumn)};

    std::optional<WaitCursor> wait;
    if (!isCorlanth())
        wait.emplace();
    m_busy = true;
    CmdOK->setEnabled(false);
    // A read that did not finish is stored before the terminal is read again.
    if (!isCorlanth()) {
        wait.reset();
        StoreUnfinishedReads();
        wait.emplace();
    }
    m_reader.CommPorte = 5005;
    m_reader.IPAddress = item->text(0);
    m_reader.MachineID = item->data(0, IdRole).toInt();
    const bool all = m_readAll;
    m_readAll = false;

    LogTable rows;
    bool connected = false;
    // The read's file, written on the worker thread before the terminal is given back, and owned
    // until this read is over.
    PunchIntake::Kept kept;
    m_reader.keepRead = [&kept, source](const LogTable &read, QString *error) {
        kept = PunchIntake::keep(read, source.ip, source.branch, error);
        return !kept.path.isEmpty();
    };
    CmdStop->setEnabled(true);
    runOffThread([&] {
        if (all)
            m_reader.GetData(rows, connected);
        else
            m_reader.ReadSuperData(rows, connected);
    });
    m_reader.keepRead = {};
    CmdStop->setEnabled(false);
    CmdOK->setEnabled(true);

    if (m_reader.stopped()) {
        wait.reset();
        MsgBox(stoppedText(), MsgIcon::Information);
    } else if (!connected) {
        wait.reset();
        MsgBox(QStringLiteral("Nao pode conectar ao maquina especificada."), MsgIcon::Exclamation);
    } else if (m_reader.brokeOff()) {
        // Nothing of a broken read is kept: the terminal still holds its records as new.
        wait.reset();
        MsgBox(m_reader.failure(), MsgIcon::Critical);
    } else if (rows.isEmpty()) {
        wait.reset();
        if (!m_reader.failure().isEmpty())
            MsgBox(m_reader.failure(), MsgIcon::Critical); // not given back
        MsgBox(QStringLiteral("Nao ha nenhum dados no maquina especificada."), MsgIcon::Information);
    } else {
        if (!m_reader.failure().isEmpty())
            MsgBox(m_reader.failure(), MsgIcon::Critical); // read whole, but not given back
        if (toFile) {
            if (SaveToFile(rows, path))
                dropKept(kept.path);
        } else {
            SaveReadRecords(rows, source, kept.path);
        }
    }
    PB->setValue(0);
    PB->hide();
    m_busy = false;
}

void FrmReader::Stop()
{
    if (m_busy)
        m_reader.requestStop();
}

void FrmReader::StoreUnfinishedReads()
{
    const QDir pending(PunchIntake::pendingFolder());
    if (!pending.exists() || pending.isEmpty(QDir::Files | QDir::Hidden))
        return;
    const PunchIntake::Pending p = PunchIntake::importPending(AttendanceWriter());
    for (const QString &e : p.errors)
        Log::failure(QStringLiteral("terminal reading"),
                     QStringLiteral("a read that did not finish stays for a later try: %1").arg(e));
    if (p.files == 0 && p.keptAsideFiles.isEmpty())
        return;
    MsgBox(successText() + QLatin1Char('\n') +
               chooseText({.pelmora = "A read that did not finish was stored.",
                           .corlanth = "Uma leitura que não terminou foi guardada."}) +
               QLatin1Char('\n') + PunchIntake::countsText(p.stored, p.alreadyStored, p.keptAside),
           MsgIcon::Information);
    for (const QString &file : p.keptAsideFiles)
        MsgBox(PunchIntake::keptAsideText(p.onlyUnknown, file), MsgIcon::Information);
}

void FrmReader::SaveReadRecords(const LogTable &rows, const Source &source, const QString &kept)
{
    PB->setRange(0, int(rows.size()));
    PB->setValue(0);
    PB->show();
    AttendanceWriter writer;
    writer.setProgress([this](int done, int) {
        PB->setValue(done);
        if (done % 500 == 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    while (true) {
        PunchIntake::Stored stored = PunchIntake::store(rows, kept, writer);
        if (stored.write.ok) {
            MsgBox(successText() + QLatin1Char('\n') + PunchIntake::countsText(stored.write), MsgIcon::Information);
            finishStored(stored, kept);
            emit ReadComplete();
            return;
        }
        Log::failure(QStringLiteral("terminal reading"),
                     QStringLiteral("the rows could not be stored: %1").arg(stored.write.error));
        PB->setValue(0);
        if (MsgBox(stored.write.busy ? stored.write.error : QStringLiteral("Nao pode alcançar o banco de dados."),
                   MsgIcon::Exclamation, MsgButtons::RetryCancel) != MsgAnswer::Retry)
            break;
    }
    saveFallback(rows, source, kept);
}

void FrmReader::saveFallback(const LogTable &rows, const Source &source, const QString &kept)
{
    MsgBox(QStringLiteral("Você tem que guardar seus registros em um arquivo local para ler isto depois quando a conexao "
                          "estiver pronta."),
           MsgIcon::Information);
    const QDateTime when = appClock().now();
    while (true) {
        QString error;
        const QString path = RecordFile::saveFallbackFile(source.ip, source.branch, when, rows, &error);
        if (!path.isEmpty()) {
            dropKept(kept);
            MsgBox(successText(), MsgIcon::Information);
            MsgBox(savedInText() + QLatin1Char('\n') + path, MsgIcon::Information);
            return;
        }
        Log::failure(QStringLiteral("terminal reading"), QStringLiteral("the fallback file could not be written: %1").arg(error));
        // Abort and Ignore alike end the save: no success follows a save that failed. The read
        // stays in its file of records/pending/, stored at the next read.
        if (MsgBox(error, MsgIcon::Critical, MsgButtons::AbortRetryIgnore) != MsgAnswer::Retry)
            return;
    }
}

bool FrmReader::SaveToFile(const LogTable &rows, const QString &path)
{
    while (true) {
        QString error;
        // The save dialog asked before an existing file is replaced; the new file takes its place
        // whole or not at all.
        if (RecordFile::write(path, rows, &error)) {
            MsgBox(successText(), MsgIcon::Information);
            MsgBox(savedInText() + QLatin1Char('\n') + path, MsgIcon::Information);
            return true;
        }
        Log::failure(QStringLiteral("terminal reading"), QStringLiteral("%1 could not be written: %2").arg(path, error));
        if (MsgBox(error, MsgIcon::Critical, MsgButtons::AbortRetryIgnore) != MsgAnswer::Retry)
            return false;
    }
}

// ---------------------------------------------------------------------------------------------
// The read-all unlock

void FrmReader::Unlock()
{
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
    if (m_busy) {
        event->ignore(); // the read runs to its end first
        return;
    }
    QDialog::closeEvent(event);
}

void FrmReader::reject()
{
    if (!m_busy)
        QDialog::reject();
}
