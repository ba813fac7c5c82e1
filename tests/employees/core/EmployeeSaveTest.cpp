// The employee editor's save as one transaction on both engines: a new employee takes the head
// office, and a save that cannot be completed writes nothing and says why.
#include "BasSecurity.h"
#include "Db.h"
#include "EmployeeEditorLogic.h"
#include "Rights.h"
#include "TestDatabase.h"
#include "TestLogin.h"

#include <gtest/gtest.h>

namespace {

// Database fixture that HR_INSTANTIATE_ENGINES runs once per engine. Each test starts logged in
// with the create and edit rights; run and value prepare and inspect tables directly rather than
// through the save.
class EmployeeSave : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Stops before logging in when the base setup skipped the test or failed fatally; gtest
        // then does not run the test body.
        if (HasFatalFailure() || IsSkipped())
            return;
        logInWith({int(Right::CreateEmployee), int(Right::EditEmployee)});
    }
    // Logs in as user 7 with exactly the given rights. The ASSERT only returns from this helper,
    // so callers go on after a failed login.
    static void logInWith(const QList<int> &rights) { ASSERT_TRUE(TestLogin::logInAs({.id = 7, .rights = rights})); }
    void run(const char *sql)
    {
        // Executes a statement with no bound values, and fails the test with the engine's error
        // text if it is refused.
        const Db::Result r = Db::exec(Db::SqlText(QString::fromUtf8(sql)));
        ASSERT_TRUE(r.ok) << sql << ": " << qPrintable(r.error);
    }
    QVariant value(const char *sql)
    {
        QString error;
        // Reads one value. An error fails the test without stopping it, and whatever variant
        // scalar gave is still returned.
        const QVariant v = Db::scalar(Db::SqlText(QString::fromUtf8(sql)), &error);
        EXPECT_TRUE(error.isEmpty()) << sql << ": " << qPrintable(error);
        return v;
    }
    static EmpEdit::Form form(const char *name)
    {
        EmpEdit::Form f;
        f.name = QString::fromUtf8(name);
        // A minimal active form with a fixed bilhete; callers vary only the name, or set ponto
        // themselves.
        f.bilhete = QStringLiteral("000123LA045");
        f.active = true;
        return f;
    }
    static EmpEdit::SaveContext context(Edition edition, bool isNew, int employeeId)
    {
        EmpEdit::SaveContext c;
        c.edition = edition;
        c.isNew = isNew;
        c.employeeId = employeeId;
        return c;
    }
};

HR_INSTANTIATE_ENGINES(EmployeeSave);

TEST_P(EmployeeSave, ANewEmployeeTakesTheLowestHeadOfficeUnlessCorlanthChoseABranch)
{
    // Only a branch that is no head office exists, so the first new save must fail and leave
    // Employee empty.
    run("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (1, 'Filial Norte', 0)");
    QString error;
    EmpEdit::SaveContext c = context(Edition::Pelmora, true, 57);
    EXPECT_EQ(EmpEdit::save(form("Ana Kiala"), c, &error), EmpEdit::SaveOutcome::Failed);
    EXPECT_EQ(error, QStringLiteral("There is no head office among the branches."));
    EXPECT_EQ(value("SELECT COUNT(*) FROM Employee").toInt(), 0);

    // Two head offices with IDs 3 and 2: the save picks the lower one, 2, and writes it both into
    // the context and into the stored row.
    run("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (3, 'Sede Luanda', 1), (2, 'Sede Benguela', 1)");
    error.clear();
    EXPECT_EQ(EmpEdit::save(form("Ana Kiala"), c, &error), EmpEdit::SaveOutcome::Saved) << qPrintable(error);
    EXPECT_EQ(c.headOffice, 2);
    EXPECT_EQ(value("SELECT PontoID FROM Employee WHERE ID = 57").toInt(), 2);

    EmpEdit::Form chosen = form("Bruno Neto");
    chosen.ponto = 1;
    // Under Corlanth the branch chosen on the form, 1, is kept even though it is no head office.
    EmpEdit::SaveContext corlanth = context(Edition::Corlanth, true, 58);
    EXPECT_EQ(EmpEdit::save(chosen, corlanth, &error), EmpEdit::SaveOutcome::Saved) << qPrintable(error);
    EXPECT_EQ(value("SELECT PontoID FROM Employee WHERE ID = 58").toInt(), 1);
}

