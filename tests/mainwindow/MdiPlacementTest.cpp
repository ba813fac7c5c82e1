#include "FrmMain.h"
#include "ScreenFit.h"
#include "TestDisplay.h"
#include "TestPrompter.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A window whose layout needs room: a grid of captions and boxes.
QWidget *formWindow(const QString &name, int rows)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    w->setWindowTitle(name);
    auto *grid = new QGridLayout(w);
    for (int r = 0; r < rows; ++r) {
        grid->addWidget(new QLabel(QStringLiteral("Caption of row %1 ..........:").arg(r)), r, 0);
        auto *box = new QLineEdit;
        box->setMinimumWidth(260);
        grid->addWidget(box, r, 1);
    }
    return w;
}

// A window that places its controls by hand, without a layout.
QWidget *bareWindow(const QString &name)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    w->setWindowTitle(name);
    w->resize(1900, 1200);
    return w;
}

} // namespace

// Child windows of the frame keep a size that shows their controls, whatever Cascade or Tile
// ask, and open inside the visible area.
class MdiPlacement : public testing::Test {
protected:
    void SetUp() override
    {
        m_display = std::make_unique<TestDisplay>(QSize(1366, 768));
        m_frame = std::make_unique<FrmMain>();
        m_frame->resize(1366, 768);
    }
    void TearDown() override
    {
        m_frame.reset();
        m_display.reset();
    }
    QList<QMdiSubWindow *> subs() const { return m_frame->mdiArea()->subWindowList(QMdiArea::CreationOrder); }
    QRect area() const { return m_frame->mdiArea()->viewport()->rect(); }
    static QSize controls(QMdiSubWindow *s) { return s->widget()->minimumSizeHint().expandedTo(s->widget()->minimumSize()); }

    TestPrompter m_prompter;
    std::unique_ptr<TestDisplay> m_display;
    std::unique_ptr<FrmMain> m_frame;
};

TEST_F(MdiPlacement, CascadeAndTileNeverShrinkAChildBelowItsControls)
{
    QList<QWidget *> windows{formWindow(QStringLiteral("Branch monthly sale and bonus"), 9),
                             bareWindow(QStringLiteral("Demitidos")), bareWindow(QStringLiteral("Transferancias browser")),
                             formWindow(QStringLiteral("Form"), 4), bareWindow(QStringLiteral("History"))};
    for (QWidget *w : windows)
        m_frame->ShowChild(w);
    ASSERT_EQ(subs().size(), windows.size());
    const QRect visible = area();
    for (QMdiSubWindow *s : subs()) {
        SCOPED_TRACE(qPrintable(s->windowTitle()));
        // Every child has a minimum, at least the floor and what its layout needs.
        EXPECT_GE(s->widget()->minimumWidth(), 360);
        EXPECT_GE(s->widget()->minimumHeight(), 220);
        EXPECT_GE(s->minimumWidth(), controls(s).width());
        // It opened inside the visible area.
        EXPECT_TRUE(visible.contains(s->geometry())) << s->x() << "," << s->y() << " " << s->width() << "x" << s->height();
    }

    const auto check = [this](const char *how) {
        for (QMdiSubWindow *s : subs()) {
            SCOPED_TRACE(std::string(how) + " " + qPrintable(s->windowTitle()));
            EXPECT_GE(s->widget()->width(), controls(s).width());
            EXPECT_GE(s->widget()->height(), controls(s).height());
            // The window shows all of its contents: nothing cut by its own frame.
            EXPECT_TRUE(s->rect().contains(s->widget()->geometry()))
                << s->width() << "x" << s->height() << " holding " << s->widget()->width() << "x" << s->widget()->height();
            EXPECT_GT(s->height(), 2 * s->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, s)) << "not a bare title bar";
        }
    };
    m_frame->Cascade();
    check("cascade");
    for (QMdiSubWindow *s : subs())
        EXPECT_TRUE(visible.contains(s->geometry())) << qPrintable(s->windowTitle());
    m_frame->TileVertically();
    check("tiled vertically");
    m_frame->TileHorizontally();
    check("tiled horizontally");
    if (const QString dir = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !dir.isEmpty()) {
        m_frame->Cascade();
        m_frame->grab().save(dir + QStringLiteral("/MdiCascade.png"));
    }
}

TEST_F(MdiPlacement, AWindowMovedOutsideComesBackInsideWhenShownAgain)
{
    QWidget *w = bareWindow(QStringLiteral("Demitidos"));
    m_frame->ShowChild(w);
    QMdiSubWindow *s = subs().value(0);
    ASSERT_NE(s, nullptr);
    s->move(area().right() - 50, area().bottom() - 30);
    s->close();
    m_frame->ShowChild(w);
    EXPECT_TRUE(area().contains(s->geometry())) << s->x() << "," << s->y();
}

// Where a child window opens: maximized beside a maximized active child, otherwise at its own
// placement, measured in the frame's area as it finally is; and every window, child or not,
// inside the screen's available area.
class ChildPlacement : public MdiPlacement {};

