/*
 * Checks that each guarded write in the core modules refuses an operator who lacks its right and
 * leaves every table it could reach unchanged, and then succeeds for an operator who may make it.
 * SetUp seeds the rows the writes act on, and everything() snapshots all those tables so that a
 * refusal can be compared row for row with the state before it. The main test runs one table of
 * cases under both editions, logging in first as a refused operator and then as an allowed one, on
 * a single database that is never reset between cases. The two other tests drive the employee
 * editor's family control and the dismissed list's history through their widgets, and check the
 * texts the prompter collects.
 */
#include "AdminLogic.h"
#include "AttendanceAnalysis.h"
#include "AttendanceSign.h"
#include "AttendanceViewerLogic.h"
#include "EditorFixture.h"
#include "EmployeeActionsLogic.h"
#include "EmployeeEditorLogic.h"
#include "Family.h"
#include "FamilyData.h"
#include "FrmDespedidosViewer.h"
#include "HistoryLogic.h"
#include "LifecycleWindows.h"
#include "LookupMaintenance.h"
#include "OperatorData.h"
#include "PayrollSettings.h"
#include "PontoData.h"
#include "PontoSaleLogic.h"
#include "PunchIntake.h"
#include "RecordFile.h"
#include "SalaryRun.h"
#include "ScheduleData.h"
#include "SubsidoLogic.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <functional>

// Every guarded write refuses, in its core, an operator who lacks its right (however many others he
// holds), storing nothing; the same write then works for one who holds it. The windows that led to
// two of them without the right (the family control of an editor that created an employee and
// moved on; the dismissed list's history) are tried too.
class RightsInCores : public EditorFixture {
protected:
    // SetUp stores this operator through TestLogin::store, so the grant, promote and rename cases
    // have a second operator besides the one logged in.
    static constexpr int Other = 5; // the operator the operators window changes

    // Seeds rows for the cases to change, delete or rename, because a write on a missing row would
    // change nothing and the allowed half could not show a difference.
    void SetUp() override
    {
        EditorFixture::SetUp();
        // A fatal failure or skip in the base setup leaves nothing to seed, so the inserts are not
        // attempted.
        if (HasFatalFailure() || IsSkipped())
            return;
        BasMain::WorkDate = Today;
        // Global path; TearDown clears it so it does not carry into later tests.
        BasData::ReportPath = QStringLiteral(HR_REPORT_FOLDER "/");
        // CARLA belongs to employee 12 and RUTE to the dismissed employee 312; childId looks them
        // up by these names.
        exec(QStringLiteral("INSERT INTO Filhos (EmployeeID, Name, BirthDate, Sick, Studying, Working, Beneficiary, Note) "
                            "VALUES (12, 'CARLA', ?, 0, 0, 0, 0, ''), (312, 'RUTE', ?, 0, 0, 0, 0, '')"),
             {QDate(2015, 2, 1), QDate(2016, 5, 4)});
        // The history-type and history-note cases change this row through historyId(), which takes
        // the lowest ID.
        exec(QStringLiteral("INSERT INTO EmployeeHistory (EmployeeID, Date, HistoryTypeID, UserID, Note) "
                            "VALUES (12, ?, 5, 1, 'NO COMMENT')"),
             {QDate(2024, 1, 5)});
        // Two IRT brackets; the delete case re-queries MAX(ID) each time it runs, so it always
        // finds a bracket that still exists.
        exec(QStringLiteral("INSERT INTO IRT ({q:From}, {q:To}, Percentage, Valor) VALUES (0, 70000, 0, 0), "
                            "(70000.01, 100000, 10, 3000)"));
        // Two punches for employee 12; the edit, delete and normalisation cases each take MIN(ID),
        // so a later case gets the row that an earlier delete left.
        exec(QStringLiteral("INSERT INTO Attendance (EmployeeID, Time, UserID) VALUES (12, '2024-06-03 08:00:00', 1), "
                            "(12, '2024-06-03 17:00:00', 1)"));
        // Dated 2024-06-04, the day the restore case asks for, so an allowed restore has a row to
        // bring back.
        exec(QStringLiteral(
            "INSERT INTO AttendanceBackup (ID, EmployeeID, Time, UserID) VALUES (900, 12, '2024-06-04 08:00:00', 1)"));
        exec(QStringLiteral("INSERT INTO Reports (Name, InitialName) VALUES ('Lista renomeada', 'Lista de teste.fr3')"));
        exec(QStringLiteral("INSERT INTO Subsido (EmpID, MonthID, YearID, Amount, Type) VALUES (12, 6, 2024, 180000, 'FERIA')"));
        // Makes employee 312 a dismissed one, so the child and photo cases on 312 fall under
        // EditDismissedEmployee.
        exec(QStringLiteral("INSERT INTO Despedidos (EmployeeID, Date, ByAdminID, Law, Note, UserID) "
                            "VALUES (312, ?, 12, 'Cap. IV art. 226', 'Fim de contrato', 3)"),
             {QDate(2024, 3, 15)});
        exec(QStringLiteral("INSERT INTO Schedule (GroupID, DayID, Periodo) VALUES (1, 1, 0)"));
        // ASSERT, because the operator-window cases cannot run without this second operator.
        ASSERT_TRUE(TestLogin::store({.id = Other, .name = QStringLiteral("op5")}));
    }
    void TearDown() override
    {
        BasData::ReportPath.clear();
        EditorFixture::TearDown();
    }

