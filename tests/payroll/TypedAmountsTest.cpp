// Every box of money or of a rate that reads the leading number of what was typed: a text whose
// leading number is not the whole of it (an exponent, letters after the digits, digits of another
// script, a lone sign) or that lies beyond what the box holds is refused with the box's own
// message and stores nothing, under the C locale as under Portuguese; a text with no number at all
// keeps the answer its window has always given.
#include "AdminCommands.h"
#include "BasDate.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "BonusEditor.h"
#include "Db.h"
#include "Edition.h"
#include "FixedClock.h"
#include "FrmDevidaEditor.h"
#include "FrmEmpEdit.h"
#include "FrmFinanceEffect.h"
#include "FrmGlobalAlterBaseSalary.h"
#include "FrmPontoSale.h"
#include "FrmSubsidoEditor.h"
#include "LocaleGuard.h"
#include "Money.h"
#include "PremioEditor.h"
#include "Rights.h"
#include "TestDatabase.h"
#include "TestLogin.h"
#include "TestPrompter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace Db;

namespace {

// Runs a statement and reports a failure with the engine's text; the ASSERT returns only from this
// helper.
void run(const QString &sql)
{
    const Result r = exec(SqlText(sql));
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
}

// Reads one value exactly, as money, in plain text: 150000.5 reads "150000.5" and 240000 reads
// "240000", the forms used in boxes().
QString amount(const QString &sql)
{
    return Money::fromDb(scalar(SqlText(sql), nullptr, Numbers::Exact)).toPlain();
}

// Reads one value through a double into a decimal string, so 2 reads "2" and 743.75 reads
// "743.75".
QString factor(const QString &sql)
{
    return Decimal::fromDouble(scalar(SqlText(sql)).toDouble()).toString();
}

// One row of boxes(). save opens its window fresh, types, saves and returns what is stored,
// several values joined by '|', so kept and abcHeld must list them in the same order, e.g.
// "15000|4|2500" for Transport, ExtraTime and OtherBonus.
struct Box {
    const char *name;
    Edition edition;
    QString refusal; // the box's message
    QString beyond;  // its message for a number beyond what it holds, where that differs
    QString kept;    // what the box holds before each text
    // A text with no number at all ("abc"), as the window always took it: refused with the box's
    // message, or what the box then holds (0 saved, or nothing changed).
    bool abcRefused;
    QString abcHeld;
    // Types the text, saves, and reads back what the box holds.
    QString (*save)(const QString &typed, TestPrompter &p);
    bool money = false; // a box of money, which takes two decimals at most
};

// Each test starts as user 1 with the rights of every window below and a work date of 10 September
// 2024, with a premium of 500, a September sale for Lobito of 100000 at 2, and one May subsidy;
// the fees and exchange rate are set only by reset(), which runs before each text.
class TypedAmounts : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        BasSecurity::ResetLoginState();
        // The month cache is reset in SetUp and TearDown, so months cached in one test never reach
        // another.
        BasDate::ResetMonthCache();
        TestLogin::logIn({.id = 1,
                          .rights = {int(Right::Premium), int(Right::FinanceReports), int(Right::EditEmployee),
                                     int(Right::DebtsAndSalaryEffect), int(Right::MoneyAndSalaryEffect), int(Right::ExchangeRate),
                                     int(Right::Overtime), int(Right::Bonus)}});
        BasMain::CurrentLanguageID = 1;
        BasMain::WorkDate = QDate(2024, 9, 10);
        run(QStringLiteral("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (1, 'Sede', 1), (3, 'Lobito', 0)"));
        // User 1's branches are stored as 1 and 3; saveSale picks branch 3.
        ASSERT_TRUE(TestLogin::store({.id = 1, .branches = {1, 3}}));
        // Category 2's base of 150000.5 gives the global factor box a value with a decimal to
        // keep.
        run(QStringLiteral("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Gerente', 240000), (2, 'Caixa', 150000.5)"));
        run(QStringLiteral("INSERT INTO Employee (ID, Name, PontoID, CategoryID, Bilhete, StartDate) VALUES "
                           "(12, 'Zeca Bento', 1, 1, '000123LA045', '2015-06-01'), (40, 'Dona Amélia', 1, 1, '0007', NULL)"));
        run(QStringLiteral("INSERT INTO PremioHistory (EmployeeID, Date, Value, Note, Active, OrderOf, UserID) "
                           "VALUES (12, '2024-01-05', 500, 'antes', 1, 40, 1)"));
        run(QStringLiteral("INSERT INTO Sales (PontoID, YearID, MonthID, Value, Percentage) VALUES (3, 2024, 9, 100000, 2)"));
        // This May row is the only one reset() keeps, so the subsidy box's count reads 1 when
        // nothing was saved and 2 when a June row was.
        run(QStringLiteral("INSERT INTO Subsido (EmpID, MonthID, YearID, Amount, Type) VALUES (12, 5, 2024, 10000, 'FERIA')"));
    }
    void TearDown() override
    {
        BasSecurity::ResetLoginState();
        BasDate::ResetMonthCache();
        setEdition(Edition::Pelmora);
        DbTest::TearDown();
    }

    // Every box back at what it held before a text.
    static void reset()
    {
        run(QStringLiteral("UPDATE PremioHistory SET Value = 500"));
        run(QStringLiteral("UPDATE Sales SET Value = 100000, Percentage = 2"));
        run(QStringLiteral("UPDATE Employee SET Transport = 15000, ExtraTime = 4, OtherBonus = 2500 WHERE ID = 12"));
        run(QStringLiteral("UPDATE Config SET USRate = 97"));
        run(QStringLiteral("UPDATE Category SET BaseSalary = CASE ID WHEN 1 THEN 240000 ELSE 150000.5 END"));
        // Both debt tables are emptied so the loan box's count of Falta rows starts at 0, its kept
        // value.
        run(QStringLiteral("DELETE FROM FaltaDetails"));
        run(QStringLiteral("DELETE FROM Falta"));
        run(QStringLiteral("DELETE FROM Subsido WHERE MonthID <> 5"));
    }

    // Picks branch 3, September and 2024 by item data, types both boxes and saves, returning
    // value|percentage. The box not under test gets a text the window accepts, so any refusal
    // comes from the other.
    static QString saveSale(const QString &sale, const QString &percentage)
    {
        FrmPontoSale w;
        EXPECT_TRUE(w.LoadLookups());
        w.CboPonto->setCurrentIndex(w.CboPonto->findData(3));
        w.CboMonth->setCurrentIndex(w.CboMonth->findData(9));
        w.CboYear->setCurrentIndex(w.CboYear->findData(2024));
        w.TxtSale->setText(sale);
        w.TxtPercentage->setText(percentage);
        w.CmdSave->click();
        return amount(QStringLiteral("SELECT Value FROM Sales")) + QLatin1Char('|') +
               factor(QStringLiteral("SELECT Percentage FROM Sales"));
    }
    // The member pointer picks the box, e.g. &FrmEmpEdit::TxtTransport; employee 12 is opened as
    // existing and saved through CmdSave_Click, and all three fees are read back so a change to
    // the wrong one shows too.
    static QString saveFee(QLineEdit *FrmEmpEdit::*box, const QString &typed)
    {
        FrmEmpEdit ed;
        ed.setIsNew(false);
        ed.setRecordID(12);
        ed.Prepare();
        (ed.*box)->setText(typed);
        ed.CmdSave_Click();
        return amount(QStringLiteral("SELECT Transport FROM Employee WHERE ID = 12")) + QLatin1Char('|') +
               factor(QStringLiteral("SELECT ExtraTime FROM Employee WHERE ID = 12")) + QLatin1Char('|') +
               amount(QStringLiteral("SELECT OtherBonus FROM Employee WHERE ID = 12"));
    }
    // A new debt for employee 12 with the first type and employee 40 picked through the employee
    // search; the ASSERT returns only from this helper.
    static void newDebt(FrmDevidaEditor &w)
    {
        w.IsNew = true;
        w.EmployeeID = 12;
        ASSERT_TRUE(w.Prepare());
        w.CboFaltaType->setCurrentIndex(0);
        w.OBjEmp_SelectComplete(40, QStringLiteral("Dona Amélia"));
    }

    static QString premium(const QString &typed, TestPrompter &)
    {
        PremioEditor e;
        e.setEmployeeID(12);
        EXPECT_TRUE(e.Prepare(QStringLiteral("Zeca Bento")));
        e.TxtValue->setText(typed);
        e.CmdSave->click();
        return amount(QStringLiteral("SELECT Value FROM PremioHistory WHERE EmployeeID = 12"));
    }
    // "2 %" is taken as 2: the abc case of this box expects "0|2".
    static QString saleValue(const QString &typed, TestPrompter &) { return saveSale(typed, QStringLiteral("2 %")); }
    static QString salePercentage(const QString &typed, TestPrompter &) { return saveSale(QStringLiteral("100000"), typed); }
    static QString transport(const QString &typed, TestPrompter &) { return saveFee(&FrmEmpEdit::TxtTransport, typed); }
    static QString extraTime(const QString &typed, TestPrompter &) { return saveFee(&FrmEmpEdit::TxtExtraTime, typed); }
    static QString otherBonus(const QString &typed, TestPrompter &) { return saveFee(&FrmEmpEdit::TxtOtherBonus, typed); }
    // Three periods; returns the number of Falta rows, so "0" means nothing was saved.
    static QString loanAmount(const QString &typed, TestPrompter &)
    {
        FrmDevidaEditor w;
        newDebt(w);
        w.TxtValor->setText(typed);
        w.TxtPeriode->setText(QStringLiteral("3"));
        w.CmdSave_Click();
        return QString::number(scalar(QStringLiteral("SELECT COUNT(*) FROM Falta")).toInt());
    }
    // The second instalment of 900 in 3, changed by a double click, and the amount that follows.
    static QString instalment(const QString &typed, TestPrompter &p)
    {
        FrmDevidaEditor w;
        newDebt(w);
        w.TxtValor->setText(QStringLiteral("900"));
        w.TxtPeriode->setText(QStringLiteral("3"));
        // 900 in 3 periods gives row 1 an amount of 300, the first half of the kept "300|900".
        w.BuildInstalmentPlan();
        w.LV->setCurrentItem(w.LV->topLevelItem(1));
        // The prompter answers the input box that the double click opens with the typed text.
        p.answerInput(typed);
        w.LV_DblClick();
        return w.LV->topLevelItem(1)->text(2) + QLatin1Char('|') + w.TxtValor->text();
    }
    // The rate is asked through the prompter and read back as a whole number; the 20-digit text
    // gets the failure message in Box::beyond instead of the refusal.
    static QString exchangeRate(const QString &typed, TestPrompter &p)
    {
        p.answerInput(typed);
        AdminCommands::ModifyExchangeRate();
        return QString::number(scalar(QStringLiteral("SELECT USRate FROM Config")).toInt());
    }
    static QString globalFactor(const QString &typed, TestPrompter &)
    {
        FrmGlobalAlterBaseSalary d;
        d.CboOption->setCurrentIndex(0); // X
        // Both categories are read back; kept leaves both bases unchanged at 240000 and 150000.5.
        d.Txt->setText(typed);
        d.Alterar->click();
        return amount(QStringLiteral("SELECT BaseSalary FROM Category WHERE ID = 1")) + QLatin1Char('|') +
               amount(QStringLiteral("SELECT BaseSalary FROM Category WHERE ID = 2"));
    }
    static QString subsidy(const QString &typed, TestPrompter &)
    {
        // The clock stays fixed at 10 June 2025 until the function returns, covering Prepare and
        // the save.
        FixedClock clock(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
        FrmSubsidoEditor e;
        EXPECT_TRUE(e.Prepare());
        e.ObjFrmEmp_SelectComplete(12, QStringLiteral("Zeca Bento"));
        e.CboMonth->setCurrentIndex(e.CboMonth->findData(6));
        // June 2024 has no subsidy row after reset(), so a save adds one and the count becomes 2.
        e.TxtYear->setText(QStringLiteral("2024"));
        e.TxtAmount->setText(typed);
        e.CboType->setCurrentIndex(0);
        e.CmdSave->click();
        return QString::number(scalar(QStringLiteral("SELECT COUNT(*) FROM Subsido")).toInt());
    }

    // Field order: name, edition, refusal, beyond, kept, abcRefused, abcHeld, save, money. "abc"
    // is saved as 0 by premium, sale value, sale percentage and the three fees, leaves instalment
    // and exchange rate unchanged, and is refused by loan amount, global factor and subsidy.
    static QList<Box> boxes()
    {
        const QString invalid = QStringLiteral("Invalid input.");
        const QString valor = QStringLiteral("Valor invalido.");
        const QString confirme = QStringLiteral("Please confirme the amount.");
        const QString rate = QStringLiteral("Failed to update exchange rate.");
        const QString fees = QStringLiteral("15000|4|2500");
        return {
            {"premium", Edition::Pelmora, invalid, {}, "500", false, "0", premium, true},
            {"sale value", Edition::Pelmora, invalid, {}, "100000|2", false, "0|2", saleValue, true},
            {"sale percentage", Edition::Pelmora, invalid, {}, "100000|2", false, "100000|0", salePercentage},
            {"Transport", Edition::Pelmora, invalid, {}, fees, false, "0|4|2500", transport, true},
            {"Extra Time", Edition::Pelmora, invalid, {}, fees, false, "15000|0|2500", extraTime},
            {"Other bonus", Edition::Corlanth, invalid, {}, fees, false, "15000|4|0", otherBonus, true},
            {"loan amount", Edition::Pelmora, confirme, {}, "0", true, "0", loanAmount, true},
            {"instalment", Edition::Pelmora, invalid, {}, "300|900", false, "300|900", instalment, true},
            {"exchange rate", Edition::Pelmora, invalid, rate, "97", false, "97", exchangeRate},
            {"global factor", Edition::Corlanth, valor, {}, "240000|150000.5", true, "240000|150000.5", globalFactor},
            {"subsidy", Edition::Corlanth, valor, {}, "1", true, "1", subsidy, true},
        };
    }
};
HR_INSTANTIATE_ENGINES(TypedAmounts);

