/*
 * These tests cover the start-up splash and the screen-resolution check that runs after login.
 * ScriptedStartUp replaces the splash's login, main-window and end-program hooks with counters,
 * and each test calls T_Timer directly instead of waiting for the timer. TestPrompter supplies
 * queued answers and collects the messages shown. TestDisplay fakes the screen size and the result
 * of the mode test, and records the sizes tested, the modes applied and the restarts. The fixture
 * sets the edition and resets the login state before and after each test.
 */
#include "BasResolution.h"
#include "BasSecurity.h"
#include "Edition.h"
#include "FrmStartUp.h"
#include "TestDisplay.h"
#include "TestPrompter.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A splash whose start-up steps are recorded instead of opening real windows.
struct ScriptedStartUp {
    // An accepted login sets BasSecurity::CurrentUserID to userId. The later screen check reads
    // that value, and it skips user one.
    explicit ScriptedStartUp(int userId, bool loginAccepted = true)
    {
        splash.AcceptLogin = [this, userId, loginAccepted] {
            ++logins;
            if (loginAccepted)
                BasSecurity::CurrentUserID = userId;
            return loginAccepted;
        };
        splash.StartApplication = [this] {
            ++mainWindows;
            return true;
        };
        // The exit code is recorded instead of ending the process.
        splash.EndProgram = [this](int code) { endedWith = code; };
    }
    FrmStartUp splash;
    int logins = 0;
    int mainWindows = 0;
    // Stays -1 unless EndProgram was called.
    int endedWith = -1;
};

class StartUpTest : public testing::Test {
protected:
    void SetUp() override
    {
        setEdition(Edition::Pelmora);
        BasSecurity::ResetLoginState();
    }
    void TearDown() override { BasSecurity::ResetLoginState(); }
};

} // namespace

