#include "EmpFilterLogic.h"
#include "EmployeeFixture.h"
#include "FrmEmpFilter.h"
#include "Money.h"
#include "TestPrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using EmpFilter::Amount;
using EmpFilter::Choices;

namespace {

Amount amount(const char *op, const char *text)
{
    return Amount{true, QString::fromUtf8(op), QString::fromUtf8(text)};
}

} // namespace

class EmpFilterTest : public EmployeeFixture {};
HR_INSTANTIATE_ENGINES(EmpFilterTest);

// Each clause lists exactly the expected employees of VwEmp, never one outside the operator's
// branches.
TEST_P(EmpFilterTest, ClausesListExactlyTheExpectedEmployeesInsideTheOperatorsBranches)
{
    logIn({1});
    struct Case {
        const char *label;
        Choices choices;
        QList<int> ids;
    };
    Choices branch3;
    branch3.pontoIds = {1, 3};
    branch3.pontoMarked = {3};
    Choices strange; // a branch the operator does not hold, sent by hand
    strange.pontoIds = {1, 2};
    strange.pontoMarked = {2};
    Choices gerentes;
    gerentes.categoryIds = {1, 2, 3};
    gerentes.categoryMarked = {2};
    Choices started;
    started.startDate = true;
    started.startFrom = QDate(2021, 7, 15);
    started.startTo = QDate(2022, 1, 10);
    Choices salary;
    salary.salary = amount(">=", "220000");
    Choices injected;
    injected.salary = amount(">", "0 OR 1=1");
    Choices falta;
    falta.falta = amount(">", "0");
    Choices bonus;
    bonus.bonus = amount(">", "0");
    Choices premio;
    premio.premio = amount(">", "0");
    Choices devidas;
    devidas.devida = amount(">=", "300000");
    Choices combined = gerentes;
    combined.pontoIds = {1, 3};
    combined.pontoMarked = {1};
    combined.salary = amount("=", "450000");

    const QList<Case> cases{
        {"branch 3", branch3, {5, 120, 312}},
        {"foreign branch", strange, {}},
        {"managers", gerentes, {112, 312}},
        {"started, both days included", started, {112, 120}},
        {"salary", salary, {21, 112, 120, 312}},
        {"injected amount", injected, {5, 12, 21, 112, 120, 312}},
        {"shortages", falta, {21}},
        {"bonus", bonus, {12}},
        {"premio", premio, {112}},
        {"debts", devidas, {5}},
        {"combined", combined, {112}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const Db::SqlText clause = EmpFilter::buildClause(c.choices);
        ASSERT_FALSE(clause.isEmpty());
        Db::Recordset rs;
        QString error;
        ASSERT_TRUE(Db::query(Db::SqlText(QStringLiteral("SELECT ID FROM VwEmp")) + clause + " ORDER BY ID", rs, &error))
            << qPrintable(error);
        QList<int> ids;
        for (int r = 0; r < rs.rowCount(); ++r)
            ids << rs.value(r, 0).toInt();
        EXPECT_EQ(ids, c.ids);
    }
    EXPECT_EQ(Db::scalar(Db::SqlText("SELECT COUNT(*) FROM Employee")).toInt(), 8);
}

// The dialog lists the operator's branches and every category by name; OK stores the clause,
// the close box keeps the last OK's, and the frame's FIND reloads the list with it.
TEST_P(EmpFilterTest, DialogOkAndCloseBoxThroughTheFrame)
{
    logIn({1, 33});
    TestPrompter p;
    FrmEmpFilter::ResetFilter();
    FrmEmployee &w = openList();
    QStringList branches, categories;
    std::function<bool(FrmEmpFilter &)> step;
    FrmEmpFilter::setModalRunner([&](FrmEmpFilter &d) {
        branches.clear();
        categories.clear();
        for (int i = 0; i < d.LstPonto->count(); ++i)
            branches << d.LstPonto->item(i)->text();
        for (int i = 0; i < d.LstCategory->count(); ++i)
            categories << d.LstCategory->item(i)->text();
        return step(d);
    });
    const auto find = [&] { m_frame->TB_ButtonClick(QStringLiteral("FIND")); };

    // The close box before any OK: all of the operator's branches.
    step = [](FrmEmpFilter &) { return false; };
    w.setFilter(Db::SqlText(QStringLiteral(" WHERE PontoID = ?"), {1}));
    find();
    EXPECT_EQ(shownIds(w), (QList<int>{5, 12, 21, 112, 120, 312}));
    EXPECT_EQ(branches, (QStringList{"Ponto Central", "Ponto Sul"}));
    EXPECT_EQ(categories, (QStringList{"Caixa", "Gerente", "Motorista"}));

    // OK with Ponto Sul marked and a salary condition.
    step = [](FrmEmpFilter &d) {
        EXPECT_EQ(d.CboSalary->currentText(), QStringLiteral(">"));
        d.LstPonto->item(1)->setCheckState(Qt::Checked);
        d.ChkSalary->setChecked(true);
        d.CboSalary->setCurrentText(QStringLiteral(">="));
        d.TxtSalary->setText(QStringLiteral("200000"));
        return true;
    };
    find();
    EXPECT_EQ(shownIds(w), (QList<int>{120, 312}));
    EXPECT_EQ(m_frame->panelText(6), QStringLiteral("2 Listed"));

    // The boxes start afresh; the close box applies the last OK's clause again.
    step = [](FrmEmpFilter &d) {
        EXPECT_EQ(d.LstPonto->item(1)->checkState(), Qt::Unchecked);
        EXPECT_FALSE(d.ChkSalary->isChecked());
        d.ChkBonus->setChecked(true);
        return false;
    };
    w.setFilter(Db::SqlText());
    find();
    EXPECT_EQ(shownIds(w), (QList<int>{120, 312}));

    // "Select all" and "De-Select all" act on their own list; all marked limits nothing.
    step = [](FrmEmpFilter &d) {
        FrmEmpFilter::markAll(d.LstPonto, true);
        FrmEmpFilter::markAll(d.LstCategory, true);
        FrmEmpFilter::markAll(d.LstCategory, false);
        EXPECT_EQ(d.LstPonto->item(0)->checkState(), Qt::Checked);
        return true;
    };
    find();
    EXPECT_EQ(shownIds(w), (QList<int>{5, 12, 21, 112, 120, 312}));
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
    FrmEmpFilter::setModalRunner({});
    FrmEmpFilter::ResetFilter();
}

// An amount typed with a decimal comma is refused by OK, which keeps the dialog open; with a
// dot it filters.
TEST_P(EmpFilterTest, OkRefusesAnAmountCutShortByADecimalComma)
{
    logIn({1, 33});
    FrmEmpFilter::ResetFilter();
    FrmEmployee &w = openList();
    TestPrompter p;
    bool refused = false;
    FrmEmpFilter::setModalRunner([&](FrmEmpFilter &d) {
        d.LstPonto->item(1)->setCheckState(Qt::Checked);
        d.ChkSalary->setChecked(true);
        d.CboSalary->setCurrentText(QStringLiteral(">="));
        d.TxtSalary->setText(QStringLiteral("200.000,00"));
        d.CmdOK->click();
        refused = p.texts() == QStringList{QStringLiteral("Invalid input.")} && d.result() != QDialog::Accepted;
        p.clear();
        d.TxtSalary->setText(QStringLiteral("200 000.00"));
        d.CmdOK->click();
        return d.result() == QDialog::Accepted;
    });
    m_frame->TB_ButtonClick(QStringLiteral("FIND"));
    EXPECT_TRUE(refused);
    EXPECT_EQ(shownIds(w), (QList<int>{120, 312}));
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
    FrmEmpFilter::setModalRunner({});
    FrmEmpFilter::ResetFilter();
}
