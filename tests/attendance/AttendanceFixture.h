/*
 * Shared gtest fixture for the attendance tests: it builds a known office in the test database,
 * with the header comment's branches, departments, categories, schedule groups, employees and
 * terminal 5, and resets the global program state the attendance windows read. SetUp logs the
 * operator in with every right under the Pelmora edition and fixes the work date; TearDown undoes
 * those globals in turn before the database base class tears down. Helpers run SQL that asserts on
 * failure, add employees and records with typed NULLs, count rows, and open the attendance viewer
 * inside a lazily created main frame and drive its branch and employee lists.
 */
#pragma once

#include "AttendanceWindows.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "FrmAttendanceViewer.h"
#include "FrmMain.h"
#include "TestDatabase.h"
#include "TestDisplay.h"
#include "TestLogin.h"
#include "TestPrompter.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QHeaderView>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <memory>

// The attendance office of the tests. Operator 7 holds branches 1 "Central" and 2 "Harbour" but
// not 3 "North". Department and category 10000 are ordinary rows. Group 1 works Monday to
// Saturday 08:00-12:00 and 14:00-18:00 and has Sunday off; group 2 has no schedule rows.
//   12 ANA           branch 1, department 1,     category 1,     group 1
//   112 Mariana Costa branch 1, department 10000, category 10000, group 1
//   120 Pedro Silva  branch 2, department 1,     category 10000, group 2
//   13 Joao Santos   branch 2, department 10000, category 1,     no group
//   30 Rosa Almeida  branch 3 (not the operator's)
//   40 Dismissed, 41 Inactive: branch 1
// The work date is Wednesday 7 September 2011.
class AttendanceFixture : public DbTest {
protected:
    // The operator's ID; addRecord's default user and the UserID expected on rows the windows
    // write.
    static constexpr int Operator = 7;

    void SetUp() override
    {
        DbTest::SetUp();
        // If the database base failed or skipped, nothing below can work, so returning early
        // avoids piling further failures on the first.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The registry is cleared before the attendance windows are registered again so no window
        // from an earlier test is reused.
        WindowRegistry::clear();
        registerAttendanceWindows();
        BasMain::ActiveViewName.clear();
        BasMain::WorkDate = QDate(2011, 9, 7);
        // A no-op is installed as the program-end action; TearDown puts an empty one back.
        FrmMain::setProgramEnd([] {});
        m_display = std::make_unique<TestDisplay>(QSize(1280, 1024));
        setEdition(Edition::Pelmora);
        // Every test starts from Pelmora with all rights; tests switch edition or rights per case.
        logIn(allRights());

        for (const auto &[id, name] : QList<std::pair<int, const char *>>{{1, "Central"}, {2, "Harbour"}, {3, "North"}})
            exec("INSERT INTO Ponto (ID, Name) VALUES (?, ?)", {id, QString::fromUtf8(name)});
        // The stored login holds branches 1 and 2 only, which keeps branch 3's employee 30 outside
        // the operator's branches.
        ASSERT_TRUE(TestLogin::store({.id = Operator, .name = QStringLiteral("Operator Seven"), .branches = {1, 2}}));
        exec("INSERT INTO Department (ID, Name) VALUES (1, 'Accounts'), (10000, 'Warehouse')");
        exec("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Clerk', 185000), (10000, 'Director', 950000)");
        exec("INSERT INTO {q:Group} (ID, Name) VALUES (1, 'Day shift'), (2, 'Unscheduled')");
        // DayID 1 with Periodo 0 and no times is the Sunday off; days 2 to 7 get two four-hour
        // periods, eight working hours.
        exec("INSERT INTO Schedule (GroupID, DayID, Periodo) VALUES (1, 1, 0)");
        for (int day = 2; day <= 7; ++day)
            exec("INSERT INTO Schedule (GroupID, DayID, In1, Out1, In2, Out2, Periodo, WorkingTimes)"
                 " VALUES (1, ?, '08:00', '12:00', '14:00', '18:00', 2, 8)",
                 {day});
        addEmployee(12, "ANA", 1, 1, 1, 1);
        addEmployee(112, "Mariana Costa", 1, 10000, 10000, 1);
        addEmployee(120, "Pedro Silva", 2, 1, 10000, 2);
        // An invalid QVariant means no group; addEmployee turns it into a typed NULL.
        addEmployee(13, "Joao Santos", 2, 10000, 1, QVariant());
        addEmployee(30, "Rosa Almeida", 3, 1, 1, 1);
        // The last two arguments set Active and Despedido: 40 is active and dismissed, 41 inactive
        // and not dismissed.
        addEmployee(40, "Dismissed Person", 1, 1, 1, 1, 1, 1);
        addEmployee(41, "Inactive Person", 1, 1, 1, 1, 0, 0);
        exec("INSERT INTO Maquina (ID, PontoID, IP, Note) VALUES (5, 1, '10.0.0.5', 'Entrada')");
    }

