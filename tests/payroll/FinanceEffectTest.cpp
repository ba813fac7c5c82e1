// The payroll settings window and the income-tax bracket editor over PayrollSettings (whose reads,
// number checks and statements core/PayrollSettingsTest.cpp tests).
#include "BasData.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "FrmFinanceEffect.h"
#include "FrmIRT.h"
#include "RecordingEngine.h"
#include "Rights.h"
#include "TestDatabase.h"
#include "TestLogin.h"
#include "TestPrompter.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace Db;

namespace {

// ASSERT_TRUE inside this void helper returns only from the helper, not from the calling test; the
// failure is still recorded with the database's error text.
void run(const QString &sql)
{
    const Result r = exec(SqlText(sql));
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
}

// The column name is pasted into the SQL text, so callers pass only literal column names.
// Numbers::Exact is requested so that money columns can be compared through Money without
// rounding.
QVariant config(const char *column)
{
    return scalar(SqlText(QStringLiteral("SELECT %1 FROM Config").arg(QString::fromLatin1(column))), nullptr, Numbers::Exact);
}

// Config.Child is the value that ChkBono and TxtBono write, so the tests read the bono amount
// through this.
Money child()
{
    return Money::fromDb(config("Child"));
}

int count(const char *table)
{
    // The table name is pasted into the SQL text like the column in config(), so it must be a
    // literal name.
    return scalar(SqlText(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table)))).toInt();
}

QColor base(const QWidget *w)
{
    // The Base palette role is the field background, which tells a locked grey box (224,224,224)
    // from an open white one.
    return w->palette().color(QPalette::Base);
}

// Column 0 is skipped because the list hides it and keeps the bracket ID in its UserRole. Bracket
// 3 therefore reads "70000, to, 100000, 10, %, +, 3000".
QStringList rowTexts(const QTreeWidgetItem *item)
{
    QStringList out;
    for (int c = 1; c < item->columnCount(); ++c)
        out << item->text(c);
    return out;
}

void saveScreenshot(QWidget *w, const QString &name)
{
    // Without HR_SCREENSHOT_DIR, or with it empty, nothing is grabbed or written, so ordinary runs
    // leave no files.
    if (const QString dir = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Every test starts on DbTest's database with the Pelmora edition, an admin holding both
// salary-effect rights, four categories and three IRT brackets.
class PayrollFixture : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // If the base setup failed or skipped this engine, no rows are inserted into a database
        // that is not there.
        if (HasFatalFailure() || IsSkipped())
            return;
        setEdition(Edition::Pelmora);
        BasSecurity::ResetLoginState();
        // Both rights are granted so Prepare passes in either edition.
        // AnOperatorWithoutTheRightIsRefused shows that Pelmora refuses MoneyAndSalaryEffect alone
        // and Corlanth refuses DebtsAndSalaryEffect alone.
        TestLogin::logIn({.id = 1,
                          .name = QStringLiteral("admin"),
                          .rights = {int(Right::DebtsAndSalaryEffect), int(Right::MoneyAndSalaryEffect)}});
        BasMain::CurrentLanguageID = 1;
        BasMain::WorkDate = QDate(2024, 6, 20);
        // The names are inserted out of alphabetical order, with one zero salary and one with
        // cents. The grid's name order makes BasicoText(0..3) Caixa, Director geral, Estagiário
        // and Gerente.
        run(QStringLiteral("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Gerente', 845000.5), (2, 'Caixa', 150000), "
                           "(3, 'Estagiário', 0), (4, 'Director geral', 1250000)"));
        // IDs are inserted as 3, 1, 2 so the list's ID ordering is really tested. From and To go
        // through the dialect's quoting because they are SQL keywords.
        run(QStringLiteral("INSERT INTO IRT (ID, %1, %2, Percentage, Valor) VALUES (3, 70000, 100000, 10, 3000), "
                           "(1, 0, 34450, 0, 0), (2, 34450, 70000, 7.5, 0)")
                .arg(dialect().quote(QStringLiteral("From")), dialect().quote(QStringLiteral("To"))));
        // The rows were given explicit IDs, so the identity is resynced. The editor's new bracket
        // must then get an ID above 3, as two tests expect.
        resyncIdentity(QStringLiteral("IRT"));
    }
    void TearDown() override
    {
        // Tests switch edition and rewrite BasSecurity::UserRights, which are process-wide, so
        // both are reset before the next test.
        BasSecurity::ResetLoginState();
        setEdition(Edition::Pelmora);
        DbTest::TearDown();
    }
};

