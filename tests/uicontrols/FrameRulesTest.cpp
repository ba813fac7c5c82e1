// The rules of the caption frame, the timed message label and the picture holder, without a
// screen: the frame's layout in twips and the label's effects tick by tick.
#include "LaeblTicker.h"
#include "Twips.h"

#include <gtest/gtest.h>

using namespace Veltrix;

// In every case, each side of the size is the larger of the asked size and 3000 by 2000. From
// width w and height h, cmd is (10, 10, w - 40, h - 40), pic1 is (210, 210, w - 450, 600), and
// Pic2 is (210, 1000, w - 450, h - 1250). The caption is w - 525 wide. For example, 4155 by 2475
// gives 4115, 3705, 1225 and 3630.
TEST(VeltrixCadreRules, LayoutInTwips)
{
    struct Case {
        QSize asked, size;
        QRect cmd, pic1, Pic2;
        int captionWidth;
    };
    const Case cases[] = {
        // Too small either way: the minimum, and the parts from it.
        {{1000, 1000}, {3000, 2000}, {10, 10, 2960, 1960}, {210, 210, 2550, 600}, {210, 1000, 2550, 750}, 2475},
        // Exactly the minimum stays.
        {{3000, 2000}, {3000, 2000}, {10, 10, 2960, 1960}, {210, 210, 2550, 600}, {210, 1000, 2550, 750}, 2475},
        // Only one side too small.
        {{5000, 1500}, {5000, 2000}, {10, 10, 4960, 1960}, {210, 210, 4550, 600}, {210, 1000, 4550, 750}, 4475},
        // A new instance and a large one.
        {{4155, 2475}, {4155, 2475}, {10, 10, 4115, 2435}, {210, 210, 3705, 600}, {210, 1000, 3705, 1225}, 3630},
        {{150000, 90000}, {150000, 90000}, {10, 10, 149960, 89960}, {210, 210, 149550, 600}, {210, 1000, 149550, 88750}, 149475},
    };
    for (const Case &c : cases) {
        // The layout is computed from twips alone, with no widgets involved.
        const CadreRules::Layout l = CadreRules::layout(c.asked);
        EXPECT_EQ(l.size, c.size) << c.asked.width() << "x" << c.asked.height();
        EXPECT_EQ(l.cmd, c.cmd) << c.asked.width();
        EXPECT_EQ(l.pic1, c.pic1) << c.asked.width();
        EXPECT_EQ(l.Pic2, c.Pic2) << c.asked.width();
        EXPECT_EQ(l.captionWidth, c.captionWidth) << c.asked.width();
    }
}

TEST(VeltrixImageRules, PictureInsetAndTinyControls)
{
    // The picture starts at (10, 10) with 20 taken from each side, floored at zero. A width of 15
    // gives 0, and a height of 300 gives 280.
    EXPECT_EQ(ImageHolderRules::image({2595, 1470}), QRect(10, 10, 2575, 1450));
    EXPECT_EQ(ImageHolderRules::image({20, 20}), QRect(10, 10, 0, 0));
    EXPECT_EQ(ImageHolderRules::image({15, 300}), QRect(10, 10, 0, 280));
    EXPECT_EQ(ImageHolderRules::image({0, 0}), QRect(10, 10, 0, 0));
}

namespace {

// The label's visibility and text after one tick.
struct Frame {
    bool visible;
    QString text;
};

// Runs ticks until the timer stops; one entry per tick, counted from 1.
QList<Frame> run(LaeblState s, int limit = 100000)
{
    QList<Frame> frames;
    // The limit stops the loop if a state never returns to None.
    while (s.running != LaeblState::None && frames.size() < limit) {
        s = laeblTick(s);
        frames.append({s.visible, s.text});
    }
    return frames;
}

// Returns the 1-based tick at which the label is first hidden, or -1 if it never is.
int hiddenAt(const QList<Frame> &frames)
{
    for (int i = 0; i < frames.size(); ++i)
        if (!frames[i].visible)
            return i + 1;
    return -1;
}

} // namespace

