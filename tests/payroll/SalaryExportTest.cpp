// Corlanth's salary export from the salary printing window: the XML rowset and the Excel
// workbook of the month's salaries of the ticked branches, and what stops them before a file.
#include "SalaryExport.h"
#include "AdoRowsetReader.h"
#include "BasData.h"
#include "BasMain.h"
#include "BasReport.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "FrmRptSalary.h"
#include "FullDevice.h"
#include "Money.h"
#include "Rights.h"
#include "TestDatabase.h"
#include "TestLogin.h"
#include "TestPrompter.h"
#include "XlsxSheetReader.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace Db;

namespace {

// Unlike the browser fixture, this one prepares the window in setup, so every test starts with the
// window open and March chosen. Each export goes into m_out, a temporary folder that files()
// inspects.
class SalaryExportTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        setEdition(Edition::Corlanth);
        BasSecurity::ResetLoginState();
        TestLogin::logIn({.id = 1, .rights = {int(Right::FinanceReports)}});
        BasMain::WorkDate = QDate(2024, 3, 10);
        BasData::ReportPath = QStringLiteral(HR_REPORT_FOLDER "/");
        BasReport::SetLocalReportFolder(QStringLiteral(HR_REPORT_FOLDER "/"));
        BasReport::ReadReportsLocally = false;
        // By id the branches are Sede 1, Armazém 2 and Lobito 3. Sorted by name they read Armazém,
        // Lobito, Sede, which is why ticking Sede and Armazém gives "(2,1)".
        run("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (1, 'Sede', 1), (2, 'Armazém', 0), (3, 'Lobito', 0)");
        run("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Gerente', 240000), (2, 'Caixa', 150000)");
        run("INSERT INTO Banco (ID, Name) VALUES (1, 'BFA'), (3, 'BAI')");
        // Zeca's name holds quotes and an ampersand. The XML export must escape them and read back
        // the same text.
        run("INSERT INTO Employee (ID, Name, PontoID, CategoryID) VALUES (12, 'Zeca \"Grande\" & Filhos', 1, 1), (7, 'Ana', 1, "
            "2), "
            "(31, 'Nuno', 1, 2), (5, 'Bruno', 2, 2), (8, 'Carla', 3, 1)");
        // March 2024 in the head office and the warehouse (Ana in cash, without a bank or an
        // account); Carla in Lobito. Nuno's net pay carries the month above a billion.
        run("INSERT INTO Salary (EmployeeID, MonthID, YearID, PontoID, CategoryID, BancoID, NoConta, Base, Subido, IRT, SS, "
            "NetUSD) "
            "VALUES (12, 3, 2024, 1, 1, 1, '0012 3456', 240000, 20000.5, 18340.08, 7200, 257660.42), "
            "(7, 3, 2024, 1, 2, NULL, NULL, 150000, 0, 12750, 4500, 131250), "
            "(31, 3, 2024, 1, 2, 3, '0031', 150000, 0, 0, 0, 1234567890.12), "
            "(5, 3, 2024, 2, 2, 1, '0005', 150000, 0, 12750, 4500, 132750.99), "
            "(8, 3, 2024, 3, 1, 1, '0008', 240000, 0, 18340.08, 7200, 214459.92)");
        // Setup stops if the temporary folder could not be made, since every test writes its
        // exports there.
        ASSERT_TRUE(m_out.isValid());
        m_window = std::make_unique<FrmRptSalary>();
        // Prepare is asserted here, so a refused or failed opening stops every test of the fixture
        // before it clicks anything.
        ASSERT_TRUE(m_window->Prepare());
    }
    void TearDown() override
    {
        // The window is dropped before the report folder, login state and edition are reset.
        m_window.reset();
        BasReport::SetLocalReportFolder(QString());
        BasSecurity::ResetLoginState();
        // The edition goes back to Pelmora so that Corlanth does not carry over into later tests.
        setEdition(Edition::Pelmora);
        DbTest::TearDown();
    }

    static void run(const char *sql)
    {
        const Result r = exec(sql);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    }
    // Every top-level item whose text matches exactly is checked. The other items are untouched,
    // and an unknown name changes nothing.
    static void tick(QTreeWidget *list, const QString &text)
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == text)
                list->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }
    // findData gives -1 for a month that is not in the list, and setCurrentIndex(-1) then leaves
    // no month chosen.
    void chooseMonth(int month) { m_window->CboMonth->setCurrentIndex(m_window->CboMonth->findData(month)); }
    QString out(const QString &name) const { return m_out.filePath(name); }
    // Hidden entries are listed too, so a hidden leftover beside the export would also show up.
    QStringList files() const { return QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden); }
    // This gives an empty array when the file cannot be opened, so a missing file fails the
    // comparison instead of throwing.
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<FrmRptSalary> m_window;
    QTemporaryDir m_out;
};
HR_INSTANTIATE_ENGINES(SalaryExportTest);

