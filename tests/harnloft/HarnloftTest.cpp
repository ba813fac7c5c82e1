#include "Edition.h"
#include "FrmLogIn.h"
#include "HarnloftEdit.h"
#include "HarnloftMain.h"
#include "ServerList.h"
#include "TestPrompter.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>

using Harnloft::FrmEdit;
using Harnloft::FrmMain;

namespace {

bool isBoldBlue(const QTreeWidgetItem *item)
{
    for (int c = 0; c < 2; ++c)
        if (!item->font(c).bold() || item->foreground(c).color() != QColor(0, 0, 255))
            return false;
    return true;
}

bool isPlainBlack(const QTreeWidgetItem *item)
{
    for (int c = 0; c < 2; ++c)
        if (item->font(c).bold() || item->foreground(c).color() != QColor(0, 0, 0))
            return false;
    return true;
}

} // namespace

class HarnloftTest : public testing::Test {
protected:
    void SetUp() override
    {
        setEdition(Edition::Pelmora);
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("cfg/local.dat"));
    }

    // Inserts through the editor as the operator would: "Insert", type, "OK".
    void insert(FrmMain &w, const QString &ip, const QString &name)
    {
        FrmEdit *e = w.prepareEditor(true);
        e->show();
        QTest::keyClicks(e->TxtIP, ip);
        QTest::keyClicks(e->TxtName, name);
        QTest::mouseClick(e->CmdOK, Qt::LeftButton);
    }
    void select(FrmMain &w, int row)
    {
        w.LV->setCurrentItem(w.LV->topLevelItem(row));
        w.LV->topLevelItem(row)->setSelected(true);
    }
    QStringList loginServers()
    {
        FrmLogIn login;
        login.ServerListPath = m_path;
        EXPECT_TRUE(login.LoadServers());
        QStringList out;
        for (int i = 0; i < login.CboServer->count(); ++i)
            out << login.CboServer->itemData(i).toString();
        EXPECT_EQ(login.CboServer->currentIndex(), out.isEmpty() ? -1 : 0);
        return out;
    }

    QTemporaryDir m_dir;
    QString m_path;
};

TEST_F(HarnloftTest, AMissingFileIsCreatedEmptyAndNothingHappensWithoutASelection)
{
    TestPrompter p;
    FrmMain w(m_path);
    ASSERT_TRUE(w.LoadList());
    EXPECT_TRUE(QFile::exists(m_path));
    EXPECT_EQ(w.LV->topLevelItemCount(), 0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pelmora - Avalable servers"));
    w.MnuDef->trigger();
    w.MnuDelete->trigger();
    w.LV_DblClick();
    EXPECT_TRUE(p.shown.isEmpty());
    EXPECT_TRUE(ServerList::Store(m_path).list(nullptr)->isEmpty());
}

TEST_F(HarnloftTest, InsertSetDefaultAndTheLoginListsWhatWasWritten)
{
    TestPrompter p;
    FrmMain w(m_path);
    ASSERT_TRUE(w.LoadList());
    insert(w, QStringLiteral("sqlite-demo.db"), QStringLiteral("Demonstration"));
    insert(w, QStringLiteral("dbhost:5432-hr"), QStringLiteral("Head office"));
    EXPECT_TRUE(p.shown.isEmpty());
    ASSERT_EQ(w.LV->topLevelItemCount(), 2);
    EXPECT_EQ(w.LV->topLevelItem(1)->text(0), QStringLiteral("dbhost:5432-hr"));
    EXPECT_EQ(w.LV->topLevelItem(1)->text(1), QStringLiteral("Head office"));
    EXPECT_TRUE(isPlainBlack(w.LV->topLevelItem(1))); // a new entry is never the default
    EXPECT_EQ(loginServers(), (QStringList{QStringLiteral("sqlite-demo.db"), QStringLiteral("dbhost:5432-hr")}));

    select(w, 1);
    w.MnuDef->trigger();
    EXPECT_TRUE(isBoldBlue(w.LV->topLevelItem(1)));
    EXPECT_TRUE(isPlainBlack(w.LV->topLevelItem(0)));
    const auto entries = *ServerList::Store(m_path).list(nullptr);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0].isDefault);
    EXPECT_FALSE(entries[1].isDefault);
    // The login lists the new default first, and selects it.
    EXPECT_EQ(loginServers(), (QStringList{QStringLiteral("dbhost:5432-hr"), QStringLiteral("sqlite-demo.db")}));

    select(w, 0);
    w.MnuDef->trigger();
    EXPECT_TRUE(isBoldBlue(w.LV->topLevelItem(0)));
    EXPECT_TRUE(isPlainBlack(w.LV->topLevelItem(1)));
    EXPECT_EQ(loginServers(), (QStringList{QStringLiteral("sqlite-demo.db"), QStringLiteral("dbhost:5432-hr")}));

    // Reopened, the window lists the default first, bold and blue.
    FrmMain again(m_path);
    ASSERT_TRUE(again.LoadList());
    EXPECT_EQ(again.LV->topLevelItem(0)->text(0), QStringLiteral("sqlite-demo.db"));
    EXPECT_TRUE(isBoldBlue(again.LV->topLevelItem(0)));
    EXPECT_TRUE(p.shown.isEmpty());
}

