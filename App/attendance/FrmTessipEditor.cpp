/*
 * Edits one terminal's machine ID, IP address, branch and note. Load clears the boxes and lists
 * every branch in the combo with its ID as item data. Unless the terminal is new, Load then fills
 * the boxes from terminal MaquinaID. Save checks the right, validates through TessipData::validate
 * and stores the values, passing the old ID when editing. On success it emits SaveComplete with
 * the saved values and the branch name shown in the combo. Testar takes the terminal and gives it
 * back on a worker thread. While that runs, m_testing makes Close, Cancel and a second Testar do
 * nothing.
 */
#include "FrmTessipEditor.h"
#include "BasData.h"
#include "BasSecurity.h"
#include "Edition.h"
#include "FailureLog.h"
#include "OffThread.h"
#include "OpenTerminal.h"
#include "PontoData.h"
#include "Prompter.h"
#include "TessipData.h"
#include "TextChoice.h"
#include "WaitCursor.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace {

QString checkValuesText()
{
    return chooseText({.pelmora = "Por favor confira cada valor...", .corlanth = "Por favor confirma cada valor..."});
}

QLabel *boxLabel(const char *text)
{
    auto *l = new QLabel(QString::fromUtf8(text));
    QFont f(QStringLiteral("Monospace"));
    f.setStyleHint(QFont::TypeWriter);
    l->setFont(f); // the dots line the boxes up
    return l;
}

} // namespace

