// Two operations on one employee at once, on two connections: a transfer, a category change and a
// dismissal each read what they start from under the write lock, so that the later one starts
// from what the earlier one committed (or is refused when that makes it pointless), and one that
// waits longer than the wait says so and changes nothing.
#include "BasData.h"
#include "BasMain.h"
#include "ColumnTexts.h"
#include "Db.h"
#include "EmployeeActionsLogic.h"
#include "LifecycleLogic.h"
#include "Rights.h"
#include "TestDatabase.h"
#include "TestLogin.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

namespace {

constexpr int Operator = 7;
constexpr int Employee = 1002;
constexpr int Norte = 1, Sede = 2, Sul = 3;
const QDate Today(2024, 3, 15);

class ConcurrentTransfer : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        run("INSERT INTO Ponto (ID, Name) VALUES (1, 'Filial Norte'), (2, 'Sede'), (3, 'Filial Sul')");
        run("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Operador', 120000), (2, 'Vendedor', 130000), "
            "(3, 'Gerente', 620000)");
        run("INSERT INTO Employee (ID, Name, PontoID, CategoryID, Active, Despedido) VALUES (1002, 'Ana Kiala', 1, 1, 1, 0), "
            "(1003, 'Joao Neto', 1, 1, 1, 0)");
        ASSERT_TRUE(TestLogin::logInAs(
            {.id = Operator,
             .rights = {int(Right::MoveToBranchAndTerminals), int(Right::ChangeCategory), int(Right::DismissEmployee)},
             .branches = {Norte, Sede, Sul}}));
        BasMain::WorkDate = Today;
    }
    void TearDown() override
    {
        Db::closeAllConnections();
        Db::setTarget(m_target);
        DbTest::TearDown();
    }

    static void run(const char *sql)
    {
        const Db::Result r = Db::exec(Db::SqlText(QString::fromUtf8(sql)));
        ASSERT_TRUE(r.ok) << qPrintable(r.error) << "\n" << sql;
    }
    static QStringList rows(const char *sql)
    {
        Db::Recordset rs;
        EXPECT_TRUE(Db::query(Db::SqlText(QString::fromUtf8(sql)), rs));
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c)
                cells << rs.value(r, c).toString().trimmed();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    static QStringList history(int type)
    {
        return columnTexts(
            Db::SqlText(QStringLiteral("SELECT Note FROM EmployeeHistory WHERE HistoryTypeID = ? ORDER BY ID"), {type}));
    }

    // Runs `first` in a transaction of another connection and keeps it open until `holdMs` after
    // it has run; meanwhile runs `second` here, in a transaction of its own. Gives second's result
    // and how long it took.
    static std::pair<bool, qint64> whileHeld(const std::function<bool()> &first, int holdMs, const std::function<bool()> &second)
    {
        std::atomic<int> phase{0};
        std::unique_ptr<QThread> holder(QThread::create([&] {
            {
                Db::Transaction tx;
                phase = tx.isActive() && first() ? 1 : -1;
                QThread::msleep(holdMs);
                if (phase.load() == 1)
                    tx.commit();
            }
            Db::closeAllConnections();
        }));
        holder->start();
        while (phase.load() == 0)
            QThread::msleep(2);
        EXPECT_EQ(phase.load(), 1);
        QElapsedTimer timer;
        timer.start();
        QString error;
        const bool ok = Db::inTransaction(&error, second);
        const qint64 took = timer.elapsed();
        EXPECT_TRUE(holder->wait(60000));
        return {ok, took};
    }

    static bool transfer(int to, const QString &name, QString *error = nullptr)
    {
        EmployeeActionsLogic::TransferResult result;
        return EmployeeActionsLogic::transferEmployees({Employee}, to, name, Today, Edition::Pelmora, Operator, result, error);
    }
    static Lifecycle::CategoryChange change(int to, const QString &itemText)
    {
        // Asked for while the dialog showed him as he was at the start: Operador, at Filial Norte.
        Lifecycle::CategoryChange c;
        c.employeeId = Employee;
        c.employeeName = QStringLiteral("Ana Kiala");
        c.toCategoryId = to;
        c.toItemText = itemText;
        c.date = Today;
        return c;
    }
    static Lifecycle::Dismissal dismissal(const QString &law)
    {
        Lifecycle::Dismissal d;
        d.employeeId = Employee;
        d.date = Today;
        d.byAdminId = 1003;
        d.byAdminName = QStringLiteral("Joao Neto");
        d.law = law;
        return d;
    }
};
HR_INSTANTIATE_ENGINES(ConcurrentTransfer);

