// The filtering text box on screen (offscreen): typing through the filter and the host's
// KeyPress, case conversion, the date mode's keys and focus rule, right clicks, text that
// arrives without a typed character, the Show handling and the size rule.
#include "TextBox.h"
#include "PropertyBag.h"
#include "TestPrompter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace Veltrix;

namespace {

// A shown, active window holding a TextBox and a second field to take the focus.
class VeltrixTextBoxOnScreen : public ::testing::Test {
protected:
    // The window must be shown and active before key events reach the field. ASSERT here ends the
    // test if either fails. The inner QLineEdit is found by its object name "txt", and it is given
    // the focus so typed keys and focus changes go through it.
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        box = new TextBox(&window);
        box->setObjectName(QStringLiteral("TextBox1"));
        // A second focusable widget gives the tests somewhere to move the focus, so the box sees a
        // focus-out.
        other = new QLineEdit(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field = box->findChild<QLineEdit *>(QStringLiteral("txt"));
        ASSERT_NE(field, nullptr);
        field->setFocus(Qt::OtherFocusReason);
    }

    // QTest::keyClicks sends a press and a release for each character, as a keyboard would.
    void type(const QString &s) { QTest::keyClicks(field, s); }

    // Declared before the window, so it is destroyed after the window and its TextBox. Its shown
    // list records each message box the box raises.
    TestPrompter prompter;
    QWidget window;
    TextBox *box = nullptr;
    QLineEdit *other = nullptr;
    QLineEdit *field = nullptr;
};

} // namespace

// KeyPress receives the code after the case conversion. The host sees 'A', never 'a'.
TEST_F(VeltrixTextBoxOnScreen, UpperCaseTypingShowsTheHostTheConvertedCodes)
{
    box->setConvertCase(CaseType::UperCase);
    QList<short> seen;
    // The box is the connection's context, so the connection ends with the box. KeyPress passes
    // the code by reference so a handler can change it.
    QObject::connect(box, &TextBox::KeyPress, box, [&seen](short &k) { seen << k; });
    type(QStringLiteral("abc"));
    EXPECT_EQ(field->text(), QStringLiteral("ABC"));
    EXPECT_EQ(box->Text(), QStringLiteral("ABC"));
    EXPECT_EQ(seen, (QList<short>{'A', 'B', 'C'}));
}

