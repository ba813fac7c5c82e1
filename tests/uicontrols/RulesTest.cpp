// The rules of the controls that need no widget: month lengths, the key filter and date mask,
// the button's colour states, OLE colours, twips and the forms runtime's numbers.
#include "ButtonStates.h"
#include "DateSupervisor.h"
#include "FormsRuntime.h"
#include "KeyFilter.h"
#include "OleColor.h"
#include "Twips.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace Veltrix;

namespace {

// The control code that typedCharacterCode gives for Ctrl+V (see KeyCodesAndMasks). The filter
// lets it through only in modes where pasting is allowed.
constexpr qint16 CtrlV = 22;
constexpr qint16 HighHalf = static_cast<qint16>(0xD83D); // first half of U+1F600

// Widens a plain ASCII character to the 16-bit key code that filterKey and convertKeyCase take and
// return. Only ASCII characters are passed here, so the value equals the character's code point.
qint16 code(char c)
{
    return qint16(c);
}

} // namespace

// MonthDaysCount is checked for every month index from 0 to 13 in four years chosen to cover the
// century rules. The two indexes just outside 1..12 must give 0, as must any index far out of
// range.
TEST(VeltrixDateSupervisor, MonthLengthsOverFourYears)
{
    // The DateSupervisor queries are called on a const object, so they must be const members.
    const DateSupervisor ds;
    //                     0   1   2   3   4   5   6   7   8   9  10  11  12  13
    const int common[14] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 0};
    struct Year {
        qint16 year;
        bool leap;
    };
    // 1900 is divisible by 100 but not by 400, so it is common. 2000 is divisible by 400, so it is
    // leap. 1996 and 1999 cover the plain divisible-by-4 rule.
    for (const Year y : {Year{1900, false}, Year{1996, true}, Year{1999, false}, Year{2000, true}}) {
        EXPECT_EQ(ds.IsLeapYear(y.year), y.leap) << y.year;
        for (int month = 0; month <= 13; ++month) {
            // Only February of a leap year leaves the common table. For example, month 2 in 1996
            // expects 29, while in 1900 it expects the table's 28.
            const int expected = month == 2 && y.leap ? 29 : common[month];
            EXPECT_EQ(ds.MonthDaysCount(month, y.year), expected) << month << "/" << y.year;
        }
    }
    // Indexes far outside the table also give 0 rather than reading past it.
    EXPECT_EQ(ds.MonthDaysCount(-1, 2000), 0);
    EXPECT_EQ(ds.MonthDaysCount(100, 2000), 0);
}

