/*
 * Tests login, rights and logout against the user tables. addOperator inserts a user row with a
 * hashed password, marked active at 'PC7', and one User_Operation row per right number; Login
 * reads these rows and sets the current-user globals that the tests then inspect. Rights are read
 * at login, and HasRight answers from that copy until the next login.
 */
#include "BasData.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "Passwords.h"
#include "TestDatabase.h"
#include "TestPrompter.h"

using namespace BasSecurity;

class SecurityTest : public DbTest {
protected:
    void addOperator(int id, const QString &name, const QString &pass, int isAdmin, int language, QList<int> rights)
    {
        // The user table's name is quoted, and the password is stored only as its hash.
        ASSERT_TRUE(Db::exec(SqlText("INSERT INTO \"user\" (ID, Name, Pass, IsAdmin, LanguageID, Active, AtPC, PCIP) VALUES (?, "
                                     "?, ?, ?, ?, 1, 'PC7', '')",
                                     {id, name, Db::Passwords::hash(pass), isAdmin, language}))
                        .ok);
        for (int r : rights)
            ASSERT_TRUE(Db::exec(SqlText("INSERT INTO User_Operation (UserID, OperationID) VALUES (?, ?)", {id, r})).ok);
    }
};
HR_INSTANTIATE_ENGINES(SecurityTest);

TEST_P(SecurityTest, UserOneIsAlwaysAdministrator)
{
    // Operator 1 is still reported as administrator with its flag cleared; the name typed as
    // "ADMIN" matches the stored "admin".
    ASSERT_TRUE(Db::exec("UPDATE \"user\" SET IsAdmin = 0, LanguageID = 1 WHERE ID = 1").ok);
    TestPrompter p;
    ASSERT_TRUE(Login(QStringLiteral("ADMIN"), QString::fromLatin1(TestDatabase::AdminPassword)));
    EXPECT_TRUE(p.shown.isEmpty());
    EXPECT_EQ(CurrentUserID, 1);
    EXPECT_TRUE(CurrentUserIsAdmin);
    EXPECT_EQ(CurrentUserName, QStringLiteral("admin"));
    EXPECT_EQ(BasMain::CurrentLanguageID, 1);
    // The administrator flag opens no operation rights.
    EXPECT_FALSE(HasRight(Right::CreateEmployee));
}

TEST_P(SecurityTest, WrongPasswordAndInjectionAreRefused)
{
    addOperator(5, QStringLiteral("Clerk"), QStringLiteral("Pass-123"), 0, 0, {});
    struct Case {
        const char *name;
        const char *password;
    };
    // A password that differs only in case is refused, so passwords are case-sensitive; names
    // carrying SQL and an unknown name are refused too. Each refusal shows one critical message,
    // and CurrentUserID stays 0.
    for (const Case &c : {Case{"Clerk", "pass-123"}, Case{"Clerk", "Pass-1234"}, Case{"x' OR '1'='1", "x' OR '1'='1"},
                          Case{"Clerk' --", "anything"}, Case{"Nobody", "Pass-123"}}) {
        for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
            setEdition(e);
            TestPrompter p;
            EXPECT_FALSE(Login(QString::fromUtf8(c.name), QString::fromUtf8(c.password))) << c.name;
            ASSERT_EQ(p.shown.size(), 1) << c.name;
            EXPECT_EQ(p.shown[0].icon, MsgIcon::Critical);
            if (e == Edition::Pelmora) {
                EXPECT_EQ(p.shown[0].text, QStringLiteral("Invalid user.\nPemission denied."));
                EXPECT_EQ(p.shown[0].title, QStringLiteral("Pelmora - System security"));
            } else {
                EXPECT_EQ(p.shown[0].text, QStringLiteral("Usuário Inválido.\nAcesso negado."));
                EXPECT_EQ(p.shown[0].title, QStringLiteral("Corlanth - Sistema de Segurança"));
            }
            EXPECT_EQ(CurrentUserID, 0);
        }
    }
    setEdition(Edition::Pelmora);
    TestPrompter p;
    // The name "clerk" matches the stored "Clerk", while the password must match exactly.
    EXPECT_TRUE(Login(QStringLiteral("clerk"), QStringLiteral("Pass-123")));
    EXPECT_EQ(CurrentUserID, 5);
    EXPECT_FALSE(CurrentUserIsAdmin);
    EXPECT_EQ(BasMain::CurrentLanguageID, 0);
}

TEST_P(SecurityTest, RightsComeFromTheLoginAndStayUntilTheNext)
{
    addOperator(6, QStringLiteral("boss"), QStringLiteral("Boss-pass"), 1, 1, {2, 17, 35});
    addOperator(7, QStringLiteral("none"), QStringLiteral("None-pass"), 0, 1, {});
    TestPrompter p;
    ASSERT_TRUE(Login(QStringLiteral("boss"), QStringLiteral("Boss-pass")));
    EXPECT_TRUE(CurrentUserIsAdmin);
    EXPECT_TRUE(HasRight(Right::DebtsAndSalaryEffect));
    EXPECT_TRUE(HasRight(Right::CompanyInformation));
    EXPECT_FALSE(HasRight(Right::CreateEmployee));
    // A change in the operators window takes effect only at the next login.
    ASSERT_TRUE(Db::exec("DELETE FROM User_Operation WHERE UserID = 6 AND OperationID = 17").ok);
    ASSERT_TRUE(Db::exec("INSERT INTO User_Operation (UserID, OperationID) VALUES (6, 1)").ok);
    EXPECT_TRUE(HasRight(Right::DebtsAndSalaryEffect));
    EXPECT_FALSE(HasRight(Right::CreateEmployee));

    // Logging in again replaces the rights with the new operator's, which here is an empty set.
    ASSERT_TRUE(Login(QStringLiteral("none"), QStringLiteral("None-pass")));
    for (Right r : {Right::CreateEmployee, Right::EditEmployee, Right::DebtsAndSalaryEffect, Right::CompanyInformation})
        EXPECT_FALSE(HasRight(r));
}

TEST_P(SecurityTest, LogoutClearsActiveAndAtPcButKeepsTheValues)
{
    addOperator(8, QStringLiteral("clerk"), QStringLiteral("Clerk-pass"), 0, 1, {1});
    TestPrompter p;
    ASSERT_TRUE(Login(QStringLiteral("clerk"), QStringLiteral("Clerk-pass")));
    // Logout clears Active and AtPC in the row, but the current operator and his rights stay in
    // memory.
    EXPECT_TRUE(Logout());
    Recordset rs;
    ASSERT_TRUE(Db::query("SELECT Active, AtPC FROM \"user\" WHERE ID = 8", rs));
    EXPECT_EQ(rs.value(0, 0).toInt(), 0);
    EXPECT_EQ(rs.value(0, 1).toString(), QString());
    EXPECT_EQ(CurrentUserID, 8);
    EXPECT_TRUE(HasRight(Right::CreateEmployee));
    EXPECT_TRUE(p.shown.isEmpty());
}
