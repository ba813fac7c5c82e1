// The debts list of one employee: its rows, the outstanding total, the delete flow and the debit
// note printed after every save in the editor.
#include "EmpDevidas.h"
#include "BasData.h"
#include "FrmDevidaEditor.h"
#include "LoanFixture.h"
#include "PayrollWindows.h"
#include "RecordingEngine.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTreeWidget>

namespace {

class EmpDevidasTest : public LoanFixture {
protected:
    // One string per row with the cells joined by '|'. A debt with nothing paid shows an empty
    // paid cell.
    static QStringList rows(const QTreeWidget *lv)
    {
        QStringList out;
        for (int i = 0; i < lv->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < lv->columnCount(); ++c)
                cells << lv->topLevelItem(i)->text(c);
            out << cells.join(u'|');
        }
        return out;
    }
};

TEST_P(EmpDevidasTest, ListsDebtsWithPaidAndRestAndTotalsTheRest)
{
    // Adds debt 41 of 2500.5, type 3, with one period and no instalment rows.
    run("INSERT INTO Falta (ID, EmployeeID, FaltaTypeID, Valor, Date, Periodo) VALUES (41, 12, 3, 2500.5, '2024-02-01', 1)");
    EmpDevidasWindow w;
    w.EmployeeID = 12;
    ASSERT_TRUE(w.Prepare());
    // Debt 40 has 600000 paid of 1200000, so 600000 is left. Debt 41 has nothing paid, so its rest
    // is its whole 2500.5.
    EXPECT_EQ(rows(w.LV), (QStringList{QStringLiteral("05/01/2024|Empréstimo|4|1200000|600000|600000"),
                                       QStringLiteral("01/02/2024|Falta de caixa|1|2500.5||2500.5")}));
    // The outstanding total is 600000 + 2500.5 = 602500.50, which is 60250050 cents.
    EXPECT_EQ(w.RestTotal(), Money::fromCents(60250050));
    if (const QString dir = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !dir.isEmpty()) {
        w.show();
        w.grab().save(dir + QStringLiteral("/FrmEmpDevidas.png"));
    }
    w.EmployeeID = 7; // no debts
    // Preparing again for another employee replaces the rows and leaves the total at zero.
    ASSERT_TRUE(w.Prepare());
    EXPECT_EQ(w.LV->topLevelItemCount(), 0);
    EXPECT_EQ(w.RestTotal(), Money());
}

TEST_P(EmpDevidasTest, IsRegisteredForTheEmployeeListAndSendsTheRestWhenItCloses)
{
    EmployeeDialogs::clear();
    registerPayrollWindows();
    QWidget owner;
    FrmEmpDevidas *d = EmployeeDialogs::create<FrmEmpDevidas>(&owner);
    ASSERT_NE(d, nullptr);
    QSignalSpy closed(d, &FrmEmpDevidas::CloseComplete);
    d->setEmployeeID(12);
    auto *impl = qobject_cast<EmpDevidasDialog *>(d);
    ASSERT_NE(impl, nullptr);
    // The queued close runs inside ShowDialog's event loop and ends it.
    QMetaObject::invokeMethod(
        impl->window(), [impl] { impl->window()->close(); }, Qt::QueuedConnection);
    d->ShowDialog(QStringLiteral("Zeca Manuel"));
    ASSERT_EQ(closed.size(), 1);
    // CloseComplete carries the outstanding total, here debt 40's 600000 alone, since debt 41
    // exists only in the other tests.
    EXPECT_EQ(closed[0][0].value<Money>(), Money::fromUnits(600000));
    EmployeeDialogs::clear();
}

TEST_P(EmpDevidasTest, InsertWithoutEmployeeOnlyAsks)
{
    setEdition(Edition::Corlanth);
    TestPrompter prompts;
    EmpDevidasWindow w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Gerente de Desconto"));
    w.CmdInsert_Click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Você tem que verificar o empregado primeiro!")});
    // Without an employee, Insert only shows the message and creates no editor.
    EXPECT_EQ(w.ObjEditor, nullptr);
    w.EmployeeID = 12;
    ASSERT_TRUE(w.Prepare());
    if (const QString dir = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !dir.isEmpty()) {
        w.show();
        w.grab().save(dir + QStringLiteral("/FrmEmpDevidas-corlanth.png"));
    }
}