// For each locale, box and text, every box starts from reset(); the text must end with the box's
// message and leave the stored values at kept, except "abc" on a box that takes it, which must
// show no such message and leave abcHeld.
TEST_P(TypedAmounts, EveryBoxRefusesWhatIsNotWhollyANumberAndStoresNothing)
{
    // Twenty nines, more than a signed 64-bit integer can hold.
    const QString beyond = QStringLiteral("99999999999999999999");
    const QStringList refused{QStringLiteral("1e3"), QStringLiteral("12abc"), QStringLiteral("１２３"),
                              QStringLiteral("٣"),   QStringLiteral("+"),     beyond};
    for (const char *locale : {"C.UTF-8", "pt_PT.UTF-8"}) {
        LocaleGuard office(locale);
        // A locale LocaleGuard could not switch to is skipped rather than failed.
        if (!office.ok())
            continue;
        for (const Box &box : boxes()) {
            setEdition(box.edition);
            // "abc" is appended after the refused texts and gets its own expectations below.
            for (const QString &typed : refused + QStringList{QStringLiteral("abc")}) {
                SCOPED_TRACE(
                    QStringLiteral("%1, %2: \"%3\"").arg(QLatin1String(locale), QLatin1String(box.name), typed).toStdString());
                reset();
                TestPrompter p;
                const QString held = box.save(typed, p);
                // Only the exchange rate has a separate message for the too-large text; every
                // other box expects its refusal.
                const QString message = typed == beyond && !box.beyond.isEmpty() ? box.beyond : box.refusal;
                if (typed != QLatin1String("abc") || box.abcRefused) {
                    // value() on an empty list yields an empty string, so a save that showed
                    // nothing fails the comparison instead of reading out of range.
                    EXPECT_EQ(p.texts().value(p.texts().size() - 1), message) << qPrintable(p.texts().join(u'|'));
                    EXPECT_EQ(held, box.kept);
                } else {
                    EXPECT_FALSE(p.sawText(message)) << qPrintable(p.texts().join(u'|'));
                    EXPECT_EQ(held, box.abcHeld);
                }
            }
        }
    }
}