TEST_P(SalaryExportTest, CmdExport_To_XMLSavesTheStatementRowsAsTheyReadBack)
{
    FrmRptSalary &w = *m_window;
    // With no branch ticked the selection text is empty.
    EXPECT_EQ(w.SelectedBranches(), QString());
    tick(w.LvPonto, QStringLiteral("Sede"));
    tick(w.LvPonto, QStringLiteral("Armazém"));
    EXPECT_EQ(w.SelectedBranches(), QStringLiteral("(2,1)")); // in list order: Corlanth lists by name
    TestPrompter p;
    p.answerFile(out(QStringLiteral("maio")));
    w.CmdExport_To_XML->click();
    EXPECT_EQ(p.fileTitles, QStringList{QStringLiteral("Exportar...")});
    ASSERT_EQ(p.texts(), QStringList{QStringLiteral("Ja esta.")});
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Information);
    // The XML export keeps the chosen name without adding an extension. The Excel export appends
    // ".xlsx".
    EXPECT_EQ(files(), QStringList{QStringLiteral("maio")}) << "the name is used as chosen";

    const AdoRowset back = AdoRowset::read(readFile(out(QStringLiteral("maio"))));
    ASSERT_TRUE(back.ok()) << qPrintable(back.error);
    Recordset expected;
    // The expected rows come from the same statement for branches 1 and 2 in March 2024. That
    // gives four rows: Zeca, Ana and Nuno of Sede, and Bruno of Armazém. Carla is in Lobito and is
    // left out.
    ASSERT_TRUE(query(SalaryExport::statement({1, 2}, 3, 2024), expected, nullptr, Numbers::Exact));
    ASSERT_EQ(expected.rowCount(), 4);
    ASSERT_EQ(back.columns.size(), expected.fieldCount());
    ASSERT_EQ(back.rows.size(), expected.rowCount());
    const QStringList money = {"Base",  "Subido", "Bonus", "Premio", "Transport", "OtherBonus", "ExtraTime",  "Family",
                               "Gross", "IRT",    "SS",    "FaltaP", "FaltaC",    "Absence",    "Emprestimo", "NETUSD"};
    for (int c = 0; c < expected.fieldCount(); ++c) {
        const QString name = back.columns[c].name;
        // Names are compared without regard to case, because the engines spell the view's columns
        // differently. Column numbers start at 1.
        EXPECT_EQ(name.compare(expected.fields()[c], Qt::CaseInsensitive), 0) << qPrintable(name);
        EXPECT_EQ(back.columns[c].number, c + 1);
        EXPECT_FALSE(back.columns[c].type.isEmpty()) << qPrintable(name);
        const bool isMoney = money.contains(name, Qt::CaseInsensitive);
        if (isMoney) { // decimals of two places on either engine
            EXPECT_EQ(back.columns[c].type, QStringLiteral("number"));
        }
        for (int r = 0; r < expected.rowCount(); ++r) {
            const QVariant v = expected.value(r, c);
            const QHash<QString, QString> &row = back.rows[r];
            // A NULL value, such as Ana's bank and account, appears as no attribute at all in the
            // row, not as an empty one.
            if (v.isNull()) {
                EXPECT_FALSE(row.contains(name)) << qPrintable(name) << " row " << r << ": a Null is left out";
            } else if (isMoney) {
                // Amounts are compared as Money values, so a difference in trailing zeros or
                // decimal form between the engines does not matter.
                EXPECT_EQ(Money::fromDecimal(row.value(name)), Money::fromDb(v))
                    << qPrintable(name) << " " << qPrintable(row.value(name));
            } else {
                EXPECT_EQ(row.value(name), v.toString()) << qPrintable(name) << " row " << r;
            }
        }
    }
    // Named as the view spells them on either engine.
    EXPECT_EQ(back.columns.value(2).name, QStringLiteral("Name"));
    EXPECT_EQ(back.columns.value(28).name, QStringLiteral("NETUSD"));
    EXPECT_EQ(back.rows[3].value(QStringLiteral("Name")), QStringLiteral("Zeca \"Grande\" & Filhos"));
    // "1234567890.12" is 13 characters long. Taking only the first 13 characters ignores any extra
    // digits an engine adds.
    EXPECT_EQ(back.rows[2].value(QStringLiteral("NETUSD")).left(13), QStringLiteral("1234567890.12"));
}

