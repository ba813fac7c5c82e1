// The operators and rights window over a real database on both engines.
#include "AdminFixture.h"
#include "EnvGuard.h"
#include "FrmSecurityManager.h"
#include "OperatorData.h"
#include "Passwords.h"
#include "RecordingEngine.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

namespace {

// The exact text shown when a new or changed name is already taken.
const QString Declined =
    QStringLiteral("It appears that the requested user name already exists in the system.\nReqquest declined.");

// Column 0 of each top-level entry, in the list's order.
QStringList texts(const QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0);
    return out;
}

// Linear search by the key the window stores on each entry; returns nullptr when no entry has that
// key.
QTreeWidgetItem *itemWithKey(const QTreeWidget *list, int key)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (FrmSecurityManager::keyOf(list->topLevelItem(i)) == key)
            return list->topLevelItem(i);
    return nullptr;
}

// The checked entries' keys, and whether every entry's icon follows its mark.
QList<int> marked(const QTreeWidget *list, bool *iconsFollow)
{
    QList<int> out;
    *iconsFollow = true;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = list->topLevelItem(i);
        const bool on = it->checkState(0) == Qt::Checked;
        if (on)
            out << FrmSecurityManager::keyOf(it);
        if (FrmSecurityManager::iconKeyOf(it) != (on ? QLatin1String("UNLOCK") : QLatin1String("LOCK")))
            *iconsFollow = false;
    }
    return out;
}

} // namespace

// Adds three places, two report templates and operators 2 (clerk, not an administrator) and 3
// (chefe, an administrator) with grants. The second report's Name differs from its InitialName,
// for the reset test. Each insert with explicit IDs is followed by Db::resyncIdentity on that
// table.
class SecurityManagerTest : public AdminFixture {
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec(QStringLiteral(
            "INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (1, 'Sede', 1), (2, 'Lobito', 0), (3, 'Benguela', 0)"));
        ASSERT_TRUE(Db::resyncIdentity(QStringLiteral("Ponto")));
        exec(QStringLiteral("INSERT INTO Reports (ID, Name, InitialName, Note) VALUES "
                            "(1, 'Employees main list.fr3', 'Employees main list.fr3', 'Employees main list'), "
                            "(2, 'Mapa renamed.fr3', 'Salary_2.fr3', 'Salary')"));
        ASSERT_TRUE(Db::resyncIdentity(QStringLiteral("Reports")));
        const QString hash = Db::Passwords::hash(QStringLiteral("clerk-pass"));
        exec(QStringLiteral("INSERT INTO {q:User} (ID, Name, Pass, IsAdmin, LanguageID, Active, AtPC, PCIP) VALUES "
                            "(2, 'clerk', ?, 0, 0, 0, '', ''), (3, 'chefe', ?, 1, 1, 0, '', '')"),
             {hash, hash});
        ASSERT_TRUE(Db::resyncIdentity(QStringLiteral("User")));
        exec(QStringLiteral("INSERT INTO User_Operation (UserID, OperationID) VALUES (2, 1), (2, 33), (3, 35)"));
        exec(QStringLiteral("INSERT INTO User_Ponto (UserID, PontoID) VALUES (2, 2)"));
        exec(QStringLiteral("INSERT INTO User_Report (UserID, RportID) VALUES (2, 2)"));
    }
    void TearDown() override
    {
        // The window goes before the base teardown, so it never outlives the database it reads.
        m_window.reset();
        AdminFixture::TearDown();
    }
    FrmSecurityManager &window()
    {
        // Replaces any window opened earlier in the test, so a test may call this again after
        // switching edition or operator. It waits until the window is active, because the key
        // clicks depend on focus.
        m_window = std::make_unique<FrmSecurityManager>();
        EXPECT_TRUE(m_window->Load());
        m_window->show();
        m_window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        return *m_window;
    }
    void selectOperator(FrmSecurityManager &w, int id)
    {
        QTreeWidgetItem *it = itemWithKey(w.LvUser, id);
        ASSERT_TRUE(it) << id;
        w.LvUser->setCurrentItem(it);
        ASSERT_EQ(w.selectedUserId(), id);
    }
    // The operator's click on an entry's check box: the list has the focus, Space toggles the mark.
    static void clickMark(QTreeWidget *list, QTreeWidgetItem *item)
    {
        // The list's tab comes to the front first.
        for (QWidget *w = list; w; w = w->parentWidget())
            if (auto *tab = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                if (tab->indexOf(w) >= 0)
                    tab->setCurrentWidget(w);
        // The window treats a mark as the operator's only when the list has the focus; a mark set
        // without focus is not written.
        list->setFocus();
        list->setCurrentItem(item);
        ASSERT_TRUE(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Space);
    }
    int grants(const char *table, int user)
    {
        // The table name is pasted into the text; only the operator's ID is bound.
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UserID = ?").arg(QLatin1String(table)), {user});
    }
    int users() { return count(QStringLiteral("SELECT COUNT(*) FROM {q:User}")); }

    std::unique_ptr<FrmSecurityManager> m_window;
};
HR_INSTANTIATE_ENGINES(SecurityManagerTest);