// Norte -> Sede held open 400 ms on another connection while Norte -> Filial Sul is asked here: the
// second waits, then starts from Sede.
TEST_P(ConcurrentTransfer, TheSecondTransferStartsFromTheFirstOnesDestination)
{
    const auto [ok, took] = whileHeld([] { return transfer(Sede, QStringLiteral("Sede")); }, 400,
                                      [] { return transfer(Sul, QStringLiteral("Filial Sul")); });
    EXPECT_TRUE(ok);
    EXPECT_GE(took, 300) << "the second transfer waited for the first";
    EXPECT_EQ(rows("SELECT EmpID, FromPontoID, ToPontoID FROM Transferancia ORDER BY ID"),
              (QStringList{QStringLiteral("1002|1|2"), QStringLiteral("1002|2|3")}));
    EXPECT_EQ(history(EmployeeActionsLogic::TransferHistoryType),
              (QStringList{QStringLiteral("TRASNFERANCIA DE Filial Norte PARA Sede"),
                           QStringLiteral("TRASNFERANCIA DE Sede PARA Filial Sul")}));
    EXPECT_EQ(EmployeeActionsLogic::branchOf(Employee), Sul);

    // Two transfers to the same branch: the second finds him there and moves nobody.
    EmployeeActionsLogic::TransferResult second;
    const auto [same, sameTook] =
        whileHeld([] { return transfer(Sede, QStringLiteral("Sede")); }, 200,
                  [&second] {
                      return EmployeeActionsLogic::transferEmployees({Employee}, Sede, QStringLiteral("Sede"), Today,
                                                                     Edition::Pelmora, Operator, second, nullptr);
                  });
    EXPECT_TRUE(same);
    EXPECT_TRUE(second.moved.isEmpty());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Transferancia"), QStringList{QStringLiteral("3")});
}

// Two category changes at once: the second records the first one's category as its origin, in its
// row and in its history text, though its dialog showed the older one.
TEST_P(ConcurrentTransfer, TheSecondCategoryChangeStartsFromTheFirstOnesCategory)
{
    const auto [ok, took] =
        whileHeld([] { return Lifecycle::saveCategoryChange(change(2, QStringLiteral("Vendedor")), nullptr) != 0; }, 400,
                  [] { return Lifecycle::saveCategoryChange(change(3, QStringLiteral("Gerente")), nullptr) != 0; });
    EXPECT_TRUE(ok);
    EXPECT_GE(took, 300);
    EXPECT_EQ(rows("SELECT EmployeeID, PontoID, FromCategoryID, ToCategoryID FROM ModarCategoria ORDER BY ID"),
              (QStringList{QStringLiteral("1002|1|1|2"), QStringLiteral("1002|1|2|3")}));
    EXPECT_EQ(history(Lifecycle::HistCategoryChange),
              (QStringList{QStringLiteral("MODAR O CATEGORIA DE Ana Kiala : Operador para Vendedor"),
                           QStringLiteral("MODAR O CATEGORIA DE Ana Kiala : Vendedor para Gerente")}));
    EXPECT_EQ(rows("SELECT CategoryID FROM Employee WHERE ID = 1002"), QStringList{QStringLiteral("3")});
}