    void TearDown() override
    {
        // m_viewer was only looked up in the registry, so it is dropped before the registry is
        // cleared.
        m_viewer = nullptr;
        WindowRegistry::clear();
        // The frame is destroyed after the registry is cleared and before the display.
        m_frame.reset();
        m_display.reset();
        FrmMain::setProgramEnd({});
        BasSecurity::ResetLoginState();
        // Resetting the edition keeps a test that switched editions from leaving its choice
        // behind.
        setEdition(Edition::Pelmora);
        DbTest::TearDown();
    }

    static QList<int> allRights() { return {20, 21, 22, 23, 24, 25, 26}; }

    void logIn(const QList<int> &rights)
    {
        // The logged-in name carries surrounding spaces that the stored one lacks; the reset test
        // expects the trimmed form in the viewer.
        TestLogin::logIn({.id = Operator, .name = QStringLiteral(" Operator Seven "), .rights = rights});
    }

    void exec(const char *sql, const QVariantList &params = {})
    {
        // The SQL first passes through the dialect's expandDdl, so markers such as {q:Group} take
        // each engine's form.
        const Db::Result r = Db::exec(Db::SqlText(Db::dialect().expandDdl(QString::fromUtf8(sql)), params));
        // ASSERT inside a void helper leaves only this helper; the calling test goes on, with the
        // SQL and error text reported.
        ASSERT_TRUE(r.ok) << sql << ": " << qPrintable(r.error);
    }

    void addEmployee(int id, const char *name, int ponto, int department, int category, const QVariant &group, int active = 1,
                     int despedido = 0)
    {
        // A missing group is bound as a NULL of integer type, not as an untyped QVariant.
        exec("INSERT INTO Employee (ID, Name, PontoID, DepartmentID, CategoryID, GroupID, Active, Despedido)"
             " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {id, QString::fromUtf8(name), ponto, department, category,
              group.isValid() ? group : QVariant(QMetaType(QMetaType::Int)), active, despedido});
    }

    // A record; no terminal when maquina is 0. Returns its ID.
    int addRecord(int employee, const QDateTime &time, int maquina = 0, int user = Operator)
    {
        const Db::Result r =
            Db::insert(Db::SqlText(QStringLiteral("INSERT INTO Attendance (EmployeeID, MaquinaID, Time, UserID)"
                                                  " VALUES (?, ?, ?, ?)"),
                                   {employee, maquina ? QVariant(maquina) : QVariant(QMetaType(QMetaType::Int)), time, user}));
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        return r.newId.toInt();
    }

    // Returns the query's first value as an int; used with COUNT(*) statements.
    int count(const QString &sql, const QVariantList &params = {}) { return Db::scalar(Db::SqlText(sql, params)).toInt(); }

    FrmMain &frame()
    {
        // Created on first use, so tests that never need the frame don't build it.
        if (!m_frame)
            m_frame = std::make_unique<FrmMain>();
        return *m_frame;
    }

    // The shared viewer, opened through its ShowDialog inside the frame.
    FrmAttendanceViewer &openViewer()
    {
        // The frame is made first; the viewer is then looked up by name and cast, so the
        // registered window must be a FrmAttendanceViewer.
        frame();
        m_viewer = static_cast<FrmAttendanceViewer *>(WindowRegistry::listWindow(QStringLiteral("FrmAttendanceViewer")));
        m_viewer->ShowDialog();
        return *m_viewer;
    }

    // The viewer opened, every branch's employees listed and the records of those given shown.
    FrmAttendanceViewer &showRecordsOf(const QList<int> &ids)
    {
        FrmAttendanceViewer &v = openViewer();
        // The CmdCheckPonto click comes before selectEmployees, which can only find rows already
        // in LV.
        v.CmdCheckPonto->click();
        selectEmployees(v, ids);
        v.ShowRecords();
        return v;
    }

    // The operator ticks a branch by its ID.
    void tick(FrmAttendanceViewer &v, int pontoId, bool on = true)
    {
        // Matches by the ID in UserRole, not by row; an ID not in the list changes nothing, and a
        // repeated ID would set every match.
        for (int i = 0; i < v.LstPonto->count(); ++i)
            if (v.LstPonto->item(i)->data(Qt::UserRole).toInt() == pontoId)
                v.LstPonto->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }

    static QList<int> listedEmployees(const FrmAttendanceViewer &v)
    {
        QList<int> ids;
        for (int i = 0; i < v.LV->topLevelItemCount(); ++i)
            ids << v.LV->topLevelItem(i)->data(0, Qt::UserRole).toInt();
        // Sorted so tests compare IDs without depending on the tree's row order.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    static void selectEmployees(FrmAttendanceViewer &v, const QList<int> &ids)
    {
        // Selection starts empty, so only the given IDs end up selected, and an empty list leaves
        // none.
        v.LV->clearSelection();
        for (int i = 0; i < v.LV->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = v.LV->topLevelItem(i);
            if (ids.contains(item->data(0, Qt::UserRole).toInt())) {
                item->setSelected(true);
                // NoUpdate moves the current item without touching the selection, so rows selected
                // earlier stay selected.
                v.LV->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            }
        }
    }

    std::unique_ptr<TestDisplay> m_display;
    std::unique_ptr<FrmMain> m_frame;
    // Borrowed from WindowRegistry: it owns nothing and only openViewer sets it.
    FrmAttendanceViewer *m_viewer = nullptr;
};