// Characters come in either as one key event each or as a single input-method commit of the whole
// string. Both ways must leave the same text, put the caret at its end, and raise one Change for
// each character kept.
TEST_F(VeltrixTextBoxOnScreen, TypedCharactersGoInWholeWithTheCaretAfterThem)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two 16-bit codes
    struct Case {
        CharacterType::Value mode;
        CaseType::Value convert;
        double maxLength;
        bool inputMethod; // committed by an input method rather than typed key by key
        QString typed;
        QString expected;
        int changes; // Change events: one for each character that went in, none for one left out
    };
    // Traces: with a limit of 3, "ab" then the two-unit emoji fills it, and "c" is left out. With
    // a limit of 5, "stra" plus a letter that upper-cases to two would need 6, so only "STRA" goes
    // in with 4 Changes. With a limit of 6 it fits and 5 characters raise 5 Changes.
    const Case cases[] = {
        {CharacterType::All, CaseType::Both, 0, false, QStringLiteral("a") + emoji + QStringLiteral("b"),
         QStringLiteral("a") + emoji + QStringLiteral("b"), 3},
        {CharacterType::Characters, CaseType::Both, 0, false, QStringLiteral("a") + emoji + QStringLiteral("b"),
         QStringLiteral("a") + emoji + QStringLiteral("b"), 3},
        {CharacterType::Characters, CaseType::UperCase, 0, true, QStringLiteral("a") + emoji + QStringLiteral("1b"),
         QStringLiteral("A") + emoji + QStringLiteral("B"), 3},
        {CharacterType::Numbers_Integer, CaseType::Both, 0, false, QStringLiteral("1") + emoji + QStringLiteral("2"),
         QStringLiteral("12"), 2},
        // The limit counts a character of two 16-bit codes once; one that does not fit is left out
        // whole and raises no Change.
        {CharacterType::All, CaseType::Both, 3, false, QStringLiteral("ab") + emoji + QStringLiteral("c"),
         QStringLiteral("ab") + emoji, 3},
        {CharacterType::All, CaseType::Both, 2, false, QStringLiteral("ab") + emoji, QStringLiteral("ab"), 2},
        {CharacterType::All, CaseType::Both, 2, true, QStringLiteral("ab") + emoji, QStringLiteral("ab"), 2},
        {CharacterType::All, CaseType::Both, 3, true, QStringLiteral("ab") + emoji, QStringLiteral("ab") + emoji, 3},
        // A conversion that changes the length leaves the caret after what it converted.
        {CharacterType::All, CaseType::UperCase, 0, false,
         QString::fromUtf8("stra\xC3\x9F"
                           "e"),
         QStringLiteral("STRASSE"), 6},
        {CharacterType::Characters, CaseType::UperCase, 0, true,
         QString::fromUtf8("stra\xC3\x9F"
                           "e"),
         QStringLiteral("STRASSE"), 6},
        {CharacterType::All, CaseType::LowerCase, 0, true,
         QString::fromUtf8("\xC4\xB0"
                           "ab"),
         QString::fromUtf8("i\xCC\x87"
                           "ab"),
         3},
        {CharacterType::All, CaseType::LowerCase, 0, false,
         QString::fromUtf8("\xC4\xB0"
                           "AB"),
         QString::fromUtf8("i\xCC\x87"
                           "ab"),
         3},
        // At the limit a character the conversion lengthens goes in whole, converted, or not at all.
        {CharacterType::All, CaseType::UperCase, 5, false, QString::fromUtf8("stra\xC3\x9F"), QStringLiteral("STRA"), 4},
        {CharacterType::All, CaseType::UperCase, 5, true, QString::fromUtf8("stra\xC3\x9F"), QStringLiteral("STRA"), 4},
        {CharacterType::All, CaseType::UperCase, 6, false, QString::fromUtf8("stra\xC3\x9F"), QStringLiteral("STRASS"), 5},
        // "İ" lower-cased is "i" with a combining dot: one character to a reader.
        {CharacterType::All, CaseType::LowerCase, 1, false, QString::fromUtf8("\xC4\xB0"), QString::fromUtf8("i\xCC\x87"), 1},
        {CharacterType::All, CaseType::LowerCase, 1, true, QString::fromUtf8("\xC4\xB0") + QStringLiteral("a"),
         QString::fromUtf8("i\xCC\x87"), 1},
    };
    for (const Case &c : cases) {
        // The limit is set before setAcceptType empties the field, and text set in code is never
        // cut, so the order does not trim anything.
        box->setMaxLength(c.maxLength);
        // Setting the accept type also empties the field, so each case starts from an empty text
        // whatever the one before left.
        box->setAcceptType(c.mode);
        box->setConvertCase(c.convert);
        // The spy is created after the emptying, so the Change it raises is not counted in the
        // case.
        QSignalSpy change(box, &TextBox::Change);
        if (c.inputMethod) {
            QInputMethodEvent commit;
            commit.setCommitString(c.typed);
            // sendEvent delivers the commit synchronously, so the text can be checked right after.
            QApplication::sendEvent(field, &commit);
        } else {
            // One key event per character, as a keyboard sends it: both halves of a pair at once.
            for (qsizetype i = 0; i < c.typed.size(); ++i) {
                // A high surrogate is sent together with its low half, so the box never receives
                // half a character in one event.
                const qsizetype n = c.typed.at(i).isHighSurrogate() ? 2 : 1;
                // The key code is 0; only the event's text carries the character, as with a key
                // that has no Qt key code.
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, c.typed.mid(i, n));
                QApplication::sendEvent(field, &press);
                // Skips the low half that was just sent with its pair.
                i += n - 1;
            }
        }
        EXPECT_EQ(field->text(), c.expected) << c.typed.toStdString();
        EXPECT_EQ(box->Text(), c.expected) << c.typed.toStdString();
        // The caret must end after the last character that went in, even when a conversion
        // lengthened the text.
        EXPECT_EQ(field->cursorPosition(), c.expected.size()) << c.typed.toStdString();
        EXPECT_EQ(change.count(), c.changes) << c.typed.toStdString();
    }
}

// Text set in code also goes through the case conversion and raises Change once for the whole
// string, not once per character.
TEST_F(VeltrixTextBoxOnScreen, SettingTextConvertsItAndRaisesChangeOnce)
{
    box->setConvertCase(CaseType::UperCase);
    QSignalSpy change(box, &TextBox::Change);
    box->setText(QStringLiteral("abc"));
    EXPECT_EQ(field->text(), QStringLiteral("ABC"));
    EXPECT_EQ(box->Text(), QStringLiteral("ABC"));
    EXPECT_EQ(change.count(), 1);
    box->setConvertCase(CaseType::LowerCase); // no effect on the text already there
    EXPECT_EQ(field->text(), QStringLiteral("ABC"));
}

// Whatever code the host leaves in KeyPress's argument is what gets typed. A different code
// replaces the key, 0 drops it, and 8 acts as Backspace.
TEST_F(VeltrixTextBoxOnScreen, TheHostsKeyasciiDecidesWhatIsTyped)
{
    QObject::connect(box, &TextBox::KeyPress, box, [](short &k) {
        if (k == 'a')
            k = 'z'; // typed in its place
        else if (k == 'b')
            k = 0; // dropped
        else if (k == 'x')
            k = 8; // erases
    });
    // Traced: 'c' goes in, 'a' becomes 'z', and 'b' is dropped, leaving "cz". Then 'x' becomes 8
    // and erases the 'z'.
    type(QStringLiteral("cab"));
    EXPECT_EQ(field->text(), QStringLiteral("cz"));
    type(QStringLiteral("x"));
    EXPECT_EQ(field->text(), QStringLiteral("c"));
    EXPECT_EQ(box->Text(), QStringLiteral("c"));
}

