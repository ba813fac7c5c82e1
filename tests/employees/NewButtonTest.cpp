#include "EmployeeFixture.h"
#include "FrmEmpFilter.h"
#include "ModalSteps.h"
#include "TestPrompter.h"

#include <QAction>
#include <QDialog>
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