TEST_P(EmpDevidasTest, TheDeleteFlowAsksByRightLanguageAndPaidInstalments)
{
    // Debt 41 has one unpaid instalment. Debt 40 has paid instalments, so deleting it asks a
    // second question.
    run("INSERT INTO Falta (ID, EmployeeID, FaltaTypeID, Valor, Date, Periodo) VALUES (41, 12, 3, 2500, '2024-02-01', 1)");
    run("INSERT INTO FaltaDetails (FaltaID, Seq, DueMonthID, DueYearID, Paid, Valor) VALUES (41, 1, 2, 2024, 0, 2500)");
    const QString ask = QStringLiteral("Are you sure that you want to delete this record?");
    const QString paidAsk = QStringLiteral("This record have some payments paid...\nProceed anyway?");
    // The cases share one database and run in order. The fourth deletes debt 41, so every later
    // case selects debt 40, and the last case deletes it. Language 0 is Portuguese and 1 is
    // English.
    const struct {
        const char *what;
        int language;
        bool right;
        int row; // 0 debt 40 (paid instalments), 1 debt 41
        QList<MsgAnswer> answers;
        QStringList asked;
        bool deleted;
    } cases[] = {
        {"no right, Portuguese", 0, false, 0, {}, {"Nao ten autorisacao."}, false},
        {"no right, English", 1, false, 1, {}, {"Permission denied."}, false},
        {"No to the question", 1, true, 1, {MsgAnswer::No}, {ask}, false},
        {"no paid: one question", 1, true, 1, {MsgAnswer::Yes}, {ask}, true},
        {"paid: No to the second", 1, true, 0, {MsgAnswer::Yes, MsgAnswer::No}, {ask, paidAsk}, false},
        {"Portuguese question", 0, true, 0, {MsgAnswer::No}, {"Tens certeza que vais aoagar este recorde ?"}, false},
        {"paid: two questions", 1, true, 0, {MsgAnswer::Yes, MsgAnswer::Yes}, {ask, paidAsk}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        BasMain::CurrentLanguageID = c.language;
        // Every case keeps the debts right. Only the cases with a right add the delete right.
        BasSecurity::UserRights = {int(Right::DebtsAndSalaryEffect)};
        if (c.right)
            BasSecurity::UserRights << int(Right::DeleteDebt);
        EmpDevidasWindow w;
        w.EmployeeID = 12;
        ASSERT_TRUE(w.Prepare());
        const int before = w.LV->topLevelItemCount();
        const int id = c.row == 0 ? 40 : 41;
        for (int i = 0; i < before; ++i)
            if (w.LV->topLevelItem(i)->data(0, Qt::UserRole).toInt() == id)
                w.LV->setCurrentItem(w.LV->topLevelItem(i));
        ASSERT_NE(w.LV->currentItem(), nullptr);
        // The amount is read before the delete because the history note quotes it.
        const QString valor = w.LV->currentItem()->text(3);
        TestPrompter prompts;
        for (MsgAnswer a : c.answers)
            prompts.answer(a);
        // History is cleared so history() shows only this case's entry.
        run("DELETE FROM EmployeeHistory");
        w.DeleteSelected();
        EXPECT_EQ(prompts.texts(), c.asked);
        EXPECT_EQ(w.LV->topLevelItemCount(), c.deleted ? before - 1 : before);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Falta WHERE ID = %1").arg(id)), c.deleted ? 0 : 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FaltaDetails WHERE FaltaID = %1").arg(id)) == 0, c.deleted);
        if (c.deleted) {
            const QString tipo = id == 40 ? QStringLiteral("Empréstimo") : QStringLiteral("Falta de caixa");
            // The entry is written under employee 12 with type 4, quoting the debt's type, ID and
            // amount.
            EXPECT_EQ(history(),
                      QStringList{QStringLiteral("12:4:APAGAR %1 COM REFERANCIA %2 E VALOR %3").arg(tipo).arg(id).arg(valor)});
        } else {
            EXPECT_TRUE(history().isEmpty());
        }
    }
}

TEST_P(EmpDevidasTest, EverySaveInTheEditorUpdatesTheRowAndPrintsTheDebitNoteOfThatDebt)
{
    // The recording engine captures previews, so each debit note can be checked.
    RecordingEngine engine;
    BasData::ReportPath = QStringLiteral(HR_REPORT_FOLDER);
    EmpDevidasWindow w;
    w.EmployeeID = 12;
    ASSERT_TRUE(w.Prepare());
    w.LV->setCurrentItem(w.LV->topLevelItem(0));
    // An edit of debt 40 to 1 500 000: "Pago" stays as loaded.
    w.ObjEditor_SaveComplete(40, QDate(2024, 1, 5), Money::fromUnits(1500000), QStringLiteral("Empréstimo"), 5, false);
    EXPECT_EQ(rows(w.LV), QStringList{QStringLiteral("05/01/2024|Empréstimo|5|1500000|600000|900000")});
    ASSERT_EQ(engine.previews().size(), 1);
    EXPECT_TRUE(engine.previews()[0].templatePath.endsWith(QStringLiteral("Nota de debito.fr3")));
    EXPECT_EQ(engine.previews()[0].rows.rows.size(), 4);
    // A new debt appends a row and prints its own (empty) plan.
    w.ObjEditor_SaveComplete(77, QDate(2024, 3, 1), Money::fromUnits(90000), QStringLiteral("Falta de caixa"), 1, true);
    EXPECT_EQ(w.LV->topLevelItemCount(), 2);
    EXPECT_EQ(w.LV->currentItem()->data(0, Qt::UserRole).toInt(), 77);
    EXPECT_EQ(rows(w.LV).last(), QStringLiteral("01/03/2024|Falta de caixa|1|90000||90000"));
    EXPECT_EQ(engine.previews().size(), 2);
    // The total becomes 900000 + 90000 = 990000.
    EXPECT_EQ(w.RestTotal(), Money::fromUnits(990000));
    // The report path is global, so it is cleared for later tests.
    BasData::ReportPath.clear();
}

// Runs the parameterised EmpDevidasTest over the engines.
HR_INSTANTIATE_ENGINES(EmpDevidasTest);

} // namespace