TEST_P(SecurityManagerTest, ShowsEveryListAndTheFirstOperatorsMarksWithoutWriting)
{
    TestPrompter p;
    // Row counts of the three grant tables before anything is clicked, compared again at the end.
    const int before[] = {count(QStringLiteral("SELECT COUNT(*) FROM User_Operation")),
                          count(QStringLiteral("SELECT COUNT(*) FROM User_Ponto")),
                          count(QStringLiteral("SELECT COUNT(*) FROM User_Report"))};
    FrmSecurityManager &w = window();
    // Operators and places are sorted by name. Reports show their Note, with the template Name as
    // the tooltip.
    EXPECT_EQ(texts(w.LvUser), (QStringList{"admin", "chefe", "clerk"}));
    EXPECT_EQ(texts(w.LvPonto), (QStringList{"Benguela", "Lobito", "Sede"}));
    EXPECT_EQ(texts(w.LvReport), (QStringList{"Employees main list", "Salary"}));
    EXPECT_EQ(w.LvReport->topLevelItem(1)->toolTip(0), QStringLiteral("Mapa renamed.fr3"));
    EXPECT_EQ(w.LVOption->topLevelItemCount(), count(QStringLiteral("SELECT COUNT(*) FROM Operations")));
    EXPECT_EQ(w.selectedUserId(), 1);

    // Clicking through the operators shows each one's rows; nothing is written on the way.
    selectOperator(w, 2);
    bool follow = false;
    EXPECT_EQ(marked(w.LVOption, &follow), (QList<int>{1, 33}));
    EXPECT_TRUE(follow);
    EXPECT_EQ(marked(w.LvPonto, &follow), (QList<int>{2}));
    EXPECT_TRUE(follow);
    EXPECT_EQ(marked(w.LvReport, &follow), (QList<int>{2}));
    EXPECT_FALSE(w.ChkAdmin->isChecked());
    selectOperator(w, 3);
    EXPECT_EQ(marked(w.LVOption, &follow), (QList<int>{35}));
    EXPECT_TRUE(marked(w.LvPonto, &follow).isEmpty());
    EXPECT_TRUE(w.ChkAdmin->isChecked());
    // A mark set while the list does not have the focus is the window's, not the operator's.
    w.LvUser->setFocus();
    // Set while the operator list has the focus, so no grant may be written.
    w.LvPonto->topLevelItem(0)->setCheckState(0, Qt::Checked);
    const int after[] = {count(QStringLiteral("SELECT COUNT(*) FROM User_Operation")),
                         count(QStringLiteral("SELECT COUNT(*) FROM User_Ponto")),
                         count(QStringLiteral("SELECT COUNT(*) FROM User_Report"))};
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
}

TEST_P(SecurityManagerTest, OnlyUserOneSeesHimselfAndTheResetButton)
{
    struct Case {
        int viewer;
        QStringList operators;
        bool reset;
    };
    // Only operator 1 sees himself and the reset button; operator 3 sees the others and no reset
    // button.
    for (const Case &c : {Case{1, {"admin", "chefe", "clerk"}, true}, Case{3, {"chefe", "clerk"}, false}}) {
        SCOPED_TRACE(c.viewer);
        loginAs(c.viewer, true, {});
        FrmSecurityManager &w = window();
        EXPECT_EQ(texts(w.LvUser), c.operators);
        EXPECT_EQ(!w.CmdResetReportNames->isHidden(), c.reset);
    }
}