// The timer is single-shot at 1000 ms. One processEvents pass comes well before it is due, so no
// login has happened yet. T_Timer is then called by hand, standing in for the timeout.
TEST_F(StartUpTest, LoginWaitsForTheSplashTimerThatFiresOnceAfterOneSecond)
{
    ScriptedStartUp s(1);
    TestPrompter p;
    TestDisplay d(QSize(1280, 1024));
    s.splash.ShowDialog();
    EXPECT_TRUE(s.splash.isVisible());
    EXPECT_TRUE(s.splash.T->isActive());
    EXPECT_EQ(s.splash.T->interval(), 1000);
    EXPECT_TRUE(s.splash.T->isSingleShot());
    EXPECT_TRUE(s.splash.TabStrip1->tabText(0).isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(s.logins, 0); // not at once

    s.splash.T_Timer();
    EXPECT_FALSE(s.splash.T->isActive());
    EXPECT_EQ(s.logins, 1);
    EXPECT_EQ(s.mainWindows, 1);
    // The splash is hidden once the login and the main window are done, and the program does not
    // end.
    EXPECT_FALSE(s.splash.isVisible()); // unloaded after the login
    EXPECT_EQ(s.endedWith, -1);
}

// A refused login ends the program with code 0. No screen message appears, no mode is tested, and
// no main window opens.
TEST_F(StartUpTest, NoLoginEndsTheProgramWithoutTheMainWindow)
{
    ScriptedStartUp s(0, false);
    TestPrompter p;
    TestDisplay d(QSize(640, 480));
    s.splash.ShowDialog();
    s.splash.T_Timer();
    EXPECT_EQ(s.endedWith, 0);
    EXPECT_EQ(s.mainWindows, 0);
    EXPECT_TRUE(p.shown.isEmpty());
    EXPECT_TRUE(d.tested.isEmpty());
}

// On the same 800 x 600 screen, user one gets no question and no test. User 5 gets the question
// and then an error, yet the main window still opens.
TEST_F(StartUpTest, UserOneIsNeverAskedAboutTheScreenModeOthersAre)
{
    {
        ScriptedStartUp s(1);
        TestPrompter p;
        TestDisplay d(QSize(800, 600), BasResolution::Display::ModeCanBeSet);
        s.splash.ShowDialog();
        s.splash.T_Timer();
        EXPECT_TRUE(p.shown.isEmpty());
        EXPECT_TRUE(d.tested.isEmpty());
        EXPECT_EQ(s.mainWindows, 1);
    }
    {
        ScriptedStartUp s(5);
        TestPrompter p;
        TestDisplay d(QSize(800, 600));
        s.splash.ShowDialog();
        s.splash.T_Timer();
        ASSERT_EQ(p.shown.size(), 2);
        EXPECT_EQ(p.shown[0].text,
                  QStringLiteral("The system will set your screen resolution to 768 x 1024.\nPress OK to continue..."));
        EXPECT_EQ(p.shown[1].title, QStringLiteral("Error"));
        EXPECT_EQ(s.mainWindows, 1);
    }
    {
        // Cancel at the screen-mode question ends the program.
        ScriptedStartUp s(5);
        TestPrompter p;
        // Cancel answers the first message, the screen-mode question.
        p.answer(MsgAnswer::Cancel);
        TestDisplay d(QSize(800, 600));
        s.splash.ShowDialog();
        s.splash.T_Timer();
        EXPECT_EQ(p.shown.size(), 1);
        EXPECT_TRUE(d.tested.isEmpty());
        EXPECT_EQ(s.mainWindows, 0);
        EXPECT_EQ(s.endedWith, 0);
    }
}

// The check fires only when the width is under 1024 and the height is under 768. So 1023 x 767 is
// asked, while 1024 x 600, 800 x 768 and 1280 x 1024 are left alone. The answers are queued in
// order: OK for the question, then restartAnswer for the second message. A mode that can be set is
// applied once. If it does not take, the unsupported error follows. A mode needing a restart
// applies nothing and restarts only on Yes. A test result outside the named ones is treated like
// an unsupported mode.
TEST_F(StartUpTest, ScreenModeCheckOnlyForSmallScreensAndEachTestResult)
{
    using BasResolution::Display;
    const QString question = QStringLiteral("The system will set your screen resolution to 768 x 1024.\nPress OK to continue...");
    const QString unsupported = QStringLiteral("Your display device does not supported the requested.\n"
                                               "You may not be able to view the all application buttons on the tool bar.");
    const QString restart =
        QStringLiteral("You must restart your computer to apply these changes.\n\nDo you want to restart now?");
    struct Case {
        QSize screen;
        int testAnswer;
        bool applies;
        MsgAnswer restartAnswer;
        QStringList texts;
        QStringList titles;
        int applied;
        int restarts;
    };
    const QList<Case> cases = {
        {QSize(1024, 600), Display::ModeCanBeSet, true, MsgAnswer::Yes, {}, {}, 0, 0},
        {QSize(800, 768), Display::ModeCanBeSet, true, MsgAnswer::Yes, {}, {}, 0, 0},
        {QSize(1280, 1024), Display::ModeCanBeSet, true, MsgAnswer::Yes, {}, {}, 0, 0},
        {QSize(1023, 767),
         Display::ModeCanBeSet,
         true,
         MsgAnswer::Yes,
         {question, QStringLiteral("Screen resolution changed")},
         {QStringLiteral("Pelmora"), QStringLiteral("Resolution Changed")},
         1,
         0},
        {QSize(800, 600),
         Display::ModeCanBeSet,
         false,
         MsgAnswer::Yes,
         {question, unsupported},
         {QStringLiteral("Pelmora"), QStringLiteral("Error")},
         1,
         0},
        {QSize(800, 600),
         Display::ModeNeedsRestart,
         true,
         MsgAnswer::Yes,
         {question, restart},
         {QStringLiteral("Pelmora"), QStringLiteral("Screen Resolution")},
         0,
         1},
        {QSize(800, 600),
         Display::ModeNeedsRestart,
         true,
         MsgAnswer::No,
         {question, restart},
         {QStringLiteral("Pelmora"), QStringLiteral("Screen Resolution")},
         0,
         0},
        {QSize(800, 600),
         Display::ModeNotSupported,
         true,
         MsgAnswer::Yes,
         {question, unsupported},
         {QStringLiteral("Pelmora"), QStringLiteral("Error")},
         0,
         0},
        {QSize(800, 600),
         7,
         true,
         MsgAnswer::Yes,
         {question, unsupported},
         {QStringLiteral("Pelmora"), QStringLiteral("Error")},
         0,
         0},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n++);
        TestPrompter p;
        p.answer(MsgAnswer::Ok);
        p.answer(c.restartAnswer);
        TestDisplay d(c.screen, c.testAnswer, c.applies);
        // The check returns true in every case, whatever was answered or applied.
        EXPECT_TRUE(BasResolution::EnsureScreenResolution());
        EXPECT_EQ(p.texts(), c.texts);
        QStringList titles;
        for (const auto &s : p.shown)
            titles << s.title;
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(d.applied.size(), c.applied);
        EXPECT_EQ(d.restarts, c.restarts);
        // Whenever the question was shown, exactly one size was tested: 1024 x 768.
        if (!c.texts.isEmpty()) {
            EXPECT_EQ(d.tested, QList<QSize>{QSize(1024, 768)});
        }
    }

    // Corlanth's texts.
    setEdition(Edition::Corlanth);
    TestPrompter p;
    TestDisplay d(QSize(800, 600));
    // The second text is translated only in its first sentence. The second sentence stays in
    // English.
    EXPECT_TRUE(BasResolution::EnsureScreenResolution());
    EXPECT_EQ(
        p.texts(),
        (QStringList{QStringLiteral("O sistema irá definir a resolução do ecrã para 768 x 1024.\nPressione OK para continuar..."),
                     QStringLiteral("O dispositivo de exibição não apoiou o solicitado.\n"
                                    "You may not be able to view the all application buttons on the tool bar.")}));
}

