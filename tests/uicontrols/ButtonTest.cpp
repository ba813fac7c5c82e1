// The colour-state button on screen (offscreen): the colours while the mouse works on the
// caption and as focus comes and goes, Click, MouseMove, the keyboard, Show and the size rule.
#include "Button.h"
#include "Twips.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Veltrix;

namespace {

// The three colours a button shows: border, background, caption text.
struct Shown {
    QColor border, back, text;
    // The defaulted comparison lets EXPECT_EQ compare whole sets, and the printer below writes
    // each colour as #rrggbb, so a failure shows all three.
    bool operator==(const Shown &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Shown &s)
{
    return os << s.border.name().toStdString() << "/" << s.back.name().toStdString() << "/" << s.text.name().toStdString();
}

// The mouse-down colours are never set in these tests, so these are the button's own defaults as
// the tests expect them.
const Shown MouseDownSet{QColor(255, 255, 0), QColor(255, 0, 0), QColor(0, 255, 0)};

class VeltrixButtonOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        button = new Button(&window);
        other = new QLineEdit(&window);
        layout->addWidget(button);
        layout->addWidget(other);
        // Sets that differ from each other, so that the test sees which one is on show.
        button->setGetFocusBackColor(0xEEEEEE);
        button->setLostFocusBackColor(0xCCCCCC);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Focus starts on the line edit, so the button begins each test showing the LostFocus set.
        other->setFocus(Qt::OtherFocusReason);
        // The caption label and the border widget are found by object name; shown() reads two of
        // the three colours from them, so a missing child stops the test here.
        lbl = button->findChild<QLabel *>(QStringLiteral("lbl"));
        shp = button->findChild<QWidget *>(QStringLiteral("shp"));
        ASSERT_TRUE(lbl && shp);
    }

    // Border comes from shp's BorderColor property, background from the button's Window role, text
    // from the caption's WindowText role.
    Shown shown() const
    {
        return {shp->property("BorderColor").value<QColor>(), button->palette().color(QPalette::Window),
                lbl->palette().color(QPalette::WindowText)};
    }

    // Only the back colours come from SetUp; the black border and blue text are the button's
    // defaults for both sets, as these tests expect them.
    const Shown getFocus{QColor(0, 0, 0), QColor(0xEE, 0xEE, 0xEE), QColor(0, 0, 255)};
    const Shown lostFocus{QColor(0, 0, 0), QColor(0xCC, 0xCC, 0xCC), QColor(0, 0, 255)};

    QWidget window;
    Button *button = nullptr;
    QLineEdit *other = nullptr;
    QLabel *lbl = nullptr;
    QWidget *shp = nullptr;
};

} // namespace