// Both suites share the same setup; the split only groups the window's tests apart from the
// editor's.
class FinanceEffectTest : public PayrollFixture {};
class IrtEditorTest : public PayrollFixture {};

// Prepare sets the radio buttons and check box from Config. The read-backs at the end show that
// setting them did not trigger the click handlers that write Config.
TEST_P(FinanceEffectTest, OpensOnWhatConfigHoldsAndWritesNothing)
{
    struct Case {
        const char *irt, *ss;
        const char *child;
        bool irtBase, ssBase;
        bool bono;
        QString bonoText;
    };
    // Child 0 leaves ChkBono unchecked with TxtBono empty. Child 1500.5 checks it and shows
    // "1500.5". IRT 'T' selects OptIRTFromTotal, 'B' selects OptIRTFromBase.
    const QList<Case> cases{
        {"B", "B", "0", true, true, false, QString()},
        {"T", "B", "1500.5", false, true, true, QStringLiteral("1500.5")},
    };
    for (const Case &c : cases) {
        // Each failure is labelled with the case's IRT letter, or "NULL" for a missing one.
        SCOPED_TRACE(c.irt ? c.irt : "NULL");
        // Child is bound as an exact Money, so the comparison through child() below matches to the
        // cent.
        ASSERT_TRUE(exec(SqlText(QStringLiteral("UPDATE Config SET IRT = ?, SS = ?, Child = ?"),
                                 {c.irt ? QVariant(QString::fromLatin1(c.irt)) : QVariant(),
                                  c.ss ? QVariant(QString::fromLatin1(c.ss)) : QVariant(),
                                  QVariant(*Money::fromDecimal(QString::fromLatin1(c.child)))}))
                        .ok);
        FrmFinanceEffect w;
        ASSERT_TRUE(w.Prepare());
        EXPECT_EQ(w.OptIRTFromBase->isChecked(), c.irtBase);
        EXPECT_EQ(w.OptIRTFromTotal->isChecked(), !c.irtBase);
        EXPECT_EQ(w.OptSSFromBase->isChecked(), c.ssBase);
        EXPECT_EQ(w.ChkBono->isChecked(), c.bono);
        EXPECT_EQ(w.TxtBono->text(), c.bonoText);
        // No case writes to SS, so the "3" shown comes from the test database's SS table in every
        // case.
        EXPECT_EQ(w.TxtSSPercentage->text(), QStringLiteral("3"));
        // Nothing was written while the values were set.
        EXPECT_EQ(config("IRT").isNull() ? QString() : config("IRT").toString(), c.irt ? QString::fromLatin1(c.irt) : QString());
        EXPECT_EQ(config("SS").isNull() ? QString() : config("SS").toString(), c.ss ? QString::fromLatin1(c.ss) : QString());
        EXPECT_EQ(child(), *Money::fromDecimal(QString::fromLatin1(c.child)));
    }
}