FrmTessipEditor::FrmTessipEditor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTessipEditor"));
    setWindowTitle(QStringLiteral("Device editor"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    TxtID = new QLineEdit;
    TxtID->setObjectName(QStringLiteral("TxtID"));
    TxtIPAddress = new QLineEdit;
    TxtIPAddress->setObjectName(QStringLiteral("TxtIPAddress"));
    CboPonto = new QComboBox;
    CboPonto->setObjectName(QStringLiteral("CboPonto"));
    CboPonto->setMinimumContentsLength(24);
    TxtNote = new QLineEdit;
    TxtNote->setObjectName(QStringLiteral("TxtNote"));
    CmdSave = new QPushButton(QStringLiteral("Guardar"));
    CmdSave->setObjectName(QStringLiteral("CmdSave"));
    CmdTest = new QPushButton(QStringLiteral("Testar"));
    CmdTest->setObjectName(QStringLiteral("CmdTest"));
    CmdCancel = new QPushButton(QStringLiteral("Cancelar"));
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdSave->setDefault(true);

    auto *grid = new QGridLayout;
    grid->addWidget(boxLabel("Maquina ID....:"), 0, 0);
    grid->addWidget(TxtID, 0, 1);
    grid->addWidget(boxLabel("IP Endereço...:"), 1, 0);
    grid->addWidget(TxtIPAddress, 1, 1);
    grid->addWidget(boxLabel("Ponto.........:"), 2, 0);
    grid->addWidget(CboPonto, 2, 1);
    grid->addWidget(boxLabel("Descriçao.....:"), 3, 0);
    grid->addWidget(TxtNote, 3, 1);
    grid->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdTest);
    buttons->addStretch();
    buttons->addWidget(CmdSave);
    buttons->addWidget(CmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(440, 200);

    connect(CmdSave, &QPushButton::clicked, this, &FrmTessipEditor::CmdSave_Click);
    connect(CmdTest, &QPushButton::clicked, this, &FrmTessipEditor::CmdTest_Click);
    // Cancel goes through the overridden reject, so it is ignored while a test runs.
    connect(CmdCancel, &QPushButton::clicked, this, &FrmTessipEditor::reject);
}

void FrmTessipEditor::ShowDialog()
{
    Load();
    exec();
}

void FrmTessipEditor::Load()
{
    TxtID->clear();
    TxtIPAddress->clear();
    TxtNote->clear();
    CboPonto->clear();
    Recordset rs;
    if (BasData::OpenRecordset(rs, PontoData::branchesQuery()))
        for (int r = 0; r < rs.rowCount(); ++r)
            CboPonto->addItem(rs.value(r, QStringLiteral("Name")).toString(), rs.value(r, QStringLiteral("ID")).toInt());
    // No branch is selected to begin with. A new terminal then starts with none, and Save passes
    // no branch unless one is chosen.
    CboPonto->setCurrentIndex(-1);
    if (m_isNew)
        return;
    Recordset t;
    // A failed or empty read leaves every box blank, as for a new terminal.
    if (!BasData::OpenRecordset(t, TessipData::terminalQuery(m_maquinaId)) || t.isEmpty())
        return;
    TxtID->setText(QString::number(t.value(0, QStringLiteral("ID")).toLongLong()));
    TxtIPAddress->setText(t.value(0, QStringLiteral("IP")).toString());
    TxtNote->setText(t.value(0, QStringLiteral("Note")).toString());
    // findData gives -1 when the stored branch is not in the list, which leaves the combo empty.
    CboPonto->setCurrentIndex(CboPonto->findData(t.value(0, QStringLiteral("PontoID")).toInt()));
}

void FrmTessipEditor::CmdSave_Click()
{
    if (!BasSecurity::requireRight(Right::MoveToBranchAndTerminals, nullptr, QStringLiteral("terminal editor")))
        return;
    // ponto stays empty when no branch is chosen, and validate decides whether that is acceptable.
    std::optional<int> ponto;
    if (CboPonto->currentIndex() >= 0)
        ponto = CboPonto->currentData().toInt();
    const std::optional<TessipData::Terminal> terminal =
        TessipData::validate(TxtID->text(), TxtIPAddress->text(), ponto, TxtNote->text());
    if (!terminal) {
        MsgBox(checkValuesText(), MsgIcon::Information);
        return;
    }
    // For an edit this is the ID the editor was opened with, which may differ from the one now
    // typed. A new terminal passes none.
    const std::optional<qint32> oldId = m_isNew ? std::nullopt : std::optional<qint32>(m_maquinaId);
    QString error;
    QString refusal;
    if (!TessipData::save(*terminal, oldId, &error, &refusal)) {
        // A non-empty refusal is a message for the operator and is shown without logging. Any
        // other failure is logged with error, and a fixed conflict message is shown.
        if (!refusal.isEmpty()) {
            MsgBox(refusal, MsgIcon::Information);
            return;
        }
        Log::failure(QStringLiteral("terminal editor"),
                     QStringLiteral("terminal %1 not saved: %2").arg(QString::number(terminal->id), error));
        MsgBox(QStringLiteral("O dispositivo Maqiona ID est fazendo conflito em seu sistema.\nPlease try again."),
               MsgIcon::Critical);
        return; // what was typed stays
    }
    // The branch goes out as the combo's visible name, not its ID, because it is written straight
    // into the list row.
    emit SaveComplete(terminal->id, terminal->ip, CboPonto->currentText(), terminal->note, m_isNew);
    accept();
}

void FrmTessipEditor::CmdTest_Click()
{
    // m_testing also stops a second test from starting while one is still running.
    if (isCorlanth() || m_testing)
        return; // Corlanth tests no terminal
    const std::optional<qint32> machine = TessipData::machineNumber(TxtID->text());
    if (!machine) {
        MsgBox(checkValuesText(), MsgIcon::Information);
        return;
    }
    const QString address = TxtIPAddress->text().trimmed();
    // taken starts at no and back at yes. If taking the terminal fails, only that failure is
    // reported, and the give-back message never appears.
    Terminals::Answer taken = Terminals::Answer::no();
    Terminals::Answer back = Terminals::Answer::yes();
    {
        // The wait cursor ends with this block, so it is gone before any message box appears.
        WaitCursor wait;
        m_testing = true;
        CmdTest->setEnabled(false);
        // The lambda writes taken and back through references; both are read right after this call
        // returns.
        runOffThread([&] {
            const std::shared_ptr<Terminals::TerminalDriver> terminal = Terminals::openTerminal(address);
            terminal->SetIPAddress(address, Terminals::DefaultPort);
            // Taking the terminal with EnableDevice(…, false) is the test. A true answer means the
            // address answered for that machine number.
            taken = terminal->EnableDevice(*machine, false);
            // Given back at once, before anyone reads the message.
            if (taken.isTrue())
                back = terminal->EnableDevice(*machine, true);
        });
        CmdTest->setEnabled(true);
        m_testing = false;
    }
    if (!taken.isTrue()) {
        Log::failure(QStringLiteral("terminal test"),
                     QStringLiteral("%1 at %2: %3").arg(QString::number(*machine), address, taken.toString()));
        MsgBox(QStringLiteral("Nao pode conectar ao maquina especificada."), MsgIcon::Exclamation);
        return;
    }
    MsgBox(QStringLiteral("Conexao tem sucesso."), MsgIcon::Information);
    // The success message comes first; this second message appears only when giving the terminal
    // back failed.
    if (!back.isTrue())
        MsgBox(QStringLiteral("The terminal %1 could not be given back: %2").arg(*machine).arg(back.toString()),
               MsgIcon::Critical);
}

// The close box is refused during a test, as reject is, so the dialog cannot close while the
// worker is still using its values.
void FrmTessipEditor::closeEvent(QCloseEvent *event)
{
    if (m_testing) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void FrmTessipEditor::reject()
{
    if (!m_testing)
        QDialog::reject();
}
