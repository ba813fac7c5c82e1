#pragma once

// Two operations on one employee at once, on two connections: employee 1002 (Ana Kiala, Operador
// at Filial Norte), an operator who may transfer, change categories and dismiss, and a helper that
// holds the first operation's transaction open while the second runs.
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

namespace race {

inline constexpr int Operator = 7;
inline constexpr int Employee = 1002;
inline constexpr int Norte = 1, Sede = 2, Sul = 3;
inline const QDate Today(2024, 3, 15);

class EmployeeRace : public DbTest {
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

} // namespace race