TEST_F(HarnloftTest, EditingChangesOnlyAddressAndDescription)
{
    TestPrompter p;
    FrmMain w(m_path);
    ASSERT_TRUE(w.LoadList());
    insert(w, QStringLiteral("a-1"), QStringLiteral("One"));
    insert(w, QStringLiteral("b-2"), QStringLiteral("Two"));
    select(w, 0);
    w.MnuDef->trigger();
    const int id = w.LV->topLevelItem(0)->data(0, FrmMain::IdRole).toInt();

    FrmEdit *e = w.prepareEditor(false, id);
    EXPECT_EQ(e->TxtIP->text(), QStringLiteral("a-1"));
    EXPECT_EQ(e->TxtName->text(), QStringLiteral("One"));
    e->show();
    e->TxtIP->setText(QStringLiteral("c-3"));
    e->TxtName->setText(QStringLiteral("Three"));
    QTest::keyClick(e->TxtName, Qt::Key_Return); // Enter presses "OK"
    EXPECT_TRUE(p.shown.isEmpty());
    EXPECT_EQ(w.LV->topLevelItem(0)->text(0), QStringLiteral("c-3"));
    EXPECT_EQ(w.LV->topLevelItem(0)->text(1), QStringLiteral("Three"));
    EXPECT_TRUE(isBoldBlue(w.LV->topLevelItem(0))); // keeps its colour
    const auto entry = ServerList::Store(m_path).find(id, nullptr);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->ip, QStringLiteral("c-3"));
    EXPECT_TRUE(entry->isDefault);
    EXPECT_EQ(ServerList::Store(m_path).list(nullptr)->size(), 2);
}

TEST_F(HarnloftTest, TheEditorIgnoresEscAndReportsAVanishedEntry)
{
    TestPrompter p;
    FrmMain w(m_path);
    ASSERT_TRUE(w.LoadList());
    insert(w, QStringLiteral("a-1"), QStringLiteral("One"));
    const int id = w.LV->topLevelItem(0)->data(0, FrmMain::IdRole).toInt();
    FrmEdit *e = w.prepareEditor(false, id);
    e->show();
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_TRUE(e->isVisible());

    ASSERT_EQ(ServerList::Store(m_path).remove(id, nullptr), ServerList::Store::Outcome::Done);
    e->TxtName->setText(QStringLiteral("Changed"));
    e->CmdOK_Click();
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Can not find selected record!")});
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(p.shown[0].title, QStringLiteral("Harnloft"));
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(w.LV->topLevelItem(0)->text(1), QStringLiteral("One"));

    // Cancel keeps the editor for the next use.
    QTest::mouseClick(e->CmdCancel, Qt::LeftButton);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(w.prepareEditor(true), e);
    EXPECT_TRUE(e->TxtIP->text().isEmpty());
}