TEST_P(SalaryExportTest, AMonthWithoutSalariesGivesTheSchemaAndNoRows)
{
    FrmRptSalary &w = *m_window;
    tick(w.LvPonto, QStringLiteral("Sede"));
    chooseMonth(1);
    TestPrompter p;
    p.answerFile(out(QStringLiteral("janeiro.xml")));
    w.CmdExport_To_XML->click();
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Ja esta.")});
    const AdoRowset back = AdoRowset::read(readFile(out(QStringLiteral("janeiro.xml"))));
    ASSERT_TRUE(back.ok()) << qPrintable(back.error);
    QSqlRecord view;
    // A WHERE clause that is never true returns the view's columns without any rows. This gives
    // the column count an empty export must still carry.
    ASSERT_TRUE(resultColumns(SqlText(QStringLiteral("SELECT * FROM VwSalary WHERE 1 = 0")), view));
    EXPECT_EQ(back.columns.size(), view.count());
    // sawData shows that the data section was written even though it holds no rows.
    EXPECT_TRUE(back.sawData);
    EXPECT_TRUE(back.rows.isEmpty());
}

TEST_P(SalaryExportTest, ExportsStopBeforeTheDialogWithoutBranchOrMonthAndACancelIsSilent)
{
    FrmRptSalary &w = *m_window;
    const struct {
        QPushButton *button;
        const char *noBranch;
    } buttons[] = {{w.CmdExport_To_XML, "Seleciona pontos(Filials) primeiro."}, {w.CmdToExcel, "Seleciona pontos primeiro."}};
    for (const auto &b : buttons) {
        TestPrompter p;
        b.button->click();
        EXPECT_EQ(p.texts(), QStringList{QString::fromUtf8(b.noBranch)});
        EXPECT_EQ(p.shown.value(0).icon, MsgIcon::Exclamation);
        EXPECT_TRUE(p.fileTitles.isEmpty()) << "no dialog without a branch";
    }
    tick(w.LvPonto, QStringLiteral("Sede"));
    // Index -1 leaves no month chosen while a branch is ticked, so the month guard is the next one
    // reached.
    w.CboMonth->setCurrentIndex(-1);
    for (const auto &b : buttons) {
        TestPrompter p;
        b.button->click();
        EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Seleciona o mes.")});
        EXPECT_TRUE(p.fileTitles.isEmpty());
    }
    chooseMonth(3);
    for (const auto &b : buttons) {
        TestPrompter p;
        // An empty answer from the file dialog counts as a cancel. The dialog is shown once, and
        // then nothing is said.
        p.answerFile(QString()); // cancelled
        b.button->click();
        EXPECT_EQ(p.fileTitles.size(), 1);
        EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
    }
    // Without the right to the salary printouts nothing is asked.
    BasSecurity::UserRights = {};
    for (const auto &b : buttons) {
        TestPrompter p;
        b.button->click();
        EXPECT_TRUE(p.fileTitles.isEmpty());
        EXPECT_EQ(p.shown.value(0).icon, MsgIcon::Critical);
    }
    // No case in this test left a file in the folder.
    EXPECT_TRUE(files().isEmpty());
}