// filterKey returns the key code when the mode accepts it and 0 when it refuses it. Each case
// gives the text already in the field and the caret, because the date mask judges a key by what
// stands before it.
TEST(VeltrixKeyFilter, EveryModeJudgesTypedCharacters)
{
    // The DateOnly cases need month lengths, so the filter is handed a DateSupervisor.
    const DateSupervisor ds;
    using M = CharacterType::Value;
    struct Case {
        M mode;
        const char *text;
        int caret;
        qint16 key;
        qint16 result;
    };
    // In the date cases the caret is at the end of the text. For example, "3" then '2' would make
    // day 32 and is refused, while '1' makes 31 and is accepted. "31/0" then '4' would make April,
    // which has 30 days, so it is refused. '5' makes May and is accepted.
    const Case cases[] = {
        // All (and any mode outside the enumeration) takes everything, Ctrl+V included.
        {M::All, "", 0, code('a'), code('a')},
        {M::All, "", 0, code('7'), code('7')},
        {M::All, "", 0, CtrlV, CtrlV},
        {M::All, "", 0, 1, 1},
        {M(9), "", 0, code('x'), code('x')},
        {M(-1), "", 0, CtrlV, CtrlV},
        // Characters refuses the ten digits only.
        {M::Characters, "", 0, code('0'), 0},
        {M::Characters, "", 0, code('9'), 0},
        {M::Characters, "", 0, code('a'), code('a')},
        {M::Characters, "", 0, code('.'), code('.')},
        {M::Characters, "", 0, code(' '), code(' ')},
        {M::Characters, "", 0, code('!'), code('!')},
        {M::Characters, "", 0, 1, 1},
        {M::Characters, "", 0, CtrlV, CtrlV},
        // Numbers_Integer takes digits only; Backspace and Enter pass in every mode.
        {M::Numbers_Integer, "", 0, code('0'), code('0')},
        {M::Numbers_Integer, "12", 2, code('9'), code('9')},
        {M::Numbers_Integer, "", 0, code('.'), 0},
        {M::Numbers_Integer, "", 0, code('-'), 0},
        {M::Numbers_Integer, "", 0, code('a'), 0},
        {M::Numbers_Integer, "", 0, CtrlV, 0},
        {M::Numbers_Integer, "12", 2, 8, 8},
        {M::Numbers_Integer, "12", 2, 13, 13},
        // Numbers_Numeric: digits and one "."; signs, blank, "/" and letters refused.
        {M::Numbers_Numeric, "", 0, code('1'), code('1')},
        {M::Numbers_Numeric, "12", 2, code('.'), code('.')},
        {M::Numbers_Numeric, "12.", 3, code('5'), code('5')},
        {M::Numbers_Numeric, "12.5", 4, code('.'), 0},
        {M::Numbers_Numeric, "1.2", 1, code('.'), 0}, // even with the first "." selected
        {M::Numbers_Numeric, "", 0, code('-'), 0},
        {M::Numbers_Numeric, "", 0, code('+'), 0},
        {M::Numbers_Numeric, "", 0, code(' '), 0},
        {M::Numbers_Numeric, "", 0, code('/'), 0},
        {M::Numbers_Numeric, "", 0, code(':'), 0},
        {M::Numbers_Numeric, "", 0, code('e'), 0},
        {M::Numbers_Numeric, "", 0, CtrlV, 0},
        {M::Numbers_Numeric, "12.5", 4, 8, 8},
        {M::Numbers_Numeric, "12.5", 4, 13, 13},
        // DateOnly: the mask; Ctrl+V refused, Backspace passes.
        {M::DateOnly, "", 0, CtrlV, 0},
        {M::DateOnly, "12/0", 4, CtrlV, 0},
        {M::DateOnly, "12/0", 4, 8, 8},
        {M::DateOnly, "", 0, code('3'), code('3')},
        {M::DateOnly, "", 0, code('4'), 0},
        {M::DateOnly, "3", 1, code('2'), 0},
        {M::DateOnly, "3", 1, code('1'), code('1')},
        {M::DateOnly, "0", 1, code('0'), 0},
        {M::DateOnly, "31/0", 4, code('4'), 0},
        {M::DateOnly, "31/0", 4, code('5'), code('5')},
        {M::DateOnly, "29/0", 4, code('2'), code('2')}, // the month check uses the year 2000
        {M::DateOnly, "30/0", 4, code('2'), 0},
        {M::DateOnly, "31/1", 4, code('3'), 0},
        {M::DateOnly, "29/02/199", 9, code('9'), 0},
        {M::DateOnly, "29/02/199", 9, code('6'), code('6')},
        {M::DateOnly, "29/02/200", 9, code('0'), code('0')},
        {M::DateOnly, "31/12/205", 9, code('0'), code('0')},
        {M::DateOnly, "31/12/205", 9, code('1'), 0},
        {M::DateOnly, "31/12/2050", 10, code('1'), 0}, // full
        {M::DateOnly, "31/12/2050", 10, code('/'), 0},
        {M::DateOnly, "31/12/20501", 11, code('1'), 0}, // longer than a date: still full
        // A character outside the basic plane is judged by its first half: a letter-like
        // character, never a digit.
        {M::All, "a", 1, HighHalf, HighHalf},
        {M::Characters, "a", 1, HighHalf, HighHalf},
        {M::Numbers_Integer, "1", 1, HighHalf, 0},
        {M::Numbers_Numeric, "1", 1, HighHalf, 0},
        {M::DateOnly, "1", 1, HighHalf, 0},
    };
    // The streamed message names the mode, text and key, so a failing row in the table can be
    // found.
    for (const Case &c : cases)
        EXPECT_EQ(filterKey(c.mode, QString::fromLatin1(c.text), c.caret, c.key, ds), c.result)
            << "mode " << int(c.mode) << " text '" << c.text << "' key " << c.key;
}