TEST_F(StartUpTest, ASmallScreenWhoseModeCannotBeSwitchedStillOpensTheMainWindow)
{
    // The workstation's own display (a window system decides the mode, the program cannot), on
    // a screen smaller than 1024 x 768: the operator is asked, then told once that the mode is
    // not supported; nothing is switched, no restart is offered, and the start-up goes on.
    struct SmallScreen : BasResolution::Display {
        // Only the screen size is overridden. Every other answer comes from the base Display.
        QSize screenSize() const override { return QSize(800, 600); }
    } screen;
    BasResolution::setDisplay(&screen);
    struct Restore {
        // The real display is restored by this destructor even when an ASSERT leaves the test
        // early.
        ~Restore() { BasResolution::setDisplay(nullptr); }
    } restore;

    // Both editions must behave the same way here: the main window opens and the program does not
    // end.
    for (const Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        SCOPED_TRACE(e == Edition::Pelmora ? "Pelmora" : "Corlanth");
        setEdition(e);
        ScriptedStartUp s(5);
        TestPrompter p;
        s.splash.ShowDialog();
        s.splash.T_Timer();
        ASSERT_EQ(p.shown.size(), 2) << qPrintable(p.texts().join(QLatin1Char('\n')));
        // The question offers OK and Cancel, and the error that follows offers OK only.
        EXPECT_EQ(p.shown[0].buttons, MsgButtons::OkCancel);
        EXPECT_EQ(p.shown[1].title, QStringLiteral("Error"));
        EXPECT_EQ(p.shown[1].buttons, MsgButtons::Ok);
        EXPECT_TRUE(
            p.shown[1].text.endsWith(QStringLiteral("You may not be able to view the all application buttons on the tool bar.")));
        EXPECT_EQ(s.mainWindows, 1);
        EXPECT_EQ(s.endedWith, -1);
    }
}
