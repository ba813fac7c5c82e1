// The bonus and premium editors: their period rule, history notes and one-row saves.
#include "BonusPremio.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "BonusEditor.h"
#include "Db.h"
#include "Edition.h"
#include "EmployeeDialogs.h"
#include "PayrollWindows.h"
#include "PremioEditor.h"
#include "Rights.h"
#include "TestDatabase.h"
#include "TestLogin.h"
#include "TestPrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Db;

namespace {

// Runs one statement and ends the test with the engine's error text if it fails. The ASSERT only
// returns from this helper, so a caller goes on to its next line after a failure.
void run(const QString &sql)
{
    const Result r = exec(SqlText(sql));
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
}

// Gives the employee's history notes in insertion order (ORDER BY ID), or an empty list when there
// are none. Every row must carry HistoryTypeID 4, so a note written under any other type fails the
// test instead of passing unnoticed.
QStringList historyNotes(int employee)
{
    Recordset rs;
    EXPECT_TRUE(query(
        SqlText(QStringLiteral("SELECT Note, HistoryTypeID FROM EmployeeHistory WHERE EmployeeID = ? ORDER BY ID"), {employee}),
        rs));
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        EXPECT_EQ(rs.value(r, QStringLiteral("HistoryTypeID")).toInt(), 4);
        out << rs.value(r, QStringLiteral("Note")).toString();
    }
    return out;
}

int rows(const char *table, int employee)
{
    // A table name cannot be bound as a parameter, so it is spliced in with arg(). Only the fixed
    // literals in this file reach it.
    return scalar(SqlText(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE EmployeeID = ?").arg(QString::fromLatin1(table)),
                          {employee}))
        .toInt();
}

// Reads the employee's stored Value exactly. Tests call it only where a single row is expected for
// that employee.
Money value(const char *table, int employee)
{
    return Money::fromDb(
        scalar(SqlText(QStringLiteral("SELECT Value FROM %1 WHERE EmployeeID = ?").arg(QString::fromLatin1(table)), {employee}),
               nullptr, Numbers::Exact));
}

// Makes every later insert into EmployeeHistory abort, and the trigger stays for the rest of the
// test. SQLite raises from inside the trigger itself. The other engine needs a plpgsql function
// plus a FOR EACH ROW trigger that calls it.
void failHistoryInserts(Engine engine)
{
    if (engine == Engine::SQLite) {
        run(QStringLiteral(
            "CREATE TRIGGER refuse_history BEFORE INSERT ON EmployeeHistory BEGIN SELECT RAISE(ABORT, 'history refused'); END"));
    } else {
        run(QStringLiteral(
            "CREATE FUNCTION refuse_history() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'history refused'; END $$ "
            "LANGUAGE plpgsql"));
        run(QStringLiteral(
            "CREATE TRIGGER refuse_history BEFORE INSERT ON EmployeeHistory FOR EACH ROW EXECUTE FUNCTION refuse_history()"));
    }
}

