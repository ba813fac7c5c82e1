/*
 * Builds the shared database and window state for the employee list tests: a fixed server date,
 * three branches, an operator holding branches 1 and 3, categories, departments, eight employees
 * and their premio, bonus and falta rows. SetUp seeds all of it through exec, which fails the test
 * with the SQL and the error text when a statement fails. TearDown undoes the global state that
 * SetUp and the tests touch. A test calls logIn to give the operator rights, then openList to
 * build a fresh main frame whose start-up opens the employee list. It then reads the listed order
 * back with shownIds.
 */
#pragma once

#include "BasData.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Dialect.h"
#include "Edition.h"
#include "EmployeeListModel.h"
#include "EmployeeWindows.h"
#include "FrmEmployee.h"
#include "FrmMain.h"
#include "ShellCommands.h"
#include "TestDatabase.h"
#include "TestDisplay.h"
#include "TestLogin.h"
#include "WindowRegistry.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QList>
#include <QTableView>
#include <memory>

// Three branches, of which the operator (user 3) holds 1 and 3; employees with realistic pay in
// all three. Employee numbers containing "12" sit in every branch so that a search shows whether
// the branch condition holds.
class EmployeeFixture : public DbTest {
protected:
    // User id of the logged-in operator. logIn defaults to it, and the list's default filter binds
    // it as its only parameter.
    static constexpr int Operator = 3;

    void SetUp() override
    {
        DbTest::SetUp();
        // Stops before touching windows or data when the base database setup failed or skipped the
        // test.
        if (HasFatalFailure() || IsSkipped())
            return;
        WindowRegistry::clear();
        BasMain::ActiveViewName.clear();
        FrmMain::setProgramEnd([] {});
        // The main frame's program end does nothing. The list's program end counts its calls in
        // m_ended, so a test can see that Esc ends the program.
        FrmEmployee::setProgramEnd([this] { ++m_ended; });
        m_display = std::make_unique<TestDisplay>(QSize(1280, 1024));
        setEdition(Edition::Pelmora);
        // Pins the server date to June 2024, so the bonus that runs from January to December 2024
        // covers the current month on every run.
        exec(QStringLiteral("UPDATE Config SET SvrDate = ?"), {QDate(2024, 6, 20)});
        for (const auto &[id, name] : QList<std::pair<int, QString>>{
                 {1, QStringLiteral("Ponto Central")}, {2, QStringLiteral("Ponto Norte")}, {3, QStringLiteral("Ponto Sul")}})
            exec(QStringLiteral("INSERT INTO Ponto (ID, Name) VALUES (?, ?)"), {id, name});
        // Stores user 3 with branches 1 and 3 only. Employees 212 and 7, in branch 2, are the ones
        // the operator's list must leave out.
        ASSERT_TRUE(TestLogin::store({.id = Operator, .name = QStringLiteral("op3"), .branches = {1, 3}}));
        // Each category's BaseSalary is what the list shows as an employee's first money column,
        // for example 450000 for a Gerente.
        exec(QStringLiteral("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Caixa', 180000), "
                            "(2, 'Gerente', 450000), (3, 'Motorista', 220000)"));
        exec(QStringLiteral("INSERT INTO Department (ID, Name) VALUES (1, 'Vendas'), (2, 'Logistica')"));
        // ID, name, branch, category, active, dismissed, start date, transport
        addEmployee(12, "Ana Silva", 1, 1, 1, 0, QDate(2019, 3, 1), 15000);
        addEmployee(112, "Bruno Costa", 1, 2, 1, 0, QDate(2021, 7, 15), 20000);
        addEmployee(120, "Carla Neto", 3, 3, 0, 0, QDate(2022, 1, 10), 0);
        addEmployee(312, "Daniel Sousa", 3, 2, 1, 1, QDate(2018, 11, 5), 12500.5);
        addEmployee(21, "Eva Lopes", 1, 3, 1, 0, QDate(2023, 2, 1), 0);
        addEmployee(5, "Filipe Reis", 3, 1, 0, 0, QDate(2020, 6, 30), 0);
        addEmployee(212, "Gil Ramos", 2, 2, 1, 0, QDate(2021, 5, 3), 0);
        addEmployee(7, "Helena Dias", 2, 1, 1, 0, QDate(2017, 9, 9), 0);
        // A premio for 112, a bonus running through the work month for 12, a product shortage
        // for 21 and a loan (not a shortage) for 5.
        exec(QStringLiteral("INSERT INTO PremioHistory (EmployeeID, Value, Active) VALUES (112, 35000, 1), (7, 99000, 1)"));
        exec(QStringLiteral("INSERT INTO BonusHistory (EmployeeID, Value, StartMonthID, StartYearID, EndMonthID, EndYearID) "
                            "VALUES (12, 25000, 1, 2024, 12, 2024)"));
        exec(QStringLiteral("INSERT INTO Falta (EmployeeID, FaltaTypeID, Valor) VALUES (21, 2, 50000), (5, 1, 300000), "
                            "(212, 3, 80000)"));
    }
    void TearDown() override
    {
        // Destroys the frame before emptying the registry and the display. It then clears both
        // program-end hooks and the login, and sets the edition back to Pelmora so a test that
        // switched edition leaves nothing behind.
        m_frame.reset();
        WindowRegistry::clear();
        m_display.reset();
        FrmMain::setProgramEnd({});
        FrmEmployee::setProgramEnd({});
        BasSecurity::ResetLoginState();
        setEdition(Edition::Pelmora);
        DbTest::TearDown();
    }