TEST_P(SalaryExportTest, CmdExport_To_XMLThatCannotReadOrWriteSaysSoAndLeavesNoFile)
{
    FrmRptSalary &w = *m_window;
    tick(w.LvPonto, QStringLiteral("Sede"));
    {
        // A file that cannot be written: the reason, as a warning, and no "Ja esta.".
        TestPrompter p;
        // The chosen path lies in a folder that does not exist, so opening it for writing fails
        // after the dialog.
        p.answerFile(out(QStringLiteral("no-such-folder/maio.xml")));
        w.CmdExport_To_XML->click();
        ASSERT_EQ(p.shown.size(), 1);
        EXPECT_TRUE(p.shown[0].text.contains(QStringLiteral("maio.xml"))) << qPrintable(p.shown[0].text);
        EXPECT_EQ(p.shown[0].icon, MsgIcon::Exclamation);
    }
    {
        // Rows that cannot be read: the engine's text, then "Exportar falhou.".
        run("DROP VIEW VwSalary");
        TestPrompter p;
        p.answerFile(out(QStringLiteral("maio.xml")));
        w.CmdExport_To_XML->click();
        ASSERT_EQ(p.shown.size(), 2) << qPrintable(p.texts().join(QLatin1Char('|')));
        EXPECT_EQ(p.shown[1].text, QStringLiteral("Exportar falhou."));
        EXPECT_EQ(p.shown[1].icon, MsgIcon::Critical);
    }
    // Neither failure left a file behind, partial or otherwise.
    EXPECT_TRUE(files().isEmpty());
}

TEST_P(SalaryExportTest, CmdToExcelWritesTheHeadingAndANumericLinePerSalary)
{
    FrmRptSalary &w = *m_window;
    tick(w.LvPonto, QStringLiteral("Sede"));
    tick(w.LvPonto, QStringLiteral("Armazém"));
    TestPrompter p;
    p.answerFile(out(QStringLiteral("maio")));
    w.CmdToExcel->click();
    ASSERT_EQ(p.texts(), QStringList{QStringLiteral("Exportação Concluída")});
    // The Excel export completes the name "maio" with ".xlsx".
    EXPECT_EQ(files(), QStringList{QStringLiteral("maio.xlsx")});

    const XlsxSheet sheet = XlsxSheet::read(out(QStringLiteral("maio.xlsx")));
    ASSERT_TRUE(sheet.ok()) << qPrintable(sheet.error);
    // There are five rows: the heading and one row per salary of Sede and Armazém.
    ASSERT_EQ(sheet.rows.size(), 5);
    QStringList heading;
    for (const XlsxSheet::Cell &c : sheet.rows[0])
        heading << c.text;
    // Columns are found by their heading text. The test fixes only Pass as the first column and
    // the order of the others relative to each other.
    const int pass = heading.indexOf(QStringLiteral("Pass")), name = heading.indexOf(QStringLiteral("Nome"));
    const int net = heading.indexOf(QStringLiteral("Líquido")), account = heading.indexOf(QStringLiteral("Conta"));
    ASSERT_EQ(pass, 0) << qPrintable(heading.join(QLatin1Char('|')));
    ASSERT_GT(name, pass);
    ASSERT_GT(net, name);
    ASSERT_GT(account, net);
    // By branch, then name: Armazém's Bruno, then Ana, Nuno and Zeca of the head office.
    const struct {
        const char *pass, *name, *net, *account;
    } lines[] = {
        {"5", "Bruno", "132750.99", "0005"},
        {"7", "Ana", "131250", nullptr},
        {"31", "Nuno", "1234567890.12", "0031"},
        {"12", "Zeca \"Grande\" & Filhos", "257660.42", "0012 3456"},
    };
    for (int i = 0; i < 4; ++i) {
        const auto &l = lines[i];
        // Rows are offset by 1 to skip the heading.
        EXPECT_TRUE(sheet.cell(i + 1, pass).isNumber);
        EXPECT_EQ(sheet.cell(i + 1, pass).text, QLatin1String(l.pass));
        EXPECT_EQ(sheet.cell(i + 1, name).text, QLatin1String(l.name));
        EXPECT_TRUE(sheet.cell(i + 1, net).isNumber) << i;
        // Net pay is compared as a double and checked for the two-decimal thousands format. Nuno's
        // 1234567890.12 must keep its cents.
        EXPECT_DOUBLE_EQ(sheet.cell(i + 1, net).text.toDouble(), QByteArray(l.net).toDouble()) << i;
        EXPECT_EQ(sheet.cell(i + 1, net).format, QStringLiteral("#,##0.00"));
        // An account number is text, leading zeros and all.
        EXPECT_FALSE(sheet.cell(i + 1, account).isNumber);
        // Ana has a NULL account, which becomes an empty text cell.
        EXPECT_EQ(sheet.cell(i + 1, account).text, l.account ? QLatin1String(l.account) : QLatin1String(""));
    }
}