// dateMaskAccepts is given the first p characters of a full date and the caret at p. "/" must be
// accepted exactly at positions 2 and 5 and refused everywhere else.
TEST(VeltrixKeyFilter, DateSlashOnlyAtTwoAndFive)
{
    const DateSupervisor ds;
    // A complete, valid date, so every prefix passes the mask and only the slash rule decides.
    const QString date = QStringLiteral("12/10/1999");
    for (int p = 0; p < 10; ++p) {
        const QString before = date.left(p);
        const bool slashPlace = p == 2 || p == 5;
        EXPECT_EQ(dateMaskAccepts(before, p, QLatin1Char('/'), ds), slashPlace) << p;
        // Where a slash belongs, every digit must be refused, so "12" followed by '3' can never
        // become a three-digit day.
        if (slashPlace) {
            for (char d = '0'; d <= '9'; ++d)
                EXPECT_FALSE(dateMaskAccepts(before, p, QLatin1Char(d), ds)) << p << d;
        }
    }
}

// Typing is simulated by offering each character to the DateOnly filter with the caret at the end,
// and keeping it only if the filter returns non-zero. A refused character is skipped and later
// ones are still judged.
TEST(VeltrixKeyFilter, TypedDatesKeepWhatTheMaskLetsIn)
{
    const DateSupervisor ds;
    struct Case {
        const char *typed;
        const char *result;
    };
    // Traced examples: "2100" after "01/01/" keeps '2', refuses '1' (21xx is over the 2050 the
    // cases allow), then keeps both '0's, giving "200". "0102" keeps "01", then refuses digits at
    // position 2, where only '/' may go.
    const Case cases[] = {
        {"32", "3"},
        {"00", "0"},
        {"31/04", "31/0"},
        {"31/05/2020", "31/05/2020"},
        {"30/06/2020", "30/06/2020"},
        {"31/06", "31/0"},
        {"29/02/1999", "29/02/199"},
        {"29/02/1996", "29/02/1996"},
        {"29/02/2000", "29/02/2000"},
        {"31/12/2050", "31/12/2050"},
        {"31/12/2051", "31/12/205"},
        {"31/12/20501", "31/12/2050"},
        {"12/13", "12/1"},
        {"01/00", "01/0"},
        {"/1", "1"},
        {"1/", "1"},
        {"0102", "01"},
        {"01/01/0999", "01/01/"},
        {"01/01/3000", "01/01/"},
        {"01/01/1000", "01/01/1000"},
        {"01/01/2100", "01/01/200"},
        {"a1b2", "12"},
    };
    for (const Case &c : cases) {
        QString text;
        // std::string over the C string gives the typed characters without the terminator.
        for (const char ch : std::string(c.typed))
            if (filterKey(CharacterType::DateOnly, text, int(text.size()), code(ch), ds) != 0)
                text += QLatin1Char(ch);
        EXPECT_EQ(text, QString::fromLatin1(c.result)) << c.typed;
    }
}