    void exec(const QString &sql, const QVariantList &params = {})
    {
        // Sends the SQL through the active dialect's expandDdl first, so each statement is
        // rewritten for the engine in use. Parameters are bound in order.
        const Db::Result r = Db::exec(Db::SqlText(Db::dialect().expandDdl(sql), params));
        ASSERT_TRUE(r.ok) << qPrintable(sql) << ": " << qPrintable(r.error);
    }
    void addEmployee(int id, const char *name, int branch, int category, int active, int dismissed, const QDate &start,
                     double transport)
    {
        // The department is 1 + id % 2, so 112 goes to 1 (Vendas) and 21 to 2 (Logistica).
        // Politine is the start date plus 180 days, so 2021-07-15 gives 2022-01-11. FixedNote is
        // "note <id>".
        exec(QStringLiteral("INSERT INTO Employee (ID, Name, PontoID, CategoryID, DepartmentID, Active, Despedido, "
                            "StartDate, Politine, Transport, FixedNote) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {id, QString::fromUtf8(name), branch, category, 1 + id % 2, active, dismissed, start, start.addDays(180), transport,
              QStringLiteral("note %1").arg(id)});
    }
    static void logIn(const QList<int> &rights, int userId = Operator)
    {
        // Logs the user in as "op<id>" holding exactly the given rights. An empty list means no
        // rights at all.
        TestLogin::logIn({.id = userId, .name = QStringLiteral("op%1").arg(userId), .rights = rights});
    }

    // A frame as the program has it after the login, with the employee list open.
    FrmEmployee &openList()
    {
        // Drops any earlier frame and registrations, so each call starts from a newly built frame
        // with the current edition and login.
        m_frame.reset();
        WindowRegistry::clear();
        registerEmployeeWindows();
        m_frame = std::make_unique<FrmMain>();
        m_frame->StartApplication();
        // The list is whichever window the frame's start-up registered under the FrmEmployee
        // command.
        auto *list = dynamic_cast<FrmEmployee *>(WindowRegistry::existingListWindow(QString(Cmd::FrmEmployee)));
        EXPECT_NE(list, nullptr);
        return *list;
    }
    static QList<int> shownIds(const FrmEmployee &w)
    {
        QList<int> ids;
        // Reads ids in the model's row order, so the result shows the current sort as well as the
        // filter.
        for (int r = 0; r < w.model()->rowCount(); ++r)
            ids << w.model()->employeeId(r);
        return ids;
    }

    std::unique_ptr<FrmMain> m_frame;
    // Virtual 1280x1024 screen that the windows lay out on. It is reset after the frame in
    // TearDown.
    std::unique_ptr<TestDisplay> m_display;
    // Number of times FrmEmployee's program-end hook has run during the test.
    int m_ended = 0;
};
