// The terminal manager and its editor: the list of every branch's terminals, new terminals and
// duplicates, renumbering in place, the checks before a save, and the connection test.
#include "FrmTessip.h"
#include "FrmTessipEditor.h"
#include "TerminalWindowFixture.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace Terminals;

namespace {

// Compared word for word. Conflict is shown for a machine number that is already in use.
const QString CheckValues = QStringLiteral("Por favor confira cada valor...");
const QString Conflict = QStringLiteral("O dispositivo Maqiona ID est fazendo conflito em seu sistema.\nPlease try again.");

// This collects column c of every top-level row, from top to bottom.
QStringList column(const QTreeWidget *list, int c)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(c);
    return out;
}

} // namespace

class FrmTessipTest : public TerminalWindowFixture {
protected:
    void TearDown() override
    {
        m_window.reset();
        TerminalWindowFixture::TearDown();
    }

    // The manager is built, loaded and shown once per test. Later calls give the same window.
    FrmTessip &manager()
    {
        if (!m_window) {
            m_window = std::make_unique<FrmTessip>();
            m_window->Load();
            m_window->show();
        }
        return *m_window;
    }

    // The editor as its ShowDialog leaves it, without the modal loop.
    FrmTessipEditor &openEditor(bool isNew, qint32 id = 0)
    {
        // Load runs after both setters, so it fills the fields for a new terminal or for machine
        // id.
        FrmTessipEditor *e = manager().editor();
        e->setIsNew(isNew);
        e->setMaquinaID(id);
        e->Load();
        e->show();
        return *e;
    }

    static void fill(FrmTessipEditor &e, const QString &id, const QString &ip, int pontoId, const QString &note)
    {
        e.TxtID->setText(id);
        e.TxtIPAddress->setText(ip);
        // findData looks up the branch by its id. An id that is not in the combo gives -1, which
        // leaves no branch chosen, as in the cases with ponto 0.
        e.CboPonto->setCurrentIndex(e.CboPonto->findData(pontoId));
        e.TxtNote->setText(note);
    }

    std::unique_ptr<FrmTessip> m_window;
};

TEST_P(FrmTessipTest, ListsEveryBranchsTerminalsInNumberOrder)
{
    FrmTessip &w = manager();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Fingerprint device manager"));
    QStringList headers;
    for (int c = 0; c < w.LvTessip->columnCount(); ++c)
        headers << w.LvTessip->headerItem()->text(c);
    EXPECT_EQ(headers, (QStringList{"ID", "Ponto", "IP Endreco", QString::fromUtf8("Descriçao")}));
    EXPECT_EQ(column(w.LvTessip, 0), (QStringList{"5", "6", "9"}));
    EXPECT_EQ(column(w.LvTessip, 1), (QStringList{"Central", "Harbour", "North"})); // not only the operator's
    EXPECT_EQ(column(w.LvTessip, 2), (QStringList{"sim:gate-5", "sim:gate-6", "10.0.0.9"}));
    EXPECT_EQ(column(w.LvTessip, 3), (QStringList{"Entrada", "", QString::fromUtf8("Armazém")}));
}

TEST_P(FrmTessipTest, ANewTerminalGoesAtTheEndAndADuplicateNumberAddsNothing)
{
    FrmTessip &w = manager();
    TestPrompter p;
    FrmTessipEditor &e = openEditor(true);
    EXPECT_TRUE(e.TxtID->text().isEmpty());
    EXPECT_EQ(e.CboPonto->currentIndex(), -1);
    // The combo lists every branch, three here, and none is chosen for a new terminal.
    EXPECT_EQ(e.CboPonto->count(), 3);

    // Number 6 belongs to another terminal, so the save shows Conflict and the editor stays open.
    fill(e, QStringLiteral("6"), QStringLiteral("10.0.0.66"), 1, QStringLiteral("Portaria"));
    e.CmdSave_Click();
    EXPECT_EQ(p.texts(), QStringList{Conflict});
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.TxtIPAddress->text(), QStringLiteral("10.0.0.66")); // what was typed stays
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Maquina")), 3);
    EXPECT_EQ(w.LvTessip->topLevelItemCount(), 3);

    p.clear();
    // The spaces around both values are trimmed, and the largest qint32 is accepted as a number.
    // Branch 2 is Harbour.
    fill(e, QStringLiteral(" 2147483647 "), QStringLiteral("  10.0.0.66 "), 2, QStringLiteral("Portaria"));
    e.CmdSave_Click();
    EXPECT_TRUE(p.shown.isEmpty());
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(column(w.LvTessip, 0), (QStringList{"5", "6", "9", "2147483647"}));
    EXPECT_EQ(w.LvTessip->topLevelItem(3)->text(1), QStringLiteral("Harbour"));
    EXPECT_EQ(w.LvTessip->topLevelItem(3)->text(2), QStringLiteral("10.0.0.66"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Maquina WHERE ID = 2147483647 AND IP = '10.0.0.66' AND PontoID = 2")),
              1);
    // Filled again, the list is in number order.
    w.Load();
    // After the reload, 2147483647 sorts last by number, even though as text it would come before
    // "5".
    EXPECT_EQ(column(w.LvTessip, 0).last(), QStringLiteral("2147483647"));
}

