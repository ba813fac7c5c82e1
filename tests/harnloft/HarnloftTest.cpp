/*
 * Drives the Harnloft server-list window and its editor through Qt Test as an operator would. Each
 * test then checks three things: the list widget, the file read back through ServerList::Store,
 * and what a login window's server combo offers from the same file. A TestPrompter in each test
 * captures the messages the window would show, so tests can check their text, icon and title, and
 * can answer questions such as the delete confirmation. The fixture gives each test a fresh
 * temporary directory. The last test starts the window on several kinds of existing file and
 * checks both the load message and the first insert.
 */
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
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using Harnloft::FrmEdit;
using Harnloft::FrmMain;

namespace {

// True when both columns of the row are bold and pure blue, the look the default entry takes in
// these tests.
bool isBoldBlue(const QTreeWidgetItem *item)
{
    for (int c = 0; c < 2; ++c)
        if (!item->font(c).bold() || item->foreground(c).color() != QColor(0, 0, 255))
            return false;
    return true;
}

// True when neither column is bold and both are black, the look of an entry that is not the
// default.
bool isPlainBlack(const QTreeWidgetItem *item)
{
    for (int c = 0; c < 2; ++c)
        if (item->font(c).bold() || item->foreground(c).color() != QColor(0, 0, 0))
            return false;
    return true;
}

} // namespace

// Sets the edition before each test, since the window title checked below begins with its name.
class HarnloftTest : public testing::Test {
protected:
    void SetUp() override
    {
        setEdition(Edition::Pelmora);
        ASSERT_TRUE(m_dir.isValid());
        // The fresh directory holds no cfg folder yet, so a load that creates the file must also
        // create the folder.
        m_path = m_dir.filePath(QStringLiteral("cfg/local.dat"));
    }