TEST_F(VeltrixButtonOnScreen, LeftClickShowsMouseDownWhileHeldThenGetFocusAndClicksOnce)
{
    QSignalSpy click(button, &Button::Click);
    EXPECT_EQ(shown(), lostFocus);
    // The press alone shows the MouseDown set and moves focus to the button; Click waits for the
    // release.
    QTest::mousePress(lbl, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(shown(), MouseDownSet);
    EXPECT_TRUE(button->hasFocus());
    EXPECT_EQ(click.count(), 0);
    QTest::mouseRelease(lbl, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(shown(), getFocus);
    EXPECT_EQ(click.count(), 1);

    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(shown(), lostFocus);
    button->setFocus(Qt::TabFocusReason); // after a left click, focus shows the GetFocus set
    EXPECT_EQ(shown(), getFocus);
}

TEST_F(VeltrixButtonOnScreen, RightClickRaisesNothingAndClearsThePressedFlag)
{
    QSignalSpy click(button, &Button::Click);
    QTest::mouseClick(lbl, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(click.count(), 1);
    // A right press after a left click leaves the GetFocus set on show, and, as the last check
    // shows, clears the flag the left click set.
    QTest::mousePress(lbl, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(shown(), getFocus) << "a right press changes no colour";
    QTest::mouseRelease(lbl, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(shown(), getFocus);
    EXPECT_EQ(click.count(), 1);
    other->setFocus(Qt::TabFocusReason);
    button->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(shown(), lostFocus) << "the flag was cleared: focus alone shows nothing new";
}

TEST_F(VeltrixButtonOnScreen, TabbingIntoANeverClickedButtonChangesNoColour)
{
    // Without a left click first, focus from Tab keeps the LostFocus set.
    button->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(shown(), lostFocus);
}

TEST_F(VeltrixButtonOnScreen, SpaceAndEnterDoNotPressIt)
{
    QSignalSpy click(button, &Button::Click);
    button->setFocus(Qt::TabFocusReason);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(button, key);
        EXPECT_EQ(shown(), lostFocus) << key;
    }
    EXPECT_EQ(click.count(), 0);
}

TEST_F(VeltrixButtonOnScreen, ClickOnlyOnTheCaption)
{
    QSignalSpy click(button, &Button::Click);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1)); // the margin outside the caption
    EXPECT_EQ(click.count(), 0);
    EXPECT_EQ(shown(), lostFocus);
    QTest::mousePress(lbl, Qt::LeftButton, {}, QPoint(5, 5)); // released away from the caption
    QTest::mouseRelease(lbl, Qt::LeftButton, {}, QPoint(-30, -30));
    EXPECT_EQ(click.count(), 0);
    EXPECT_EQ(shown(), getFocus);
    // A double click: press, release, the double-click press, release.
    QTest::mouseClick(lbl, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(lbl, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(lbl, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(click.count(), 1) << "a double click is one click";
}

TEST_F(VeltrixButtonOnScreen, ColourSettersWaitForTheNextStateChange)
{
    QTest::mouseClick(lbl, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(shown(), getFocus);
    // The new back colour is stored but not shown while the button stays in its state; the next
    // click's GetFocus set uses it.
    button->setGetFocusBackColor(0x00FF00);
    EXPECT_EQ(shown(), getFocus);
    QTest::mouseClick(lbl, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(shown().back, QColor(0, 255, 0));
}

TEST_F(VeltrixButtonOnScreen, MouseMoveInCaptionAndControlCoordinates)
{
    QList<std::tuple<short, float, float>> moves;
    QObject::connect(button, &Button::MouseMove, button, [&moves](short &b, short &, float &x, float &y) {
        moves.append({b, x, y});
    });
    // Moves report twips at 15 per pixel: 4,6 on the caption gives 60,90 in caption coordinates,
    // and 1,1 on the control gives 15,15 in the control's own.
    QTest::mouseMove(lbl, QPoint(4, 6));
    QTest::mouseMove(button, QPoint(1, 1));
    // More moves than these two may be delivered, so only the last two are checked.
    ASSERT_GE(moves.size(), 2);
    EXPECT_EQ(moves[moves.size() - 2], std::make_tuple(short(0), 60.0f, 90.0f));
    EXPECT_EQ(moves.back(), std::make_tuple(short(0), 15.0f, 15.0f));
}

TEST_F(VeltrixButtonOnScreen, ShowPutsTheLostFocusSetAndTheCaptionBack)
{
    QTest::mouseClick(lbl, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(shown(), getFocus);
    // Hiding and showing again drops the GetFocus set for LostFocus and puts the default caption
    // back.
    button->hide();
    button->show();
    EXPECT_EQ(shown(), lostFocus);
    EXPECT_EQ(lbl->text(), QStringLiteral("QuenButton"));
}

TEST(VeltrixButton, NewInstanceAndTheSizeRule)
{
    Button button;
    EXPECT_EQ(button.size(), QSize(80, 27)); // 1200 x 400 twips
    button.show();
    EXPECT_EQ(button.Caption(), QStringLiteral("QuenButton"));
    EXPECT_EQ(button.Font().family(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(button.Font().pointSize(), 12);
    button.resize(100 / TwipsPerPixel, 100 / TwipsPerPixel); // under 250 twips either way
    EXPECT_EQ(button.size(), QSize(17, 17));                 // 250 twips, rounded last
    auto *lbl = button.findChild<QLabel *>(QStringLiteral("lbl"));
    auto *shp = button.findChild<QWidget *>(QStringLiteral("shp"));
    // The caption's rectangle follows ButtonRules::caption applied in twips; at 17 by 17 pixels it
    // is inset 2 on each side, 17 - 4 = 13.
    EXPECT_EQ(lbl->geometry(), twipsToPixels(ButtonRules::caption(pixelsToTwips(button.size()))));
    EXPECT_EQ(lbl->geometry(), QRect(2, 2, 13, 13));
    EXPECT_EQ(shp->geometry(), QRect(0, 0, 17, 17));
    // Width above the minimum is kept, height 10 goes up to the 17-pixel minimum, and the caption
    // widens to 300 - 4 = 296.
    button.resize(300, 10);
    EXPECT_EQ(button.size(), QSize(300, 17));
    EXPECT_EQ(lbl->geometry(), QRect(2, 2, 296, 13));
}

TEST(VeltrixButton, MouseIconIsThePointer)
{
    Button button;
    EXPECT_EQ(button.cursor().shape(), Qt::ArrowCursor);
    QPixmap icon(16, 16);
    icon.fill(Qt::blue);
    // A custom pixmap turns the pointer into a bitmap cursor; resetting it gives the arrow back.
    button.setMouseIcon(icon);
    EXPECT_EQ(button.cursor().shape(), Qt::BitmapCursor);
    EXPECT_FALSE(button.MouseIcon().isNull());
    button.resetMouseIcon();
    EXPECT_EQ(button.cursor().shape(), Qt::ArrowCursor);
}