// The window has no default button: Enter on a selected operator (or in any list) asks nothing
// and adds nobody, in both editions.
TEST_P(SecurityManagerTest, EnterOnAnOperatorOpensNoNewOperatorPrompt)
{
    for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        setEdition(e);
        loginAs(1, true, {});
        FrmSecurityManager &w = window();
        EXPECT_FALSE(w.CmdNew->isDefault());
        EXPECT_FALSE(w.CmdNew->autoDefault());
        TestPrompter p;
        selectOperator(w, 2);
        w.LvUser->setFocus();
        // Return and Enter on the operator list, and Return on the rights list, must neither
        // prompt nor add anyone.
        for (int key : {Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(w.LvUser, Qt::Key(key));
        QTest::keyClick(w.LVOption, Qt::Key_Return);
        EXPECT_TRUE(p.inputPrompts.isEmpty()) << qPrintable(p.inputPrompts.join(QLatin1Char('|')));
        EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
        EXPECT_EQ(users(), 3);
        EXPECT_TRUE(w.isVisible());
    }
    setEdition(Edition::Pelmora);
}

TEST_P(SecurityManagerTest, ANewOperatorHasNothingAndLogsInWithThePrefixAndHisName)
{
    struct Case {
        const char *prefix; // nullptr: the setting is not given
        const char *password;
    };
    int n = 0;
    // Without the setting, the password prefix is "Kivrunel#"; a given prefix is used as is. The
    // first case's password is therefore "Kivrunel#Operador 1".
    for (const Case &c : {Case{nullptr, "Kivrunel#"}, Case{"Office-2024/", "Office-2024/"}}) {
        SCOPED_TRACE(c.password);
        EnvGuard prefix("HR_DEFAULT_PASSWORD_PREFIX", c.prefix ? QByteArray(c.prefix) : QByteArray(), c.prefix == nullptr);
        const QString name = QStringLiteral("Operador %1").arg(++n);
        // The name is typed with spaces around it. The question repeats it as typed, while the
        // stored name and the password use it trimmed.
        const QString typed = QStringLiteral("  ") + name + QStringLiteral(" ");
        loginAs(1, true, {});
        FrmSecurityManager &w = window();
        TestPrompter p;
        p.answerInput(typed);
        p.answer(MsgAnswer::Yes);
        w.CmdNew_Click();

        ASSERT_EQ(p.inputPrompts, QStringList{"Enter the new operator's name:"});
        ASSERT_EQ(p.shown.size(), 2) << qPrintable(p.texts().join(QLatin1Char('|')));
        // The question shows the name as typed; the password is told with its name trimmed.
        EXPECT_EQ(p.shown[0].text, QStringLiteral("Are you sure that you want to add ") + typed +
                                       QStringLiteral(" as  Access new system operator?"));
        EXPECT_EQ(p.shown[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(p.shown[0].buttons, MsgButtons::YesNo);
        const QString password = QString::fromLatin1(c.password) + name;
        EXPECT_EQ(p.shown[1].text, QStringLiteral("The def. password is ") + password);
        EXPECT_EQ(p.shown[1].icon, MsgIcon::None);

        Db::Recordset rs;
        ASSERT_TRUE(
            Db::query(Db::SqlText(Db::dialect().expandDdl(QStringLiteral("SELECT * FROM {q:User} WHERE Name = ?")), {name}), rs));
        ASSERT_EQ(rs.rowCount(), 1);
        const int id = rs.value(0, QStringLiteral("ID")).toInt();
        EXPECT_EQ(rs.value(0, QStringLiteral("IsAdmin")).toInt(), 0);
        EXPECT_EQ(rs.value(0, QStringLiteral("LanguageID")).toInt(), 1);
        EXPECT_EQ(rs.value(0, QStringLiteral("Active")).toInt(), 0);
        // Pass never holds the plain password.
        EXPECT_NE(rs.value(0, QStringLiteral("Pass")).toString(), password);
        EXPECT_EQ(grants("User_Operation", id) + grants("User_Ponto", id) + grants("User_Report", id), 0);

        // The window lists and selects him, with every list unmarked.
        EXPECT_EQ(w.selectedUserId(), id);
        EXPECT_EQ(w.LvUser->currentItem()->text(0), name);
        bool follow = false;
        EXPECT_TRUE(marked(w.LVOption, &follow).isEmpty() && marked(w.LvPonto, &follow).isEmpty() &&
                    marked(w.LvReport, &follow).isEmpty());
        EXPECT_FALSE(w.ChkAdmin->isChecked());

        // He logs in with the prefix and his name, in any letter case of the name.
        EXPECT_TRUE(BasSecurity::Login(name.toUpper(), password));
        EXPECT_EQ(BasSecurity::CurrentUserID, id);
        EXPECT_FALSE(BasSecurity::CurrentUserIsAdmin);
        // The name part of the password is compared in its own letter case, so the upper-cased
        // name fails.
        EXPECT_FALSE(BasSecurity::Login(name, QStringLiteral("Kivrunel#") + name.toUpper()));
    }
}

TEST_P(SecurityManagerTest, ANameWithAnApostropheIsRefusedOnCreationAndOnRename)
{
    struct Case {
        Edition edition;
        const char *refusal;
    };
    for (const Case &c : {Case{Edition::Pelmora, "Can not insert the character (')"},
                          Case{Edition::Corlanth, "Não é possível inserir o caractere(')"}}) {
        setEdition(c.edition);
        FrmSecurityManager &w = window();
        const int before = users();
        {
            TestPrompter p;
            p.answerInput(QStringLiteral("D'Almeida"));
            w.CmdNew_Click();
            ASSERT_EQ(p.shown.size(), 1);
            // Creation and rename give the same refusal text, but the icons differ: Information on
            // creation, Exclamation on rename.
            EXPECT_EQ(p.shown[0].text, QString::fromUtf8(c.refusal));
            EXPECT_EQ(p.shown[0].icon, MsgIcon::Information);
        }
        EXPECT_EQ(users(), before);
        {
            TestPrompter p;
            QTreeWidgetItem *clerk = itemWithKey(w.LvUser, 2);
            // Editing the entry's text is what starts the rename. The refusal puts the old name
            // back at once, and the database keeps "clerk".
            clerk->setText(0, QStringLiteral("O'Neil"));
            ASSERT_EQ(p.shown.size(), 1);
            EXPECT_EQ(p.shown[0].text, QString::fromUtf8(c.refusal));
            EXPECT_EQ(p.shown[0].icon, MsgIcon::Exclamation);
            EXPECT_EQ(clerk->text(0), QStringLiteral("clerk"));
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM {q:User} WHERE ID = 2")).toString(), QStringLiteral("clerk"));
    }
}

TEST_P(SecurityManagerTest, ANameAnotherOperatorHoldsInOtherLettersIsRefusedWithBothMessages)
{
    FrmSecurityManager &w = window();
    const int before = users();
    {
        TestPrompter p;
        p.answerInput(QStringLiteral("ADMIN"));
        p.answer(MsgAnswer::Yes);
        w.CmdNew_Click();
        // The three messages are the confirmation, the engine's own error and the refusal.
        ASSERT_EQ(p.shown.size(), 3) << qPrintable(p.texts().join(QLatin1Char('|')));
        EXPECT_FALSE(p.shown[1].text.isEmpty()); // the engine's own text
        EXPECT_EQ(p.shown[1].icon, MsgIcon::Critical);
        EXPECT_EQ(p.shown[2].text, Declined);
        EXPECT_EQ(p.shown[2].icon, MsgIcon::Exclamation);
    }
    EXPECT_EQ(users(), before);
    EXPECT_EQ(texts(w.LvUser), (QStringList{"admin", "chefe", "clerk"}));
    {
        TestPrompter p;
        p.answer(MsgAnswer::Yes); // "Modify operator's name?"
        QTreeWidgetItem *clerk = itemWithKey(w.LvUser, 2);
        // Once trimmed, the new name equals "chefe" in other letters, so the database refuses it.
        clerk->setText(0, QStringLiteral(" Chefe "));
        const QStringList said = p.texts();
        ASSERT_GE(said.size(), 3) << qPrintable(said.join(QLatin1Char('|')));
        EXPECT_EQ(said[0], QStringLiteral("Modify operator's name?"));
        // The failure notice comes just before the refusal, whatever else is said in between.
        EXPECT_EQ(said[said.size() - 2], QStringLiteral("Failed to change operator's name."));
        EXPECT_EQ(said.last(), Declined);
        EXPECT_EQ(clerk->text(0), QStringLiteral("clerk"));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM {q:User} WHERE ID = 2")).toString(), QStringLiteral("clerk"));
}

TEST_P(SecurityManagerTest, ARenameKeepsThePasswordAndTheResetRestoresInitialNames)
{
    const QString pass = scalar(QStringLiteral("SELECT Pass FROM {q:User} WHERE ID = 2")).toString();
    FrmSecurityManager &w = window();
    {
        TestPrompter p;
        p.answer(MsgAnswer::No);
        // Answering No puts the old text back.
        itemWithKey(w.LvUser, 2)->setText(0, QStringLiteral("recusado"));
        EXPECT_EQ(itemWithKey(w.LvUser, 2)->text(0), QStringLiteral("clerk"));
    }
    {
        TestPrompter p;
        p.answer(MsgAnswer::Yes);
        // Answering Yes stores the trimmed name and leaves the password hash untouched.
        itemWithKey(w.LvUser, 2)->setText(0, QStringLiteral("  Ana Clerk  "));
        EXPECT_EQ(p.texts(), (QStringList{"Modify operator's name?", "Operator's name changed successfully."}));
        EXPECT_EQ(p.shown[0].icon, MsgIcon::Question);
        EXPECT_EQ(itemWithKey(w.LvUser, 2)->text(0), QStringLiteral("Ana Clerk"));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM {q:User} WHERE ID = 2")).toString(), QStringLiteral("Ana Clerk"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Pass FROM {q:User} WHERE ID = 2")).toString(), pass);
    EXPECT_TRUE(BasSecurity::Login(QStringLiteral("ana clerk"), QStringLiteral("clerk-pass")));
    // The login just made the current operator 2. Operator 1 is logged in again before the reset
    // button is used.
    loginAs(1, true, {});

    TestPrompter p;
    w.CmdResetReportNames->click();
    EXPECT_EQ(p.texts(), QStringList{"Reset operation succeeded."});
    // The reset puts InitialName back into Name.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM Reports WHERE ID = 2")).toString(), QStringLiteral("Salary_2.fr3"));
}

TEST_P(SecurityManagerTest, AClickGrantsOrWithdrawsOneRowInEachList)
{
    struct Case {
        const char *table;
        const char *column;
        // A pointer to the window's member list, so one loop runs the same checks over all three
        // lists.
        QTreeWidget *FrmSecurityManager::*list;
        int key;
    };
    const Case cases[] = {{"User_Operation", "OperationID", &FrmSecurityManager::LVOption, 18},
                          {"User_Ponto", "PontoID", &FrmSecurityManager::LvPonto, 3},
                          {"User_Report", "RportID", &FrmSecurityManager::LvReport, 1}};
    FrmSecurityManager &w = window();
    selectOperator(w, 2);
    TestPrompter p;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        QTreeWidget *list = w.*c.list;
        QTreeWidgetItem *item = itemWithKey(list, c.key);
        ASSERT_TRUE(item);
        const int before = grants(c.table, 2);
        const QString held = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UserID = 2 AND %2 = ?")
                                 .arg(QLatin1String(c.table), QLatin1String(c.column));
        // Each click adds or removes exactly one row for that key. The entry stays selected, and
        // the icon follows the mark.
        clickMark(list, item);
        EXPECT_EQ(item->checkState(0), Qt::Checked);
        EXPECT_EQ(FrmSecurityManager::iconKeyOf(item), QStringLiteral("UNLOCK"));
        EXPECT_TRUE(item->isSelected());
        EXPECT_EQ(grants(c.table, 2), before + 1);
        EXPECT_EQ(count(held, {c.key}), 1);
        clickMark(list, item);
        EXPECT_EQ(item->checkState(0), Qt::Unchecked);
        EXPECT_EQ(FrmSecurityManager::iconKeyOf(item), QStringLiteral("LOCK"));
        EXPECT_EQ(grants(c.table, 2), before);
        EXPECT_EQ(count(held, {c.key}), 0);
    }
    // The administrator flag is written the same way.
    w.ChkAdmin->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT IsAdmin FROM {q:User} WHERE ID = 2")).toInt(), 1);
    w.ChkAdmin->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT IsAdmin FROM {q:User} WHERE ID = 2")).toInt(), 0);
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
}

TEST_P(SecurityManagerTest, AFailedGrantPutsTheMarkAndTheIconBack)
{
    FrmSecurityManager &w = window();
    selectOperator(w, 2);
    // Another administrator deletes the operator behind the window.
    exec(QStringLiteral("DELETE FROM {q:User} WHERE ID = 2"));
    struct Case {
        QTreeWidget *FrmSecurityManager::*list;
        int key;
    };
    for (const Case &c : {Case{&FrmSecurityManager::LVOption, 18}, Case{&FrmSecurityManager::LvPonto, 3}}) {
        TestPrompter p;
        QTreeWidget *list = w.*c.list;
        QTreeWidgetItem *item = itemWithKey(list, c.key);
        clickMark(list, item);
        ASSERT_FALSE(p.shown.isEmpty());
        EXPECT_EQ(p.shown.last().text, QStringLiteral("Security setting faileur."));
        EXPECT_EQ(p.shown.last().icon, MsgIcon::Critical);
        // After the failure, the mark and the icon return to the unmarked state, and no rows
        // remain for him.
        EXPECT_EQ(item->checkState(0), Qt::Unchecked);
        EXPECT_EQ(FrmSecurityManager::iconKeyOf(item), QStringLiteral("LOCK"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM User_Operation WHERE UserID = 2")) +
                  count(QStringLiteral("SELECT COUNT(*) FROM User_Ponto WHERE UserID = 2")),
              0);
    // The administrator flag of the missing operator goes back too.
    TestPrompter p;
    w.ChkAdmin->click();
    EXPECT_FALSE(w.ChkAdmin->isChecked());
    EXPECT_EQ(p.shown.last().text, QStringLiteral("Security setting faileur."));
}

TEST_P(SecurityManagerTest, ADoubleClickedReportOpensInTheDesigner)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QFile::copy(QStringLiteral(HR_REPORT_FOLDER "/Employees main list.fr3"),
                            folder.filePath(QStringLiteral("EMPLOYEES MAIN LIST.FR3"))));
    // The report path ends in a separator.
    BasData::ReportPath = folder.path() + QLatin1Char('/');
    RecordingEngine engine;
    FrmSecurityManager &w = window();

    // Nothing selected: nothing happens.
    w.LvReport->clearSelection();
    // With nothing selected, the double-click opens nothing.
    w.LvReport_DblClick();
    EXPECT_TRUE(engine.designed().isEmpty());

    QTreeWidgetItem *item = w.LvReport->topLevelItem(0);
    const QRect r = w.LvReport->visualItemRect(item);
    QTest::mouseClick(w.LvReport->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(w.LvReport->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(engine.designed().size(), 1);
    EXPECT_EQ(QDir::cleanPath(engine.designed().first()),
              QDir::cleanPath(folder.filePath(QStringLiteral("EMPLOYEES MAIN LIST.FR3"))));

    // A template that is not in the folder is named, not passed over.
    TestPrompter p;
    // The second report's file is absent from the folder, so the message names it and nothing
    // opens.
    w.LvReport->setCurrentItem(w.LvReport->topLevelItem(1));
    w.LvReport_DblClick();
    EXPECT_EQ(engine.designed().size(), 1);
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_TRUE(p.shown[0].text.contains(QStringLiteral("Mapa renamed.fr3"))) << qPrintable(p.shown[0].text);
}

TEST_P(SecurityManagerTest, AnOperatorWhoIsNotAnAdministratorIsRefused)
{
    RecordingEngine engine;
    FrmSecurityManager &w = window();
    // Switched to a non-administrator after the window was already opened as operator 1.
    loginAs(2, false, {1, 33, 35});
    TestPrompter p;
    bool opened = false;
    onNextModal([](QWidget *) {}, &opened);
    // The shared window checks the rights before opening and opens no modal dialog. It is deleted
    // here so the next test gets a fresh one.
    FrmSecurityManager::shared().ShowDialog();
    EXPECT_FALSE(opened);
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_EQ(p.shown[0].text, QStringLiteral("Permission denied"));
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Critical);
    delete &FrmSecurityManager::shared();

    // The window left open does not write for him either.
    const int before = users();
    // Queued answers are never used: creating, marking and opening a template all stop before
    // asking anything.
    p.answerInput(QStringLiteral("intruso"));
    p.answer(MsgAnswer::Yes);
    w.CmdNew_Click();
    selectOperator(w, 3);
    clickMark(w.LVOption, itemWithKey(w.LVOption, 18));
    w.LvReport->setCurrentItem(w.LvReport->topLevelItem(0));
    w.LvReport_DblClick();
    EXPECT_EQ(users(), before);
    EXPECT_EQ(grants("User_Operation", 3), 1);
    EXPECT_EQ(itemWithKey(w.LVOption, 18)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(engine.designed().isEmpty());
    EXPECT_TRUE(p.inputPrompts.isEmpty());
}