TEST_P(SalaryExportTest, CmdToExcelAsksBeforeReplacingTheCompletedName)
{
    FrmRptSalary &w = *m_window;
    // Lobito holds only Carla, so a replaced workbook has the heading and a single row.
    tick(w.LvPonto, QStringLiteral("Lobito"));
    {
        QFile f(out(QStringLiteral("maio.xlsx")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("older");
    }
    for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        TestPrompter p;
        // The answer has no extension, so the clash is found only after ".xlsx" is added to the
        // name.
        p.answerFile(out(QStringLiteral("maio"))); // the dialog asked about "maio" alone
        p.answer(answer);
        w.CmdToExcel->click();
        ASSERT_GE(p.shown.size(), 1);
        EXPECT_EQ(p.shown[0].buttons, MsgButtons::YesNo);
        EXPECT_TRUE(p.shown[0].text.contains(QStringLiteral("maio.xlsx"))) << qPrintable(p.shown[0].text);
        if (answer == MsgAnswer::No) {
            EXPECT_EQ(p.shown.size(), 1);
            // Answering No shows no further message and leaves the older file as it was.
            EXPECT_EQ(readFile(out(QStringLiteral("maio.xlsx"))), QByteArray("older"));
        } else {
            EXPECT_EQ(p.texts().value(1), QStringLiteral("Exportação Concluída"));
            // Answering Yes replaces the file with a workbook of two rows: the heading and Carla.
            EXPECT_EQ(XlsxSheet::read(out(QStringLiteral("maio.xlsx"))).rows.size(), 2);
        }
    }
}

// Both exports into a folder on a full disk: the operator reads that the disk is full (not
// "Erro desconhecido" nor the workbook library's "Zip generic error"), and an older file of the
// name keeps every byte, with no temporary beside it.
class WholeFileWriter : public SalaryExportTest {};
HR_INSTANTIATE_ENGINES(WholeFileWriter);

TEST_P(WholeFileWriter, AnExportOnAFullDiskSaysTheDiskIsFullAndKeepsTheOlderFile)
{
    FullDevice device;
    // The test stops here if the full device could not be set up, and shows the device's reason.
    ASSERT_TRUE(device.isValid()) << qPrintable(device.why());
    if (!device.isMounted() && engine() == Db::Engine::SQLite)
        GTEST_SKIP() << "needs a small device of its own (the superuser mounts one): under a file-size limit the "
                        "database's own files could not grow either";
    FrmRptSalary &w = *m_window;
    tick(w.LvPonto, QStringLiteral("Sede"));
    const QByteArray older = "an older export";
    const struct {
        const char *file;
        QPushButton *button;
        QString lead; // what comes before the reason
        MsgIcon icon;
    } cases[] = {
        {"old.xml", w.CmdExport_To_XML, QString(), MsgIcon::Exclamation},
        {"old.xlsx", w.CmdToExcel, QStringLiteral("Errro line : 5\n"), MsgIcon::Critical},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = device.filePath(QLatin1String(c.file));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(older);
        }
        TestPrompter p;
        p.answerFile(path);
        // The device is filled just before the click and released right after. Only the export
        // meets the full disk, and the checks that follow can read and remove files.
        device.fill();
        c.button->click();
        device.release();
        ASSERT_EQ(p.shown.size(), 1) << qPrintable(p.texts().join(QLatin1Char('|')));
        // The message is the lead text, then the path, ": " and the device's own full-disk text,
        // with nothing else.
        EXPECT_EQ(p.shown[0].text, c.lead + path + QStringLiteral(": ") + device.fullText());
        EXPECT_EQ(p.shown[0].icon, c.icon);
        EXPECT_EQ(readFile(path), older);
        // The older file is removed, so the check below finds any other file still on the device,
        // such as a temporary left by the export.
        QFile::remove(path);
        EXPECT_TRUE(device.files().isEmpty()) << qPrintable(device.files().join(QLatin1Char(',')));
    }
}

TEST_P(SalaryExportTest, TheExportButtonsAreCorlanthOnly)
{
    // The fixture's window was built under Corlanth and shows the export frame.
    EXPECT_FALSE(m_window->FraExport->isHidden());
    setEdition(Edition::Pelmora);
    // This window is built after the switch to Pelmora, and its export frame is hidden. It goes
    // out of scope before TearDown.
    FrmRptSalary pelmora;
    EXPECT_TRUE(pelmora.FraExport->isHidden());
}

} // namespace