TEST_P(EmployeeSave, ASaveThatCannotCompleteWritesNothing)
{
    run("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (2, 'Sede', 1)");
    // Seeds employee 57, so a new save with the same number collides with the stored row.
    run("INSERT INTO Employee (ID, Name, PontoID, Active, Despedido) VALUES (57, 'Ana Kiala', 2, 1, 0)");

    // A number already taken: the engine's refusal, and the stored employee stays as she was.
    QString error;
    EmpEdit::SaveContext taken = context(Edition::Pelmora, true, 57);
    EXPECT_EQ(EmpEdit::save(form("Outra Pessoa"), taken, &error), EmpEdit::SaveOutcome::Failed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(value("SELECT Name FROM Employee WHERE ID = 57").toString(), QStringLiteral("Ana Kiala"));

    // An employee another workstation removed meanwhile is not written again.
    EmpEdit::SaveContext gone = context(Edition::Pelmora, false, 60);
    EXPECT_EQ(EmpEdit::save(form("Carla Dias"), gone, &error), EmpEdit::SaveOutcome::Gone);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Employee").toInt(), 1);

    error.clear();
    EmpEdit::SaveContext edit = context(Edition::Pelmora, false, 57);
    EXPECT_EQ(EmpEdit::save(form("Ana Kiala Mendes"), edit, &error), EmpEdit::SaveOutcome::Saved) << qPrintable(error);
    EXPECT_EQ(value("SELECT Name FROM Employee WHERE ID = 57").toString(), QStringLiteral("Ana Kiala Mendes"));
}

// The save checks the editor's rights itself: without right 1 no new employee, without right 2 no
// change, and a dismissed employee only with right 36; a refused save writes nothing.
TEST_P(EmployeeSave, TheSaveChecksTheEditorsRightsItself)
{
    run("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (2, 'Sede', 1)");
    // Employee 57 is stored inactive and dismissed, so every change case meets the dismissed
    // check.
    run("INSERT INTO Employee (ID, Name, PontoID, Active, Despedido) VALUES (57, 'Ana Kiala', 2, 0, 1)");
    const QString dismissed = QStringLiteral("O funcionario selecionado esta dimitido e noa pode ser editado.");
    struct Case {
        const char *what;
        QList<int> rights;
        bool isNew;
        QString error; // empty: saved
    };
    // The one succeeding case comes last. It renames employee 57, and any refusing case placed
    // after it would then fail its name check.
    const QList<Case> cases{
        {"new without right 1", {int(Right::EditEmployee)}, true, BasSecurity::PermissionDeniedText()},
        {"change without right 2",
         {int(Right::CreateEmployee), int(Right::EditDismissedEmployee)},
         false,
         BasSecurity::PermissionDeniedText()},
        {"dismissed without right 36", {int(Right::EditEmployee)}, false, dismissed},
        {"dismissed with right 36", {int(Right::EditEmployee), int(Right::EditDismissedEmployee)}, false, QString()},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // Drops the previous case's login before logging in with only this case's rights.
        BasSecurity::ResetLoginState();
        logInWith(k.rights);
        QString error;
        // New saves use number 58 so they can never collide with 57; changes target 57.
        EmpEdit::SaveContext c = context(Edition::Pelmora, k.isNew, k.isNew ? 58 : 57);
        const EmpEdit::SaveOutcome outcome = EmpEdit::save(form("Ana Kiala Mendes"), c, &error);
        if (k.error.isEmpty()) {
            EXPECT_EQ(outcome, EmpEdit::SaveOutcome::Saved) << qPrintable(error);
            EXPECT_EQ(value("SELECT Name FROM Employee WHERE ID = 57").toString(), QStringLiteral("Ana Kiala Mendes"));
        } else {
            EXPECT_EQ(outcome, EmpEdit::SaveOutcome::Failed);
            EXPECT_EQ(error, k.error);
            // A refused save leaves exactly the seeded row, with its name unchanged.
            EXPECT_EQ(value("SELECT COUNT(*) FROM Employee").toInt(), 1);
            EXPECT_EQ(value("SELECT Name FROM Employee WHERE ID = 57").toString(), QStringLiteral("Ana Kiala"));
        }
    }
}

} // namespace