TEST_F(HarnloftTest, DeleteAsksAndKeepsTheLastEntry)
{
    TestPrompter p;
    FrmMain w(m_path);
    ASSERT_TRUE(w.LoadList());
    insert(w, QStringLiteral("a-1"), QStringLiteral("One"));
    insert(w, QStringLiteral("b-2"), QStringLiteral("Two"));
    insert(w, QStringLiteral("c-3"), QStringLiteral("Three"));

    select(w, 1);
    p.answer(MsgAnswer::No);
    w.MnuDelete->trigger();
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Delete selected record ?")});
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(w.LV->topLevelItemCount(), 3);

    p.clear();
    select(w, 1);
    w.MnuDelete->trigger();
    ASSERT_EQ(w.LV->topLevelItemCount(), 2);
    EXPECT_EQ(w.LV->topLevelItem(0)->text(0), QStringLiteral("a-1"));
    EXPECT_EQ(w.LV->topLevelItem(1)->text(0), QStringLiteral("c-3"));
    EXPECT_EQ(loginServers(), (QStringList{QStringLiteral("a-1"), QStringLiteral("c-3")}));

    select(w, 0);
    w.MnuDelete->trigger();
    select(w, 0);
    p.clear();
    w.MnuDelete->trigger();
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("You must have at least one server at your records.")});
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(w.LV->topLevelItemCount(), 1);
    EXPECT_EQ(ServerList::Store(m_path).list(nullptr)->size(), 1);
}

TEST_F(HarnloftTest, AFileThatCannotBeReadOrWrittenIsReported)
{
    TestPrompter p;
    FrmMain w(m_path);
    ASSERT_TRUE(w.LoadList());
    insert(w, QStringLiteral("a-1"), QStringLiteral("One"));
    // The file is replaced by something that is no server list.
    QFile f(m_path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(2048, 'z'));
    f.close();

    insert(w, QStringLiteral("b-2"), QStringLiteral("Two"));
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(p.shown[0].title, QStringLiteral("Harnloft"));
    EXPECT_TRUE(p.shown[0].text.contains(m_path)) << qPrintable(p.shown[0].text);
    EXPECT_TRUE(p.shown[0].text.contains(QStringLiteral("cannot be written"))) << qPrintable(p.shown[0].text);
    EXPECT_TRUE(w.ObjEdit && w.ObjEdit->isVisible()); // the typed entry is not lost
    EXPECT_EQ(w.LV->topLevelItemCount(), 1);

    p.clear();
    select(w, 0);
    w.MnuDef->trigger();
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_TRUE(p.shown[0].text.contains(m_path));
    EXPECT_TRUE(isPlainBlack(w.LV->topLevelItem(0)));

    p.clear();
    FrmMain again(m_path);
    EXPECT_FALSE(again.LoadList());
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_TRUE(p.shown[0].text.contains(m_path));
    EXPECT_TRUE(p.shown[0].text.contains(QStringLiteral("cannot be read")));
}

TEST_F(HarnloftTest, ColumnsShareTheListByTheirContentsAndTheTooltipHoldsTheWholeAddress)
{
    const QString longIp = QStringLiteral("sqlite-/home/office/hr-office/data/branches/head-office/hr-2026.db");
    ServerList::Store store(m_path);
    ASSERT_TRUE(store.create(nullptr));
    ASSERT_TRUE(store.add(longIp, QStringLiteral("Head office"), nullptr));
    ASSERT_TRUE(store.add(QStringLiteral("db1:5432-hr"), QStringLiteral("Shared server of the branches"), nullptr));
    TestPrompter p;
    FrmMain w(m_path);
    ASSERT_TRUE(w.LoadList());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const int width = w.LV->viewport()->width();
    const int address = w.LV->columnWidth(0);
    // The address column is wider than the fixed 96 pixels of old, both columns fit the list, and
    // the description keeps what its text needs up to a third of it.
    EXPECT_GT(address, 96);
    EXPECT_LE(address + w.LV->header()->sectionSize(1), width + 1);
    EXPECT_GE(w.LV->header()->sectionSize(1),
              std::min(w.LV->fontMetrics().horizontalAdvance(QStringLiteral("Shared server of the branches")), width / 3));
    EXPECT_EQ(w.LV->topLevelItem(0)->toolTip(0), longIp);
    EXPECT_EQ(w.LV->topLevelItem(0)->toolTip(1), QStringLiteral("Head office"));
    // A short list leaves the address its whole width.
    const QString shortPath = m_dir.filePath(QStringLiteral("short.dat"));
    ServerList::Store shortList(shortPath);
    ASSERT_TRUE(shortList.ensureDefault(QStringLiteral("sqlite-hr.db"), QStringLiteral("Local"), nullptr));
    FrmMain s(shortPath);
    ASSERT_TRUE(s.LoadList());
    s.LV->resizeColumnToContents(0);
    const int needed = s.LV->columnWidth(0);
    ASSERT_TRUE(s.LoadList());
    EXPECT_EQ(s.LV->columnWidth(0), needed);
}