// Two dismissals of one employee at once: the second finds him dismissed and is refused.
TEST_P(ConcurrentTransfer, TheSecondDismissalFindsHimDismissed)
{
    QString error;
    const auto [ok, took] =
        whileHeld([] { return Lifecycle::saveDismissal(dismissal(QStringLiteral("Art. 1")), true, nullptr) != 0; }, 400,
                  [&error] { return Lifecycle::saveDismissal(dismissal(QStringLiteral("Art. 2")), true, &error) != 0; });
    EXPECT_FALSE(ok);
    EXPECT_GE(took, 300);
    EXPECT_EQ(error, QStringLiteral("The employee 1002 is dismissed already; nothing was changed."));
    EXPECT_EQ(rows("SELECT EmployeeID, Law FROM Despedidos"), QStringList{QStringLiteral("1002|Art. 1")});
    EXPECT_EQ(history(Lifecycle::HistDismissal).size(), 1);
    EXPECT_EQ(rows("SELECT Despedido, Active FROM Employee WHERE ID = 1002"), QStringList{QStringLiteral("1|0")});
}

// Another connection holds the employee (PostgreSQL: his row, read for update; SQLite: the
// database's write lock) longer than the wait: each operation says so and changes nothing.
TEST_P(ConcurrentTransfer, AnOperationThatCannotWaitLongerSaysSoAndChangesNothing)
{
    Db::DbTarget shortWait = m_target;
    shortWait.busyTimeoutMs = 300;
    Db::closeAllConnections();
    Db::setTarget(shortWait);
    const QString busy = BasData::EmployeeBusyText({Employee});
    EXPECT_TRUE(busy.contains(QStringLiteral("employee 1002"))) << qPrintable(busy);
    EXPECT_TRUE(busy.contains(QStringLiteral("nothing was changed"))) << qPrintable(busy);
    setEdition(Edition::Corlanth); // Corlanth says it in Portuguese
    const QString ocupado = BasData::EmployeeBusyText({Employee});
    EXPECT_TRUE(ocupado.contains(QStringLiteral("o funcionário 1002"))) << qPrintable(ocupado);
    EXPECT_TRUE(ocupado.contains(QStringLiteral("nada foi alterado"))) << qPrintable(ocupado);
    setEdition(Edition::Pelmora);

    const std::pair<const char *, std::function<bool(QString *)>> operations[] = {
        {"transfer", [](QString *e) { return transfer(Sul, QStringLiteral("Filial Sul"), e); }},
        {"category change",
         [](QString *e) { return Lifecycle::saveCategoryChange(change(3, QStringLiteral("Gerente")), e) != 0; }},
        {"dismissal", [](QString *e) { return Lifecycle::saveDismissal(dismissal(QStringLiteral("Art. 3")), true, e) != 0; }},
    };
    const auto holdRow = [] {
        Db::Recordset rs;
        return Db::queryForWrite(QStringLiteral("Employee"),
                                 Db::SqlText(QStringLiteral("SELECT ID FROM Employee WHERE ID = ?"), {Employee}), rs)
            .ok;
    };
    for (const auto &[name, operation] : operations) {
        QString error;
        const auto [ok, took] = whileHeld(holdRow, 1500, [&, op = operation] { return op(&error); });
        EXPECT_FALSE(ok) << name;
        EXPECT_EQ(error, busy) << name;
        EXPECT_LT(took, 1400) << name << ": gave up after the wait";
    }
    EXPECT_EQ(rows("SELECT PontoID, CategoryID, Despedido FROM Employee WHERE ID = 1002"), QStringList{QStringLiteral("1|1|0")});
    EXPECT_EQ(rows("SELECT (SELECT COUNT(*) FROM Transferancia) + (SELECT COUNT(*) FROM ModarCategoria) + "
                   "(SELECT COUNT(*) FROM Despedidos) + (SELECT COUNT(*) FROM EmployeeHistory)"),
              QStringList{QStringLiteral("0")});
}

} // namespace