TEST_P(FrmTessipTest, APortOutsideItsRangeOrAnAddressAnotherTerminalHasIsRefused)
{
    FrmTessip &w = manager();
    TestPrompter p;
    const QString port = QStringLiteral("The port after \":\" in the address must be a number from 1 to 65535.");
    struct Case {
        const char *ip;
        QString message;
    };
    const QList<Case> cases{
        {"127.0.0.1:70000", port},
        {"127.0.0.1:0", port},
        {"10.0.0.20:", port},
        {"10.0.0.20:abc", port},
        {"127.0.0.1:999999", port},
        {"sim:gate-5", QStringLiteral("The terminal 5 already has the address sim:gate-5.")},
        {" 10.0.0.9:5005 ", QStringLiteral("The terminal 9 already has the address 10.0.0.9.")},
        {"10.0.0.9:05005", QStringLiteral("The terminal 9 already has the address 10.0.0.9.")},
        {"SIM:Gate-6", QStringLiteral("The terminal 6 already has the address sim:gate-6.")},
        {" sim:gate-6", QStringLiteral("The terminal 6 already has the address sim:gate-6.")},
    };
    FrmTessipEditor &e = openEditor(true);
    // One editor is used for every case. Each refused save leaves it open, and the table still
    // holds three terminals.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ip);
        p.clear();
        fill(e, QStringLiteral("20"), QString::fromUtf8(c.ip), 1, QString());
        e.CmdSave_Click();
        EXPECT_EQ(p.texts(), QStringList{c.message});
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Maquina")), 3);
    }
    // The highest port is a port; an edit keeps its own address.
    p.clear();
    fill(e, QStringLiteral("20"), QStringLiteral("127.0.0.1:65535"), 1, QString());
    e.CmdSave_Click();
    EXPECT_TRUE(p.shown.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Maquina WHERE ID = 20 AND IP = '127.0.0.1:65535'")), 1);
    w.LvTessip->setCurrentItem(w.LvTessip->topLevelItem(2));
    // Terminal 9 keeps its own address, and the save is not refused as a duplicate of itself.
    FrmTessipEditor &edit = openEditor(false, 9);
    EXPECT_EQ(edit.TxtIPAddress->text(), QStringLiteral("10.0.0.9"));
    edit.TxtNote->setText(QStringLiteral("Armazém 2"));
    edit.CmdSave_Click();
    EXPECT_TRUE(p.shown.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Maquina WHERE ID = 9 AND Note = ?"), {QStringLiteral("Armazém 2")}), 1);
}

TEST_P(FrmTessipTest, RenumberingATerminalChangesItsRowInPlace)
{
    FrmTessip &w = manager();
    w.LvTessip->setCurrentItem(w.LvTessip->topLevelItem(0));
    FrmTessipEditor &e = openEditor(false, 5);
    EXPECT_EQ(e.TxtID->text(), QStringLiteral("5"));
    EXPECT_EQ(e.TxtIPAddress->text(), QStringLiteral("sim:gate-5"));
    EXPECT_EQ(e.TxtNote->text(), QStringLiteral("Entrada"));
    EXPECT_EQ(e.CboPonto->currentText(), QStringLiteral("Central"));
    // This row records machine 5, to show that a renumber does not change rows already read.
    exec("INSERT INTO Attendance (EmployeeID, MaquinaID, Time, UserID) VALUES (201, 5, '2011-03-05 08:00:00', 7)");

    TestPrompter p;
    // Renumbering onto a number that is taken: the conflict, and nothing changes.
    e.TxtID->setText(QStringLiteral("9"));
    e.CmdSave_Click();
    EXPECT_EQ(p.texts(), QStringList{Conflict});
    // Number 7 is free. The prompt list still holds only the first Conflict, so this save added no
    // message.
    e.TxtID->setText(QStringLiteral("7"));
    e.CmdSave_Click();
    EXPECT_EQ(p.texts(), QStringList{Conflict});
    // The renumbered terminal keeps its place at the top instead of moving to the end.
    EXPECT_EQ(column(w.LvTessip, 0), (QStringList{"7", "6", "9"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Maquina WHERE ID IN (5, 7)")), 1);
    // count gives the first column of the first row, here the ID of the terminal with that
    // address.
    EXPECT_EQ(count(QStringLiteral("SELECT ID FROM Maquina WHERE IP = 'sim:gate-5'")), 7);
    // Records read before keep the old number.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance WHERE MaquinaID = 5")), 1);
}

TEST_P(FrmTessipTest, ValuesThatDoNotCheckWriteNothing)
{
    struct Case {
        const char *id;
        const char *ip;
        int ponto; // 0: none chosen
    };
    // Refused values: a blank address, an id with letters or an inner space, no branch, zero, a
    // negative number, an empty id, one above the qint32 maximum, and an over-long id with a bad
    // address.
    const Case cases[] = {
        {"12", "   ", 1},        {"12a", "10.0.0.12", 1}, {"12", "10.0.0.12", 0},         {"0", "10.0.0.12", 1},
        {"-3", "10.0.0.12", 1},  {"", "10.0.0.12", 1},    {"2147483648", "10.0.0.12", 1}, {"1 2", "10.0.0.12", 1},
        {"99999999999", "x", 1},
    };
    // Both editions refuse the same values. Only the wording of the message differs.
    for (const Edition ed : {Edition::Pelmora, Edition::Corlanth}) {
        setEdition(ed);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.id) + " / " + c.ip);
            TestPrompter p;
            FrmTessipEditor &e = openEditor(true);
            fill(e, QString::fromUtf8(c.id), QString::fromUtf8(c.ip), c.ponto, QString());
            e.CmdSave_Click();
            EXPECT_EQ(p.texts(),
                      QStringList{ed == Edition::Pelmora ? CheckValues : QStringLiteral("Por favor confirma cada valor...")});
            EXPECT_EQ(p.shown[0].icon, MsgIcon::Information);
            EXPECT_TRUE(e.isVisible());
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Maquina")), 3);
        }
    }
}

TEST_P(FrmTessipTest, TheConnectionTestSaysWhetherTheTerminalAnswersAndGivesItBack)
{
    FrmTessipEditor &e = openEditor(true);
    TestPrompter p;
    // A terminal kept in the simulator folder, switched off: no connection, and a normal pointer.
    auto off = twelvePunches(12);
    off->setOnline(false);
    QDir().mkpath(simDir());
    // The terminal is saved in the simulator folder, where the sim:gate-12 address finds it
    // switched off.
    ASSERT_TRUE(off->save(simulatorFile(simDir(), QStringLiteral("gate-12")), nullptr));
    fill(e, QStringLiteral("12"), QStringLiteral("sim:gate-12"), 1, QString());
    e.CmdTest_Click();
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Nao pode conectar ao maquina especificada.")});
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Exclamation);
    // After the failure the cursor is restored and the test button is enabled again.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(e.CmdTest->isEnabled());

    // One that answers: taken out of use and given back, nothing written.
    auto on = twelvePunches(12);
    terminal = on;
    p.clear();
    e.CmdTest_Click();
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Conexao tem sucesso.")});
    // The test sets the address with port 5005, takes machine 12 out of use and gives it back.
    EXPECT_EQ(on->callLog(),
              (QStringList{"SetIPAddress(sim:gate-12, 5005)", "EnableDevice(12, False)", "EnableDevice(12, True)"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Maquina")), 3);

    // No saved terminal is needed, but a machine number is.
    p.clear();
    e.TxtID->setText(QStringLiteral("twelve"));
    e.CmdTest_Click();
    EXPECT_EQ(p.texts(), QStringList{CheckValues});

    // Corlanth tests nothing.
    setEdition(Edition::Corlanth);
    p.clear();
    on->resetCounts();
    e.TxtID->setText(QStringLiteral("12"));
    e.CmdTest_Click();
    EXPECT_TRUE(p.shown.isEmpty());
    EXPECT_TRUE(on->callLog().isEmpty());
}

TEST_P(FrmTessipTest, CancelCloseAndEscSaveNothingAndRaiseNoEvent)
{
    FrmTessip &w = manager();
    FrmTessipEditor &e = openEditor(true);
    int events = 0;
    // This counts every SaveComplete the editor raises.
    QObject::connect(&e, &FrmTessipEditor::SaveComplete, [&] { ++events; });
    fill(e, QStringLiteral("40"), QStringLiteral("10.0.0.40"), 1, QString());
    // Cancel closes the editor without saving.
    e.CmdCancel->click();
    EXPECT_FALSE(e.isVisible());
    FrmTessipEditor &again = openEditor(true);
    EXPECT_TRUE(again.TxtID->text().isEmpty()); // every opening starts afresh
    fill(again, QStringLiteral("40"), QStringLiteral("10.0.0.40"), 1, QString());
    // Escape also closes it without saving or raising SaveComplete.
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(events, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Maquina")), 3);
    EXPECT_EQ(w.LvTessip->topLevelItemCount(), 3);
}

HR_INSTANTIATE_ENGINES(FrmTessipTest);