// Ctrl+V, Backspace and Return reach KeyPress as the codes 22, 8 and 13. The paste, the erase and
// the Return still take effect after the host has seen them.
TEST_F(VeltrixTextBoxOnScreen, ControlLettersReachKeyPressAsTheirCodes)
{
    // The clipboard holds two characters, so the Backspace that follows the paste has something to
    // erase.
    QApplication::clipboard()->setText(QStringLiteral("xy"));
    QList<short> seen;
    QObject::connect(box, &TextBox::KeyPress, box, [&seen](short &k) { seen << k; });
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(seen, (QList<short>{22, 8, 13}));
    // "xy" is pasted and Backspace erases the 'y'. Return adds nothing to a single-line field.
    EXPECT_EQ(field->text(), QStringLiteral("x")); // pasted in All, then one erased
}

// KeyDown and KeyUp carry the virtual key code and the shift mask in force. Because QTest presses
// Shift before 'A' and releases it after, Shift raises its own KeyDown 16 and KeyUp 16 around the
// letter.
TEST_F(VeltrixTextBoxOnScreen, KeyDownSeesVirtualKeyCodesAndShift)
{
    QList<std::pair<short, short>> down, up;
    QObject::connect(box, &TextBox::KeyDown, box, [&down](short &k, short &s) { down.append({k, s}); });
    QObject::connect(box, &TextBox::KeyUp, box, [&up](short &k, short &s) { up.append({k, s}); });
    QTest::keyClick(field, Qt::Key_A, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    // Shift is a key of its own, as it is to the forms runtime.
    EXPECT_EQ(down, (QList<std::pair<short, short>>{{16, 1}, {65, 1}, {46, 0}}));
    EXPECT_EQ(up, (QList<std::pair<short, short>>{{65, 1}, {16, 0}, {46, 0}}));
}

// In date mode, Backspace, Delete and the four arrow keys clear the whole field before KeyDown is
// raised. Home and End keep the date. A locked box keeps its date for every key, but KeyDown still
// comes.
TEST_F(VeltrixTextBoxOnScreen, DateModeKeysThatEmptyTheField)
{
    struct Case {
        Qt::Key key;
        bool empties;
        bool locked = false;
    };
    for (const Case c :
         {Case{Qt::Key_Backspace, true}, Case{Qt::Key_Delete, true}, Case{Qt::Key_Left, true}, Case{Qt::Key_Right, true},
          Case{Qt::Key_Up, true}, Case{Qt::Key_Down, true}, Case{Qt::Key_Home, false}, Case{Qt::Key_End, false},
          // A locked box keeps its date: none of the keys empties it.
          Case{Qt::Key_Backspace, false, true}, Case{Qt::Key_Delete, false, true}, Case{Qt::Key_Left, false, true},
          Case{Qt::Key_Down, false, true}}) {
        // Unlock first so the date can be typed again. setAcceptType empties what the last
        // iteration left.
        box->setLocked(false);
        box->setAcceptType(CharacterType::DateOnly);
        type(QStringLiteral("12/05"));
        // The lock is applied only after typing, because a locked box would refuse the typed date.
        box->setLocked(c.locked);
        ASSERT_EQ(field->text(), QStringLiteral("12/05"));
        short codeSeen = 0;
        QString textAtKeyDown;
        // The connection is kept so it can be undone below. Otherwise the lambda, which holds
        // references to this iteration's locals, would outlive them.
        const auto connection = QObject::connect(box, &TextBox::KeyDown, box, [&](short &k, short &) {
            codeSeen = k;
            textAtKeyDown = field->text();
        });
        QTest::keyClick(field, c.key);
        QObject::disconnect(connection);
        const QString left = c.empties ? QString() : QStringLiteral("12/05");
        EXPECT_EQ(field->text(), left) << c.key;
        EXPECT_EQ(box->Text(), left) << c.key;
        EXPECT_EQ(textAtKeyDown, left) << "KeyDown comes after the emptying " << c.key;
        // Every key reaches KeyDown, even when the box is locked or the field was emptied.
        EXPECT_NE(codeSeen, 0);
        // The caret stays at the end: typing goes on where the date left off.
        type(QStringLiteral("1"));
        EXPECT_EQ(field->text(), c.empties ? QStringLiteral("1") : QStringLiteral("12/05")) << c.key;
    }
    box->setLocked(false);
}

// DateAccessError is raised when the focus leaves a DateOnly box whose date is incomplete, the
// empty text included. A complete date raises nothing, and other modes never raise it. The text
// stays and the focus moves on either way.
TEST_F(VeltrixTextBoxOnScreen, DateAccessErrorOnLeavingAPartialDateOnly)
{
    struct Case {
        CharacterType::Value mode;
        const char *typed;
        int errors;
    };
    for (const Case c : {Case{CharacterType::DateOnly, "", 1}, Case{CharacterType::DateOnly, "12/05/20", 1},
                         Case{CharacterType::DateOnly, "12/05/2020", 0}, Case{CharacterType::All, "12", 0},
                         Case{CharacterType::Numbers_Integer, "", 0}}) {
        // The field takes the focus first, so moving it to the other field below is a real
        // focus-out.
        field->setFocus(Qt::TabFocusReason);
        // Changing the mode empties the field, so only this case's typed text is in it.
        box->setAcceptType(c.mode);
        type(QString::fromLatin1(c.typed));
        // The spy starts after the typing, so only the focus-out is counted.
        QSignalSpy error(box, &TextBox::DateAccessError);
        other->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(error.count(), c.errors) << c.typed;
        EXPECT_EQ(field->text(), QString::fromLatin1(c.typed)) << "the text stays";
        EXPECT_TRUE(other->hasFocus()) << "focus is not held back";
    }
}

// In date mode a right click shows an information message with an Ok button before MouseDown is
// raised. MouseDown still reports button 2.
TEST_F(VeltrixTextBoxOnScreen, RightClickInDateModeShowsTheMessageBeforeMouseDown)
{
    box->setAcceptType(CharacterType::DateOnly);
    qsizetype messagesAtMouseDown = -1;
    short button = 0;
    // Counting the prompter's messages inside the handler shows whether the message came before
    // MouseDown.
    QObject::connect(box, &TextBox::MouseDown, box, [&](short &b, short &, float &, float &) {
        messagesAtMouseDown = prompter.shown.size();
        button = b;
    });
    QTest::mouseClick(field, Qt::RightButton, {}, QPoint(5, 5));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Right click is not allowed on this context !"));
    EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(messagesAtMouseDown, 1);
    EXPECT_EQ(button, 2);

    // The context-menu key: the same message, then KeyDown with 93.
    short keyCode = 0;
    qsizetype messagesAtKeyDown = -1;
    QObject::connect(box, &TextBox::KeyDown, box, [&](short &k, short &) {
        keyCode = k;
        messagesAtKeyDown = prompter.shown.size();
    });
    // The context-menu key shows the same message, then raises KeyDown with its virtual key code
    // 93.
    QTest::keyClick(field, Qt::Key_Menu);
    EXPECT_EQ(keyCode, 93);
    EXPECT_EQ(messagesAtKeyDown, 2);

    // In other modes a right click raises MouseDown without a message.
    box->setAcceptType(CharacterType::Numbers_Integer);
    // A bare press sent straight to the field, in a mode other than DateOnly, must add no message.
    // The count stays at the 2 shown so far.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), field->mapToGlobal(QPointF(5, 5)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(field, &press);
    EXPECT_EQ(prompter.shown.size(), 2);
}

// Mouse events report positions in twips. The pixel point (4, 6) at 15 twips to a pixel gives (60,
// 90). The left button is reported as 1.
TEST_F(VeltrixTextBoxOnScreen, MouseEventsCarryTwips)
{
    float x = 0, y = 0;
    short button = 0;
    QObject::connect(box, &TextBox::MouseUp, box, [&](short &b, short &, float &fx, float &fy) {
        button = b;
        x = fx;
        y = fy;
    });
    QSignalSpy click(box, &TextBox::Click);
    QSignalSpy doubleClick(box, &TextBox::DbClick);
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, 6));
    EXPECT_EQ(button, 1);
    EXPECT_FLOAT_EQ(x, 60);
    EXPECT_FLOAT_EQ(y, 90);
    EXPECT_EQ(click.count(), 1);
    // A double click must raise DbClick exactly once.
    QTest::mouseDClick(field, Qt::LeftButton, {}, QPoint(4, 6));
    EXPECT_EQ(doubleClick.count(), 1);
}