    // Everything any of the writes could touch.
    QList<QVariantList> everything()
    {
        // Each table adds a one-element row holding its name, followed by its rows, so a row that
        // disappears from one table and appears in another still makes the lists differ.
        QList<QVariantList> all;
        for (const char *table :
             {"Filhos",     "EmployeeHistory",  "Employee", "Config",         "SS",          "IRT",     "Category",
              "Attendance", "AttendanceBackup", "{q:User}", "User_Operation", "User_Ponto",  "Reports", "Subsido",
              "Salary",     "{q:Group}",        "Schedule", "Ponto",          "Nationality", "Sales"}) {
            Db::Recordset rs;
            // ORDER BY 1, 2 fixes the row order, so two snapshots of the same data compare equal
            // on any engine; expandDdl turns the {q:...} placeholders into the dialect's form.
            const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(table));
            // EXPECT rather than ASSERT: a failed query is reported, and that table adds only its
            // name row.
            EXPECT_TRUE(Db::query(Db::SqlText(Db::dialect().expandDdl(sql)), rs)) << table;
            all << QVariantList{QString::fromLatin1(table)};
            all += rs.rows();
        }
        return all;
    }
    // Called with Right::None by the allowed half, which then holds every right in allRights other
    // than None.
    static QList<int> allRightsBut(Right missing)
    {
        QList<int> rights;
        for (const Right r : allRights)
            if (r != missing)
                rights << int(r);
        return rights;
    }
    int childId(const char *name)
    {
        return value(QStringLiteral("SELECT ID FROM Filhos WHERE Name = ?"), {QLatin1String(name)}).toInt();
    }
    // These helpers query at call time, not at setup, so they return IDs that are current after
    // earlier cases have deleted or added rows.
    int attendanceId() { return value(QStringLiteral("SELECT MIN(ID) FROM Attendance")).toInt(); }
    int bracketId() { return value(QStringLiteral("SELECT MAX(ID) FROM IRT")).toInt(); }
    int subsidyId() { return value(QStringLiteral("SELECT MIN(ID) FROM Subsido")).toInt(); }
    int historyId() { return value(QStringLiteral("SELECT MIN(ID) FROM EmployeeHistory")).toInt(); }
};
HR_INSTANTIATE_ENGINES(RightsInCores);