// convertKeyCase maps one 16-bit code and convertTextCase a whole string. Both leave digits,
// control codes and zero as they are.
TEST(VeltrixKeyFilter, CaseConversion)
{
    EXPECT_EQ(convertKeyCase(CaseType::UperCase, code('a')), code('A'));
    EXPECT_EQ(convertKeyCase(CaseType::UperCase, qint16(0xE9)), qint16(0xC9)); // é
    EXPECT_EQ(convertKeyCase(CaseType::LowerCase, code('Q')), code('q'));
    // Both means no conversion, so an upper-case letter stays upper-case.
    EXPECT_EQ(convertKeyCase(CaseType::Both, code('Q')), code('Q'));
    // Zero, the code of a dropped key, and Backspace (8) pass through unchanged.
    EXPECT_EQ(convertKeyCase(CaseType::UperCase, 0), 0);
    EXPECT_EQ(convertKeyCase(CaseType::UperCase, 8), 8);
    EXPECT_EQ(convertKeyCase(CaseType::LowerCase, code('7')), code('7'));
    EXPECT_EQ(convertTextCase(CaseType::UperCase, QStringLiteral("abc1é")), QStringLiteral("ABC1É"));
    EXPECT_EQ(convertTextCase(CaseType::LowerCase, QStringLiteral("ABC")), QStringLiteral("abc"));
    // A lone first half of a surrogate pair has no case of its own, so it comes back unchanged.
    EXPECT_EQ(convertKeyCase(CaseType::UperCase, HighHalf), HighHalf);

    // The field's text after a change: converted, no half character, the caret after the
    // converted form of what stood before it.
    struct Case {
        // The caret in the test cases counts 16-bit code units in the original text. caretAfter
        // counts them in the converted text, after the converted form of everything before the
        // caret.
        CaseType::Value mode;
        QString text;
        int caret;
        QString converted;
        int caretAfter;
    };
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, two 16-bit codes
    // Traces: "STRA" plus one letter that upper-cases to two, with the caret 5, gives "STRASS"
    // with the caret 6. In the second case the caret sits before the final "e", so it lands after
    // "STRASS" at 6, not at the end 7. A trailing half pair is dropped and the caret falls back to
    // 2. A lone second half is dropped and the caret moves back from 2 to 1. A caret of 9 past
    // "abc" is clamped to 3.
    const Case cases[] = {
        {CaseType::UperCase, QString::fromUtf8("STRA\xC3\x9F"), 5, QStringLiteral("STRASS"), 6},
        {CaseType::UperCase,
         QString::fromUtf8("stra\xC3\x9F"
                           "e"),
         5, QStringLiteral("STRASSE"), 6},
        {CaseType::LowerCase, QString::fromUtf8("\xC4\xB0"), 1, QString::fromUtf8("i\xCC\x87"), 2}, // İ
        {CaseType::LowerCase,
         QString::fromUtf8("\xC4\xB0"
                           "AB"),
         1,
         QString::fromUtf8("i\xCC\x87"
                           "ab"),
         2},
        {CaseType::UperCase, QStringLiteral("abc"), 1, QStringLiteral("ABC"), 1},
        {CaseType::Both, QStringLiteral("a") + emoji + QStringLiteral("b"), 3, QStringLiteral("a") + emoji + QStringLiteral("b"),
         3},
        {CaseType::Both, QStringLiteral("ab") + emoji.left(1), 3, QStringLiteral("ab"), 2}, // cut by a limit
        {CaseType::UperCase, QStringLiteral("a") + emoji.right(1) + QStringLiteral("b"), 2, QStringLiteral("AB"), 1},
        {CaseType::Both, QStringLiteral("abc"), 9, QStringLiteral("abc"), 3},
    };
    // Both the text and the caret are compared for each case, so a conversion that gets the text
    // right but miscounts the caret still fails.
    for (const Case &c : cases) {
        const ConvertedText out = convertFieldText(c.mode, c.text, c.caret);
        EXPECT_EQ(out.text, c.converted) << c.text.toStdString();
        EXPECT_EQ(out.caret, c.caretAfter) << c.text.toStdString();
    }

    // leadingNumber reads the digits before the first non-digit: "12/05" gives 12. With no leading
    // digit, or for an empty string, it gives 0.
    EXPECT_EQ(leadingNumber(QStringLiteral("12/05")), 12);
    EXPECT_EQ(leadingNumber(QStringLiteral("/05")), 0);
    EXPECT_EQ(leadingNumber(QString()), 0);
}