// A third decimal is no cent: under Portuguese "1.234" is a thousand two hundred and thirty-four,
// and "2500.555" is no amount at all. Every box of money refuses it rather than round it away.
TEST_P(TypedAmounts, EveryMoneyBoxRefusesAThirdDecimal)
{
    for (const char *locale : {"C.UTF-8", "pt_PT.UTF-8"}) {
        LocaleGuard office(locale);
        if (!office.ok())
            continue;
        for (const Box &box : boxes()) {
            // Seven boxes are money: premium, sale value, the transport and other bonus fees, the
            // loan amount, the instalment and the subsidy.
            if (!box.money)
                continue;
            setEdition(box.edition);
            // Each text is one that rounding to cents would change: 0.001 would become 0.
            for (const QString &typed : {QStringLiteral("1.234"), QStringLiteral("2500.555"), QStringLiteral("0.001")}) {
                SCOPED_TRACE(
                    QStringLiteral("%1, %2: \"%3\"").arg(QLatin1String(locale), QLatin1String(box.name), typed).toStdString());
                reset();
                TestPrompter p;
                const QString held = box.save(typed, p);
                EXPECT_EQ(p.texts().value(p.texts().size() - 1), box.refusal) << qPrintable(p.texts().join(u'|'));
                EXPECT_EQ(held, box.kept);
            }
        }
    }
}