// setAcceptType empties the field, raises Change once, and marks the AcceptType property as
// changed once. Setting the value it already has still empties the field.
TEST_F(VeltrixTextBoxOnScreen, AcceptTypeSetterEmptiesTheFieldAndRaisesChange)
{
    type(QStringLiteral("abc"));
    QSignalSpy change(box, &TextBox::Change);
    QSignalSpy marked(box, &UserControl::propertyChanged);
    box->setAcceptType(CharacterType::Numbers_Integer);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(box->Text(), QString());
    EXPECT_EQ(change.count(), 1);
    ASSERT_EQ(marked.count(), 1);
    EXPECT_EQ(marked[0][0].toString(), QStringLiteral("AcceptType"));
    // 'a' is refused by the integer mode just set and '1' is kept.
    type(QStringLiteral("a1"));
    EXPECT_EQ(field->text(), QStringLiteral("1"));      // the new mode judges the next character
    box->setAcceptType(CharacterType::Numbers_Integer); // its current value empties too
    EXPECT_EQ(field->text(), QString());
}

// Pasting (Shift+Insert or Ctrl+V) and dropping work only in All and Characters. There the text
// goes in whole and case-converted, digits included, since pasted text is not judged character by
// character as typing is. The other modes take nothing.
TEST_F(VeltrixTextBoxOnScreen, PastedAndDroppedTextOnlyWhereTypingIsFree)
{
    struct Case {
        CharacterType::Value mode;
        bool takes;
    };
    for (const Case c :
         {Case{CharacterType::All, true}, Case{CharacterType::Characters, true}, Case{CharacterType::Numbers_Integer, false},
          Case{CharacterType::Numbers_Numeric, false}, Case{CharacterType::DateOnly, false}}) {
        // Each way in starts from an empty field, because setting the mode empties it.
        box->setAcceptType(c.mode);
        box->setConvertCase(CaseType::UperCase);
        QApplication::clipboard()->setText(QStringLiteral("12a"));
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(field->text(), c.takes ? QStringLiteral("12A") : QString()) << "Shift+Insert, mode " << int(c.mode);
        box->setAcceptType(c.mode);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field->text(), c.takes ? QStringLiteral("12A") : QString()) << "Ctrl+V, mode " << int(c.mode);

        box->setAcceptType(c.mode);
        QMimeData mime;
        mime.setText(QStringLiteral("34b"));
        // The drag-enter answer decides whether a drop is allowed: it is accepted only where
        // pasting is.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        EXPECT_EQ(enter.isAccepted(), c.takes) << "drag, mode " << int(c.mode);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &drop);
        EXPECT_EQ(field->text(), c.takes ? QStringLiteral("34B") : QString()) << "drop, mode " << int(c.mode);
        // Conversion is restored to Both before the next mode's iteration.
        box->setConvertCase(CaseType::Both);
    }
}

