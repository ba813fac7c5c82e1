#include "FrmMain.h"
#include "TestDisplay.h"
#include "TestPrompter.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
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
