// Corlanth's global base-salary change: the arithmetic, the dialog's checks and question, and the
// payroll window's button that reloads its grid.
#include "GlobalBaseSalary.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "FrmFinanceEffect.h"
#include "FrmGlobalAlterBaseSalary.h"
#include "Rights.h"
#include "TestDatabase.h"
#include "TestLogin.h"
#include "TestPrompter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QTableWidget>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

using GlobalBaseSalary::Operation;

namespace {

Money kz(const char *text)
{
    return *Money::fromDecimal(QString::fromLatin1(text));
}

// Keeps a picture of the window when HR_SCREENSHOT_DIR names a folder.
void saveScreenshot(QWidget *w, const QString &name)
{
    if (const QString dir = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !dir.isEmpty()) {
        w->show();
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
}

Decimal factor(const char *text)
{
    return *Decimal::fromString(QString::fromLatin1(text));
}

} // namespace

class GlobalBaseSalaryTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        setEdition(Edition::Corlanth);
        BasSecurity::ResetLoginState();
        TestLogin::logIn({.id = 1, .rights = {int(Right::MoneyAndSalaryEffect)}});
        run(QStringLiteral("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Caixa', 1001), (2, 'Gerente', 1000.05), "
                           "(3, 'Director', 1250000000), (4, 'Estagiario', 0)"));
    }
    void TearDown() override
    {
        BasSecurity::ResetLoginState();
        setEdition(Edition::Pelmora);
        DbTest::TearDown();
    }
    static void run(const QString &sql)
    {
        const Db::Result r = Db::exec(Db::SqlText(sql));
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    }
    // "ID:BaseSalary" by ID; NULL as "-".
    static QStringList salaries()
    {
        Db::Recordset rs;
        EXPECT_TRUE(Db::query(Db::SqlText(QStringLiteral("SELECT ID, BaseSalary FROM Category ORDER BY ID")), rs, nullptr,
                              Db::Numbers::Exact));
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.value(r, 0).toString() + QLatin1Char(':') +
                       (rs.value(r, 1).isNull() ? QStringLiteral("-") : Money::fromDb(rs.value(r, 1)).toDecimal());
        return out;
    }
    static void fill(FrmGlobalAlterBaseSalary &d, int option, const QString &text)
    {
        d.CboOption->setCurrentIndex(option);
        d.Txt->setText(text);
    }
};
HR_INSTANTIATE_ENGINES(GlobalBaseSalaryTest);

