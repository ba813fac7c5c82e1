#include "FrmReader.h"
#include "AttendanceWriter.h"
#include "BasData.h"
#include "BasSecurity.h"
#include "Clock.h"
#include "Edition.h"
#include "FallbackFile.h"
#include "OffThread.h"
#include "Prompter.h"
#include "RecordFile.h"
#include "Settings.h"
#include "TessipData.h"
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
#include <cstdio>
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
    PB = new QProgressBar;
    PB->setObjectName(QStringLiteral("PB"));
    PB->setTextVisible(false);
    PB->hide();

    auto *options = new QHBoxLayout;
    options->addWidget(OPT[0]);
    options->addWidget(OPT[1]);
    options->addStretch();
    options->addWidget(CmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LV, 1);
    layout->addLayout(options);
    layout->addWidget(PB);
    resize(560, 340);

    connect(CmdOK, &QPushButton::clicked, this, &FrmReader::Reading);
    connect(LV, &QTreeWidget::itemDoubleClicked, this, [this] { Reading(); });
}

void FrmReader::ShowDialog()
{
    if (!BasSecurity::HasRight(Right::AttendanceData)) {
        std::fprintf(stderr, "terminal reading: the operator holds no right %d\n", int(Right::AttendanceData));
        return;
    }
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
    m_reader.CommPorte = 5005;
    m_reader.IPAddress = item->text(0);
    m_reader.MachineID = item->data(0, IdRole).toInt();
    const bool all = m_readAll;
    m_readAll = false;

    LogTable rows;
    bool connected = false;
    m_busy = true;
    CmdOK->setEnabled(false);
    runOffThread([&] {
        if (all)
            m_reader.GetData(rows, connected);
        else
            m_reader.ReadSuperData(rows, connected);
    });
    CmdOK->setEnabled(true);

    if (!connected) {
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
        if (toFile)
            SaveToFile(rows, path);
        else
            SaveReadRecords(rows, source);
    }
    PB->setValue(0);
    PB->hide();
    m_busy = false;
}

void FrmReader::SaveReadRecords(const LogTable &rows, const Source &source)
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
        const AttendanceWriteResult result = writer.write(rows);
        if (result.ok) {
            MsgBox(successText(), MsgIcon::Information);
            if (!result.unknown.isEmpty())
                saveUnknown(result.unknown, source);
            emit ReadComplete();
            return;
        }
        std::fprintf(stderr, "terminal reading: the rows could not be stored: %s\n", qPrintable(result.error));
        PB->setValue(0);
        if (MsgBox(result.busy ? result.error : QStringLiteral("Nao pode alcançar o banco de dados."), MsgIcon::Exclamation,
                   MsgButtons::RetryCancel) != MsgAnswer::Retry)
            break;
    }
    saveFallback(rows, source);
}

void FrmReader::saveFallback(const LogTable &rows, const Source &source)
{
    MsgBox(QStringLiteral("Você tem que guardar seus registros em um arquivo local para ler isto depois quando a conexao "
                          "estiver pronta."),
           MsgIcon::Information);
    const QDateTime when = appClock().now();
    while (true) {
        QString error;
        const QString path = RecordFile::saveFallbackFile(source.ip, source.branch, when, rows, &error);
        if (!path.isEmpty()) {
            MsgBox(successText(), MsgIcon::Information);
            MsgBox(savedInText() + QLatin1Char('\n') + path, MsgIcon::Information);
            return;
        }
        std::fprintf(stderr, "terminal reading: the fallback file could not be written: %s\n", qPrintable(error));
        // Abort and Ignore alike end the save: no success follows a save that failed.
        if (MsgBox(error, MsgIcon::Critical, MsgButtons::AbortRetryIgnore) != MsgAnswer::Retry)
            return;
    }
}

void FrmReader::saveUnknown(const LogTable &rows, const Source &source)
{
    while (true) {
        QString error;
        const QString path = RecordFile::saveFallbackFile(source.ip, source.branch, appClock().now(), rows, &error);
        if (!path.isEmpty()) {
            MsgBox(QStringLiteral("Registros de funcionários desconhecidos foram guardados em:") + QLatin1Char('\n') + path,
                   MsgIcon::Information);
            return;
        }
        std::fprintf(stderr, "terminal reading: the unknown employees' rows could not be written: %s\n", qPrintable(error));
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
        std::fprintf(stderr, "terminal reading: %s could not be written: %s\n", qPrintable(path), qPrintable(error));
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