// A committed input-method string is typed through the filter one character at a time. KeyPress
// sees each judged code, 0 for the refused 'a', and only the kept digits go in.
TEST_F(VeltrixTextBoxOnScreen, InputMethodTextIsTypedThroughTheFilter)
{
    box->setAcceptType(CharacterType::Numbers_Integer);
    QList<short> seen;
    QObject::connect(box, &TextBox::KeyPress, box, [&seen](short &k) { seen << k; });
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("1a2"));
    QApplication::sendEvent(field, &commit);
    EXPECT_EQ(field->text(), QStringLiteral("12"));
    EXPECT_EQ(seen, (QList<short>{'1', 0, '2'}));
}

TEST_F(VeltrixTextBoxOnScreen, ContextMenuOffersNoPasteWhereTypingIsFiltered)
{
    // The clipboard holds text, so Paste would be enabled if the mode did not forbid it.
    QApplication::clipboard()->setText(QStringLiteral("12"));
    struct Case {
        CharacterType::Value mode;
        bool menu;
        bool paste;
    };
    // DateOnly refuses the right click, so no menu opens. The integer mode opens the menu with
    // Paste disabled, and All leaves Paste enabled.
    for (const Case c : {Case{CharacterType::All, true, true}, Case{CharacterType::Numbers_Integer, true, false},
                         Case{CharacterType::DateOnly, false, false}}) {
        box->setAcceptType(c.mode);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(field, &event);
        // The line edit's menu is read back as the application's active popup widget.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        EXPECT_EQ(menu != nullptr, c.menu) << int(c.mode);
        if (!menu)
            continue;
        QAction *paste = nullptr;
        for (QAction *a : menu->actions())
            if (a->text().startsWith(QLineEdit::tr("&Paste")))
                paste = a;
        ASSERT_NE(paste, nullptr);
        EXPECT_EQ(paste->isEnabled(), c.paste) << int(c.mode);
        // Closed so the next iteration finds its own menu as the active popup.
        menu->close();
    }
}

// A text box is at least 300 twips, which is 20 pixels, in each direction. The inner field follows
// the box's full size.
TEST_F(VeltrixTextBoxOnScreen, GrowsToThreeHundredTwips)
{
    // Taken out of the layout so resize sets the size directly.
    box->setParent(nullptr); // out of the layout
    box->show();
    box->resize(10, 10);
    EXPECT_EQ(box->size(), QSize(20, 20));
    box->resize(200, 5);
    EXPECT_EQ(box->size(), QSize(200, 20));
    EXPECT_EQ(field->geometry(), QRect(0, 0, 200, 20));
    // Deleted here because, without a parent, the fixture's window no longer owns the box.
    delete box;
}

// A new box is 1000×300 twips, which is 67×20 pixels (66.67 rounds up). The first Show empties the
// field, but the hide and show of a tab switch keep what was typed.
TEST(VeltrixTextBox, NewInstanceSizeAndShowEmptiesOnce)
{
    QTabWidget tabs;
    auto *box = new TextBox;
    tabs.addTab(box, QStringLiteral("one"));
    tabs.addTab(new QWidget, QStringLiteral("two"));
    EXPECT_EQ(box->size(), QSize(67, 20)); // 1000 x 300 twips
    // Text set before the first Show is discarded by it.
    box->setText(QStringLiteral("before the show"));
    tabs.show();
    auto *field = box->findChild<QLineEdit *>(QStringLiteral("txt"));
    EXPECT_EQ(field->text(), QString()) << "Show empties the field";
    QTest::keyClicks(field, QStringLiteral("typed"));
    tabs.setCurrentIndex(1);
    tabs.setCurrentIndex(0);
    EXPECT_EQ(field->text(), QStringLiteral("typed")) << "a tab switch keeps the text";
    EXPECT_EQ(box->Text(), QStringLiteral("typed"));
}