TEST_P(FinanceEffectTest, ListsBracketsInIdOrderAndCategoriesWithTheEditionsMoney)
{
    FrmFinanceEffect w;
    ASSERT_TRUE(w.Prepare());
    // Rows come in ID order, 1, 2, 3, although the fixture inserted bracket 3 first.
    ASSERT_EQ(w.LV->topLevelItemCount(), 3);
    EXPECT_EQ(rowTexts(w.LV->topLevelItem(0)), (QStringList{"0", "to", "34450", "0", "%", "+", "0"}));
    EXPECT_EQ(rowTexts(w.LV->topLevelItem(1)), (QStringList{"34450", "to", "70000", "7.5", "%", "+", "0"}));
    EXPECT_EQ(rowTexts(w.LV->topLevelItem(2)), (QStringList{"70000", "to", "100000", "10", "%", "+", "3000"}));
    const QTreeWidgetItem *row = w.LV->topLevelItem(2);
    EXPECT_EQ(row->data(0, Qt::UserRole).toInt(), 3);
    // From is blue, the percentage is red and bold, and the fixed Valor is orange and bold. The
    // columns count as in rowTexts, with column 0 hidden.
    EXPECT_EQ(row->foreground(1).color(), QColor(0, 0, 255));
    EXPECT_EQ(row->foreground(4).color(), QColor(255, 0, 0));
    EXPECT_TRUE(row->font(4).bold());
    EXPECT_EQ(row->foreground(7).color(), QColor(192, 64, 0));
    EXPECT_TRUE(row->font(7).bold());
    EXPECT_TRUE(w.LV->isColumnHidden(0));

    // The grid holds every category, including the zero-salary one, sorted by name.
    ASSERT_EQ(w.DGBase->rowCount(), 4);
    EXPECT_EQ(w.DGBase->item(0, 0)->text(), QStringLiteral("Caixa")); // by name
    EXPECT_EQ(w.BasicoText(0), QStringLiteral("150,000.00 $"));
    EXPECT_EQ(w.BasicoText(1), QStringLiteral("1,250,000.00 $"));
    // Estagiário's zero is formatted as ".00 $", with no leading 0.
    EXPECT_EQ(w.BasicoText(2), QStringLiteral(".00 $"));
    EXPECT_EQ(w.BasicoText(3), QStringLiteral("845,000.50 $"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Salary configuration"));
    w.show();
    for (int tab = 0; tab < w.SSTab->count(); ++tab) {
        w.SSTab->setCurrentIndex(tab);
        saveScreenshot(&w, QStringLiteral("FrmFinanceEffect-%1").arg(tab));
    }

    // Corlanth takes its currency suffix from Config.CurrencyCode, which is added only here.
    // Pelmora shows "$" without it.
    setEdition(Edition::Corlanth);
    run(QStringLiteral("ALTER TABLE Config ADD COLUMN CurrencyCode VARCHAR(10)"));
    run(QStringLiteral("UPDATE Config SET CurrencyCode = 'Kz'"));
    FrmFinanceEffect c;
    ASSERT_TRUE(c.Prepare());
    EXPECT_EQ(c.windowTitle(), QStringLiteral("Configuração Salário"));
    EXPECT_EQ(c.OptSSFromBase->text(), QStringLiteral("Desconto do Salário Base"));
    EXPECT_EQ(c.BasicoText(1), QStringLiteral("1,250,000.00 Kz"));
    c.show();
    for (int tab = 0; tab < c.SSTab->count(); ++tab) {
        c.SSTab->setCurrentIndex(tab);
        saveScreenshot(&c, QStringLiteral("FrmFinanceEffect-corlanth-%1").arg(tab));
    }
}

TEST_P(FinanceEffectTest, EachOptionAndTheCheckBoxWriteTheirOneValue)
{
    // Starting from 'T'/'T' and Child 0 makes each click's single change visible against the other
    // column.
    run(QStringLiteral("UPDATE Config SET IRT = 'T', SS = 'T', Child = 0"));
    FrmFinanceEffect w;
    ASSERT_TRUE(w.Prepare());
    w.OptIRTFromBase->click();
    EXPECT_EQ(config("IRT").toString(), QStringLiteral("B"));
    EXPECT_EQ(config("SS").toString(), QStringLiteral("T"));
    w.OptSSFromBase->click();
    EXPECT_EQ(config("SS").toString(), QStringLiteral("B"));
    w.OptIRTFromTotal->click();
    EXPECT_EQ(config("IRT").toString(), QStringLiteral("T"));
    EXPECT_EQ(config("SS").toString(), QStringLiteral("B"));

    // Checking ChkBono writes 2 units into Child and shows "2". Unchecking writes zero and clears
    // the box.
    w.ChkBono->click();
    EXPECT_EQ(child(), Money::fromUnits(2));
    EXPECT_EQ(w.TxtBono->text(), QStringLiteral("2"));
    w.ChkBono->click();
    EXPECT_EQ(child(), Money());
    EXPECT_EQ(w.TxtBono->text(), QString());
}

TEST_P(FinanceEffectTest, TextBoxesOpenOnDoubleClickAndSaveANumberOnEnter)
{
    TestPrompter p;
    FrmFinanceEffect w;
    ASSERT_TRUE(w.Prepare());
    w.show();
    // These are the locked (grey) and open (white) background colours. Picture5 follows TxtBono
    // and Picture1 follows TxtSSPercentage.
    const QColor grey(224, 224, 224), white(255, 255, 255);
    for (QLineEdit *box : {w.TxtBono, w.TxtSSPercentage}) {
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(base(box), grey);
    }
    EXPECT_EQ(base(w.Picture5), grey);

    // Enter in a locked box does nothing.
    w.TxtBono->setText(QStringLiteral("5"));
    // Enter is ignored while the box is read-only, so the typed 5 is never stored.
    QTest::keyClick(w.TxtBono, Qt::Key_Return);
    EXPECT_EQ(child(), Money());

    // A double click unlocks the box and turns it and its frame white.
    QTest::mouseDClick(w.TxtBono, Qt::LeftButton);
    EXPECT_FALSE(w.TxtBono->isReadOnly());
    EXPECT_EQ(base(w.TxtBono), white);
    EXPECT_EQ(base(w.Picture5), white);
    // Both letters and a negative number are refused with one critical message. The box stays open
    // and Child stays zero.
    for (const char *bad : {"abc", "-5"}) {
        SCOPED_TRACE(bad);
        p.clear();
        w.TxtBono->setText(QString::fromLatin1(bad));
        QTest::keyClick(w.TxtBono, Qt::Key_Return);
        ASSERT_EQ(p.shown.size(), 1);
        EXPECT_EQ(p.shown[0].text, QStringLiteral("Invalid input."));
        EXPECT_EQ(p.shown[0].icon, MsgIcon::Critical);
        EXPECT_EQ(child(), Money());
        EXPECT_FALSE(w.TxtBono->isReadOnly());
    }
    // A valid number is stored exactly, and the box locks and greys again.
    w.TxtBono->setText(QStringLiteral("3500.75"));
    QTest::keyClick(w.TxtBono, Qt::Key_Return);
    EXPECT_EQ(child(), *Money::fromDecimal(u"3500.75"));
    EXPECT_TRUE(w.TxtBono->isReadOnly());
    EXPECT_EQ(base(w.TxtBono), grey);
    EXPECT_FALSE(w.ChkBono->isChecked()); // the check box follows on the next opening only

    // With the row already in SS, the table now holds two, so a count of 2 at 12.5 means the save
    // rewrote both.
    run(QStringLiteral("INSERT INTO SS (Percentage) VALUES (4)"));
    QTest::mouseDClick(w.TxtSSPercentage, Qt::LeftButton);
    w.TxtSSPercentage->setText(QStringLiteral("12.5"));
    QTest::keyClick(w.TxtSSPercentage, Qt::Key_Return);
    EXPECT_EQ(scalar(SqlText("SELECT COUNT(*) FROM SS WHERE Percentage = 12.5")).toInt(), 2); // every row
    EXPECT_TRUE(w.TxtSSPercentage->isReadOnly());
    EXPECT_EQ(base(w.Picture1), grey);

    // A new Corlanth window shows the same refusal in Portuguese.
    setEdition(Edition::Corlanth);
    FrmFinanceEffect c;
    ASSERT_TRUE(c.Prepare());
    c.show();
    QTest::mouseDClick(c.TxtSSPercentage, Qt::LeftButton);
    c.TxtSSPercentage->setText(QStringLiteral("abc"));
    p.clear();
    QTest::keyClick(c.TxtSSPercentage, Qt::Key_Return);
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Entrada inválida.")});
}

TEST_P(FinanceEffectTest, DeleteAsksAndRemovesOnlyTheSelectedBracket)
{
    TestPrompter p;
    FrmFinanceEffect w;
    ASSERT_TRUE(w.Prepare());
    w.show();
    w.LV->setFocus();
    // With the selection cleared, Delete asks nothing and removes nothing.
    w.LV->clearSelection();
    QTest::keyClick(w.LV, Qt::Key_Delete);
    EXPECT_TRUE(p.shown.isEmpty());
    EXPECT_EQ(count("IRT"), 3);

    w.LV->setCurrentItem(w.LV->topLevelItem(1));
    // Answering No to the YesNo question keeps all three rows. The following Yes deletes bracket 2
    // from the table and the list, leaving IDs 1 and 3.
    p.answer(MsgAnswer::No);
    QTest::keyClick(w.LV, Qt::Key_Delete);
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_EQ(p.shown[0].text, QStringLiteral("Are you sure that you want to delete this salary rule ?"));
    EXPECT_EQ(p.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(count("IRT"), 3);

    p.answer(MsgAnswer::Yes);
    QTest::keyClick(w.LV, Qt::Key_Delete);
    EXPECT_EQ(count("IRT"), 2);
    EXPECT_EQ(scalar(SqlText("SELECT COUNT(*) FROM IRT WHERE ID = 2")).toInt(), 0);
    ASSERT_EQ(w.LV->topLevelItemCount(), 2);
    EXPECT_EQ(w.LV->topLevelItem(1)->data(0, Qt::UserRole).toInt(), 3);
}

TEST_P(FinanceEffectTest, TheBracketEditorAppendsANewBracketAndUpdatesAnEditedOne)
{
    TestPrompter p;
    FrmFinanceEffect w;
    ASSERT_TRUE(w.Prepare());
    // Clicking CmdNewIRT opens the editor and runs its own event loop until it closes. This
    // zero-delay timer fires inside that loop, fills in ObjIrt and confirms it.
    QTimer::singleShot(0, [&] {
        FrmIRT *e = w.ObjIrt;
        ASSERT_NE(e, nullptr);
        e->TxtFrom->setText(QStringLiteral("100000"));
        e->TxtTo->setText(QStringLiteral("250000.50"));
        e->TxtPercentage->setText(QStringLiteral("15"));
        e->TxtValor->setText(QStringLiteral("6000"));
        e->CmdOK->click();
    });
    w.CmdNewIRT->click();
    // The new bracket is appended last and made current. "250000.50" is listed as "250000.5".
    ASSERT_EQ(w.LV->topLevelItemCount(), 4);
    const QTreeWidgetItem *added = w.LV->topLevelItem(3);
    EXPECT_EQ(rowTexts(added), (QStringList{"100000", "to", "250000.5", "15", "%", "+", "6000"}));
    const int newId = added->data(0, Qt::UserRole).toInt();
    EXPECT_GT(newId, 3);
    EXPECT_EQ(w.LV->currentItem(), added);

    w.LV->setCurrentItem(w.LV->topLevelItem(0));
    // LV_DblClick opens the editor pre-filled from the current row, here bracket 1's To of 34450.
    // OK then updates that row in place, so there are still four rows.
    QTimer::singleShot(0, [&] {
        FrmIRT *e = w.ObjIrt;
        EXPECT_EQ(e->TxtTo->text(), QStringLiteral("34450"));
        e->TxtTo->setText(QStringLiteral("35000"));
        e->CmdOK->click();
    });
    w.LV_DblClick();
    EXPECT_EQ(w.LV->topLevelItemCount(), 4);
    EXPECT_EQ(w.LV->topLevelItem(0)->text(3), QStringLiteral("35000"));
    const QString to = dialect().quote(QStringLiteral("To"));
    // The edited To is stored exactly as 35000.
    EXPECT_EQ(Money::fromDb(scalar(SqlText(QStringLiteral("SELECT %1 FROM IRT WHERE ID = 1").arg(to)), nullptr, Numbers::Exact)),
              Money::fromUnits(35000));
    EXPECT_EQ(count("IRT"), 4);
    EXPECT_TRUE(p.shown.isEmpty());
}

TEST_P(FinanceEffectTest, PrintHandsOverTheCategoriesWithABaseSalary)
{
    // HR_REPORT_FOLDER is a macro defined outside this file; the template path must end in
    // Category.fr3 under it.
    BasData::ReportPath = QStringLiteral(HR_REPORT_FOLDER);
    // The RecordingEngine records each preview (template, data, logo, rows) for the checks below.
    RecordingEngine engine;
    FrmFinanceEffect w;
    ASSERT_TRUE(w.Prepare());
    w.CmdPrintCat->click();
    ASSERT_EQ(engine.previews().size(), 1);
    const RecordingEngine::Shown s = engine.previews()[0];
    EXPECT_TRUE(s.templatePath.endsWith(QStringLiteral("Category.fr3")));
    EXPECT_TRUE(s.hasData);
    EXPECT_TRUE(s.hasLogo);
    QStringList names;
    const int column = s.rows.indexOf(QStringLiteral("Categoria"));
    ASSERT_GE(column, 0);
    // The rows are read through the "Categoria" column. Estagiário, with a zero salary, is absent,
    // and the other three are in name order.
    for (const QVariantList &row : s.rows.rows)
        names << row.value(column).toString();
    EXPECT_EQ(names, (QStringList{"Caixa", "Director geral", "Gerente"}));
}

TEST_P(FinanceEffectTest, AGridEditOfTheBaseSalaryIsStoredAndBadTextRefused)
{
    TestPrompter p;
    FrmFinanceEffect w;
    ASSERT_TRUE(w.Prepare());
    // Setting the item's text saves at once. Row 0 is Caixa, whose ID is 2.
    w.DGBase->item(0, 1)->setText(QStringLiteral("162500.25"));
    EXPECT_EQ(Money::fromDb(scalar(SqlText("SELECT BaseSalary FROM Category WHERE ID = 2"), nullptr, Numbers::Exact)),
              *Money::fromDecimal(u"162500.25"));
    EXPECT_EQ(w.BasicoText(0), QStringLiteral("162,500.25 $"));
    // Letters and negatives show "Invalid input." The cell goes back to the stored 162,500.25 and
    // the table is unchanged.
    for (const char *bad : {"abc", "-5"}) {
        p.clear();
        w.DGBase->item(0, 1)->setText(QString::fromLatin1(bad));
        EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Invalid input.")});
        EXPECT_EQ(w.BasicoText(0), QStringLiteral("162,500.25 $"));
    }
    EXPECT_EQ(Money::fromDb(scalar(SqlText("SELECT BaseSalary FROM Category WHERE ID = 2"), nullptr, Numbers::Exact)),
              *Money::fromDecimal(u"162500.25"));
    // The name column cannot be edited; only the salary column saves.
    EXPECT_FALSE(w.DGBase->item(0, 0)->flags() & Qt::ItemIsEditable);
}

TEST_P(FinanceEffectTest, AnOperatorWithoutTheRightIsRefused)
{
    struct Case {
        Edition edition;
        Right held;
        QString refusal;
    };
    // Each edition's case holds only the other edition's right. Prepare returns false and shows
    // that edition's refusal.
    for (const Case &c : {Case{Edition::Pelmora, Right::MoneyAndSalaryEffect, QStringLiteral("Permission denied.")},
                          Case{Edition::Corlanth, Right::DebtsAndSalaryEffect, QStringLiteral("Acesso negado")}}) {
        setEdition(c.edition);
        BasSecurity::UserRights = {int(c.held)};
        TestPrompter p;
        FrmFinanceEffect w;
        EXPECT_FALSE(w.Prepare());
        EXPECT_EQ(p.texts(), QStringList{c.refusal});
    }
}

// ---- The bracket editor ----

TEST_P(IrtEditorTest, RefusesAnythingButPlainNumbersNotBelowZero)
{
    // The refused inputs are letters in the percentage, a negative percentage, a negative From and
    // a negative Valor. Each shows one information message, emits no SaveComplete and adds no row.
    const struct {
        const char *from, *percentage, *valor;
    } refused[] = {{"100000", "abc", "0"}, {"100000", "-5", "0"}, {"-100000", "10", "0"}, {"100000", "10", "-1.50"}};
    for (const auto &c : refused) {
        SCOPED_TRACE(std::string(c.from) + " " + c.percentage + " " + c.valor);
        TestPrompter p;
        FrmIRT e;
        ASSERT_TRUE(e.Prepare());
        bool raised = false;
        QObject::connect(&e, &FrmIRT::SaveComplete, [&] { raised = true; });
        e.TxtFrom->setText(QString::fromLatin1(c.from));
        e.TxtTo->setText(QStringLiteral("200000"));
        e.TxtPercentage->setText(QString::fromLatin1(c.percentage));
        e.TxtValor->setText(QString::fromLatin1(c.valor));
        e.CmdOK->click();
        EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Please check your entry.")});
        EXPECT_EQ(p.shown[0].icon, MsgIcon::Information);
        EXPECT_FALSE(raised);
        EXPECT_EQ(count("IRT"), 3);
    }
    // In Corlanth, OK without Prepare and with empty boxes is still refused, in Portuguese.
    setEdition(Edition::Corlanth);
    TestPrompter p;
    FrmIRT e;
    e.CmdOK->click();
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Por favor, verifique a sua entrada..")});
    EXPECT_EQ(e.LblPercentage->text(), QStringLiteral("Percentagem Paragrafo Discontar:"));
}

TEST_P(IrtEditorTest, SavesNewAndEditedBracketsAndReportsThem)
{
    // The fields follow SaveComplete's values, but valor comes before percentage here, so the
    // lambda below reorders them.
    struct Report {
        int id = 0;
        Money from, to, valor;
        Decimal percentage;
        bool isNew = false;
    };
    FrmIRT e;
    EXPECT_EQ(e.windowTitle(), QStringLiteral(" IRT Editor"));
    QList<Report> reports;
    QObject::connect(&e, &FrmIRT::SaveComplete, [&](int id, Money f, Money t, Decimal pc, Money v, bool isNew) {
        reports << Report{id, f, t, v, pc, isNew};
    });
    // New mode is set before Prepare, so OK inserts a row instead of updating one.
    e.setIsNew(true);
    ASSERT_TRUE(e.Prepare());
    e.TxtFrom->setText(QStringLiteral("250000"));
    e.TxtTo->setText(QStringLiteral("100000")); // below the lower bound: saved as typed
    e.TxtPercentage->setText(QStringLiteral("12.5"));
    e.TxtValor->setText(QStringLiteral("9500.25"));
    e.CmdOK->click();
    ASSERT_EQ(reports.size(), 1);
    const int id = reports[0].id;
    // The ID is above 3 because of the fixture's identity resync.
    EXPECT_GT(id, 3);
    EXPECT_TRUE(reports[0].isNew);
    // 12.5 is kept as the decimal 125 with scale 1.
    EXPECT_EQ(reports[0].percentage, Decimal::fromParts(125, 1));
    EXPECT_EQ(reports[0].valor, *Money::fromDecimal(u"9500.25"));
    EXPECT_DOUBLE_EQ(scalar(SqlText(QStringLiteral("SELECT Percentage FROM IRT WHERE ID = ?"), {id})).toDouble(), 12.5);

    // The same dialog is switched to edit mode on the new ID, and Prepare reloads its boxes from
    // that row.
    e.setIsNew(false);
    e.setRecordID(id);
    ASSERT_TRUE(e.Prepare());
    EXPECT_EQ(e.TxtFrom->text(), QStringLiteral("250000"));
    EXPECT_EQ(e.TxtPercentage->text(), QStringLiteral("12.5"));
    e.TxtValor->setText(QStringLiteral("0"));
    e.CmdOK->click();
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[1].id, id);
    EXPECT_FALSE(reports[1].isNew);
    // The count stays at 4, so the edit updated the row without inserting another.
    EXPECT_EQ(count("IRT"), 4);
    EXPECT_EQ(Money::fromDb(scalar(SqlText(QStringLiteral("SELECT Valor FROM IRT WHERE ID = ?"), {id}), nullptr, Numbers::Exact)),
              Money());
}

TEST_P(IrtEditorTest, EscWritesNothingAndAVanishedBracketIsReported)
{
    FrmIRT e;
    bool raised = false;
    QObject::connect(&e, &FrmIRT::SaveComplete, [&] { raised = true; });
    e.setIsNew(true);
    // ShowDialog blocks until the dialog closes. This timer runs inside it, fills every box, then
    // presses Escape, which closes the dialog without saving.
    QTimer::singleShot(0, [&] {
        e.TxtFrom->setText(QStringLiteral("1"));
        e.TxtTo->setText(QStringLiteral("2"));
        e.TxtPercentage->setText(QStringLiteral("3"));
        e.TxtValor->setText(QStringLiteral("4"));
        saveScreenshot(&e, QStringLiteral("FrmIRT"));
        QTest::keyClick(&e, Qt::Key_Escape);
    });
    e.ShowDialog();
    EXPECT_FALSE(raised);
    EXPECT_EQ(count("IRT"), 3);

    // Opened on a bracket that another workstation then deletes.
    TestPrompter p;
    // Bracket 2 is loaded and then deleted behind the dialog. OK shows a general error, emits
    // nothing and does not re-insert the row, so the count stays at 2.
    e.setIsNew(false);
    e.setRecordID(2);
    ASSERT_TRUE(e.Prepare());
    run(QStringLiteral("DELETE FROM IRT WHERE ID = 2"));
    e.CmdOK->click();
    EXPECT_FALSE(raised);
    EXPECT_EQ(count("IRT"), 2);
    EXPECT_TRUE(p.sawText(QStringLiteral("General system error.")));
}

} // namespace

HR_INSTANTIATE_ENGINES(FinanceEffectTest);
HR_INSTANTIATE_ENGINES(IrtEditorTest);