// The button's colour set is replayed through sequences of events. show, focusOut and
// releaseCaption always return a colour set. focusIn and pressCaption may return none, which
// leaves the shown colour as it was. clickCaption reports whether the click counts.
TEST(VeltrixButtonStates, EventSequencesGiveColourSetAndClicks)
{
    using B = ButtonStates::MouseButton;
    // A local event alphabet lets each case be written as a plain list of events.
    enum Ev { Show, FocusIn, FocusOut, PressLeft, PressRight, PressMiddle, Release, ClickCaption };
    struct Case {
        std::vector<Ev> events;
        ColourSet shown;
        int clicks;
        // The expected value of ButtonStates::pressed() after the sequence. A left click sets it,
        // a right click clears it, and Show leaves it.
        bool pressed;
    };
    // Traces: after a left click, FocusOut shows LostFocus and FocusIn shows GetFocus again. A
    // right click between them clears the flag, so the later FocusIn returns nothing and LostFocus
    // stays. A second Show after a click shows LostFocus but keeps the flag.
    const std::vector<Case> cases = {
        {{Show}, ColourSet::LostFocus, 0, false},
        {{Show, FocusIn}, ColourSet::LostFocus, 0, false}, // never left-clicked: tabbing in changes nothing
        {{Show, FocusIn, PressLeft}, ColourSet::MouseDown, 0, true},
        {{Show, FocusIn, PressLeft, Release, ClickCaption}, ColourSet::GetFocus, 1, true},
        {{Show, FocusIn, PressRight}, ColourSet::LostFocus, 0, false}, // a right press changes no colour
        {{Show, FocusIn, PressRight, Release, ClickCaption}, ColourSet::GetFocus, 0, false},
        {{Show, FocusIn, PressMiddle, Release, ClickCaption}, ColourSet::GetFocus, 0, false},
        {{Show, FocusIn, PressLeft, Release, ClickCaption, FocusOut}, ColourSet::LostFocus, 1, true},
        {{Show, FocusIn, PressLeft, Release, ClickCaption, FocusOut, FocusIn}, ColourSet::GetFocus, 1, true},
        // A right click clears the flag: tabbing back in shows nothing new.
        {{Show, FocusIn, PressLeft, Release, ClickCaption, PressRight, Release, FocusOut, FocusIn},
         ColourSet::LostFocus,
         1,
         false},
        {{Show, FocusIn, PressLeft, Release, ClickCaption, PressLeft, Release, ClickCaption}, ColourSet::GetFocus, 2, true},
        {{Show, FocusIn, PressLeft, Release, ClickCaption, Show}, ColourSet::LostFocus, 1, true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        // A fresh ButtonStates for each case, so no flag carries over between sequences.
        ButtonStates s;
        // Every sequence starts with Show, which overwrites this starting value.
        ColourSet shown = ColourSet::GetFocus; // anything: Show comes first
        int clicks = 0;
        // An empty optional means the event changes no colour, so the last one stays shown.
        auto apply = [&shown](std::optional<ColourSet> set) {
            if (set)
                shown = *set;
        };
        for (const Ev e : c.events) {
            switch (e) {
            case Show:
                shown = s.show();
                break;
            case FocusIn:
                apply(s.focusIn());
                break;
            case FocusOut:
                shown = s.focusOut();
                break;
            case PressLeft:
                apply(s.pressCaption(B::Left));
                break;
            case PressRight:
                apply(s.pressCaption(B::Right));
                break;
            case PressMiddle:
                apply(s.pressCaption(B::Middle));
                break;
            case Release:
                // Release always yields a colour set. After a right or middle press this is still
                // GetFocus, as the cases expect.
                shown = s.releaseCaption();
                break;
            case ClickCaption:
                // Only a left-button click counts: right and middle clicks leave the count at 0.
                clicks += s.clickCaption() ? 1 : 0;
                break;
            }
        }
        EXPECT_EQ(shown, c.shown) << "case " << i;
        EXPECT_EQ(clicks, c.clicks) << "case " << i;
        EXPECT_EQ(s.pressed(), c.pressed) << "case " << i;
    }
}

// oleToColor reads a plain value as 0x00BBGGRR, so 0x123456 is red 0x56, green 0x34, blue 0x12.
// Values with the top bit set select a system colour from the palette passed in.
TEST(VeltrixHelpers, OleColours)
{
    // Each role gets its own distinct colour, so each system-colour index can be traced to the
    // palette entry it reads.
    QPalette pal;
    pal.setColor(QPalette::Button, QColor(1, 2, 3));
    pal.setColor(QPalette::Base, QColor(4, 5, 6));
    // Highlight is set for the Active group and Text for the Disabled group only. Those are the
    // groups the two system colours must read.
    pal.setColor(QPalette::Active, QPalette::Highlight, QColor(7, 8, 9));
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(10, 11, 12));
    EXPECT_EQ(oleToColor(255, pal), QColor(255, 0, 0));
    EXPECT_EQ(oleToColor(0x00FF00, pal), QColor(0, 255, 0));
    EXPECT_EQ(oleToColor(0xFF0000, pal), QColor(0, 0, 255));
    EXPECT_EQ(oleToColor(0x00FFFF, pal), QColor(255, 255, 0));
    EXPECT_EQ(oleToColor(0x123456, pal), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(oleToColor(0x8000000F, pal), QColor(1, 2, 3));    // button face
    EXPECT_EQ(oleToColor(0x80000005, pal), QColor(4, 5, 6));    // window background
    EXPECT_EQ(oleToColor(0x8000000D, pal), QColor(7, 8, 9));    // highlight
    EXPECT_EQ(oleToColor(0x80000011, pal), QColor(10, 11, 12)); // grey text
    // An index with no system colour behind it falls back to black rather than failing.
    EXPECT_EQ(oleToColor(0x80000063, pal), QColor(Qt::black));  // no such system colour
    // colorToOle must invert oleToColor for plain colours, from black through white.
    for (quint32 v : {0u, 255u, 0x123456u, 0xFFFFFFu})
        EXPECT_EQ(colorToOle(oleToColor(v, pal)), v);
}

// These numbers use 15 twips to a pixel with rounding to the nearest pixel. For example, 250 twips
// is 16.67 pixels, which rounds to 17, and 400 twips is 26.67, which rounds to 27.
TEST(VeltrixHelpers, TwipsAndSizeRules)
{
    EXPECT_EQ(twipsToPixels(300.0), 20);
    EXPECT_EQ(twipsToPixels(250.0), 17);
    EXPECT_EQ(twipsToPixels(QSize(1200, 400)), QSize(80, 27));
    EXPECT_EQ(pixelsToTwips(QSize(7, 7)), QSize(105, 105));
    // Traced: left 25/15 = 1.67 rounds to 2, and the right edge (25+205)/15 = 15.33 rounds to 15.
    // The width is therefore 15-2 = 13, not the rounded 205/15 = 14.
    EXPECT_EQ(twipsToPixels(QRect(25, 25, 205, 205)), QRect(2, 2, 13, 13)); // edges rounded, not sizes

    // ButtonRules::size raises each side to at least 250 twips and leaves larger sides alone.
    EXPECT_EQ(ButtonRules::size(QSize(100, 100)), QSize(250, 250));
    EXPECT_EQ(ButtonRules::size(QSize(250, 3000)), QSize(250, 3000));
    // The caption sits 25 twips inside each edge: 250 - 2×25 = 200.
    EXPECT_EQ(ButtonRules::caption(QSize(250, 250)), QRect(25, 25, 200, 200));
    EXPECT_EQ(ButtonRules::shape(QSize(1200, 400)), QRect(0, 0, 1200, 400));
    // A text box is at least 300 twips in both directions. Only the short side of 5000×299 is
    // raised.
    EXPECT_EQ(TextBoxRules::size(QSize(100, 100)), QSize(300, 300));
    EXPECT_EQ(TextBoxRules::size(QSize(5000, 299)), QSize(5000, 300));
    // The field fills the whole text box.
    EXPECT_EQ(TextBoxRules::field(QSize(1000, 300)), QRect(0, 0, 1000, 300));
}

// virtualKeyCode gives the same code for a key whether or not Shift is held. So Shift with '!'
// gives 49, the code of the '1' key, and a keypad '5' has its own code. Keys with no mapping give
// 0.
TEST(VeltrixHelpers, KeyCodesAndMasks)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        qint16 vk;
    };
    for (const Case &c : {Case{Qt::Key_A, {}, 65},
                          Case{Qt::Key_Z, Qt::ShiftModifier, 90},
                          Case{Qt::Key_0, {}, 48},
                          Case{Qt::Key_Exclam, Qt::ShiftModifier, 49},
                          Case{Qt::Key_5, Qt::KeypadModifier, 101},
                          Case{Qt::Key_Backspace, {}, 8},
                          Case{Qt::Key_Return, {}, 13},
                          Case{Qt::Key_Enter, {}, 13},
                          Case{Qt::Key_Escape, {}, 27},
                          Case{Qt::Key_Delete, {}, 46},
                          Case{Qt::Key_Left, {}, 37},
                          Case{Qt::Key_Up, {}, 38},
                          Case{Qt::Key_Right, {}, 39},
                          Case{Qt::Key_Down, {}, 40},
                          Case{Qt::Key_Home, {}, 36},
                          Case{Qt::Key_End, {}, 35},
                          Case{Qt::Key_Menu, {}, 93},
                          Case{Qt::Key_F1, {}, 112},
                          Case{Qt::Key_Insert, {}, 45},
                          Case{Qt::Key_Period, {}, 190},
                          Case{Qt::Key_Slash, {}, 191},
                          Case{Qt::Key_unknown, {}, 0}})
        EXPECT_EQ(virtualKeyCode(c.key, c.mods), c.vk) << c.key;

    // typedCharacterCode takes the character a key event types. Ctrl with a letter gives that
    // letter's control code even when the event carries no text. Delete, navigation keys,
    // Shift+Insert, F5 and Ctrl with a digit type nothing and give -1.
    struct Typed {
        int key;
        Qt::KeyboardModifiers mods;
        const char *text;
        int code;
    };
    for (const Typed &t :
         {Typed{Qt::Key_V, Qt::ControlModifier, "", 22}, Typed{Qt::Key_A, Qt::ControlModifier, "\x01", 1},
          Typed{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "", 26}, Typed{Qt::Key_A, {}, "a", 'a'},
          Typed{Qt::Key_A, Qt::ShiftModifier, "A", 'A'}, Typed{Qt::Key_Backspace, {}, "\b", 8},
          Typed{Qt::Key_Return, {}, "\r", 13}, Typed{Qt::Key_Escape, {}, "\x1b", 27}, Typed{Qt::Key_Delete, {}, "\x7f", -1},
          Typed{Qt::Key_Left, {}, "", -1}, Typed{Qt::Key_Insert, Qt::ShiftModifier, "", -1}, Typed{Qt::Key_F5, {}, "", -1},
          Typed{Qt::Key_1, Qt::ControlModifier, "1", -1}}) {
        // The event's text is built from the Latin-1 literal, so "\x7f" and "\x1b" arrive as their
        // single control characters.
        const QKeyEvent e(QEvent::KeyPress, t.key, t.mods, QString::fromLatin1(t.text));
        EXPECT_EQ(typedCharacterCode(e), t.code) << t.key << " " << int(t.mods);
    }
    // A non-ASCII Latin-1 letter comes back as its code point, here 0xE9.
    const QKeyEvent e(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("é"));
    EXPECT_EQ(typedCharacterCode(e), 0xE9);

    // shiftMask adds Shift 1, Ctrl 2 and Alt 4, so Shift with Alt gives 5.
    EXPECT_EQ(shiftMask(Qt::ShiftModifier | Qt::AltModifier), 5);
    EXPECT_EQ(shiftMask(Qt::ControlModifier), 2);
    // buttonMask adds left 1, right 2 and middle 4, so left with middle gives 5.
    EXPECT_EQ(buttonMask(Qt::LeftButton | Qt::MiddleButton), 5);
    EXPECT_EQ(buttonMask(Qt::RightButton), 2);
}

