/*
 * Checks the change-password window and BasSecurity::ChangePassword against a test database on
 * which SetUp has logged in as admin. Each test drives FrmChangePassword by typing, setting text
 * or clicking OK, then checks three things: the messages its TestPrompter recorded, the state of
 * the two boxes, and the Pass column of the user row with ID 1. A refusal must leave that column
 * as it was. An accepted change must store a value that Db::Passwords::verify and a fresh login
 * accept. Edition texts are checked by switching the edition to Corlanth and back to Pelmora.
 */
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "FrmChangePassword.h"
#include "Passwords.h"
#include "TestDatabase.h"
#include "TestPrompter.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
const QString AdminPassword = QString::fromLatin1(TestDatabase::AdminPassword);
// The tests compare these texts for equality, so the window's wording must match them character
// for character.
const QString TooShort = QStringLiteral("Please insert a valid password.\nThe min password lenght can be 5 digits.");
const QString Mismatch =
    QStringLiteral("Your password confirmation does not match the new one that you typed.\nPlease confirm your password.");
const QString Sure = QStringLiteral("Are you sure and ready that you want to change your password ?!");
const QString Changed = QStringLiteral("Your password has been changed.");
} // namespace

class ChangePasswordTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Returns early when the base setup skipped or failed fatally, so no login is tried
        // without a database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Any message the login raises goes to this prompter, which is destroyed before each test
        // body creates its own.
        TestPrompter p;
        ASSERT_TRUE(BasSecurity::Login(QStringLiteral("admin"), AdminPassword));
    }
    // Reads the Pass column of the user row with ID 1 with a single-value query; tests read it
    // before and after to prove a refusal wrote nothing.
    QString storedPass() { return Db::scalar(Db::SqlText(QStringLiteral("SELECT Pass FROM \"user\" WHERE ID = 1"))).toString(); }

    // The state a refusal returns the window to: both boxes empty and the confirmation disabled,
    // as it is while the new box is empty or blank.
    static bool confirmIsIdle(const FrmChangePassword &dlg)
    {
        return dlg.TxtNew->text().isEmpty() && dlg.TxtConfirm->text().isEmpty() && !dlg.TxtConfirm->isEnabled();
    }
};
HR_INSTANTIATE_ENGINES(ChangePasswordTest);

// Each case gets a fresh window and prompter, so each one must raise exactly one message; the
// stored password is compared once, after all five cases.
TEST_P(ChangePasswordTest, RefusalsEmptyBothBoxesAndKeepTheOldPassword)
{
    const QString before = storedPass();
    struct Case {
        const char *newPassword;
        const char *confirmation;
        QString message;
    };
    const Case cases[] = {
        {"abcd", "abcd", TooShort},         // 4 characters
        {"  abcd  ", "  abcd  ", TooShort}, // 4 characters within blanks
        {"Secret1", "secret1", Mismatch},   // differs only in case
        {"Secret1", "Secret", Mismatch},    {"Secret1", "", Mismatch},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.newPassword);
        TestPrompter p;
        FrmChangePassword dlg;
        dlg.show();
        // The confirmation is disabled until the new box gets text, so the new password must be
        // typed before the confirmation.
        EXPECT_FALSE(dlg.TxtConfirm->isEnabled());
        QTest::keyClicks(dlg.TxtNew, QString::fromUtf8(c.newPassword));
        EXPECT_TRUE(dlg.TxtConfirm->isEnabled());
        QTest::keyClicks(dlg.TxtConfirm, QString::fromUtf8(c.confirmation));
        QTest::mouseClick(dlg.CmdOK, Qt::LeftButton);
        // Asserted so that p.shown[0] below is never read when no message was raised.
        ASSERT_EQ(p.shown.size(), 1);
        EXPECT_EQ(p.shown[0].text, c.message);
        EXPECT_EQ(p.shown[0].icon, MsgIcon::Information);
        EXPECT_TRUE(confirmIsIdle(dlg));
        // A refusal keeps the dialog open for another try.
        EXPECT_TRUE(dlg.isVisible());
    }
    EXPECT_EQ(storedPass(), before);
}

TEST_P(ChangePasswordTest, SixteenCharactersCannotBeTypedAndChangingTheNewEmptiesTheConfirmation)
{
    TestPrompter p;
    FrmChangePassword dlg;
    dlg.show();
    // Sixteen characters are typed but fifteen are kept ("0123456789abcdef" becomes
    // "0123456789abcde"), so the limit is 15.
    QTest::keyClicks(dlg.TxtNew, QStringLiteral("0123456789abcdef"));
    EXPECT_EQ(dlg.TxtNew->text(), QStringLiteral("0123456789abcde"));
    QTest::keyClicks(dlg.TxtConfirm, QStringLiteral("0123456789abcdef"));
    EXPECT_EQ(dlg.TxtConfirm->text(), QStringLiteral("0123456789abcde"));
    // With the box already at its limit the extra key changes no text, and the confirmation keeps
    // its text; only a real change to the new password empties it.
    QTest::keyClicks(dlg.TxtNew, QStringLiteral("x")); // full: nothing is added, nothing changes
    EXPECT_EQ(dlg.TxtConfirm->text(), QStringLiteral("0123456789abcde"));
    // Backspace leaves 14 characters, which empties the confirmation but keeps it enabled because
    // the new box still holds text.
    QTest::keyClick(dlg.TxtNew, Qt::Key_Backspace);
    EXPECT_TRUE(dlg.TxtConfirm->text().isEmpty());
    EXPECT_TRUE(dlg.TxtConfirm->isEnabled());
    // setText gets the same handling as typing: three blanks count as empty and disable the
    // confirmation.
    dlg.TxtNew->setText(QStringLiteral("   "));
    EXPECT_FALSE(dlg.TxtConfirm->isEnabled());

    // A "'" is dropped with a word of why.
    dlg.TxtNew->clear();
    // Typed key by key, "ab'cd" becomes "abcd" with one message, so the quote is dropped as it is
    // typed rather than at OK.
    QTest::keyClicks(dlg.TxtNew, QStringLiteral("ab'cd"));
    EXPECT_EQ(dlg.TxtNew->text(), QStringLiteral("abcd"));
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("You can not include some characters in your password such as ' ")});
}