// The boxes that take a number only when their whole text is one refuse a third decimal too:
// the bonus and the allowance per child.
TEST_P(TypedAmounts, WholeTextMoneyBoxesRefuseAThirdDecimal)
{
    setEdition(Edition::Pelmora);
    for (const QString &typed : {QStringLiteral("1.234"), QStringLiteral("2500.555"), QStringLiteral("0.001")}) {
        SCOPED_TRACE(typed.toStdString());
        {
            TestPrompter p;
            BonusEditor e;
            e.setEmployeeID(12);
            ASSERT_TRUE(e.Prepare(QStringLiteral("Zeca Bento")));
            e.TxtBonusValue->setText(typed);
            e.OBjOwner_SelectComplete(40, QStringLiteral("Dona Amélia"));
            e.CmdSave->click();
            EXPECT_EQ(p.texts().value(p.texts().size() - 1), QStringLiteral("Please specify a true value."));
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BonusHistory")).toInt(), 0);
        }
        {
            TestPrompter p;
            FrmFinanceEffect w;
            ASSERT_TRUE(w.Prepare());
            // Shown so the double click and the Return key reach the box as a user's would.
            w.show();
            QTest::mouseDClick(w.TxtBono, Qt::LeftButton);
            w.TxtBono->setText(typed);
            QTest::keyClick(w.TxtBono, Qt::Key_Return);
            EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Invalid input.")});
            EXPECT_EQ(amount(QStringLiteral("SELECT Child FROM Config")), QStringLiteral("0"));
        }
    }
}

// Overtime of more hours than a month holds (31 days of 24 hours) is refused by its box.
TEST_P(TypedAmounts, TheOvertimeBoxRefusesMoreHoursThanAMonthHolds)
{
    setEdition(Edition::Pelmora);
    // 31 × 24 = 744, so 744 and 743.75 are stored as typed while 744.001 and every larger value
    // leave the reset 4.
    const struct {
        const char *typed;
        const char *held;
    } cases[] = {
        {"744", "15000|744|2500"},    {"743.75", "15000|743.75|2500"}, {"744.001", "15000|4|2500"},     {"745", "15000|4|2500"},
        {"40000000", "15000|4|2500"}, {"9000000000", "15000|4|2500"},  {"99999999999", "15000|4|2500"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        reset();
        TestPrompter p;
        EXPECT_EQ(extraTime(QString::fromLatin1(c.typed), p), QLatin1String(c.held));
        // The message is expected exactly where the held value is the reset one, so the two
        // accepted cases must show no "Invalid input.".
        EXPECT_EQ(p.sawText(QStringLiteral("Invalid input.")), QLatin1String(c.held) == QLatin1String("15000|4|2500"))
            << qPrintable(p.texts().join(u'|'));
    }
}

} // namespace