TEST_F(ChildPlacement, AChildOpenedWhileTheActiveOneIsMaximizedOpensMaximized)
{
    QWidget *employees = bareWindow(QStringLiteral("Employees manager"));
    m_frame->ShowChild(employees);
    QMdiSubWindow *first = subs().value(0);
    ASSERT_NE(first, nullptr);
    first->showMaximized();
    ASSERT_TRUE(first->isMaximized());

    // Demitidos, then History: each opens maximized over the whole area.
    for (const QString &name : {QStringLiteral("Demitidos"), QStringLiteral("History")}) {
        SCOPED_TRACE(qPrintable(name));
        m_frame->ShowChild(bareWindow(name));
        QApplication::processEvents();
        QMdiSubWindow *s = m_frame->mdiArea()->activeSubWindow();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->windowTitle(), name);
        EXPECT_TRUE(s->isMaximized());
        EXPECT_EQ(s->geometry(), area()) << s->width() << "x" << s->height();
    }
    // A list closed before and shown again joins them maximized too.
    QMdiSubWindow *history = m_frame->mdiArea()->activeSubWindow();
    history->close();
    QApplication::processEvents();
    m_frame->mdiArea()->setActiveSubWindow(first);
    first->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(first->isMaximized());
    m_frame->ShowChild(history->widget());
    QApplication::processEvents();
    EXPECT_TRUE(history->isMaximized());
    EXPECT_EQ(history->geometry(), area());

    // Restored, a window takes the size it would have had: most of the area, no larger.
    history->showNormal();
    QApplication::processEvents();
    EXPECT_FALSE(history->isMaximized());
    EXPECT_LE(history->width(), area().width());
    EXPECT_LE(history->height(), area().height());
    EXPECT_GE(history->width(), area().width() * 3 / 4 - 1);
    EXPECT_GE(history->height(), area().height() * 3 / 4 - 1);
}

TEST_F(ChildPlacement, WithoutAMaximizedChildAWindowKeepsItsOwnPlacement)
{
    m_frame->ShowChild(bareWindow(QStringLiteral("Employees manager")));
    m_frame->ShowChild(bareWindow(QStringLiteral("Demitidos")));
    for (QMdiSubWindow *s : subs()) {
        SCOPED_TRACE(qPrintable(s->windowTitle()));
        EXPECT_FALSE(s->isMaximized());
        EXPECT_TRUE(area().contains(s->geometry()));
        EXPECT_GE(s->width(), area().width() * 3 / 4 - 1);
    }
}

// The window manager maximizes the frame a moment after it is shown, and the employee list opens
// at once: its placement follows the area as the frame takes its final size, until the operator
// moves or resizes it.
TEST_F(ChildPlacement, TheFirstListFollowsTheFramesFinalSize)
{
    m_frame->ShowChild(bareWindow(QStringLiteral("Employees manager")));
    QMdiSubWindow *list = subs().value(0);
    ASSERT_NE(list, nullptr);
    // The frame before the window manager has maximized it, then after.
    m_frame->showNormal();
    m_frame->resize(1024, 720);
    QApplication::processEvents();
    const QRect small = area();
    EXPECT_NEAR(list->width(), small.width() * 3 / 4, 2);
    m_frame->resize(1366, 740);
    QApplication::processEvents();
    const QRect big = area();
    ASSERT_GT(big.width(), small.width());
    EXPECT_NEAR(list->width(), big.width() * 3 / 4, 2);
    EXPECT_NEAR(list->height(), big.height() * 3 / 4, 2);
    EXPECT_TRUE(big.contains(list->geometry()));

    // Moved by the operator, it stays where it was put.
    list->move(40, 30);
    const QRect put = list->geometry();
    m_frame->resize(1300, 700);
    QApplication::processEvents();
    EXPECT_EQ(list->geometry(), put);
}

TEST_F(ChildPlacement, EveryWindowOpensWithinTheScreensAvailableArea)
{
    ScreenFit::install();
    struct Removed {
        ~Removed() { ScreenFit::remove(); }
    } removed;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The employee editor's size, and a window placed partly off the screen.
    QDialog tall;
    tall.setWindowTitle(QStringLiteral("Employee editor"));
    tall.resize(780, available.height() + 200);
    tall.move(available.left() + 20, available.top() + 20);
    QDialog offside;
    offside.setWindowTitle(QStringLiteral("Branch"));
    offside.setGeometry(available.right() - 100, available.bottom() - 50, 400, 300);
    // Not placed by anyone: it centres itself, at a size that fits.
    QDialog unplaced;
    unplaced.setWindowTitle(QStringLiteral("Unplaced"));
    unplaced.resize(500, available.height() + 100);
    for (QDialog *d : {&tall, &offside, &unplaced}) {
        SCOPED_TRACE(qPrintable(d->windowTitle()));
        d->show();
        QApplication::processEvents();
        // Frame included.
        EXPECT_TRUE(available.contains(d->frameGeometry())) << d->frameGeometry().x() << "," << d->frameGeometry().y() << " "
                                                            << d->frameGeometry().width() << "x" << d->frameGeometry().height();
        d->close();
    }
    EXPECT_EQ(tall.width(), 780);

    // The arithmetic with a window manager's frame: a 780x760 editor at y = 20 on a 768-line screen.
    const QRect screen(0, 0, 1366, 768);
    const QRect placed = ScreenFit::placeWithin(QRect(293, 20, 780, 760), QMargins(1, 24, 1, 4), QSize(600, 400), screen);
    EXPECT_EQ(placed, QRect(293, 24, 780, 740));
    // A minimum larger than the room wins: the window keeps its minimum, from the top.
    EXPECT_EQ(ScreenFit::placeWithin(QRect(0, 300, 500, 900), QMargins(0, 20, 0, 0), QSize(500, 800), screen),
              QRect(0, 20, 500, 800));
}