namespace {

// Who may make a write: the holders of a right, administrators, or user 1 alone.
struct Guard {
    // Only WithRight guards fill right; the test calls right() only for that kind, since calling
    // an empty std::function throws.
    enum Kind { WithRight, Administrator, UserOne } kind = WithRight;
    std::function<Right()> right;
};
Guard needs(Right r)
{
    // Captures r by value, so the guard returns the same right whichever edition is active.
    return {Guard::WithRight, [r] { return r; }};
}

struct Case {
    const char *name;
    Guard guard;
    std::function<bool(QString *error)> write; // true: stored
    bool perEdition = false;                   // its right differs by edition: allowed in both
};

// A refusal's text takes precedence over o.error, so a refused write always passes its reason back
// to the test's non-empty check.
bool family(const FamilyData::Outcome &o, QString *error)
{
    if (error)
        *error = o.refusal.refused() ? o.refusal.text : o.error;
    return o.ok();
}

// The bytes are a parameter so that the created-here case stores content different from the first
// photo of employee 12; writing the same bytes again would leave the snapshot unchanged.
bool photo(int employeeId, bool createdHere, QString *error, const char *bytes = "BM-photo")
{
    EmpEdit::Refusal refusal;
    const bool stored = EmpEdit::storePhoto(employeeId, createdHere, QByteArray(bytes), &refusal, error);
    // Only a refusal replaces the error text, and only when the caller passed somewhere to write
    // it.
    if (refusal.refused() && error)
        *error = refusal.text;
    return stored;
}

} // namespace