TEST_P(ChangePasswordTest, FiveCharactersAreStoredAsAHashThatTheLoginAccepts)
{
    TestPrompter p;
    FrmChangePassword dlg;
    dlg.show();
    QTest::keyClicks(dlg.TxtNew, QStringLiteral("abcde"));
    QTest::keyClicks(dlg.TxtConfirm, QStringLiteral("abcde"));
    QTest::mouseClick(dlg.CmdOK, Qt::LeftButton);
    // Success raises two messages: a Yes/No question, which the default prompter lets through,
    // then the confirmation.
    EXPECT_EQ(p.texts(), (QStringList{Sure, Changed}));
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(p.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_FALSE(dlg.isVisible());
    const QString stored = storedPass();
    // The stored value is not the typed text, yet verify accepts it, so a hash is stored.
    EXPECT_NE(stored, QStringLiteral("abcde"));
    EXPECT_TRUE(Db::Passwords::verify(stored, QStringLiteral("abcde")));

    // Clears the login state so each Login below is a fresh attempt: the old admin password must
    // now fail and "abcde" must pass.
    BasSecurity::ResetLoginState();
    p.clear();
    EXPECT_FALSE(BasSecurity::Login(QStringLiteral("admin"), AdminPassword));
    EXPECT_TRUE(BasSecurity::Login(QStringLiteral("admin"), QStringLiteral("abcde")));
}

// The shell's password rule holds without the window too: blanks around the password do not
// count towards its length, and it is stored as typed.
TEST_P(ChangePasswordTest, ChangePasswordRefusesAShortPasswordItself)
{
    const QString before = storedPass();
    TestPrompter p;
    // Empty, four characters, and four characters inside blanks all fail, because blanks do not
    // count towards the minimum of five.
    for (const char *tooShort : {"", "abcd", "  abcd  "})
        EXPECT_FALSE(BasSecurity::ChangePassword(QString::fromUtf8(tooShort))) << tooShort;
    EXPECT_EQ(storedPass(), before);
    EXPECT_TRUE(BasSecurity::ChangePassword(QStringLiteral(" abcde ")));
    // verify accepts " abcde " but not "abcde", so the blanks are kept in what is stored.
    EXPECT_TRUE(Db::Passwords::verify(storedPass(), QStringLiteral(" abcde ")));
    EXPECT_FALSE(Db::Passwords::verify(storedPass(), QStringLiteral("abcde")));
    // The function itself raises no message for refusals or for success; all messages come from
    // the window.
    EXPECT_TRUE(p.shown.isEmpty());
}

TEST_P(ChangePasswordTest, NoAtTheQuestionClosesWithoutAChangeAndCorlanthHasItsTexts)
{
    const QString before = storedPass();
    {
        TestPrompter p;
        // The confirmation question is answered No.
        p.answer(MsgAnswer::No);
        FrmChangePassword dlg;
        dlg.show();
        dlg.TxtNew->setText(QStringLiteral("new-pass"));
        dlg.TxtConfirm->setText(QStringLiteral("new-pass"));
        dlg.CmdOK_Click();
        EXPECT_EQ(p.texts(), QStringList{Sure});
        // No closes the window just as success does, but nothing is written.
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(storedPass(), before);
    }
    // The edition stays Corlanth for the rest of the test and is set back to Pelmora at its end.
    setEdition(Edition::Corlanth);
    TestPrompter p;
    FrmChangePassword dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Seguranca do Sistema"));
    dlg.show();
    // "abc" is under five characters and gives the too-short text; "Senha1"/"senha1" differ only
    // in case and give the mismatch text.
    dlg.TxtNew->setText(QStringLiteral("abc"));
    dlg.CmdOK_Click();
    dlg.TxtNew->setText(QStringLiteral("Senha1"));
    dlg.TxtConfirm->setText(QStringLiteral("senha1"));
    dlg.CmdOK_Click();
    EXPECT_EQ(
        p.texts(),
        (QStringList{QStringLiteral("Por favor, insira uma senha válida.\nO comprimento min senha pode ter 5 dígitos."),
                     QStringLiteral(
                         "Sua confirmação de senha não coincide com o novo que você digitou.\nPor favor, confirme sua senha.")}));
    EXPECT_TRUE(confirmIsIdle(dlg));
    setEdition(Edition::Pelmora);
}

TEST_P(ChangePasswordTest, AnOperatorNoLongerInTheTableIsRefused)
{
    TestPrompter p;
    // An ID that the test database's user table is not expected to hold.
    BasSecurity::CurrentUserID = 4242;
    FrmChangePassword dlg;
    dlg.show();
    dlg.TxtNew->setText(QStringLiteral("abcdef"));
    dlg.TxtConfirm->setText(QStringLiteral("abcdef"));
    dlg.CmdOK_Click();
    // The question comes first and the critical refusal after it, so the user is looked up only
    // once the operator has confirmed.
    EXPECT_EQ(p.texts(), (QStringList{Sure, QStringLiteral("Can not change password.\nRequest declined.")}));
    EXPECT_EQ(p.shown[1].icon, MsgIcon::Critical);
    // Unlike success or No, this refusal leaves the dialog open.
    EXPECT_TRUE(dlg.isVisible());
}
