#include "BasSecurity.h"
#include "Db.h"
#include "Dialect.h"
#include "Edition.h"
#include "FrmSelectEmp.h"
#include "TestDatabase.h"
#include "TestLogin.h"
#include "TestPrompter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

// Readable failures: texts as texts.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']';
}

namespace {

QStringList column(const FrmSelectEmp &w, int c)
{
    QStringList texts;
    for (int i = 0; i < w.LV->topLevelItemCount(); ++i)
        texts << w.LV->topLevelItem(i)->text(c);
    return texts;
}

QTreeWidgetItem *rowNamed(const FrmSelectEmp &w, const QString &name)
{
    for (int i = 0; i < w.LV->topLevelItemCount(); ++i)
        if (w.LV->topLevelItem(i)->text(0) == name)
            return w.LV->topLevelItem(i);
    return nullptr;
}

} // namespace

// Employees in three branches; the operator (user 3) holds only the first. One employee has no
// branch at all, one an apostrophe in the name.
class EmployeePickerTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        setEdition(Edition::Pelmora);
        exec(QStringLiteral("INSERT INTO Ponto (ID, Name) VALUES (1, 'Ponto Central'), (2, 'Ponto Norte'), (3, 'Ponto Sul')"));
        ASSERT_TRUE(TestLogin::store({.id = 3, .name = QStringLiteral("op3"), .branches = {1}}));
        const QList<std::tuple<int, QString, QVariant>> people{
            {12, QStringLiteral("Mariana Lopes"), 1},       {57, QStringLiteral("ANA PAULO"), 2},
            {8, QStringLiteral("Bruno Costa"), 1},          {301, QStringLiteral("Sean O'Neil"), 3},
            {44, QStringLiteral("Diana Reis"), QVariant()}, {90, QStringLiteral("Carlos Teixeira"), 3}};
        for (const auto &[id, name, branch] : people)
            exec(QStringLiteral("INSERT INTO Employee (ID, Name, PontoID) VALUES (?, ?, ?)"), {id, name, branch});
        TestLogin::logIn({.id = 3, .rights = {1, 2}});
    }
    void TearDown() override
    {
        BasSecurity::ResetLoginState();
        setEdition(Edition::Pelmora);
        DbTest::TearDown();
    }
    void exec(const QString &sql, const QVariantList &params = {})
    {
        const Db::Result r = Db::exec(Db::SqlText(Db::dialect().expandDdl(sql), params));
        ASSERT_TRUE(r.ok) << qPrintable(sql) << ": " << qPrintable(r.error);
    }

    // Shows the picker modally and runs steps while it is open; closes it afterwards when the
    // steps left it open. Gives whether it was still open after the steps.
    static bool whileShown(FrmSelectEmp &w, const std::function<void()> &steps)
    {
        bool stillOpen = false;
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            steps();
            stillOpen = w.isVisible();
            if (stillOpen)
                w.reject();
        });
        w.ShowDialog();
        EXPECT_TRUE(ran);
        return stillOpen;
    }
};
HR_INSTANTIATE_ENGINES(EmployeePickerTest);

TEST_P(EmployeePickerTest, TypingReloadsByAnyPartOfTheNameOverEveryBranchInNameOrder)
{
    TestPrompter p;
    FrmSelectEmp w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Select emp"));
    EXPECT_EQ(w.CmdCamcel->text(), QStringLiteral("Cancel"));
    whileShown(w, [&] {
        // An empty search lists everybody, of every branch and of none.
        EXPECT_EQ(column(w, 0),
                  (QStringList{"ANA PAULO", "Bruno Costa", "Carlos Teixeira", "Diana Reis", "Mariana Lopes", "Sean O'Neil"}));
        EXPECT_EQ(column(w, 1), (QStringList{"Ponto Norte", "Ponto Central", "Ponto Sul", "", "Ponto Central", "Ponto Sul"}));
        EXPECT_EQ(rowNamed(w, QStringLiteral("ANA PAULO"))->data(0, Qt::UserRole).toString(), QStringLiteral("57"));

        // Each keystroke reloads; the match ignores case and may sit anywhere in the name.
        QTest::keyClicks(w.TXT, QStringLiteral("an"));
        EXPECT_EQ(column(w, 0), (QStringList{"ANA PAULO", "Diana Reis", "Mariana Lopes", "Sean O'Neil"}));
        QTest::keyClicks(w.TXT, QStringLiteral("a"));
        EXPECT_EQ(column(w, 0), (QStringList{"ANA PAULO", "Diana Reis", "Mariana Lopes"}));

        // A text set by the program is no typing: the list stays.
        w.TXT->setText(QStringLiteral("bruno"));
        EXPECT_EQ(column(w, 0), (QStringList{"ANA PAULO", "Diana Reis", "Mariana Lopes"}));

        // An apostrophe is a character of the name like any other.
        w.TXT->clear();
        QTest::keyClicks(w.TXT, QStringLiteral("o'n"));
        EXPECT_EQ(column(w, 0), QStringList{"Sean O'Neil"});
        QTest::keyClicks(w.TXT, QStringLiteral("x"));
        EXPECT_TRUE(column(w, 0).isEmpty());
    });
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
}

