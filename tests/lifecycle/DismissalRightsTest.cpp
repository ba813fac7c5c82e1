/*
 * Checks that the dismissed list's popup and its two write actions follow the operator's rights.
 * Each test logs in as op3 with a chosen set of rights, opens the list through openDismissed() and
 * selects the first row; the owner picker is replaced by one that always answers with employee 7,
 * and it is reset at the end. Without the dismiss right the two menu items are hidden, both
 * members refuse with the edition's denial text, the direct writes fail and the database state is
 * unchanged. With that right the editor opens and the employee goes back to work.
 */
#include "ChildListWindow.h"
#include "DespedirDialog.h"
#include "FrmDespedidosViewer.h"
#include "LifecycleFixture.h"
#include "LifecycleLogic.h"
#include "LifecycleWindows.h"
#include "ModalSteps.h"
#include "Rights.h"
#include "ShellCommands.h"

#include <QAction>
#include <QTableView>

// Changing a dismissal ("Editar o nota") and undoing one ("Send back to the work") need the right
// to dismiss (6), in the list and in the write itself; the list needs only its own right (30).
class DismissalRights : public LifecycleFixture {
protected:
    // The operator stays the same in every login; only the rights vary.
    static void logInWith(const QList<int> &rights)
    {
        TestLogin::logIn({.id = Operator, .name = QStringLiteral("op3"), .rights = rights});
    }
    // Everything a change or a return would touch.
    QList<QVariantList> state()
    {
        // The three queries are joined into one list so that a single comparison covers the
        // dismissals, the employee flags and the history rows; ORDER BY keeps the comparison
        // independent of the engine's row order.
        QList<QVariantList> s = rows(QStringLiteral("SELECT ID, EmployeeID, Law, Note, ByAdminID FROM Despedidos ORDER BY ID"));
        s += rows(QStringLiteral("SELECT ID, Despedido, Active FROM Employee ORDER BY ID"));
        s += rows(QStringLiteral("SELECT EmployeeID, HistoryTypeID FROM EmployeeHistory ORDER BY ID"));
        return s;
    }
};
HR_INSTANTIATE_ENGINES(DismissalRights);

TEST_P(DismissalRights, WithoutTheRightToDismissTheListOnlyShows)
{
    // The picker answers without opening a window, so SendBack can reach its write whenever the
    // rights allow it.
    FrmDespedidosViewer::setOwnerPicker([] { return std::make_optional(std::pair{7, QStringLiteral("Helena Dias")}); });
    const auto before = state();
    for (const Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        SCOPED_TRACE(e == Edition::Corlanth ? "Corlanth" : "Pelmora");
        setEdition(e);
        const QString denied = e == Edition::Corlanth ? QStringLiteral("Acesso negado") : QStringLiteral("Permission denied");
        logInWith({int(Right::DismissedBrowser), int(Right::LeaveBrowser)}); // the key's right in either edition
        FrmDespedidosViewer &w = openDismissed();
        ASSERT_EQ(w.rowCount(), 3) << "the list needs only its own right";
        w.LV->selectRow(0);

        // The popup does not offer them; the members refuse by themselves, before any question.
        EXPECT_FALSE(m_frame->item(QStringLiteral("MnuEditDespedimento"))->isVisible());
        EXPECT_FALSE(m_frame->item(QStringLiteral("MnuSendBack"))->isVisible());
        EXPECT_TRUE(m_frame->item(QStringLiteral("MnuPrintDespedimento"))->isVisible());
        TestPrompter prompter;
        // Two Yes answers are queued so that a member that failed to refuse would have its
        // questions answered and would write; the texts must still show only the two denials.
        prompter.answer(MsgAnswer::Yes);
        prompter.answer(MsgAnswer::Yes);
        bool opened = false;
        // opened stays false unless a modal dialog comes up, which shows that EditDespensa refused
        // before making the editor.
        onNextModal([](QWidget *) {}, &opened);
        w.EditDespensa();
        QApplication::processEvents();
        EXPECT_FALSE(opened) << "no dismissal editor";
        w.SendBack();
        EXPECT_EQ(prompter.texts(), (QStringList{denied, denied}));
        EXPECT_EQ(prompter.shown.last().icon, MsgIcon::Critical);
        EXPECT_EQ(w.rowCount(), 3);

        // The writes check the right themselves, whoever calls them.
        QString error;
        // The writes are called directly, without the window, for employee 120 and for the loaded
        // dismissal 2; each must fail and report the same denial text.
        EXPECT_FALSE(Lifecycle::sendBack(120, QStringLiteral("Helena Dias"), &error));
        EXPECT_EQ(error, BasSecurity::PermissionDeniedText());
        Lifecycle::Dismissal d;
        ASSERT_TRUE(Lifecycle::loadDismissal(2, d, &error));
        d.law = QStringLiteral("Cap. I art. 1");
        error.clear();
        EXPECT_EQ(Lifecycle::saveDismissal(d, false, &error), 0);
        EXPECT_EQ(error, BasSecurity::PermissionDeniedText());
        EXPECT_EQ(state(), before);
        // Registry and frame are reset so that the next edition's pass starts with no frame and no
        // registered windows.
        WindowRegistry::clear();
        m_frame.reset();
    }
    FrmDespedidosViewer::setOwnerPicker({});
}

TEST_P(DismissalRights, WithTheRightToDismissBothActionsWork)
{
    FrmDespedidosViewer::setOwnerPicker([] { return std::make_optional(std::pair{7, QStringLiteral("Helena Dias")}); });
    // The same rights the overview names, 6 and 30, given here by number.
    logInWith({6, 30});
    FrmDespedidosViewer &w = openDismissed();
    EXPECT_TRUE(m_frame->item(QStringLiteral("MnuEditDespedimento"))->isVisible());
    EXPECT_TRUE(m_frame->item(QStringLiteral("MnuSendBack"))->isVisible());

    w.LV->selectRow(0);
    bool opened = false;
    // The modal step checks the editor by its object name; opened confirms that it actually came
    // up.
    onNextModal([](QWidget *modal) { EXPECT_EQ(modal->objectName(), QStringLiteral("FrmDespedir")); }, &opened);
    w.EditDespensa();
    EXPECT_TRUE(opened);

    TestPrompter prompter;
    prompter.answer(MsgAnswer::Yes);
    prompter.answer(MsgAnswer::Yes);
    w.SendBack();
    // After the two Yes answers employee 120 is no longer flagged as dismissed and all of its
    // dismissal rows are gone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Despedido FROM Employee WHERE ID = 120")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Despedidos WHERE EmployeeID = 120")).toInt(), 0);
    FrmDespedidosViewer::setOwnerPicker({});
}