// Values set before the box is shown are applied to the inner field when it is shown.
TEST(VeltrixTextBox, ShowAppliesStoredValuesToTheField)
{
    TextBox box;
    // The low byte is red, so 0x0000FF gives pure red.
    box.setBackColor(0x0000FF);
    box.setForeColor(0x8000000E); // highlighted text, a system colour
    box.setEnabled(false);
    box.setLocked(true);
    box.setMaxLength(5.5); // rounds half to even: 6
    // Only the first character of the string, '*', becomes the password character.
    box.setPasswordChar(QStringLiteral("*#"));
    box.setAlignment(AlignmentConstants::vbRightJustify);
    box.show();
    auto *field = box.findChild<QLineEdit *>(QStringLiteral("txt"));
    EXPECT_EQ(field->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(field->palette().color(QPalette::Active, QPalette::Text),
              QApplication::palette(field).color(QPalette::Active, QPalette::HighlightedText));
    EXPECT_FALSE(field->isEnabled());
    EXPECT_FALSE(box.isEnabled()) << "the control and its Enabled agree";
    EXPECT_TRUE(field->isReadOnly());
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, field), int('*'));
    EXPECT_TRUE(field->alignment() & Qt::AlignRight);
}

// Enabled and Font are the control's own QWidget state, however it is set; a disabled host
// greys the field without changing the saved Enabled.
TEST(VeltrixTextBox, EnabledAndFontFollowTheWidgetThroughAnyPointer)
{
    // The host's font is what the box falls back to after resetFont below.
    QWidget host;
    host.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    auto *box = new TextBox(&host);
    host.show();
    auto *field = box->findChild<QLineEdit *>(QStringLiteral("txt"));
    QSignalSpy changed(box, &UserControl::propertyChanged);
    // Counts the propertyChanged marks that name Enabled.
    auto enabledMarks = [&changed] {
        int n = 0;
        for (const QList<QVariant> &args : changed)
            n += args.at(0).toString() == QLatin1String("Enabled");
        return n;
    };
    // WriteProperties is called into a fresh bag on each check. The expectations show Enabled and
    // Font saved only while they differ from their defaults.
    auto saved = [box] {
        PropertyBag bag;
        box->WriteProperties(bag);
        return bag;
    };

    struct Path {
        const char *what;
        std::function<void(bool)> set;
        bool ownState; // the state set is the box's own, so Enabled and the form follow it
    };
    // Disabling the box through either of its own setters changes Enabled, marks it, and saves it.
    // Disabling the host greys the field while Enabled stays true and nothing is saved.
    const Path paths[] = {
        {"QWidget::setEnabled", [box](bool on) { static_cast<QWidget *>(box)->setEnabled(on); }, true},
        {"the Enabled property", [box](bool on) { box->setProperty("Enabled", on); }, true},
        {"the host", [&host](bool on) { host.setEnabled(on); }, false},
    };
    for (const Path &p : paths) {
        SCOPED_TRACE(p.what);
        changed.clear();
        p.set(false);
        EXPECT_FALSE(box->isEnabled());
        EXPECT_FALSE(field->isEnabled()) << "the field follows the control";
        EXPECT_EQ(box->Enabled(), !p.ownState);
        EXPECT_EQ(box->property("Enabled").toBool(), !p.ownState);
        EXPECT_EQ(enabledMarks(), p.ownState ? 1 : 0);
        EXPECT_EQ(saved().contains(QStringLiteral("Enabled")), p.ownState);
        const QString before = box->Text();
        // A disabled box must ignore the typing, whichever way it was disabled.
        QTest::keyClicks(field, QStringLiteral("x"));
        EXPECT_EQ(box->Text(), before) << "a disabled box takes no typing";

        p.set(true);
        EXPECT_TRUE(box->Enabled());
        EXPECT_TRUE(field->isEnabled());
        // Once enabled again, Enabled is back at its default and leaves the bag.
        EXPECT_FALSE(saved().contains(QStringLiteral("Enabled")));
        QTest::keyClicks(field, QStringLiteral("y"));
        EXPECT_EQ(box->Text(), before + QStringLiteral("y"));
    }

    // A box disabled on its own stays so when its host comes back.
    box->setEnabled(false);
    host.setEnabled(false);
    host.setEnabled(true);
    EXPECT_FALSE(box->Enabled());
    EXPECT_FALSE(field->isEnabled());
    box->resetEnabled();
    EXPECT_TRUE(field->isEnabled());

    changed.clear();
    // Setting the font through a QWidget pointer still reaches the field, marks Font once, and
    // saves it.
    static_cast<QWidget *>(box)->setFont(QFont(QStringLiteral("DejaVu Serif"), 11));
    EXPECT_EQ(box->Font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(field->font().family(), QStringLiteral("DejaVu Serif"));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("Font"));
    EXPECT_EQ(saved().ReadProperty(QStringLiteral("Font")).value<QFont>().family(), QStringLiteral("DejaVu Serif"));
    // After reset, the box takes its host's font again and saves no Font.
    box->resetFont();
    EXPECT_EQ(box->Font().family(), QStringLiteral("DejaVu Sans")) << "the host's font again";
    EXPECT_FALSE(saved().contains(QStringLiteral("Font")));
}

