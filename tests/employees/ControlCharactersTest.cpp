// Text boxes refuse control characters before any window reads them (a NUL pasted into a name
// would be cut short by one engine's driver and stored whole by the other), and the login refuses
// a name holding one before any statement, never showing or logging what was typed.
#include "BasSecurity.h"
#include "EditorFixture.h"
#include "Family.h"
#include "FrmSelectEmp.h"
#include "TextGuard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>

namespace {

QString withNul(const char *before, const char *after)
{
    return QString::fromUtf8(before) + QChar(u'\0') + QString::fromUtf8(after);
}

class ControlCharacters : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        installTextGuard(&BasSecurity::ControlCharacterText);
    }
    // Pastes the text into the box as the operator does (Ctrl+V), then lets the guard speak.
    static void paste(QWidget *box, const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};
HR_INSTANTIATE_ENGINES(ControlCharacters);

TEST_P(ControlCharacters, TheLoginRefusesANameWithOneBeforeAnyStatementAndNeverRepeatsIt)
{
    for (const QString &name : {withNul("ad", "min-Typed"), QStringLiteral("admin-Typed\n"), QStringLiteral("ad\x1bmin-Typed")}) {
        TestPrompter p;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(BasSecurity::Login(name, QString::fromLatin1(TestDatabase::AdminPassword)));
        const QString log = QString::fromStdString(testing::internal::GetCapturedStderr());
        EXPECT_EQ(log, QStringLiteral("security: refused login: the name typed holds a control character\n"));
        EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Invalid user.\nPemission denied.")});
    }
    TestPrompter p;
    EXPECT_TRUE(BasSecurity::Login(QStringLiteral("admin"), QString::fromLatin1(TestDatabase::AdminPassword)));
    EXPECT_TRUE(p.texts().isEmpty());
}

// A one-line box keeps what it held; a box of several lines takes the line breaks and leaves the
// other characters out. The operator is told once; the search behind the picker's box never runs
// with the text.
TEST_P(ControlCharacters, BoxesRefuseThemWhenPasted)
{
    logIn({2});
    auto ed = editor(false, 12);
    FrmSelectEmp picker;
    QLineEdit *search = picker.TXT;
    struct Case {
        const char *name;
        QWidget *box;
        QString pasted;
        QString after; // what the box then holds
        bool told;
    };
    const QString name = ed->TxtName->text();
    search->setText(QStringLiteral("Ana"));
    const QList<Case> cases{
        {"NUL in the editor's name", ed->TxtName, withNul("x", "y"), name, true},
        {"line break in a one-line box", ed->TxtTel1, QStringLiteral("923\n111"), ed->TxtTel1->text(), true},
        {"NUL in the picker's search box", search, withNul("Kia", "la"), QStringLiteral("Ana"), true},
        {"tab in a one-line box", ed->TxtTel2, QStringLiteral("923\t111"), ed->TxtTel2->text() + QStringLiteral("923\t111"),
         false},
        {"line breaks in a note", ed->Family1->TxtNote, QStringLiteral("linha 1\r\nlinha 2"), QStringLiteral("linha 1\nlinha 2"),
         false},
        {"NUL and ESC in a note", ed->Family1->TxtNote,
         withNul("a", "b\x1b"
                      "c"),
         QStringLiteral("abc"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestPrompter p;
        if (auto *note = qobject_cast<QPlainTextEdit *>(c.box))
            note->clear();
        paste(c.box, c.pasted);
        const QString now = qobject_cast<QLineEdit *>(c.box) ? qobject_cast<QLineEdit *>(c.box)->text()
                                                             : qobject_cast<QPlainTextEdit *>(c.box)->toPlainText();
        EXPECT_EQ(now, c.after);
        EXPECT_EQ(p.texts(), c.told ? QStringList{BasSecurity::ControlCharacterText()} : QStringList{});
    }

    // The editor's save after the refused paste stores the name as it was, on both engines.
    TestPrompter p;
    p.answer(MsgAnswer::Yes);
    ed->TxtTel2->setText(QStringLiteral("923000444"));
    ed->CmdSave_Click();
    EXPECT_EQ(column(12, "Name").toString(), name);
    EXPECT_EQ(column(12, "Tel2").toString(), QStringLiteral("923000444"));
}

} // namespace