TEST_P(RightsInCores, EveryGuardedWriteRefusesWithoutItsRightAndStoresNothing)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    LogTable punches;
    // Punches for employees 12 and 21 on 2024-06-05, the day the backup case later covers.
    punches.append(LogTable::record(12, 0, 2024, 6, 5, 8, 2));
    punches.append(LogTable::record(21, 0, 2024, 6, 5, 8, 4));
    const QString recordFile = files.filePath(QStringLiteral("terminal.rec"));
    const QString readFile = files.filePath(QStringLiteral("read.rec"));
    const auto punchFile = [&](const QString &path) {
        QString why;
        EXPECT_TRUE(RecordFile::write(path, punches, &why)) << qPrintable(why);
    };
    Db::Procedures::SalaryRunOptions runOptions;
    runOptions.userId = Operator;
    LogTable read;
    read.append(LogTable::record(12, 0, 2024, 6, 5, 17, 31));
    // The right is looked up when the guard is called, after setEdition, because the settings
    // right differs by edition.
    const Guard settings{Guard::WithRight, [] { return PayrollSettings::settingsRight(); }};
    // The settings' values differ by edition, so that the write in each changes them.
    const auto pelmora = [] { return edition() == Edition::Pelmora; };
    // The bracket added by the allowed case; it does not overlap the 0–70000 and 70000.01–100000
    // rows seeded in SetUp.
    PayrollSettings::Bracket bracket;
    bracket.from = Money::fromUnits(100000);
    bracket.to = Money::fromUnits(1500000);
    bracket.percentage = Decimal(17);
    bracket.valor = Money::fromUnits(8500);
    // The add case passes ID 0 and the change case passes the seeded row's ID; both use this form
    // for employee 21.
    SubsidoLogic::Form subsidy{.employeeTag = QStringLiteral("21"),
                               .month = 12,
                               .yearText = QStringLiteral("2024"),
                               .amountText = QStringLiteral("225000.50"),
                               .type = QStringLiteral("NATAL")};

    // Cases run in this order on one database, and each allowed write stays in place for the next.
    // For example, the per-edition family allowance stores 2500 under Pelmora, and Corlanth's 3000
    // then differs from it, so the second allowed write also changes the snapshot.
    const QList<Case> cases{
        {"a child added to an employee", needs(Right::EditEmployee),
         [&](QString *e) {
             // The pair is the employee and whether the editor created it; {12, false} needs
             // EditEmployee, while {12, true} needs CreateEmployee.
             return family(FamilyData::addChild({12, false}, QStringLiteral("TITO"), Today), e);
         }},
        {"a child's flag", needs(Right::EditEmployee),
         [&](QString *e) {
             return family(FamilyData::setFlag({12, false}, childId("CARLA"), FamilyData::Flag::Working, true), e);
         }},
        {"a child's birth date", needs(Right::EditEmployee),
         [&](QString *e) {
             return family(FamilyData::setBirthDate({12, false}, childId("CARLA"), QDate(2015, 3, 9)), e);
         }},
        {"a child's note", needs(Right::EditEmployee),
         [&](QString *e) {
             return family(FamilyData::setNote({12, false}, childId("CARLA"), QStringLiteral("asma")), e);
         }},
        {"a child renamed", needs(Right::EditEmployee),
         [&](QString *e) {
             return family(FamilyData::rename({12, false}, childId("CARLA"), QStringLiteral("CARLOTA")), e);
         }},
        {"a child added to the employee created here", needs(Right::CreateEmployee),
         [&](QString *e) {
             return family(FamilyData::addChild({12, true}, QStringLiteral("TITO"), Today), e);
         }},
        {"a dismissed employee's child", needs(Right::EditDismissedEmployee),
         [&](QString *e) {
             return family(FamilyData::setFlag({312, false}, childId("RUTE"), FamilyData::Flag::Sick, true), e);
         }},
        {"an employee's photo", needs(Right::EditEmployee),
         [&](QString *e) { return photo(12, false, e); }},
        {"the photo of the employee created here", needs(Right::CreateEmployee),
         [&](QString *e) { return photo(12, true, e, "BM-created-here"); }},
        {"a dismissed employee's photo", needs(Right::EditDismissedEmployee),
         [&](QString *e) { return photo(312, false, e); }},
        {"a history entry", needs(Right::EmployeeHistory), [&](QString *e) { return History::addEntry(12, 6, Today, e) != 0; }},
        {"a history entry's type", needs(Right::EmployeeHistory),
         [&](QString *e) { return History::setEntryType(historyId(), 6, e); }},
        {"a history entry's note", needs(Right::EmployeeHistory),
         [&](QString *e) { return History::setEntryNote(historyId(), QStringLiteral("Aviso escrito"), e); }},
        {"the work-time group", needs(Right::MoveToGroup),
         [&](QString *e) {
             // Moves employees 12 and 21 together into group 1.
             return EmployeeActionsLogic::moveToGroup({12, 21}, 1, e);
         }},
        {"the income tax base", settings, [&](QString *e) { return PayrollSettings::setIrtFromBase(pelmora(), e); }, true},
        {"the social security base", settings, [&](QString *e) { return PayrollSettings::setSsFromBase(pelmora(), e); }, true},
        {"the family allowance", settings,
         [&](QString *e) { return PayrollSettings::setChild(Money::fromUnits(pelmora() ? 2500 : 3000), e); }, true},
        {"the social security percentage", settings,
         [&](QString *e) { return PayrollSettings::setSsPercentage(Decimal(pelmora() ? 8 : 9), e); }, true},
        {"a tax bracket deleted", settings, [&](QString *e) { return PayrollSettings::deleteBracket(bracketId(), e); }, true},
        {"a tax bracket added", settings,
         [&](QString *e) {
             // Copies the bracket so that anything saveBracket does to its argument does not carry
             // into the Corlanth run.
             PayrollSettings::Bracket b = bracket;
             return PayrollSettings::saveBracket(b, e);
         },
         true},
        {"a category's base salary", settings,
         [&](QString *e) { return PayrollSettings::setBaseSalary(1, Money::fromUnits(pelmora() ? 365000 : 412500), e); }, true},
        {"a typed attendance record", needs(Right::AddAttendanceRecord),
         [&](QString *e) {
             AttendanceSign::Save save;
             save.employeeId = 12;
             save.time = QDateTime(QDate(2024, 6, 5), QTime(7, 58));
             save.userId = Operator;
             // Run with the active edition, so each edition's signing path meets the same guard.
             const Db::Result r = AttendanceSign::run(edition(), save);
             *e = r.error;
             return r.ok;
         }},
        {"an attendance record changed", needs(Right::EditAttendanceRecord),
         [&](QString *e) {
             AttendanceSign::Save save;
             save.isNew = false;
             // Changes the lowest remaining attendance ID to 08:10 on 2024-06-03.
             save.recordId = attendanceId();
             save.time = QDateTime(QDate(2024, 6, 3), QTime(8, 10));
             save.userId = Operator;
             const Db::Result r = AttendanceSign::run(edition(), save);
             *e = r.error;
             return r.ok;
         }},
        {"attendance records deleted", needs(Right::DeleteAttendanceRecords),
         [&](QString *e) { return AttendanceViewerLogic::deleteRecords({attendanceId()}, e); }},
        {"a record deleted by the normalisation", needs(Right::NormaliseAttendance),
         [&](QString *e) { return AttendanceAnalysis::deleteRecord(attendanceId(), e); }},
        {"a record file imported", needs(Right::AttendanceData),
         [&](QString *e) {
             // The file is written just before each import, so every run, whether refused or
             // allowed, reads the same two punches.
             punchFile(recordFile);
             const PunchIntake::Import r = PunchIntake::importFile(recordFile, AttendanceWriter());
             *e = r.error;
             // Only Imported counts as stored; any other outcome counts as a refusal.
             return r.outcome == PunchIntake::ImportOutcome::Imported;
         }},
        {"a terminal's read stored", needs(Right::AttendanceData),
         [&](QString *e) {
             QString why;
             // The file is rewritten on each call, before store receives both the records and the
             // file path.
             EXPECT_TRUE(RecordFile::write(readFile, read, &why)) << qPrintable(why);
             const PunchIntake::Stored r = PunchIntake::store(read, readFile, AttendanceWriter());
             *e = r.write.error;
             return r.write.ok;
         }},
        {"attendance backed up", needs(Right::AttendanceData),
         [&](QString *e) { return AdminLogic::backUpRecords(QDate(2024, 6, 5), QDate(2024, 6, 5), e); }},
        {"attendance restored", needs(Right::AttendanceData),
         [&](QString *e) { return AdminLogic::restoreRecords(QDate(2024, 6, 4), QDate(2024, 6, 4), e); }},
        {"a subsidy added", needs(SubsidoLogic::SubsidyRight), [&](QString *e) { return SubsidoLogic::save(0, subsidy, e); }},
        {"a subsidy changed", needs(SubsidoLogic::SubsidyRight),
         [&](QString *e) { return SubsidoLogic::save(subsidyId(), subsidy, e); }},
        {"a subsidy deleted", needs(SubsidoLogic::SubsidyRight),
         [&](QString *e) { return SubsidoLogic::remove(subsidyId(), e); }},
        {"the salary run", needs(Right::FinanceReports),
         [&](QString *e) {
             // Salary run for employees 12 and 112 for June 2024, made as Operator.
             return SalaryRun::run({12, 112}, 6, 2024, runOptions, e);
         }},
        {"a work-time group renamed", needs(Right::PoliciesManager),
         [&](QString *e) { return ScheduleData::renameGroup(1, QStringLiteral("Turno da Manhã"), e); }},
        {"a schedule day set to a preset", needs(Right::PoliciesManager),
         [&](QString *e) {
             // The seeded Schedule row is the only one, so MIN(ID) finds it.
             return ScheduleData::setPreset(value(QStringLiteral("SELECT MIN(ID) FROM Schedule")).toInt(), 1, e);
         }},
        {"a branch renamed", needs(Right::BranchManager),
         [&](QString *e) { return PontoData::renameBranch(3, QStringLiteral("Ponto Sul - Lobito"), e); }},
        {"a lookup entry renamed", needs(Right::EditLookupTables),
         [&](QString *e) {
             // Renames nationality entry 2 through the editor's CboNationality box.
             return LookupMaintenance::renameEntry(*EmpEdit::lookupBox(QStringLiteral("CboNationality")), 2,
                                                   QStringLiteral("Portuguesa e Angolana"), e);
         }},
        {"a branch's monthly sale", needs(Right::FinanceReports),
         [&](QString *e) { return PontoSaleLogic::storeSale(1, 2024, 6, Money::fromUnits(12500000), Decimal(2), e); }},
        {"a right granted",
         {Guard::Administrator, {}},
         [&](QString *e) { return OperatorData::grant(OperatorData::Grant::Operation, Other, 7, true, e); }},
        {"a branch granted",
         {Guard::Administrator, {}},
         [&](QString *e) { return OperatorData::grant(OperatorData::Grant::Ponto, Other, 1, true, e); }},
        {"an operator made administrator",
         {Guard::Administrator, {}},
         [&](QString *e) { return OperatorData::setAdmin(Other, true, e); }},
        {"an operator renamed",
         {Guard::Administrator, {}},
         [&](QString *e) { return OperatorData::rename(Other, QStringLiteral("Rosa Lima"), e); }},
        {"an operator created",
         {Guard::Administrator, {}},
         [&](QString *e) { return OperatorData::createOperator(QStringLiteral("Nuno Pinto"), e).has_value(); }},
        {"user 1 renamed",
         {Guard::UserOne, {}},
         [&](QString *e) { return OperatorData::rename(1, QStringLiteral("Administrador"), e); }},
        {"the report names reset", {Guard::UserOne, {}}, [&](QString *e) { return OperatorData::resetReportNames(e); }},
    };

    // Pelmora runs first; cases without the per-edition flag run their allowed half only there,
    // because a second identical write would change nothing.
    for (const Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        setEdition(e);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (e == Edition::Corlanth ? " (Corlanth)" : " (Pelmora)"));
            // Refused: every right but the one it needs; for the operators window an operator who
            // holds every right but is no administrator, or an administrator who is not user 1.
            const Right missing = c.guard.kind == Guard::WithRight ? c.guard.right() : Right::None;
            // For a UserOne guard the refused operator is an administrator who holds every right,
            // so only his not being user 1 can refuse him; for an Administrator guard he holds
            // every right but is not an administrator.
            TestLogin::logIn({.id = Operator,
                              .name = QStringLiteral("op3"),
                              .admin = c.guard.kind == Guard::UserOne,
                              .rights = allRightsBut(missing)});
            // The same snapshot is the baseline for the allowed write below; if the refusal stored
            // nothing, that is also the state just before it.
            const auto before = everything();
            QString error;
            EXPECT_FALSE(c.write(&error));
            // The refusal must carry a reason; an empty error fails even when nothing was stored.
            EXPECT_FALSE(error.isEmpty()) << "the refusal says why";
            EXPECT_EQ(everything(), before) << "nothing stored";

            // Stored for one who may (once: a second time would change nothing).
            if (e == Edition::Corlanth && !c.perEdition)
                continue;
            // User 1 holds no rights, so the UserOne writes can pass only on who he is.
            if (c.guard.kind == Guard::UserOne)
                TestLogin::logIn({.id = 1, .name = QStringLiteral("admin"), .admin = true, .rights = {}});
            else
                TestLogin::logIn({.id = Operator,
                                  .name = QStringLiteral("op3"),
                                  .admin = c.guard.kind == Guard::Administrator,
                                  .rights = allRightsBut(Right::None)});
            // Clears the refusal text, so a failure message shows only the allowed write's own
            // error.
            error.clear();
            EXPECT_TRUE(c.write(&error)) << qPrintable(error);
            // An allowed write that changed nothing would hide a write that does nothing at all.
            EXPECT_NE(everything(), before) << "the write changes something when allowed";
        }
    }
}

