#include "EmployeeFixture.h"
#include "FrmEmpFilter.h"
#include "ModalSteps.h"
#include "TestPrompter.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

// The NEW key follows the employee list's activation: a modal dialog over the list (a picker,
// the filter dialog, a preview) takes the activation from the frame for a while, and when it
// closes the list is the active window again, with NEW enabled for an operator with right 1.
class NewButton : public EmployeeFixture {
protected:
    QAction *newKey() const { return m_frame->toolButton(QStringLiteral("NEW")); }
    // The frame is the active window again and has handled what its activation queued.
    void backInTheFrame()
    {
        m_frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
        QTest::qWait(20);
    }
    void plainDialog()
    {
        whileModal([](QWidget *modal) { EXPECT_NE(modal, nullptr); },
                   [this] {
                       QDialog d(m_frame.get());
                       d.exec();
                   });
    }
};
HR_INSTANTIATE_ENGINES(NewButton);

TEST_P(NewButton, TheEmployeeListEnablesNewAgainAfterAModalDialog)
{
    logIn({1, 33});
    TestPrompter p;
    openList();
    backInTheFrame();
    ASSERT_TRUE(newKey()->isEnabled());

    plainDialog();
    backInTheFrame();
    EXPECT_TRUE(newKey()->isEnabled()) << "after a modal dialog";

    // FIND and OK: the toolbar click disables NEW, the filter dialog comes and goes, and the list
    // under it is active again.
    whileModal(
        [](QWidget *modal) {
            auto *filter = qobject_cast<FrmEmpFilter *>(modal);
            ASSERT_NE(filter, nullptr);
            filter->CmdOK->click();
        },
        [this] { m_frame->TB_ButtonClick(QStringLiteral("FIND")); });
    backInTheFrame();
    EXPECT_TRUE(newKey()->isEnabled()) << "after the filter dialog";
    EXPECT_EQ(BasMain::ActiveViewName, QStringLiteral("FrmEmployee"));
}

TEST_P(NewButton, WithoutRightOneNewStaysDisabledAfterADialog)
{
    logIn({33});
    TestPrompter p;
    openList();
    backInTheFrame();
    EXPECT_FALSE(newKey()->isEnabled());
    plainDialog();
    backInTheFrame();
    EXPECT_FALSE(newKey()->isEnabled());
    EXPECT_FALSE(newKey()->isVisible());
}

// The toolbar keys: every click disables NEW first; a key that shows the employee list (already
// the active child, or closed before and shown again) leaves the frame as the list's activation
// leaves it, so NEW is enabled at once, in both editions. The branch button's own click only
// refilters the list, which stays active: NEW stays disabled until the list is activated again
// (the Employees key does it); choosing a branch in its drop-down is no toolbar click.
TEST_P(NewButton, TheEmployeesKeyEnablesNewWhetherTheListIsActiveOrReopened)
{
    for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        SCOPED_TRACE(e == Edition::Pelmora ? "Pelmora" : "Corlanth");
        setEdition(e);
        logIn({1, 33});
        TestPrompter p;
        FrmEmployee &list = openList();
        backInTheFrame();
        ASSERT_TRUE(newKey()->isEnabled());

        // Employees while the list is the active child.
        m_frame->TB_ButtonClick(QStringLiteral("EMPLOYEE"));
        EXPECT_TRUE(newKey()->isEnabled()) << "Employees over the active list";
        QApplication::processEvents();
        EXPECT_TRUE(newKey()->isEnabled());
        EXPECT_EQ(BasMain::ActiveViewName, QStringLiteral("FrmEmployee"));

        // The list closed (it stays loaded), then shown again by its key.
        QMdiSubWindow *sub = m_frame->mdiArea()->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        ASSERT_EQ(sub->widget(), &list);
        sub->close();
        QApplication::processEvents();
        EXPECT_FALSE(sub->isVisible());
        m_frame->TB_ButtonClick(QStringLiteral("EMPLOYEE"));
        QApplication::processEvents();
        EXPECT_TRUE(sub->isVisible());
        EXPECT_EQ(m_frame->mdiArea()->activeSubWindow(), sub);
        EXPECT_TRUE(newKey()->isEnabled()) << "Employees after the list was closed";

        // The branch button's own click: the list reloads for the branch and stays active; NEW
        // waits for the list's next activation.
        ASSERT_FALSE(m_frame->pontoDropDown().isEmpty());
        QAction *sul = nullptr;
        for (QAction *a : m_frame->pontoDropDown())
            if (a->text() == QStringLiteral("Ponto Sul"))
                sul = a;
        ASSERT_NE(sul, nullptr);
        m_frame->TB_ButtonMenuClick(sul);
        EXPECT_TRUE(newKey()->isEnabled()) << "a branch chosen in the drop-down";
        EXPECT_EQ(shownIds(list), (QList<int>{5, 120, 312}));
        m_frame->TB_ButtonClick(QStringLiteral("PONTO"));
        EXPECT_FALSE(newKey()->isEnabled()) << "the branch button is a toolbar click";
        EXPECT_EQ(shownIds(list), (QList<int>{5, 120, 312}));
        EXPECT_EQ(m_frame->mdiArea()->activeSubWindow(), sub);
        // Back by the Employees key: every branch of the operator, and NEW.
        m_frame->TB_ButtonClick(QStringLiteral("EMPLOYEE"));
        EXPECT_TRUE(newKey()->isEnabled());
        EXPECT_EQ(shownIds(list).size(), 6);

        // A key with nothing to show here (Ferias says it is not ready) leaves NEW disabled.
        m_frame->TB_ButtonClick(QStringLiteral("FERIAS"));
        EXPECT_FALSE(newKey()->isEnabled());
        m_frame->TB_ButtonClick(QStringLiteral("EMPLOYEE"));
        EXPECT_TRUE(newKey()->isEnabled());
    }
}

// Without right 1 the Employees key never enables NEW, active or reopened.
TEST_P(NewButton, TheEmployeesKeyLeavesNewDisabledWithoutRightOne)
{
    logIn({33});
    TestPrompter p;
    openList();
    backInTheFrame();
    m_frame->TB_ButtonClick(QStringLiteral("EMPLOYEE"));
    EXPECT_FALSE(newKey()->isEnabled());
    m_frame->mdiArea()->activeSubWindow()->close();
    m_frame->TB_ButtonClick(QStringLiteral("EMPLOYEE"));
    QApplication::processEvents();
    EXPECT_FALSE(newKey()->isEnabled());
    EXPECT_FALSE(newKey()->isVisible());
}