TEST_P(EmployeePickerTest, OnlyAChosenRowRaisesSelectCompleteOnceAndClosesTheWindow)
{
    TestPrompter p;
    FrmSelectEmp w;
    QSignalSpy spy(&w, &FrmSelectEmp::SelectComplete);

    // OK without a selected row: nothing, the window stays open.
    EXPECT_TRUE(whileShown(w, [&] { w.CmdOK->click(); }));
    EXPECT_EQ(spy.count(), 0);

    // Cancel, Esc and the close box: closed, no event.
    const QList<std::pair<const char *, std::function<void()>>> cancels{
        {"Cancel", [&] { w.CmdCamcel->click(); }},
        {"Esc", [&] { QTest::keyClick(w.TXT, Qt::Key_Escape); }},
        {"close box", [&] { w.close(); }},
    };
    for (const auto &[name, cancel] : cancels) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(whileShown(w, [&] {
            w.LV->setCurrentItem(rowNamed(w, QStringLiteral("Bruno Costa")));
            cancel();
        }));
        EXPECT_EQ(spy.count(), 0);
    }

    // OK with a row: the row's number and name, once, and the window closes. The holder's
    // handler runs while the picker is still on show.
    bool visibleInHandler = false;
    QObject::connect(&w, &FrmSelectEmp::SelectComplete, &w, [&] { visibleInHandler = w.isVisible(); });
    EXPECT_FALSE(whileShown(w, [&] {
        QTest::keyClicks(w.TXT, QStringLiteral("ana"));
        w.LV->setCurrentItem(rowNamed(w, QStringLiteral("Mariana Lopes")));
        w.CmdOK->click();
        w.CmdOK_Click(); // a second press while closing raises nothing more
    }));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 12);
    EXPECT_EQ(spy.at(0).at(1).toString(), QStringLiteral("Mariana Lopes"));
    EXPECT_TRUE(visibleInHandler);

    // Reopened: an empty search box and the whole list again. A double-click chooses.
    spy.clear();
    EXPECT_FALSE(whileShown(w, [&] {
        EXPECT_EQ(w.TXT->text(), QString());
        EXPECT_EQ(w.LV->topLevelItemCount(), 6);
        emit w.LV->itemDoubleClicked(rowNamed(w, QStringLiteral("Sean O'Neil")), 0);
    }));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 301);
    EXPECT_EQ(spy.at(0).at(1).toString(), QStringLiteral("Sean O'Neil"));
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
}

TEST_P(EmployeePickerTest, DownEntersTheListAndEnterThereChoosesTheRow)
{
    TestPrompter p;
    FrmSelectEmp w;
    QSignalSpy spy(&w, &FrmSelectEmp::SelectComplete);
    EXPECT_FALSE(whileShown(w, [&] {
        EXPECT_EQ(w.focusWidget(), w.TXT);
        QTest::keyClicks(w.TXT, QStringLiteral("reis"));
        // Enter in the search box is no choice.
        QTest::keyClick(w.TXT, Qt::Key_Return);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(spy.count(), 0);
        QTest::keyClick(w.TXT, Qt::Key_Down);
        EXPECT_EQ(w.focusWidget(), w.LV);
        QTest::keyClick(w.LV, Qt::Key_Return);
    }));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 44);
}

TEST_P(EmployeePickerTest, EveryHeaderClickFlipsTheOneSortOrder)
{
    TestPrompter p;
    FrmSelectEmp w;
    whileShown(w, [&] {
        // The list comes in ascending order of name; the first click flips to descending.
        w.LV_ColumnClick(1);
        EXPECT_EQ(column(w, 1), (QStringList{"Ponto Sul", "Ponto Sul", "Ponto Norte", "Ponto Central", "Ponto Central", ""}));
        w.LV_ColumnClick(0); // then ascending, whichever column was clicked before
        EXPECT_EQ(column(w, 0),
                  (QStringList{"ANA PAULO", "Bruno Costa", "Carlos Teixeira", "Diana Reis", "Mariana Lopes", "Sean O'Neil"}));
        w.LV_ColumnClick(0);
        EXPECT_EQ(column(w, 0).first(), QStringLiteral("Sean O'Neil"));
    });
}

TEST_P(EmployeePickerTest, CorlanthSpeaksPortuguese)
{
    setEdition(Edition::Corlanth);
    FrmSelectEmp w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Selecione Empregado"));
    EXPECT_EQ(w.CmdCamcel->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(w.CmdOK->text(), QStringLiteral("OK"));
}