// Does nothing unless HR_SCREENSHOT_DIR is set and non-empty. When it is, the widget is saved
// there as <name>.png.
void saveScreenshot(QWidget *w, const QString &name)
{
    if (const QString dir = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// What the editor's SaveComplete reported: how many times it fired, and the value and active flag
// of the last emission.
struct Saved {
    int count = 0;
    Money value;
    bool active = false;
};

class EditorFixture : public DbTest {
protected:
    void SetUp() override
    {
        // A skipped or failed base setup leaves no database to seed, so the rest is not run.
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        setEdition(Edition::Pelmora);
        BasSecurity::ResetLoginState();
        // The padded name checks that history notes quote the operator trimmed, as 'Marta'. The
        // two rights are the ones each editor's Prepare checks.
        TestLogin::logIn({.id = 1, .name = QStringLiteral("  Marta  "), .rights = {int(Right::Bonus), int(Right::Premium)}});
        BasMain::CurrentLanguageID = 1;
        // The work date drives the editors' default date and the month and year the period combos
        // open on. It also decides whether a bonus period is active.
        BasMain::WorkDate = QDate(2024, 12, 10);
        run(QStringLiteral("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (1, 'Sede', 1)"));
        // Employee 12 is the one edited; employee 40 is the one who gives the order (OrderOf).
        run(QStringLiteral("INSERT INTO Employee (ID, Name, PontoID) VALUES (12, 'Zeca Bento', 1), (40, 'Dona Amélia', 1)"));
    }
    void TearDown() override
    {
        // Login state and edition are global and the tests change both, so they are restored
        // before the next test runs.
        BasSecurity::ResetLoginState();
        setEdition(Edition::Pelmora);
        DbTest::TearDown();
    }
};

class BonusEditorTest : public EditorFixture {
protected:
    // A bonus dialog on employee 12, opened and recording its SaveComplete.
    void open(BonusEditor &e, Saved &saved)
    {
        // The lambda keeps a reference to the caller's Saved, so the counts are only read while
        // that object exists.
        QObject::connect(&e, &FrmBonus::SaveComplete, [&saved](Money v, bool a) {
            ++saved.count;
            saved.value = v;
            saved.active = a;
        });
        // The employee must be set before Prepare, which fails without the needed right.
        e.setEmployeeID(12);
        ASSERT_TRUE(e.Prepare(QStringLiteral("Zeca Bento")));
    }
    // Items are chosen by their data (month number, year), not by their position. A value not in
    // the list makes findData return -1, which leaves the combo with no selection.
    static void period(BonusEditor &e, int fromMonth, int fromYear, int toMonth, int toYear)
    {
        e.CboBonusFromMonth->setCurrentIndex(e.CboBonusFromMonth->findData(fromMonth));
        e.CboBonusFromYear->setCurrentIndex(e.CboBonusFromYear->findData(fromYear));
        e.CboBonusToMonth->setCurrentIndex(e.CboBonusToMonth->findData(toMonth));
        e.CboBonusToYear->setCurrentIndex(e.CboBonusToYear->findData(toYear));
    }
    // Seeds one stored bonus for employee 12, ordered by employee 40, with the note 'antes'. The
    // amount text must parse as a decimal because its optional result is dereferenced.
    void existingBonus(const char *amount, int fromMonth, int fromYear, int toMonth, int toYear)
    {
        ASSERT_TRUE(
            exec(SqlText(QStringLiteral(
                             "INSERT INTO BonusHistory (EmployeeID, Date, Value, Note, OrderOf, UserID, "
                             "StartMonthID, StartYearID, EndMonthID, EndYearID) VALUES (12, ?, ?, 'antes', 40, 1, ?, ?, ?, ?)"),
                         {QDate(2024, 1, 5), QVariant(*Money::fromDecimal(QString::fromLatin1(amount))), fromMonth, fromYear,
                          toMonth, toYear}))
                .ok);
    }
};

class PremioEditorTest : public EditorFixture {
protected:
    void open(PremioEditor &e, Saved &saved)
    {
        QObject::connect(&e, &FrmPremio::SaveComplete, [&saved](Money v, bool a) {
            ++saved.count;
            saved.value = v;
            saved.active = a;
        });
        e.setEmployeeID(12);
        ASSERT_TRUE(e.Prepare(QStringLiteral("Zeca Bento")));
    }
    // Seeds one stored premium for employee 12, ordered by employee 40. The active flag is stored
    // as 1 or 0.
    void existingPremio(const char *amount, bool active)
    {
        ASSERT_TRUE(
            exec(SqlText(QStringLiteral("INSERT INTO PremioHistory (EmployeeID, Date, Value, Note, Active, OrderOf, UserID) "
                                        "VALUES (12, ?, ?, 'antes', ?, 40, 1)"),
                         {QDate(2024, 1, 5), QVariant(*Money::fromDecimal(QString::fromLatin1(amount))), active ? 1 : 0}))
                .ok);
    }
};

TEST_P(BonusEditorTest, AFirstBonusOpensOnTheWorkMonthAndAlwaysWritesItsHistory)
{
    TestPrompter p;
    BonusEditor e;
    Saved saved;
    open(e, saved);
    // Save stays disabled until the operator edits a field.
    EXPECT_FALSE(e.CmdSave->isEnabled());
    EXPECT_TRUE(e.IsFirstEntry());
    EXPECT_EQ(e.TxtEmp->text(), QStringLiteral("Zeca Bento"));
    // With no stored bonus, the date and both ends of the period come from the work date of 10
    // December 2024.
    EXPECT_EQ(e.DtBonusDate->date(), QDate(2024, 12, 10));
    EXPECT_EQ(e.CboBonusFromMonth->currentText(), QStringLiteral("Dezembro"));
    EXPECT_EQ(e.CboBonusToMonth->currentData().toInt(), 12);
    EXPECT_EQ(e.CboBonusFromYear->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(e.CboBonusToYear->currentData().toInt(), 2024);
    EXPECT_TRUE(e.TxtOwner->isReadOnly());
    EXPECT_EQ(e.Form->windowTitle(), QStringLiteral("Bonus editor"));
    e.Form->show();
    saveScreenshot(e.Form, QStringLiteral("FrmBonus"));
    e.Form->hide();

    e.TxtBonusValue->setText(QStringLiteral("250000"));
    // Typing the amount is the edit that enables Save.
    EXPECT_TRUE(e.CmdSave->isEnabled());
    period(e, 1, 2025, 3, 2025); // starts after the work month: not active
    e.OBjOwner_SelectComplete(40, QStringLiteral("Dona Amélia"));
    e.CmdSave->click();
    // The prompter answers the confirmation question so the save goes ahead. No other message
    // follows on success.
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_EQ(p.shown[0].text, QStringLiteral("Are you sure that you want to modify this employee's bonus informations?"));
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(saved.count, 1);
    EXPECT_EQ(saved.value, Money::fromUnits(250000));
    EXPECT_FALSE(saved.active);
    EXPECT_EQ(rows("BonusHistory", 12), 1);
    // The note quotes the amount as typed and the period with month names. Two blanks come before
    // the owner's quoted name.
    EXPECT_EQ(
        historyNotes(12),
        QStringList{QStringLiteral("250000 $ BONUS DE Janeiro/2025 ATE Março/2025, Operador 'Marta' A ORDEM DE  'Dona Amélia'")});
    Recordset rs;
    ASSERT_TRUE(query(SqlText("SELECT * FROM BonusHistory WHERE EmployeeID = 12"), rs));
    EXPECT_EQ(rs.value(0, QStringLiteral("OrderOf")).toInt(), 40);
    EXPECT_EQ(rs.value(0, QStringLiteral("StartMonthID")).toInt(), 1);
    EXPECT_EQ(rs.value(0, QStringLiteral("EndYearID")).toInt(), 2025);
    // The stored Date is the work date, not the period.
    EXPECT_EQ(toDate(rs.value(0, QStringLiteral("Date"))), QDate(2024, 12, 10));
}

TEST_P(BonusEditorTest, HistoryIsWrittenWhenActiveOrTheAmountChanged)
{
    struct Case {
        const char *name;
        const char *typed;
        int fromMonth, fromYear, toMonth, toYear;
        bool active;
        QStringList notes;
    };
    // The work month is December 2024. Case one (November 2024 to February 2025) covers it and so
    // is active: its history is written although the amount is unchanged. Case two ends in March
    // 2024, so it is inactive, but 180000 became 200000.50 and the note quotes the typed text.
    // Case three is inactive with the same amount, so only the row's note changes.
    const QList<Case> cases{
        {"active, same amount",
         "180000",
         11,
         2024,
         2,
         2025,
         true,
         {QStringLiteral("180000 $ BONUS DE Novembro/2024 ATE Fevereiro/2025, Operador 'Marta' A ORDEM DE  'Dona Amélia'")}},
        {"inactive, amount changed",
         "200000.50",
         1,
         2024,
         3,
         2024,
         false,
         {QStringLiteral("200000.50 $ BONUS DE Janeiro/2024 ATE Março/2024, Operador 'Marta' A ORDEM DE  'Dona Amélia'")}},
        {"inactive, only the note changed", "180000", 1, 2024, 3, 2024, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty tables and the same stored bonus, so no case sees the
        // previous save.
        run(QStringLiteral("DELETE FROM EmployeeHistory"));
        run(QStringLiteral("DELETE FROM BonusHistory"));
        existingBonus("180000", 1, 2024, 3, 2024);
        TestPrompter p;
        BonusEditor e;
        Saved saved;
        open(e, saved);
        // A stored bonus fills the owner from OrderOf and the period from its stored months.
        EXPECT_FALSE(e.IsFirstEntry());
        EXPECT_EQ(e.TxtOwner->text(), QStringLiteral("Dona Amélia"));
        EXPECT_EQ(e.OwnerTag(), 40);
        EXPECT_EQ(e.CboBonusToMonth->currentText(), QStringLiteral("Março"));
        EXPECT_FALSE(e.CmdSave->isEnabled());
        e.TxtBonusValue->setText(QString::fromLatin1(c.typed));
        e.TxtBonusNote->setPlainText(QStringLiteral("revisto"));
        period(e, c.fromMonth, c.fromYear, c.toMonth, c.toYear);
        e.CmdSave->click();
        EXPECT_EQ(saved.count, 1);
        EXPECT_EQ(saved.active, c.active);
        EXPECT_EQ(historyNotes(12), c.notes);
        // A save updates the employee's one row instead of adding one.
        EXPECT_EQ(rows("BonusHistory", 12), 1);
        EXPECT_EQ(scalar(SqlText("SELECT Note FROM BonusHistory WHERE EmployeeID = 12")).toString(), QStringLiteral("revisto"));
    }
}

TEST_P(BonusEditorTest, RefusalsComeAfterTheQuestionAndWriteNothing)
{
    struct Case {
        const char *name;
        bool owner;
        const char *amount;
        bool clearPeriod;
        QString message;
    };
    // Every refusal appears after the confirmation question. "1,000" is refused because the
    // reading stops at a comma that digits follow. Clearing the to-year combo leaves the period
    // unreadable.
    const QList<Case> cases{
        {"no owner", false, "1000", false, QStringLiteral("You have to say how gave ordem to update the bonus.")},
        {"letters", true, "12a", false, QStringLiteral("Please specify a true value.")},
        {"grouped", true, "1,000", false, QStringLiteral("Please specify a true value.")},
        {"empty period list", true, "1000", true, QStringLiteral("Please specify a true value.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestPrompter p;
        BonusEditor e;
        Saved saved;
        open(e, saved);
        e.TxtBonusValue->setText(QString::fromLatin1(c.amount));
        if (c.owner)
            e.OBjOwner_SelectComplete(40, QStringLiteral("Dona Amélia"));
        if (c.clearPeriod)
            e.CboBonusToYear->setCurrentIndex(-1);
        e.CmdSave->click();
        EXPECT_EQ(
            p.texts(),
            (QStringList{QStringLiteral("Are you sure that you want to modify this employee's bonus informations?"), c.message}));
        EXPECT_EQ(saved.count, 0);
        EXPECT_EQ(rows("BonusHistory", 12), 0);
    }
    // No to the question ends there.
    TestPrompter p;
    // Answering No to the question stops the save before any check or write, so only the question
    // is shown.
    p.answer(MsgAnswer::No);
    BonusEditor e;
    Saved saved;
    open(e, saved);
    e.TxtBonusValue->setText(QStringLiteral("1000"));
    e.CmdSave->click();
    EXPECT_EQ(p.shown.size(), 1);

    // The edition changes both the window title and the message language. With no owner selected,
    // the owner check is the refusal here.
    setEdition(Edition::Corlanth);
    TestPrompter c;
    BonusEditor ce;
    open(ce, saved);
    EXPECT_EQ(ce.Form->windowTitle(), QStringLiteral("Bonus Editor"));
    ce.TxtBonusValue->setText(QStringLiteral("1000"));
    ce.CmdSave->click();
    EXPECT_EQ(c.texts(),
              (QStringList{QStringLiteral("Tem certeza que você deseja modificar a informação de bônus este empregado?"),
                           QStringLiteral("Você tem que dizer como ter Ordem para atualizar o bônus.")}));
    ce.Form->show();
    saveScreenshot(ce.Form, QStringLiteral("FrmBonus-corlanth"));
}

// Only the first editor needs an owner. Later editors load it from the stored row, where OwnerTag
// is already 40.
TEST_P(BonusEditorTest, RepeatedSavesKeepOneRowAndAFailedHistoryKeepsTheRowAsItWas)
{
    TestPrompter p;
    for (const char *amount : {"100000", "150000", "175000.25"}) {
        BonusEditor e;
        Saved saved;
        open(e, saved);
        e.TxtBonusValue->setText(QString::fromLatin1(amount));
        if (e.OwnerTag() == 0)
            e.OBjOwner_SelectComplete(40, QStringLiteral("Dona Amélia"));
        e.CmdSave->click();
        EXPECT_EQ(saved.count, 1);
    }
    // Three saves leave one row holding the last amount.
    EXPECT_EQ(rows("BonusHistory", 12), 1);
    EXPECT_EQ(value("BonusHistory", 12), *Money::fromDecimal(u"175000.25"));

    // With history inserts failing, the save reports a general error and emits nothing. The row
    // keeps 175000.25, so the row update does not stay without its history entry.
    failHistoryInserts(engine());
    // clear() drops the prompts recorded so far, so sawText only sees this save's messages.
    p.clear();
    BonusEditor e;
    Saved saved;
    open(e, saved);
    e.TxtBonusValue->setText(QStringLiteral("990000"));
    e.CmdSave->click();
    EXPECT_EQ(saved.count, 0);
    EXPECT_TRUE(p.sawText(QStringLiteral("General system error.")));
    EXPECT_EQ(value("BonusHistory", 12), *Money::fromDecimal(u"175000.25"));
}

TEST_P(BonusEditorTest, CancelAndEscCloseWithoutAnEventAndTheRightIsChecked)
{
    BonusEditor e;
    Saved saved;
    open(e, saved);
    // The zero-delay timer runs once ShowDialog's event loop has started, and clicks Cancel so
    // that ShowDialog returns.
    QTimer::singleShot(0, [&] { e.CmdCancel->click(); });
    e.ShowDialog(QStringLiteral("Zeca Bento"));
    // Escape closes the dialog the same way, and neither close emits SaveComplete.
    QTimer::singleShot(0, [&] { QTest::keyClick(e.Form, Qt::Key_Escape); });
    e.ShowDialog(QStringLiteral("Zeca Bento"));
    EXPECT_EQ(saved.count, 0);
    EXPECT_EQ(rows("BonusHistory", 12), 0);

    // Assigning UserRights replaces the list. Without the Bonus right, Prepare shows a refusal and
    // fails.
    BasSecurity::UserRights = {int(Right::Premium)};
    TestPrompter p;
    EXPECT_FALSE(e.Prepare(QStringLiteral("Zeca Bento")));
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Permission denied.")});
}

TEST_P(PremioEditorTest, AFirstTickedPremiumWritesTheChangeThenTheActivation)
{
    TestPrompter p;
    PremioEditor e;
    Saved saved;
    open(e, saved);
    EXPECT_FALSE(e.CmdSave->isEnabled());
    EXPECT_TRUE(e.IsFirstEntry());
    EXPECT_EQ(e.DtPremioDate->date(), QDate(2024, 12, 10));
    EXPECT_TRUE(e.TxtOwner->isReadOnly());
    EXPECT_EQ(e.Form->windowTitle(), QStringLiteral("Promotion editor"));
    e.Form->show();
    saveScreenshot(e.Form, QStringLiteral("FrmPremio"));
    e.Form->hide();
    // Ticking the box on a first entry makes the premium active.
    e.TxtValue->setText(QStringLiteral("150"));
    e.ChkPremio->click();
    e.OBjOwner_SelectComplete(40, QStringLiteral("Dona Amélia"));
    e.CmdSave->click();
    EXPECT_EQ(p.texts(),
              QStringList{QStringLiteral("Are you sure that you want to modify this employee's promotion informations?")});
    EXPECT_EQ(saved.count, 1);
    EXPECT_EQ(saved.value, Money::fromUnits(150));
    EXPECT_TRUE(saved.active);
    // The amount change from 0 to 150 is written first and the activation second. The activation
    // note starts with a blank.
    EXPECT_EQ(historyNotes(12),
              (QStringList{QStringLiteral("MODAR O PREMIO DE 0 PARA 150 , Operador 'Marta' A ORDEM DE  'Dona Amélia'"),
                           QStringLiteral(" ACTIVAR O PREMIO , Operador 'Marta' A ORDEM DE  'Dona Amélia'")}));
    EXPECT_EQ(scalar(SqlText("SELECT Active FROM PremioHistory WHERE EmployeeID = 12")).toInt(), 1);
}

TEST_P(PremioEditorTest, HistoryEntriesFollowTheAmountAndTheFlag)
{
    struct Case {
        const char *typed;
        bool tick; // click the box (the stored premium is active)
        QStringList notes;
        Money saved;
        bool active;
    };
    const QString by = QStringLiteral(", Operador 'Marta' A ORDEM DE  'Dona Amélia'");
    // The stored premium is 320000 and active, so a click on the box unticks it. Same amount, no
    // click: nothing is written. A new amount: one change note. A click only: one deactivation
    // note. "abc" with a click: a change note quoting the raw text, then the deactivation. "abc"
    // reads as 0 without being cut short, so it is saved as zero.
    const QList<Case> cases{
        {"320000", false, {}, Money::fromUnits(320000), true},
        {"350000", false, {QStringLiteral("MODAR O PREMIO DE 320000 PARA 350000 ") + by}, Money::fromUnits(350000), true},
        {"320000", true, {QStringLiteral(" De-ACTIVAR O PREMIO ") + by}, Money::fromUnits(320000), false},
        {"abc",
         true,
         {QStringLiteral("MODAR O PREMIO DE 320000 PARA abc ") + by, QStringLiteral(" De-ACTIVAR O PREMIO ") + by},
         Money(),
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        run(QStringLiteral("DELETE FROM EmployeeHistory"));
        run(QStringLiteral("DELETE FROM PremioHistory"));
        existingPremio("320000", true);
        TestPrompter p;
        PremioEditor e;
        Saved saved;
        open(e, saved);
        EXPECT_TRUE(e.OpeningActive());
        EXPECT_TRUE(e.ChkPremio->isChecked());
        // The opening value and flag are what the change and deactivation notes compare against.
        EXPECT_EQ(e.OpeningValue(), Money::fromUnits(320000));
        EXPECT_FALSE(e.CmdSave->isEnabled());
        e.TxtValue->setText(QString::fromLatin1(c.typed));
        e.TxtNote->setPlainText(QStringLiteral("revisto")); // an edit, so that Save is enabled
        if (c.tick)
            e.ChkPremio->click();
        e.CmdSave->click();
        EXPECT_EQ(saved.count, 1);
        EXPECT_EQ(saved.value, c.saved);
        EXPECT_EQ(saved.active, c.active);
        EXPECT_EQ(historyNotes(12), c.notes);
        EXPECT_EQ(rows("PremioHistory", 12), 1);
        // The stored value matches what SaveComplete reported.
        EXPECT_EQ(value("PremioHistory", 12), c.saved);
    }
}

// An amount typed with a decimal comma is refused after the question and writes nothing.
TEST_P(PremioEditorTest, AnAmountCutShortByADecimalCommaIsRefused)
{
    existingPremio("320000", true);
    TestPrompter p;
    PremioEditor e;
    Saved saved;
    open(e, saved);
    // The reading takes "350.000" and stops at a comma that digits follow, so the text is cut
    // short. The save shows "Invalid input." and the stored 320000 and the history stay as they
    // were.
    e.TxtValue->setText(QStringLiteral("350.000,00"));
    e.TxtNote->setPlainText(QStringLiteral("revisto"));
    e.CmdSave->click();
    EXPECT_TRUE(p.sawText(QStringLiteral("Invalid input.")));
    EXPECT_EQ(saved.count, 0);
    EXPECT_EQ(value("PremioHistory", 12), Money::fromUnits(320000));
    EXPECT_TRUE(historyNotes(12).isEmpty());
}

TEST_P(PremioEditorTest, AFailedHistoryLeavesTheRowAndTheOwnerIsRequired)
{
    // The stored premium is inactive, and the trigger makes every history insert fail.
    existingPremio("320000", false);
    failHistoryInserts(engine());
    TestPrompter p;
    PremioEditor e;
    Saved saved;
    open(e, saved);
    e.TxtValue->setText(QStringLiteral("400000"));
    e.CmdSave->click();
    EXPECT_EQ(saved.count, 0);
    // The failed history leaves the stored value as it was.
    EXPECT_EQ(value("PremioHistory", 12), Money::fromUnits(320000));

    run(QStringLiteral("DELETE FROM PremioHistory"));
    p.clear();
    PremioEditor n;
    open(n, saved);
    n.TxtValue->setText(QStringLiteral("400000"));
    n.CmdSave->click();
    // With no stored row there is no owner to load. The owner message is the second prompt, right
    // after the question, and no row is written.
    EXPECT_EQ(p.texts().value(1), QStringLiteral("You have to say how gave ordem to update this promotion."));
    EXPECT_EQ(rows("PremioHistory", 12), 0);

    setEdition(Edition::Corlanth);
    // With only the Bonus right, the premium editor refuses in the other edition's language. Its
    // window title is set even though Prepare failed.
    BasSecurity::UserRights = {int(Right::Bonus)};
    p.clear();
    PremioEditor c;
    c.setEmployeeID(12);
    EXPECT_FALSE(c.Prepare(QStringLiteral("Zeca Bento")));
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Acesso negado")});
    EXPECT_EQ(c.Form->windowTitle(), QStringLiteral("Editor Promoção"));
}

TEST_P(PremioEditorTest, TheProgramsRegisterBothEditorsForTheEmployeeList)
{
    // The registry is cleared before and after, so no registration leaks between tests.
    EmployeeDialogs::clear();
    registerPayrollWindows();
    QWidget owner;
    QObject *premio = EmployeeDialogs::create(QStringLiteral("FrmPremio"), &owner);
    QObject *bonus = EmployeeDialogs::create(QStringLiteral("FrmBonus"), &owner);
    // Creation is by window name. The casts check that each name gives the matching concrete
    // editor.
    EXPECT_NE(qobject_cast<PremioEditor *>(premio), nullptr);
    EXPECT_NE(qobject_cast<BonusEditor *>(bonus), nullptr);
    EmployeeDialogs::clear();
}

} // namespace

// TEST_P suites run only once they are instantiated; this runs BonusEditorTest over the engines.
HR_INSTANTIATE_ENGINES(BonusEditorTest);
HR_INSTANTIATE_ENGINES(PremioEditorTest);