// With vbDefault, cursorFor gives no cursor at all, leaving the widget's own cursor. vbCustom
// needs a picture: without one it falls back to an arrow, and with one it gives a bitmap cursor.
TEST(VeltrixHelpers, PointersAndAlignment)
{
    EXPECT_FALSE(cursorFor(MousePointerConstants::vbDefault, QPixmap()).has_value());
    EXPECT_EQ(cursorFor(MousePointerConstants::vbHourglass, QPixmap())->shape(), Qt::WaitCursor);
    EXPECT_EQ(cursorFor(MousePointerConstants::vbIbeam, QPixmap())->shape(), Qt::IBeamCursor);
    EXPECT_EQ(cursorFor(MousePointerConstants::vbCustom, QPixmap())->shape(), Qt::ArrowCursor);
    // A non-null picture is needed for the custom pointer to become a bitmap cursor.
    QPixmap icon(8, 8);
    icon.fill(Qt::red);
    EXPECT_EQ(cursorFor(MousePointerConstants::vbCustom, icon)->shape(), Qt::BitmapCursor);
    EXPECT_TRUE(alignmentFlags(AlignmentConstants::vbRightJustify) & Qt::AlignRight);
    EXPECT_TRUE(alignmentFlags(AlignmentConstants::vbCenter) & Qt::AlignHCenter);
    // An alignment value outside the enumeration falls back to left alignment.
    EXPECT_TRUE(alignmentFlags(AlignmentConstants::Value(7)) & Qt::AlignLeft);
}
