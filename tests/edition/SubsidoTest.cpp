// Corlanth's subsidies: the proposal and the checks of the editor, the editor and the list.
#include "BasSecurity.h"
#include "Db.h"
#include "Dialect.h"
#include "Edition.h"
#include "EditionWindows.h"
#include "FixedClock.h"
#include "FrmSubsidoEditor.h"
#include "FrmSubsidoViewer.h"
#include "ShellCommands.h"
#include "SubsidoLogic.h"
#include "TestDatabase.h"
#include "TestLogin.h"
#include "TestPrompter.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace SubsidoLogic;

namespace {

// Keeps a picture of the window when HR_SCREENSHOT_DIR names a folder.
void saveScreenshot(QWidget *w, const QString &name)
{
    if (const QString dir = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !dir.isEmpty()) {
        w->show();
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
}

} // namespace

class SubsidoTest : public DbTest {
protected:
    static constexpr int Operator = 3;

    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        setEdition(Edition::Corlanth);
        BasSecurity::ResetLoginState();
        TestLogin::logIn({.id = Operator, .rights = {int(SubsidoLogic::SubsidyRight)}}); // the toolbar key's right
        run(QStringLiteral("INSERT INTO Ponto (ID, Name) VALUES (1, 'Ponto Central'), (2, 'Ponto Norte')"));
        ASSERT_TRUE(TestLogin::store({.id = Operator, .name = QStringLiteral("op3"), .branches = {1}}));
        run(QStringLiteral("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Tecnico', 120000), (2, 'Gerente', 450000)"));
        run(QStringLiteral("INSERT INTO Employee (ID, Name, PontoID, CategoryID, StartDate) VALUES "
                           "(12, 'Ana Silva', 1, 1, '2025-04-17'), (30, 'Rui Lopes', 1, 2, '2015-06-01'), "
                           "(40, 'Sara Mendes', 2, 2, '2020-01-01'), (50, 'Tiago Sem Data', 1, 1, NULL)"));
        run(QStringLiteral("INSERT INTO Subsido (ID, EmpID, MonthID, YearID, Amount, Type) VALUES "
                           "(1, 12, 5, 2024, 10000, 'FERIA'), (2, 40, 12, 2024, 450000, 'NATAL'), "
                           "(3, 30, 12, 2024, 4500000, 'NATAL')"));
        Db::resyncIdentity(QStringLiteral("Subsido"));
    }
    void TearDown() override
    {
        FrmSubsidoViewer::setEditorRunner({});
        BasSecurity::ResetLoginState();
        setEdition(Edition::Pelmora);
        DbTest::TearDown();
    }
    static void run(const QString &sql)
    {
        const Db::Result r = Db::exec(Db::SqlText(sql));
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    }
    // "ID:EmpID:MonthID:YearID:Amount:Type" by ID.
    static QStringList stored()
    {
        Db::Recordset rs;
        EXPECT_TRUE(
            Db::query(Db::SqlText(QStringLiteral("SELECT ID, EmpID, MonthID, YearID, Amount, Type FROM Subsido ORDER BY ID")), rs,
                      nullptr, Db::Numbers::Exact));
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << QStringLiteral("%1:%2:%3:%4:%5:%6")
                       .arg(rs.value(r, 0).toString(), rs.value(r, 1).toString(), rs.value(r, 2).toString(),
                            rs.value(r, 3).toString(), Money::fromDb(rs.value(r, 4)).toPlain(), rs.value(r, 5).toString());
        return out;
    }
    static QStringList listed(const FrmSubsidoViewer &v)
    {
        QStringList out;
        for (int i = 0; i < v.LV->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = v.LV->topLevelItem(i);
            QStringList cells;
            for (int c = 0; c < 5; ++c)
                cells << item->text(c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    static void select(FrmSubsidoViewer &v, int row)
    {
        v.LV->setCurrentItem(v.LV->topLevelItem(row));
        v.LV->topLevelItem(row)->setSelected(true);
    }
};
HR_INSTANTIATE_ENGINES(SubsidoTest);

// A new subsidy: the employee and the month give nothing until a year in range is typed; "2016"
// typed digit by digit proposes at the fourth digit only, and a fifth digit keeps the proposal.
TEST_P(SubsidoTest, FrmSubsidoEditorProposesAtTheFourthDigitAndSavesFiveColumns)
{
    FixedClock clock(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
    FrmSubsidoEditor e;
    ASSERT_TRUE(e.Prepare());
    EXPECT_EQ(e.CboMonth->count(), 12);
    EXPECT_EQ(e.CboType->count(), 2);
    EXPECT_EQ(e.CboType->itemText(0), QStringLiteral("FERIA"));
    e.ObjFrmEmp_SelectComplete(30, QStringLiteral("Rui Lopes"));
    EXPECT_EQ(e.EmployeeTag(), QStringLiteral("30"));
    e.CboMonth->setCurrentIndex(e.CboMonth->findData(6));
    EXPECT_TRUE(e.TxtAmount->text().isEmpty());

    // Rui started 2015-06-01: on 2016-06-01, 366 days = 12.2 → 12 months of 450 000.
    QStringList seen;
    e.TxtYear->setFocus();
    for (const char *key : {"2", "0", "1", "6", "7"}) {
        QTest::keyClicks(e.TxtYear, QString::fromLatin1(key));
        seen << e.TxtAmount->text();
    }
    EXPECT_EQ(seen, (QStringList{"", "", "", "450000", "450000"}));
    // A month click proposes again; an employee without a start date silently empties the box.
    e.TxtYear->setText(QStringLiteral("2016"));
    e.CboMonth->setCurrentIndex(e.CboMonth->findData(12)); // 2016-12-01: 549 days, 18.3 → 18
    EXPECT_EQ(e.TxtAmount->text(), QStringLiteral("675000"));
    saveScreenshot(&e, QStringLiteral("FrmSubsidoEditor"));
    {
        TestPrompter p;
        e.ObjFrmEmp_SelectComplete(50, QStringLiteral("Tiago Sem Data"));
        EXPECT_TRUE(e.TxtAmount->text().isEmpty());
        EXPECT_TRUE(p.shown.isEmpty());
    }
    e.ObjFrmEmp_SelectComplete(30, QStringLiteral("Rui Lopes"));

    TestPrompter p;
    int saved = 0;
    QObject::connect(&e, &FrmSubsidoEditor::SaveComplete, [&] { ++saved; });
    e.CmdSave->click();
    EXPECT_EQ(p.texts(), QStringList{"Seleciona tipe."});
    EXPECT_EQ(saved, 0);
    e.CboType->setCurrentIndex(1);
    e.CmdSave->click();
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(e.result(), QDialog::Accepted);
    EXPECT_EQ(stored().last(), QStringLiteral("4:30:12:2016:675000:NATAL"));
}

// The saved years run from 2016 to the Clock's year: with today 2025-06-10, 2015 and 2026 are
// refused, 2016 and 2025 saved.
TEST_P(SubsidoTest, FrmSubsidoEditorSavesTheYearsFrom2016ToTheClocksYear)
{
    FixedClock clock(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
    struct Case {
        const char *year;
        bool saved;
    };
    for (const Case &c : {Case{"2015", false}, Case{"2026", false}, Case{"2016", true}, Case{"2025", true}}) {
        SCOPED_TRACE(c.year);
        const QStringList before = stored();
        FrmSubsidoEditor e;
        ASSERT_TRUE(e.Prepare());
        e.ObjFrmEmp_SelectComplete(30, QStringLiteral("Rui Lopes"));
        e.CboMonth->setCurrentIndex(e.CboMonth->findData(6));
        e.TxtYear->setText(QString::fromLatin1(c.year));
        ASSERT_FALSE(e.TxtAmount->text().isEmpty());
        e.CboType->setCurrentIndex(0);
        TestPrompter p;
        e.CmdSave->click();
        if (c.saved) {
            EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
            EXPECT_EQ(stored().size(), before.size() + 1);
            EXPECT_TRUE(stored().last().contains(QStringLiteral(":30:6:%1:").arg(QString::fromLatin1(c.year))))
                << qPrintable(stored().last());
        } else {
            EXPECT_EQ(p.texts(), QStringList{"Ano invalido."});
            EXPECT_EQ(stored(), before);
        }
    }
}

// An opened row shows the amount proposed now; saving it unchanged rewrites all five columns
// with that proposal. A 14-day start gives 0, which the save refuses.
TEST_P(SubsidoTest, FrmSubsidoEditorLoadsARowAndRewritesItWithTodaysProposal)
{
    FixedClock clock(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
    run(QStringLiteral("UPDATE Subsido SET YearID = 2025, MonthID = 6 WHERE ID = 1"));
    FrmSubsidoEditor e;
    e.setRecordID(1);
    ASSERT_TRUE(e.Prepare());
    EXPECT_EQ(e.TxtEmp->text(), QStringLiteral("Ana Silva"));
    EXPECT_EQ(e.TxtYear->text(), QStringLiteral("2025"));
    EXPECT_EQ(e.CboType->currentText(), QStringLiteral("FERIA"));
    // Ana started 2025-04-17: 45 days before 1 June → 2 months of 120 000.
    EXPECT_EQ(e.TxtAmount->text(), QStringLiteral("20000"));
    TestPrompter p;
    e.CmdSave->click();
    EXPECT_TRUE(p.shown.isEmpty());
    EXPECT_EQ(stored().first(), QStringLiteral("1:12:6:2025:20000:FERIA"));

    run(QStringLiteral("UPDATE Employee SET StartDate = '2025-05-18' WHERE ID = 12"));
    FrmSubsidoEditor again;
    again.setRecordID(1);
    ASSERT_TRUE(again.Prepare());
    EXPECT_EQ(again.TxtAmount->text(), QStringLiteral("0"));
    again.CmdSave->click();
    EXPECT_EQ(p.texts(), QStringList{"Valor invalido."});
    EXPECT_EQ(stored().first(), QStringLiteral("1:12:6:2025:20000:FERIA"));
    // Typed with a decimal comma, the amount is refused rather than stored cut short.
    p.clear();
    again.TxtAmount->setText(QStringLiteral("20.000,50"));
    again.CmdSave->click();
    EXPECT_EQ(p.texts(), QStringList{"Valor invalido."});
    EXPECT_EQ(stored().first(), QStringLiteral("1:12:6:2025:20000:FERIA"));
}

// The list keeps to the operator's branches; New opens an editor for a new row, a double click one
// for the selected row, and a save reloads the list.
TEST_P(SubsidoTest, FrmSubsidoViewerListsTheOperatorsBranchesAndReloadsAfterASave)
{
    FixedClock clock(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
    FrmSubsidoViewer v;
    v.LoadList();
    EXPECT_EQ(listed(v), (QStringList{"Ana Silva|Maio|2024|FERIA|10000", "Rui Lopes|Dezembro|2024|NATAL|4500000"}));
    saveScreenshot(&v, QStringLiteral("FrmSubsidoViewer"));

    QList<int> opened;
    FrmSubsidoViewer::setEditorRunner([&](FrmSubsidoEditor &e) {
        opened << e.RecordID();
        if (e.RecordID() != 0)
            return; // closed without a save
        ASSERT_TRUE(e.Prepare());
        e.ObjFrmEmp_SelectComplete(12, QStringLiteral("Ana Silva"));
        e.CboMonth->setCurrentIndex(e.CboMonth->findData(6));
        e.TxtYear->setText(QStringLiteral("2025"));
        e.CboType->setCurrentIndex(1);
        e.CmdSave->click();
    });
    select(v, 1);
    emit v.LV->itemDoubleClicked(v.LV->topLevelItem(1), 0);
    EXPECT_EQ(listed(v).size(), 2);
    v.CmdNew->click();
    EXPECT_EQ(opened, (QList<int>{3, 0}));
    EXPECT_EQ(listed(v).last(), QStringLiteral("Ana Silva|Junho|2025|NATAL|20000"));
    EXPECT_EQ(v.ObjEditor, nullptr);
}

// Delete asks; No sends nothing, Yes deletes the row, a failure says "Operacao falhou." and keeps
// it. Without a selection, or with another key, nothing happens.
TEST_P(SubsidoTest, FrmSubsidoViewerDeleteAsksThenRunsUP_Delete_Subsido)
{
    FrmSubsidoViewer v;
    v.LoadList();
    {
        TestPrompter p;
        v.LV->clearSelection();
        v.LV->setCurrentItem(nullptr);
        QTest::keyClick(v.LV, Qt::Key_Delete);
        select(v, 0);
        QTest::keyClick(v.LV, Qt::Key_Backspace);
        EXPECT_TRUE(p.shown.isEmpty());
    }
    const QStringList all = stored();
    {
        TestPrompter p;
        p.answer(MsgAnswer::No);
        select(v, 0);
        QTest::keyClick(v.LV, Qt::Key_Delete);
        ASSERT_EQ(p.shown.size(), 1);
        EXPECT_EQ(p.shown[0].text, QStringLiteral("Apagar este linha ?"));
        EXPECT_EQ(p.shown[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(p.shown[0].icon, MsgIcon::Question);
        EXPECT_EQ(stored(), all);
        EXPECT_EQ(v.LV->topLevelItemCount(), 2);
    }
    {
        TestPrompter p;
        p.answer(MsgAnswer::Yes);
        select(v, 0);
        QTest::keyClick(v.LV, Qt::Key_Delete);
        EXPECT_EQ(stored(), (QStringList{all[1], all[2]}));
        EXPECT_EQ(listed(v), QStringList{"Rui Lopes|Dezembro|2024|NATAL|4500000"});
    }
    // The table gone from under the list: the delete fails and the row stays.
    run(QStringLiteral("ALTER TABLE Subsido RENAME TO Subsido_Gone"));
    TestPrompter p;
    p.answer(MsgAnswer::Yes);
    select(v, 0);
    QTest::keyClick(v.LV, Qt::Key_Delete);
    EXPECT_EQ(p.texts().last(), QStringLiteral("Operacao falhou."));
    EXPECT_EQ(p.shown.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(v.LV->topLevelItemCount(), 1);
}

// The toolbar's command opens the one shared list, loaded afresh at each opening; Pelmora has none.
TEST_P(SubsidoTest, SubsidoViewerRunOpensTheSharedListInCorlanthOnly)
{
    WindowRegistry::clear();
    registerEditionWindows();
    QList<QStringList> seen;
    QList<QWidget *> windows;
    const auto runOnce = [&] {
        QTimer::singleShot(0, [&] {
            auto *v = qobject_cast<FrmSubsidoViewer *>(QApplication::activeModalWidget());
            if (!v)
                return;
            windows << v;
            seen << listed(*v);
            v->close();
        });
        EXPECT_TRUE(WindowRegistry::run(QString(Cmd::SubsidoViewerRun)));
    };
    runOnce();
    run(QStringLiteral("INSERT INTO Subsido (EmpID, MonthID, YearID, Amount, Type) VALUES (12, 6, 2025, 20000, 'NATAL')"));
    runOnce();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].size(), 2);
    EXPECT_EQ(seen[1].size(), 3);
    EXPECT_EQ(windows[0], windows[1]);

    setEdition(Edition::Pelmora);
    runOnce();
    EXPECT_EQ(seen.size(), 2);
    // Processes the timer of the run that showed nothing.
    QApplication::processEvents();
    delete windows[0];
    WindowRegistry::clear();
}