// An operator who may create employees but not edit them creates one in the editor, which then
// moves along the list to another employee: the family control refuses that employee's children
// as his save does, and stores nothing.
TEST_P(RightsInCores, TheEditorsFamilyControlNeedsTheRightsOfTheEmployeeItShows)
{
    const auto children = [this] {
        Db::Recordset rs;
        EXPECT_TRUE(Db::query(Db::SqlText(QStringLiteral("SELECT * FROM Filhos ORDER BY ID")), rs));
        return rs.rows();
    };
    // Taken once, before both editions, so the Corlanth pass must also leave the children exactly
    // as they were at the start.
    const auto before = children();
    for (const Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        SCOPED_TRACE(e == Edition::Corlanth ? "Corlanth" : "Pelmora");
        setEdition(e);
        const QString denied = e == Edition::Corlanth ? QStringLiteral("Acesso negado.") : QStringLiteral("Access denied.");
        // Only CreateEmployee, and no EditEmployee.
        logIn({int(Right::CreateEmployee)});
        TestPrompter p;
        FrmEmployee &list = openList();
        ASSERT_TRUE(list.selectEmployee(21));
        auto ed = std::make_unique<FrmEmpEdit>(&list);
        ed->setIsNew(true);
        ed->Prepare();
        // A different number per edition, because the employee created in the Pelmora pass still
        // exists.
        const QString number = e == Edition::Corlanth ? QStringLiteral("5003") : QStringLiteral("5002");
        fillNew(*ed, number);
        ed->CmdSave_Click();
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Employee WHERE ID = ?"), {number.toInt()}), 1);
        // After moving, the editor shows employee 12 and no longer the employee it created, so the
        // created-here allowance must not apply.
        ed->CmdPrevious_Click();
        ASSERT_EQ(ed->RecordID(), 12);
        Family &f = *ed->Family1;
        ASSERT_EQ(f.EmployeeID(), 12);
        ASSERT_EQ(f.LV->count(), 1);
        // Read-only as soon as the control shows an employee it may not edit.
        EXPECT_TRUE(f.TxtNote->isReadOnly());

        p.clear();
        // An answer is queued, so if insert asked for a name it would get one; the empty prompt
        // list then proves the refusal came before the question.
        p.answerInput(QStringLiteral("Tito"));
        f.CmdInsert_Click();
        EXPECT_TRUE(p.inputPrompts.isEmpty()) << "refused before the name is asked";
        f.ChkWork->click();
        EXPECT_FALSE(f.ChkWork->isChecked()) << "the box shows the stored flag again";
        f.Dt->setDate(QDate(2015, 3, 9));
        f.Dt_LostFocus();
        f.LV_DblClick(f.LV->item(0));
        // The insert, the flag, the date and the double-click each give one denial, four in all.
        EXPECT_EQ(p.texts(), QStringList(4, denied));
        EXPECT_EQ(children(), before);
        // The save of that employee refuses as well.
        p.clear();
        // The save of employee 12 is refused as well, with the same denial text.
        ed->CmdSave_Click();
        EXPECT_TRUE(p.texts().contains(denied)) << qPrintable(p.texts().join(QLatin1Char('|')));
        EXPECT_EQ(children(), before);
    }
}