// The selection setters round their values into the field: 1.5 becomes 2 by half-to-even. The
// getters return the values as stored, 1.5 and 2, even after the field's selection is changed
// directly.
TEST(VeltrixTextBox, SelectionPropertiesReadTheirStoredValues)
{
    TextBox box;
    box.show();
    box.setText(QStringLiteral("abcdef"));
    box.setSelStart(1.5); // 2
    box.setSelLength(2);
    auto *field = box.findChild<QLineEdit *>(QStringLiteral("txt"));
    EXPECT_EQ(field->selectedText(), QStringLiteral("cd"));
    // Replaces the selected "cd" from the second character on.
    box.setSelText(QStringLiteral("XY"));
    EXPECT_EQ(box.Text(), QStringLiteral("abXYef"));
    field->setSelection(0, 1);
    EXPECT_EQ(box.SelStart(), 1.5);
    EXPECT_EQ(box.SelLength(), 2.0);
    EXPECT_EQ(box.SelText(), QStringLiteral("XY"));
}

// MaxLength limits what the operator types, pasting and dropping included; text the host sets in
// code stays whole, and Change comes only when Text changes.
class TextBoxLimits : public VeltrixTextBoxOnScreen {};

// MaxLength does not cut text set in code, whether the limit is set before or after. The text is
// saved whole. Typing can shorten such a text but never lengthen it.
TEST_F(TextBoxLimits, TextSetInCodeStaysWholeAndTypingCannotLengthenIt)
{
    box->setText(QStringLiteral("abcdefgh"));
    box->setMaxLength(3);
    EXPECT_EQ(box->Text(), QStringLiteral("abcdefgh"));
    EXPECT_EQ(field->text(), QStringLiteral("abcdefgh"));
    PropertyBag bag;
    box->WriteProperties(bag);
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Text"), QString()).toString(), QStringLiteral("abcdefgh")) << "saved whole";

    TextBox limitedFirst;
    limitedFirst.setMaxLength(3);
    limitedFirst.setText(QStringLiteral("abcdefgh"));
    EXPECT_EQ(limitedFirst.Text(), QStringLiteral("abcdefgh"));
    box->setText(QStringLiteral("ab"));
    box->setSelText(QStringLiteral("cdef")); // set in code: whole too
    EXPECT_EQ(box->Text(), QStringLiteral("abcdef"));

    // The operator edits a longer text but cannot lengthen it, and types within the limit once it
    // is shorter.
    box->setText(QStringLiteral("abcdefgh"));
    // Caret at the end of eight characters over a limit of 3: the 'x' is refused.
    field->setCursorPosition(8);
    type(QStringLiteral("x"));
    EXPECT_EQ(box->Text(), QStringLiteral("abcdefgh"));
    // Typing over a one-character selection keeps the length at 8, so it is allowed.
    field->setSelection(0, 1);
    type(QStringLiteral("y"));
    EXPECT_EQ(box->Text(), QStringLiteral("ybcdefgh")) << "a character in place of one";
    // With everything selected, 'p' replaces the whole text. Then 'q' and 'r' fill the limit of 3
    // and 's' is refused.
    field->setSelection(0, 8);
    type(QStringLiteral("pqrs"));
    EXPECT_EQ(box->Text(), QStringLiteral("pqr"));

    // MaxLength rounds half to even; 0 leaves the field's own ceiling.
    box->setText(QString());
    // 5.5 rounds to 6, so six of the eight letters go in.
    box->setMaxLength(5.5);
    type(QStringLiteral("abcdefgh"));
    EXPECT_EQ(box->Text(), QStringLiteral("abcdef"));
    // 0 sets no limit of the box's own: 6 + 40 = 46 characters.
    box->setMaxLength(0);
    type(QString(40, QLatin1Char('z')));
    EXPECT_EQ(box->Text().size(), 46);
}