    // Inserts through the editor as the operator would: "Insert", type, "OK".
    void insert(FrmMain &w, const QString &ip, const QString &name)
    {
        // prepareEditor(true) readies the editor for a new entry. Typing and the OK click then go
        // through the widgets' own event handling.
        FrmEdit *e = w.prepareEditor(true);
        e->show();
        QTest::keyClicks(e->TxtIP, ip);
        QTest::keyClicks(e->TxtName, name);
        QTest::mouseClick(e->CmdOK, Qt::LeftButton);
    }
    void select(FrmMain &w, int row)
    {
        // Makes the row both current and selected, so the actions that work on the chosen entry
        // find it.
        w.LV->setCurrentItem(w.LV->topLevelItem(row));
        w.LV->topLevelItem(row)->setSelected(true);
    }
    QStringList loginServers()
    {
        // Loads the same file into a login window and returns the combo's item data in order. An
        // empty list must leave nothing selected, and otherwise the first entry is selected.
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
    // Loading a missing file creates it. With no selection, the menu actions and the double click
    // neither prompt nor write anything.
    EXPECT_TRUE(QFile::exists(m_path));
    EXPECT_EQ(w.LV->topLevelItemCount(), 0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pelmora - Avalable servers"));
    w.MnuDef->trigger();
    w.MnuDelete->trigger();
    w.LV_DblClick();
    EXPECT_TRUE(p.shown.isEmpty());
    // list returns an optional, which is dereferenced here on the expectation that the new file
    // reads back as empty.
    EXPECT_TRUE(ServerList::Store(m_path).list(nullptr)->isEmpty());
}

TEST_F(HarnloftTest, InsertSetDefaultAndTheLoginListsWhatWasWritten)
{
    TestPrompter p;
    FrmMain w(m_path);
    ASSERT_TRUE(w.LoadList());
    // With no default yet, the entries keep their order of insertion in the window, the file and
    // the login combo.
    insert(w, QStringLiteral("sqlite-demo.db"), QStringLiteral("Demonstration"));
    insert(w, QStringLiteral("dbhost:5432-hr"), QStringLiteral("Head office"));
    EXPECT_TRUE(p.shown.isEmpty());
    ASSERT_EQ(w.LV->topLevelItemCount(), 2);
    EXPECT_EQ(w.LV->topLevelItem(1)->text(0), QStringLiteral("dbhost:5432-hr"));
    EXPECT_EQ(w.LV->topLevelItem(1)->text(1), QStringLiteral("Head office"));
    EXPECT_TRUE(isPlainBlack(w.LV->topLevelItem(1))); // a new entry is never the default
    EXPECT_EQ(loginServers(), (QStringList{QStringLiteral("sqlite-demo.db"), QStringLiteral("dbhost:5432-hr")}));

    select(w, 1);
    // Making row 1 the default moves it to the front of the stored list, while the window keeps
    // its rows where they were.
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
    // Moving the default back clears both the flag and the styling of the former default.
    w.MnuDef->trigger();
    EXPECT_TRUE(isBoldBlue(w.LV->topLevelItem(0)));
    EXPECT_TRUE(isPlainBlack(w.LV->topLevelItem(1)));
    EXPECT_EQ(loginServers(), (QStringList{QStringLiteral("sqlite-demo.db"), QStringLiteral("dbhost:5432-hr")}));

    // Reopened, the window lists the default first, bold and blue.
    FrmMain again(m_path);
    // A new window on the same file orders its rows as the store does, with the default on top.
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
    // The stored ID travels in column 0 under FrmMain::IdRole. The editor is opened by that ID,
    // not by row position.
    const int id = w.LV->topLevelItem(0)->data(0, FrmMain::IdRole).toInt();

    // prepareEditor(false, id) fills both boxes from the stored entry before the editor is shown.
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
    // The default flag survives the edit and the entry count stays at two, so the edit updates in
    // place rather than adding an entry.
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
    // Escape does not close the editor.
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_TRUE(e->isVisible());

    // Removes the entry directly through the store, so OK then finds nothing to update. The
    // warning appears, the editor stays open and the row keeps its old description.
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
    // After Cancel, prepareEditor(true) returns the same editor object with its address box
    // emptied for a new entry.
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
    // The confirmation is answered No, so all three rows stay.
    p.answer(MsgAnswer::No);
    w.MnuDelete->trigger();
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Delete selected record ?")});
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(w.LV->topLevelItemCount(), 3);

    p.clear();
    select(w, 1);
    // This time the delete goes ahead: the middle entry goes, and the others keep their order in
    // both the window and the login.
    w.MnuDelete->trigger();
    ASSERT_EQ(w.LV->topLevelItemCount(), 2);
    EXPECT_EQ(w.LV->topLevelItem(0)->text(0), QStringLiteral("a-1"));
    EXPECT_EQ(w.LV->topLevelItem(1)->text(0), QStringLiteral("c-3"));
    EXPECT_EQ(loginServers(), (QStringList{QStringLiteral("a-1"), QStringLiteral("c-3")}));

    select(w, 0);
    // Deleting row 0 leaves one entry. Deleting that last one is refused with a warning, and the
    // file still holds it.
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
    // 2048 bytes of one repeated letter, which the store cannot open as a server list.
    f.write(QByteArray(2048, 'z'));
    f.close();

    // The insert's write fails. One critical message names the path, the editor stays open with
    // the typed entry, and the list keeps its one row.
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
    // Setting a default on the damaged file also reports the path and leaves the row unstyled.
    w.MnuDef->trigger();
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_TRUE(p.shown[0].text.contains(m_path));
    EXPECT_TRUE(isPlainBlack(w.LV->topLevelItem(0)));

    p.clear();
    FrmMain again(m_path);
    // A new window on the damaged file reports it as unreadable, and LoadList returns false.
    EXPECT_FALSE(again.LoadList());
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_TRUE(p.shown[0].text.contains(m_path));
    EXPECT_TRUE(p.shown[0].text.contains(QStringLiteral("cannot be read")));
}

TEST_F(HarnloftTest, ColumnsShareTheListByTheirContentsAndTheTooltipHoldsTheWholeAddress)
{
    const QString longIp = QStringLiteral("sqlite-/home/office/hr-office/data/branches/head-office/hr-2026.db");
    ServerList::Store store(m_path);
    // Entries are written through the store directly, so the window first meets them on loading.
    ASSERT_TRUE(store.create(nullptr));
    ASSERT_TRUE(store.add(longIp, QStringLiteral("Head office"), nullptr));
    ASSERT_TRUE(store.add(QStringLiteral("db1:5432-hr"), QStringLiteral("Shared server of the branches"), nullptr));
    TestPrompter p;
    FrmMain w(m_path);
    ASSERT_TRUE(w.LoadList());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Widths are read only after the window is exposed, so the viewport has its shown size.
    const int width = w.LV->viewport()->width();
    const int address = w.LV->columnWidth(0);
    // The address column is wider than the fixed 96 pixels of old, both columns fit the list, and
    // the description keeps what its text needs up to a third of it.
    EXPECT_GT(address, 96);
    // The two sections together may exceed the viewport by at most one pixel.
    EXPECT_LE(address + w.LV->header()->sectionSize(1), width + 1);
    // The description gets at least its text width, capped at a third of the viewport. For
    // example, a 600-pixel viewport and a 250-pixel text require at least min(250, 200) = 200.
    EXPECT_GE(w.LV->header()->sectionSize(1),
              std::min(w.LV->fontMetrics().horizontalAdvance(QStringLiteral("Shared server of the branches")), width / 3));
    // Tooltips carry the full texts, so an address cut short by the column can still be read
    // whole.
    EXPECT_EQ(w.LV->topLevelItem(0)->toolTip(0), longIp);
    EXPECT_EQ(w.LV->topLevelItem(0)->toolTip(1), QStringLiteral("Head office"));
    // A short list leaves the address its whole width.
    const QString shortPath = m_dir.filePath(QStringLiteral("short.dat"));
    ServerList::Store shortList(shortPath);
    ASSERT_TRUE(shortList.ensureDefault(QStringLiteral("sqlite-hr.db"), QStringLiteral("Local"), nullptr));
    FrmMain s(shortPath);
    ASSERT_TRUE(s.LoadList());
    // Measures the width the address column's contents need, then requires a reload to size the
    // column to exactly that.
    s.LV->resizeColumnToContents(0);
    const int needed = s.LV->columnWidth(0);
    ASSERT_TRUE(s.LoadList());
    EXPECT_EQ(s.LV->columnWidth(0), needed);
}

namespace {

// Runs statements on an SQLite file outside the store, as another program would.
void onFile(const QString &path, const QStringList &statements)
{
    {
        // A connection name of its own keeps it apart from any default connection. The inner block
        // destroys db and q before removeDatabase, which expects no object still using the
        // connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("startup-fixture"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString &s : statements)
            ASSERT_TRUE(q.exec(s)) << qPrintable(s);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("startup-fixture"));
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    // Empty when the file cannot be opened, as for a missing file, so callers also record whether
    // it existed.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Truncates so that the file holds exactly these bytes; an empty array gives a 0-byte file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace

// Harnloft started on each kind of file an administrator may have: what the window lists, what
// it says, and whether "Insert" then works. A file that is no server list, or is read-only, is
// reported in plain words and left exactly as it was.
TEST(ServerListStartup, EachKindOfFileAtStartAndTheFirstInsert)
{
    // Set by hand here, since this test uses no fixture.
    setEdition(Edition::Pelmora);
    struct Case {
        const char *kind;
        std::function<void(const QString &)> make;
        int listed;              // entries shown after loading
        const char *loadMessage; // part of the message at start; nullptr for none
        const char *insertMessage;
    };
    const Case cases[] = {
        {"missing", [](const QString &) {}, 0, nullptr, nullptr},
        {"0 bytes", [](const QString &p) { writeBytes(p, {}); }, 0, nullptr, nullptr},
        {"empty SQLite",
         [](const QString &p) {
             // Creating and dropping a table leaves a valid SQLite file with no tables in it.
             onFile(p, {QStringLiteral("CREATE TABLE t (x)"), QStringLiteral("DROP TABLE t")});
         },
         0, nullptr, nullptr},
        {"another SQLite file", [](const QString &p) { onFile(p, {QStringLiteral("CREATE TABLE Config (ID INTEGER)")}); }, 0,
         "cannot be read: it is not a server list (it holds other tables)",
         "cannot be written: it is not a server list (it holds other tables)"},
        {"garbage", [](const QString &p) { writeBytes(p, QByteArray(3000, 'z')); }, 0,
         "cannot be read: it is not a server list (the file is damaged or of another kind)",
         "cannot be written: it is not a server list (the file is damaged or of another kind)"},
        {"read-only",
         [](const QString &p) {
             ServerList::Store store(p);
             ASSERT_TRUE(store.ensureDefault(QStringLiteral("sqlite-hr.db"), QStringLiteral("Head office"), nullptr));
             ASSERT_TRUE(store.add(QStringLiteral("db1:5432-hr"), QStringLiteral("Branches"), nullptr));
             // Two entries are written before the file is made read-only, so the load lists them
             // but the insert has to fail.
             ASSERT_TRUE(QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
         },
         2, nullptr, "cannot be written: the file is read-only"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // Each case gets a new directory, so no file carries over from the case before.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("local.dat"));
        c.make(path);
        // existed and before record the file's state, so a refused insert can be checked to leave
        // it byte for byte as it was.
        const bool existed = QFile::exists(path);
        const QByteArray before = contents(path);

        TestPrompter p;
        FrmMain w(path);
        // LoadList returns true exactly when no load message is expected.
        EXPECT_EQ(w.LoadList(), c.loadMessage == nullptr);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(w.LV->topLevelItemCount(), c.listed);
        // Checked on the shown window, where the columns have been fitted to the viewport.
        EXPECT_FALSE(w.LV->horizontalScrollBar()->isVisible()) << "no scroll bar under the list";
        if (c.loadMessage) {
            ASSERT_EQ(p.shown.size(), 1);
            EXPECT_EQ(p.shown[0].icon, MsgIcon::Critical);
            EXPECT_TRUE(p.shown[0].text.contains(path)) << qPrintable(p.shown[0].text);
            EXPECT_TRUE(p.shown[0].text.contains(QLatin1String(c.loadMessage))) << qPrintable(p.shown[0].text);
        } else {
            EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('\n')));
        }

        p.clear();
        FrmEdit *e = w.prepareEditor(true);
        e->show();
        QTest::keyClicks(e->TxtIP, QStringLiteral("sqlite-demo.db"));
        QTest::keyClicks(e->TxtName, QStringLiteral("Demonstration"));
        QTest::mouseClick(e->CmdOK, Qt::LeftButton);
        for (const TestPrompter::Shown &m : p.shown) { // the administrator's words, not the driver's
            EXPECT_FALSE(m.text.contains(QLatin1String("Unable to"))) << qPrintable(m.text);
            EXPECT_FALSE(m.text.contains(QLatin1String("fetch row"))) << qPrintable(m.text);
        }
        // A refused insert gives one message and keeps the typed entry in the editor, with the
        // list and the file unchanged. The byte comparison only means something for a file that
        // existed, because a missing file also reads as empty.
        if (c.insertMessage) {
            ASSERT_EQ(p.shown.size(), 1);
            EXPECT_TRUE(p.shown[0].text.contains(QLatin1String(c.insertMessage))) << qPrintable(p.shown[0].text);
            EXPECT_TRUE(e->isVisible()) << "the typed entry stays in the editor";
            EXPECT_EQ(w.LV->topLevelItemCount(), c.listed);
            EXPECT_EQ(contents(path), before) << "left as it was";
            EXPECT_TRUE(existed);
            // A refused insert leaves nothing new, so the checks on reading back are skipped.
            continue;
        }
        EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('\n')));
        // Otherwise the new entry follows the c.listed existing ones, both in the window and last
        // in the stored list.
        ASSERT_EQ(w.LV->topLevelItemCount(), c.listed + 1);
        const auto entries = ServerList::Store(path).list(nullptr);
        ASSERT_TRUE(entries.has_value());
        ASSERT_EQ(entries->size(), c.listed + 1);
        EXPECT_EQ(entries->last().ip, QStringLiteral("sqlite-demo.db"));
        // Reopened, the file lists what was written, and the login reads it.
        FrmMain again(path);
        EXPECT_TRUE(again.LoadList());
        EXPECT_EQ(again.LV->topLevelItemCount(), c.listed + 1);
        // The login window must read the same file and offer every entry, the new one included.
        FrmLogIn login;
        login.ServerListPath = path;
        EXPECT_TRUE(login.LoadServers());
        EXPECT_EQ(login.CboServer->count(), c.listed + 1);
    }
}