// The dismissed list's History needs right 7, as the employee list's does: the popup does not
// offer it and the dialog refuses to open without it, whichever window asks.
TEST_P(RightsInCores, TheDismissedListsHistoryNeedsTheHistoryRight)
{
    // Each pass holds every right except 7, and the second pass adds 7 back.
    for (const bool withHistory : {false, true}) {
        SCOPED_TRACE(withHistory ? "with right 7" : "without right 7");
        QList<int> rights = allRightsBut(Right::EmployeeHistory);
        if (withHistory)
            rights << int(Right::EmployeeHistory);
        logIn(rights);
        // The main window and registry are rebuilt for each pass, so each pass starts from a fresh
        // window under the new login.
        m_frame.reset();
        WindowRegistry::clear();
        registerEmployeeWindows();
        registerLifecycleWindows();
        m_frame = std::make_unique<FrmMain>();
        m_frame->StartApplication();
        m_frame->TB_ButtonClick(QStringLiteral("DESPEDIDOS"));
        // The toolbar command registers the dismissed list, which is looked up by its command
        // name.
        auto *w = dynamic_cast<FrmDespedidosViewer *>(WindowRegistry::existingListWindow(QString(Cmd::FrmDespedidosViewer)));
        ASSERT_NE(w, nullptr);
        ASSERT_GE(w->rowCount(), 1);
        w->LV->selectRow(0);
        // The popup offers History only to an operator who holds right 7.
        EXPECT_EQ(m_frame->item(QStringLiteral("MnuEmpHistory2"))->isVisible(), withHistory);

        TestPrompter p;
        bool opened = false;
        // Records in opened whether a modal appeared and checks that it is the history dialog.
        onNextModal([](QWidget *modal) { EXPECT_EQ(modal->objectName(), QStringLiteral("FrmEmpHistory")); }, &opened);
        w->ShowHistory();
        // Lets queued events run before opened is read.
        QApplication::processEvents();
        EXPECT_EQ(opened, withHistory);
        // Without right 7 exactly one permission-denied text is shown; with it, none.
        EXPECT_EQ(p.texts(), withHistory ? QStringList() : QStringList{BasSecurity::PermissionDeniedText()});
        // Cleared so the next pass, and later tests, start without this pass's windows.
        WindowRegistry::clear();
        m_frame.reset();
    }
}