// A paste takes as much of the clipboard as fits under the limit, in whole characters, in place of
// any selection.
TEST_F(TextBoxLimits, PastedAndDroppedTextTakesWhatFitsInWholeCharacters)
{
    box->setMaxLength(5);
    box->setText(QStringLiteral("ab"));
    // "ab" with a limit of 5 leaves room for 3: "cde" of "cdefgh".
    field->setCursorPosition(2);
    QApplication::clipboard()->setText(QStringLiteral("cdefgh"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("abcde"));
    QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("abcde")) << "full";
    // Replacing the selected "cd" leaves three characters and room for 2, so "12" of "123" goes
    // in.
    field->setSelection(2, 2);
    QApplication::clipboard()->setText(QStringLiteral("123"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("ab12e")) << "in place of the selection, as much as fits";

    // The context menu's Paste is the same paste.
    box->setText(QStringLiteral("abc"));
    field->setCursorPosition(3);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction *a : menu->actions())
        if (a->text().startsWith(QLineEdit::tr("&Paste")))
            a->trigger();
    menu->close();
    EXPECT_EQ(box->Text(), QStringLiteral("abc12"));

    // Dropped text, and a case conversion that lengthens a character at the limit.
    box->setText(QString());
    box->setConvertCase(CaseType::UperCase);
    QMimeData mime;
    mime.setText(QString::fromUtf8("stra\xC3\x9F"
                                   "e"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The first four letters fit the limit of 5, but the fifth upper-cases to two letters. That
    // would make 6, so it and everything after it are left out.
    EXPECT_EQ(box->Text(), QStringLiteral("STRA"));
    box->setText(QString());
    // Each of the three letters upper-cases to two. Two of them make 4, which fits, and the third
    // would make 6.
    QApplication::clipboard()->setText(QString::fromUtf8("\xC3\x9F\xC3\x9F\xC3\x9F"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("SSSS"));
}

// Every way in follows one rule: the limit counts characters as a reader sees them (a letter with
// its combining marks, a flag, an emoji sequence), a character goes in whole or not at all, and
// the first that does not fit ends what goes in.
TEST_F(TextBoxLimits, EveryWayInCountsAndCutsWholeCharacters)
{
    const QString decomposed = QString::fromUtf8("Jose\xCC\x81");                            // "José" with a combining accent
    const QString flags = QString::fromUtf8("\xF0\x9F\x87\xA6\xF0\x9F\x87\xB4");             // Angola's flag
    const QString coder = QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB"); // joined sequence
    const QString thumb = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");             // with a skin tone
    struct Case {
        CaseType::Value convert;
        double maxLength;
        QString text;
        QString expected;
        bool keysToo; // typed key by key the same comes out (each key is a text of its own)
    };
    // Traced: with a limit of 3, "Jose" plus its combining accent keeps "Jos", because the accent
    // belongs with the 'e' that does not fit. "a" and one flag make 2 characters, so the second
    // flag is left out.
    const Case cases[] = {
        {CaseType::UperCase, 5, QString::fromUtf8("stra\xC3\x9F") + QStringLiteral("e"), QStringLiteral("STRA"), false},
        {CaseType::UperCase, 7, QString::fromUtf8("stra\xC3\x9F") + QStringLiteral("e"), QStringLiteral("STRASSE"), true},
        {CaseType::Both, 4, decomposed, decomposed, true},
        {CaseType::UperCase, 4, decomposed, decomposed.toUpper(), true},
        {CaseType::Both, 3, decomposed, QStringLiteral("Jos"), false},
        {CaseType::Both, 2, QStringLiteral("a") + flags + flags, QStringLiteral("a") + flags, true},
        {CaseType::Both, 1, coder + QStringLiteral("x"), coder, true},
        {CaseType::Both, 2, QStringLiteral("x") + thumb + QStringLiteral("y"), QStringLiteral("x") + thumb, true},
    };
    enum Way { Keys, InputMethod, Paste, Drop };
    for (const Case &c : cases) {
        for (Way way : {Keys, InputMethod, Paste, Drop}) {
            // Some cases only hold when the whole text comes as one piece, so they skip typing key
            // by key.
            if (way == Keys && !c.keysToo)
                continue;
            // Emptied before the limit is set, so the limit never meets the last case's text.
            box->setText(QString());
            box->setMaxLength(c.maxLength);
            box->setConvertCase(c.convert);
            // Keys and the Ctrl+V paste go to the focused field.
            field->setFocus();
            // The mime data is declared at loop scope so it outlives the drag and drop events that
            // point to it.
            QMimeData mime;
            mime.setText(c.text);
            switch (way) {
            case Keys: // one key event per code point, both halves of a pair at once
                for (qsizetype i = 0; i < c.text.size(); ++i) {
                    const qsizetype n = c.text.at(i).isHighSurrogate() ? 2 : 1;
                    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, c.text.mid(i, n));
                    QApplication::sendEvent(field, &press);
                    i += n - 1;
                }
                break;
            case InputMethod: {
                QInputMethodEvent commit;
                commit.setCommitString(c.text);
                QApplication::sendEvent(field, &commit);
                break;
            }
            case Paste:
                QApplication::clipboard()->setText(c.text);
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
                break;
            case Drop: {
                QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(field, &enter);
                QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(field, &drop);
                break;
            }
            }
            EXPECT_EQ(box->Text(), c.expected) << "way " << way << ": " << c.text.toStdString();
        }
    }
}

// Change is raised only when Text actually changes. Characters that do not fit, refused or dropped
// keys, and setting the same or an already empty text raise none.
TEST_F(TextBoxLimits, ChangeComesOnlyWhenTextChanges)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    box->setMaxLength(2);
    QSignalSpy change(box, &TextBox::Change);
    type(QStringLiteral("ab"));
    // The emoji would make three characters over a limit of 2. It is left out whole, by key and by
    // commit alike.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, emoji);
    QApplication::sendEvent(field, &press); // does not fit whole
    QInputMethodEvent commit;
    commit.setCommitString(emoji);
    QApplication::sendEvent(field, &commit);
    EXPECT_EQ(box->Text(), QStringLiteral("ab"));
    EXPECT_EQ(change.count(), 2) << "two Change events for two kept characters";

    box->setText(QStringLiteral("ab"));                 // the same text
    // Emptying "ab" is a change: the count goes from 2 to 3.
    box->setAcceptType(CharacterType::Numbers_Integer); // empties: one Change
    type(QStringLiteral("x"));                          // refused
    // From here on the host drops every key, so the '1' never reaches the field.
    QObject::connect(box, &TextBox::KeyPress, box, [](short &k) { k = 0; });
    type(QStringLiteral("1")); // dropped by the host
    EXPECT_EQ(change.count(), 3);
    box->setAcceptType(CharacterType::Numbers_Integer); // already empty: nothing changes
    EXPECT_EQ(change.count(), 3);
}