TEST(VeltrixLaeblTicks, ScrollOfTwoCharacters)
{
    // Scrolling "AB" slides the text in from the right behind spaces, holds it for two ticks, then
    // drops it from the left. Tick 8 hides the label.
    const QList<Frame> f = run(laeblShow({}, QStringLiteral("AB"), ShowType::Scroll));
    const QStringList texts = {"  ", " A", "AB", "AB", "B", "", ""};
    ASSERT_EQ(f.size(), 8);
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_TRUE(f[i].visible) << "tick " << i + 1;
        EXPECT_EQ(f[i].text, texts[i]) << "tick " << i + 1;
    }
    EXPECT_FALSE(f[7].visible);
}

TEST(VeltrixLaeblTicks, EndsOfEachEffect)
{
    struct Case {
        const char *what;
        LaeblState start;
        int type;
        int lastTick;
    };
    LaeblState shown;
    shown.visible = true;
    // An empty scroll ends at tick 2. Manifestation and Gloss both end at tick 17, whether they
    // start hidden or visible.
    const Case cases[] = {
        {"empty scroll", {}, ShowType::Scroll, 2},
        {"manifestation", {}, ShowType::Manifestation, 17},
        {"gloss from hidden", {}, ShowType::Gloss, 17},
        {"gloss from visible", shown, ShowType::Gloss, 17},
    };
    for (const Case &c : cases) {
        // Scroll gets an empty caption, and the other effects get a word.
        const QString caption = QString::fromLatin1(c.type == ShowType::Scroll ? "" : "Gravado");
        const QList<Frame> f = run(laeblShow(c.start, caption, c.type));
        EXPECT_EQ(f.size(), c.lastTick) << c.what;
        EXPECT_FALSE(f.last().visible) << c.what;
    }
    // Manifestation shows at once and stays until tick 17.
    const LaeblState m = laeblShow({}, QStringLiteral("Gravado"), ShowType::Manifestation);
    // Manifestation is visible straight from laeblShow, before any tick.
    EXPECT_TRUE(m.visible);
    EXPECT_EQ(hiddenAt(run(m)), 17);

    auto visibility = [](const QList<Frame> &f) {
        QList<bool> v;
        for (const Frame &x : f)
            v << x.visible;
        return v;
    };
    // Gloss blinks once over the first three ticks, stays visible through tick 16 and hides at
    // tick 17. Starting from visible inverts the first three ticks.
    QList<bool> fromHidden{true, false, true};
    QList<bool> fromVisible{false, true, false};
    for (int i = 4; i <= 16; ++i) {
        fromHidden << true;
        fromVisible << true;
    }
    fromHidden << false;
    fromVisible << false;
    EXPECT_EQ(visibility(run(laeblShow({}, QStringLiteral("x"), ShowType::Gloss))), fromHidden);
    EXPECT_EQ(visibility(run(laeblShow(shown, QStringLiteral("x"), ShowType::Gloss))), fromVisible);
}

TEST(VeltrixLaeblTicks, OtherTypeStopsTheEffectAndKeepsTheLabel)
{
    LaeblState s = laeblShow({}, QStringLiteral("Gravado"), ShowType::Manifestation);
    s = laeblTick(laeblTick(s));
    // Type 3 stops the effect after two Manifestation ticks and keeps the text and visibility it
    // had. Ticking a stopped state returns it unchanged.
    const LaeblState stopped = laeblShow(s, QStringLiteral("other"), 3);
    EXPECT_EQ(stopped.running, LaeblState::None);
    EXPECT_EQ(stopped.text, QStringLiteral("Gravado"));
    EXPECT_TRUE(stopped.visible);
    EXPECT_EQ(laeblTick(stopped), stopped);
}

TEST(VeltrixLaeblTicks, LongScrollEndsByTheSameRule)
{
    const QString message(20000, QLatin1Char('x'));
    LaeblState s = laeblShow({}, message, ShowType::Scroll);
    int ticks = 0;
    int firstFull = 0;
    while (s.running != LaeblState::None) {
        s = laeblTick(s);
        ++ticks;
        if (!firstFull && s.text == message)
            firstFull = ticks;
    }
    // A scroll of n characters is first complete at tick n + 1 and ends after 3n + 2 ticks. For
    // "AB" that is 3 and 8; here it is 20001 and 60002.
    EXPECT_EQ(ticks, 60002);
    EXPECT_EQ(firstFull, 20001);
    EXPECT_FALSE(s.visible);
    EXPECT_TRUE(s.text.isEmpty());
}