// Refused input and a No send nothing and keep the dialog open with its values; Yes changes every
// category in one go, says "Ja esta." and closes, and the next opening starts empty.
TEST_P(GlobalBaseSalaryTest, FrmGlobalAlterBaseSalaryAsksThenChangesEveryCategory)
{
    const QStringList before = salaries();
    FrmGlobalAlterBaseSalary d;
    EXPECT_EQ(d.CboOption->currentIndex(), -1);
    fill(d, 1, QStringLiteral("1.075"));
    saveScreenshot(&d, QStringLiteral("FrmGlobalAlterBaseSalary"));
    struct Refused {
        int option;
        const char *text;
        const char *message;
    };
    for (const Refused &c : {Refused{-1, "2", "Seleciona opcao."}, Refused{1, "abc", "Valor invalido."},
                             Refused{0, "", "Valor invalido."}, Refused{0, "1,1", "Valor invalido."}}) {
        TestPrompter p;
        fill(d, c.option, QString::fromLatin1(c.text));
        d.Alterar->click();
        EXPECT_EQ(p.texts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    {
        TestPrompter p;
        p.answer(MsgAnswer::No);
        fill(d, 1, QStringLiteral("2"));
        d.Alterar->click();
        ASSERT_EQ(p.shown.size(), 1);
        EXPECT_EQ(p.shown[0].text, QStringLiteral("Tem certesa que vai fazer este opcaoe critico ?"));
        EXPECT_EQ(p.shown[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(p.shown[0].icon, MsgIcon::Question);
        EXPECT_EQ(salaries(), before);
        EXPECT_EQ(d.CboOption->currentText(), QStringLiteral("/"));
        EXPECT_EQ(d.Txt->text(), QStringLiteral("2"));
    }
    TestPrompter p;
    p.answer(MsgAnswer::Yes);
    d.Alterar->click();
    EXPECT_EQ(p.texts(),
              (QStringList{QStringLiteral("Tem certesa que vai fazer este opcaoe critico ?"), QStringLiteral("Ja esta.")}));
    EXPECT_EQ(salaries(), (QStringList{"1:500.50", "2:500.02", "3:625000000.00", "4:0.00"}));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.CboOption->currentIndex(), -1);
    EXPECT_TRUE(d.Txt->text().isEmpty());

    // Applied twice, it applies twice: "X" 1.1.
    p.answer(MsgAnswer::Yes);
    fill(d, 0, QStringLiteral("1.1"));
    d.Alterar->click();
    EXPECT_EQ(salaries(), (QStringList{"1:550.55", "2:550.02", "3:687500000.00", "4:0.00"}));
}

// Two changes at once compose: while the first one's transaction is open, the second waits, then
// starts from the first one's result; two × 1.1 give what applying them in turn gives, to the cent.
TEST_P(GlobalBaseSalaryTest, TwoChangesAtOnceBothApply)
{
    const Decimal tenth = factor("1.1");
    QSemaphore firstApplied, releaseFirst;
    std::atomic<bool> secondDone = false;
    bool firstOk = false, secondOk = false;
    QString firstError, secondError;
    std::unique_ptr<QThread> first(QThread::create([&] {
        {
            // The change inside a longer transaction keeps its rows until that one commits.
            Db::Transaction outer;
            firstOk = GlobalBaseSalary::apply(Operation::Multiply, tenth, &firstError);
            firstApplied.release(2); // the second change and this test go on
            releaseFirst.acquire();
            firstOk = firstOk && outer.commit();
        }
        Db::closeAllConnections();
    }));
    std::unique_ptr<QThread> second(QThread::create([&] {
        firstApplied.acquire();
        secondOk = GlobalBaseSalary::apply(Operation::Multiply, tenth, &secondError);
        secondDone = true;
        Db::closeAllConnections();
    }));
    first->start();
    second->start();
    firstApplied.acquire();
    QThread::msleep(400);
    EXPECT_FALSE(secondDone); // waiting for the first change's rows
    releaseFirst.release();
    first->wait();
    second->wait();
    EXPECT_TRUE(firstOk) << qPrintable(firstError);
    EXPECT_TRUE(secondOk) << qPrintable(secondError);
    auto twice = [&](const char *base) {
        return GlobalBaseSalary::newBaseSalary(GlobalBaseSalary::newBaseSalary(kz(base), Operation::Multiply, tenth),
                                               Operation::Multiply, tenth)
            .toDecimal();
    };
    EXPECT_EQ(twice("1001"), QStringLiteral("1211.21"));
    EXPECT_EQ(salaries(), (QStringList{"1:" + twice("1001"), "2:" + twice("1000.05"), "3:1512500000.00", "4:0.00"}));
}

// Without the payroll right the change is refused before anything is asked.
TEST_P(GlobalBaseSalaryTest, FrmGlobalAlterBaseSalaryChecksTheRightItself)
{
    BasSecurity::UserRights = {};
    FrmGlobalAlterBaseSalary d;
    fill(d, 0, QStringLiteral("2"));
    TestPrompter p;
    p.answer(MsgAnswer::Yes);
    d.Alterar->click();
    EXPECT_EQ(p.texts(), QStringList{"Acesso negado"});
    EXPECT_EQ(salaries(), (QStringList{"1:1001.00", "2:1000.05", "3:1250000000.00", "4:0.00"}));
}

// The button is Corlanth's alone; after the dialog closes, applied or not, the grid is read again
// with the currency code read at opening.
TEST_P(GlobalBaseSalaryTest, CboGlobalSalaryAlterationReloadsDGBaseEvenAfterAClose)
{
    setEdition(Edition::Pelmora);
    BasSecurity::UserRights = {int(Right::DebtsAndSalaryEffect)};
    {
        FrmFinanceEffect pelmora;
        EXPECT_EQ(pelmora.CboGlobalSalaryAlteration, nullptr);
        EXPECT_EQ(pelmora.findChild<QPushButton *>(QStringLiteral("CboGlobalSalaryAlteration")), nullptr);
    }
    setEdition(Edition::Corlanth);
    BasSecurity::UserRights = {int(Right::MoneyAndSalaryEffect)};
    run(QStringLiteral("ALTER TABLE Config ADD COLUMN CurrencyCode VARCHAR(10)"));
    run(QStringLiteral("UPDATE Config SET CurrencyCode = 'Kz'"));
    FrmFinanceEffect w;
    ASSERT_TRUE(w.Prepare());
    ASSERT_NE(w.CboGlobalSalaryAlteration, nullptr);
    EXPECT_EQ(w.CboGlobalSalaryAlteration->text(), QStringLiteral("Globalmente alterar salario"));
    EXPECT_EQ(w.BasicoText(0), QStringLiteral("1,001.00 Kz")); // Caixa
    saveScreenshot(&w, QStringLiteral("FrmFinanceEffect-global"));
    run(QStringLiteral("UPDATE Config SET CurrencyCode = 'USD'"));

    // Closed by its close box without applying: another workstation's change shows all the same.
    bool shown = false;
    QTimer::singleShot(0, &w, [&] {
        shown = w.ObjGlobalAlter && w.ObjGlobalAlter->isVisible();
        run(QStringLiteral("UPDATE Category SET BaseSalary = 2002 WHERE ID = 1"));
        if (w.ObjGlobalAlter)
            w.ObjGlobalAlter->close();
    });
    w.CboGlobalSalaryAlteration->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(w.BasicoText(0), QStringLiteral("2,002.00 Kz"));

    // Applied: halved.
    TestPrompter p;
    p.answer(MsgAnswer::Yes);
    QTimer::singleShot(0, &w, [&] {
        fill(*w.ObjGlobalAlter, 1, QStringLiteral("2"));
        w.ObjGlobalAlter->Alterar->click();
        if (w.ObjGlobalAlter->isVisible())
            w.ObjGlobalAlter->close();
    });
    w.CboGlobalSalaryAlteration->click();
    EXPECT_EQ(w.BasicoText(0), QStringLiteral("1,001.00 Kz"));
    EXPECT_EQ(w.BasicoText(1), QStringLiteral("625,000,000.00 Kz")); // Director
}
