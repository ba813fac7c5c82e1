/*
 * Exercises the commands the employee list runs through WindowRegistry: transfers between
 * branches, the politine date, group moves, the pay dialogs, category changes, dismissals and the
 * shared leave and history windows. Each test logs in with a set of rights, opens the list,
 * selects rows through its selection model and runs a command. It then checks the prompts
 * TestPrompter captured, the database rows read back as strings, the list model's cells and the
 * reports a recording engine received. Dialogs come from factories registered with EmployeeDialogs
 * that build recording subclasses, whose onShow hook raises the dialog's events while the command
 * is still running, as a modal dialog would.
 */
#include "EmployeeActions.h"
#include "EmployeeActionsLogic.h"
#include "EmployeeDialogs.h"
#include "EmployeeFixture.h"
#include "EmployeeListLogic.h"
#include "FixedClock.h"
#include "RecordingEngine.h"
#include "TestLogin.h"
#include "TestPrompter.h"

#include <QFile>
#include <QTemporaryDir>

using EmployeeList::NameColumn;

namespace {

// What the stand-in dialogs were asked, and what they do when shown (a modal dialog raises its
// events while it is open).
struct DialogLog {
    // Incremented by every factory call, so a test can tell a reused dialog from a new one; five
    // pay runs over three dialog kinds expect 3.
    int made = 0;
    QStringList calls;
    // Runs inside ShowDialog with the dialog as argument, playing what the user does while the
    // modal is open; left empty, a show is only recorded.
    std::function<void(QObject *)> onShow;
};
// A function-local static, so the captureless factory lambdas in registerStandIn can reach it;
// SetUp and TearDown reset it by assigning a fresh DialogLog.
DialogLog &dialogLog()
{
    static DialogLog log;
    return log;
}
// The call is logged before onShow runs, so in calls a show always comes before anything its
// handler triggers.
void shown(QObject *d, const QString &call)
{
    dialogLog().calls << call;
    if (dialogLog().onShow)
        dialogLog().onShow(d);
}

class StandInPremio : public FrmPremio {
public:
    using FrmPremio::FrmPremio;
    void setEmployeeID(int id) override { dialogLog().calls << QStringLiteral("premio.employee %1").arg(id); }
    void ShowDialog(const QString &name) override { shown(this, QStringLiteral("premio.show ") + name); }
};
class StandInBonus : public FrmBonus {
public:
    using FrmBonus::FrmBonus;
    void setEmployeeID(int id) override { dialogLog().calls << QStringLiteral("bonus.employee %1").arg(id); }
    void ShowDialog(const QString &name) override { shown(this, QStringLiteral("bonus.show ") + name); }
};
class StandInDevidas : public FrmEmpDevidas {
public:
    using FrmEmpDevidas::FrmEmpDevidas;
    void setEmployeeID(int id) override { dialogLog().calls << QStringLiteral("devidas.employee %1").arg(id); }
    void ShowDialog(const QString &name) override { shown(this, QStringLiteral("devidas.show ") + name); }
};
class StandInCategory : public FrmChangeCategory {
public:
    using FrmChangeCategory::FrmChangeCategory;
    // QString::arg receives the bool as an int, so a true flag is logged as "category.isNew 1".
    void setIsNew(bool isNew) override { dialogLog().calls << QStringLiteral("category.isNew %1").arg(isNew); }
    void ShowDialog(int id) override { shown(this, QStringLiteral("category.show %1").arg(id)); }
};
class StandInDespedir : public FrmDespedir {
public:
    using FrmDespedir::FrmDespedir;
    void setIsNew(bool isNew) override { dialogLog().calls << QStringLiteral("despedir.isNew %1").arg(isNew); }
    void ShowDialog(int id, const QString &name) override
    {
        shown(this, QStringLiteral("despedir.show %1 %2").arg(id).arg(name));
    }
};

// Registers a factory for Base that counts the construction and returns the recording subclass
// parented to the list's owner widget; it must run before the command asks for the dialog.
template <class Base, class StandIn> void registerStandIn()
{
    EmployeeDialogs::registerDialog<Base>([](QWidget *owner) {
        ++dialogLog().made;
        return new StandIn(owner);
    });
}

// A template that prints whatever rows it is given, for the notes this suite does not own.
const char kAnyRows[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<report title="rows"><page size="A4"/><data name="HRDB"/>
<detail height="5"><text x="0" y="0" w="50" h="5">[ID]</text></detail></report>
)";

// Records how many pages each shown report has.
class PageCountEngine : public Reports::Engine {
public:
    // Installs itself as the global report engine for its lifetime; one built after a
    // RecordingEngine takes over its previews, and on destruction the engine is set to null rather
    // than restored.
    PageCountEngine() { Reports::setEngine(this); }
    ~PageCountEngine() override { Reports::setEngine(nullptr); }
    // Keeps only each previewed report's page count; design does nothing.
    void preview(Reports::Report &r) override { pages << r.pageCount(); }
    void design(Reports::Report &) override {}
    QList<int> pages;
};

} // namespace

class EmployeeActionsTest : public EmployeeFixture {
protected:
    void SetUp() override
    {
        EmployeeFixture::SetUp();
        // When the base setup failed or skipped the test, nothing else is prepared and TearDown
        // still runs.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Clears any factory or onShow hook a previous test left, so a command here cannot reach
        // another test's lambdas.
        dialogLog() = DialogLog();
        EmployeeDialogs::clear();
        // The transfer and history rows are expected to carry this clock's day, and the politine
        // checks depend on no other clock.
        m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 6, 20), QTime(10, 0)));
        // Transfers go into one of the operator's branches.
        ASSERT_TRUE(TestLogin::store({.id = Operator, .branches = {2}}));
        // Report templates such as "Nota de transferancia.fr3" are looked up in this folder; the
        // category test points it at its own temporary directory.
        BasData::ReportPath = QStringLiteral(HR_REPORT_FOLDER);
    }
    void TearDown() override
    {
        // Registrations and the log are cleared before the base teardown so no factory outlives
        // the test that captured its locals.
        EmployeeDialogs::clear();
        dialogLog() = DialogLog();
        BasData::ReportPath.clear();
        m_clock.reset();
        EmployeeFixture::TearDown();
    }

    // Rebuilds the selection whole-row by ID; ASSERT_GE only returns from this helper, so a
    // missing ID is reported but the caller continues.
    static void select(FrmEmployee &w, const QList<int> &ids)
    {
        w.LV->clearSelection();
        for (int id : ids) {
            const int row = w.model()->rowOf(id);
            ASSERT_GE(row, 0) << id;
            w.LV->selectionModel()->select(w.model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        // The current index goes to the first ID with NoUpdate, moving the cursor without changing
        // the selection, for actions that read the current row, such as the dismissal question; an
        // empty list leaves the current index alone.
        if (!ids.isEmpty())
            w.LV->selectionModel()->setCurrentIndex(w.model()->index(w.model()->rowOf(ids.first()), 0),
                                                    QItemSelectionModel::NoUpdate);
    }
    // Looks the row up by employee ID, so checks do not depend on the list's sort order or on rows
    // removed earlier.
    static QString cell(const FrmEmployee &w, int id, int column) { return w.model()->text(w.model()->rowOf(id), column); }

    Db::Recordset rows(const QString &sql, const QVariantList &params = {})
    {
        Db::Recordset rs;
        QString error;
        // EXPECT_TRUE records a failing query with the engine's error and still returns the empty
        // recordset, so the caller's comparison fails too rather than crashing.
        EXPECT_TRUE(Db::query(Db::SqlText(Db::dialect().expandDdl(sql), params), rs, &error)) << qPrintable(error);
        return rs;
    }
    // Every value becomes its string form and NULL an invalid QVariant, so expected tables can be
    // written as literals whatever type each driver returns; a NULL FromPontoID compares equal to
    // QVariant().
    QList<QVariantList> table(const QString &sql)
    {
        QList<QVariantList> out;
        const Db::Recordset rs = rows(sql);
        for (const QVariantList &r : rs.rows()) {
            QVariantList shown;
            for (const QVariant &v : r)
                shown << (v.isNull() ? QVariant() : QVariant(v.toString()));
            out << shown;
        }
        return out;
    }
    static void runCommand(Cmd::Key key, const QVariantList &args = {})
    {
        // Fails the test when no handler is registered for the key; the command's own result is
        // not otherwise checked.
        EXPECT_TRUE(WindowRegistry::run(QString(key), args)) << qPrintable(QString(key));
    }

    std::unique_ptr<FixedClock> m_clock;
};
// Each test runs once per database engine; the trigger tests branch on engine() because the
// trigger syntax differs.
HR_INSTANTIATE_ENGINES(EmployeeActionsTest);

// Three employees of two branches moved to a third: each transfer row keeps the employee's own
// former branch, one history entry each, one note of exactly those three, and the rows leave the list.
TEST_P(EmployeeActionsTest, TransferMovesEachEmployeeFromHisOwnBranchInOneGo)
{
    // Right 5 is the one the transfer needs: the "no right" refusal case below logs in without it
    // and nothing is asked.
    logIn({5});
    TestPrompter p;
    RecordingEngine engine;
    FrmEmployee &w = openList();
    // Selected out of list order; the Transferancia rows ordered by ID come out 12, 112, 120, so
    // the writes follow the list's rows, not the order of selection.
    select(w, {12, 120, 112});
    // Arguments: the button's branch tag and name, then the destination ID and name; a tag of 1000
    // means all branches and is refused.
    runCommand(Cmd::EmployeeMoveToPonto, {1, QStringLiteral("Ponto Central"), 2, QStringLiteral("Ponto Norte")});

    // The question names only the button's branch, yet employee 120 came from branch 3 and both
    // its transfer row and its history note record that branch.
    ASSERT_EQ(p.texts(), QStringList{"Transfere funcionarios selecionados from Ponto Central para Ponto Norte ?"});
    EXPECT_EQ(p.shown.first().icon, MsgIcon::Question);
    EXPECT_EQ(
        table(QStringLiteral("SELECT EmpID, FromPontoID, ToPontoID, Date FROM Transferancia ORDER BY ID")),
        (QList<QVariantList>{{"12", "1", "2", "2024-06-20"}, {"112", "1", "2", "2024-06-20"}, {"120", "3", "2", "2024-06-20"}}));
    EXPECT_EQ(table(QStringLiteral("SELECT EmployeeID, HistoryTypeID, Note, UserID FROM EmployeeHistory ORDER BY ID")),
              (QList<QVariantList>{{"12", "5", "TRASNFERANCIA DE Ponto Central PARA Ponto Norte", "3"},
                                   {"112", "5", "TRASNFERANCIA DE Ponto Central PARA Ponto Norte", "3"},
                                   {"120", "5", "TRASNFERANCIA DE Ponto Sul PARA Ponto Norte", "3"}}));
    // Branch 2 holds its two earlier employees plus the three moved; employee 21, selected
    // nowhere, stays in the list.
    EXPECT_EQ(table(QStringLiteral("SELECT ID FROM Employee WHERE PontoID = 2 ORDER BY ID")),
              (QList<QVariantList>{{"7"}, {"12"}, {"112"}, {"120"}, {"212"}}));

    // All three transfers go into a single note preview, with columns looked up by name so their
    // order in the data set does not matter.
    ASSERT_EQ(engine.previews().size(), 1);
    const RecordingEngine::Shown note = engine.previews().first();
    EXPECT_TRUE(note.templatePath.endsWith(QStringLiteral("Nota de transferancia.fr3")));
    const int emp = note.rows.indexOf(QStringLiteral("EmpID"));
    const int from = note.rows.indexOf(QStringLiteral("FromPontoName"));
    ASSERT_EQ(note.rows.rows.size(), 3);
    QStringList printed;
    for (const QVariantList &r : note.rows.rows)
        printed << r.value(emp).toString() + QLatin1Char(' ') + r.value(from).toString();
    EXPECT_EQ(printed, (QStringList{"12 Ponto Central", "112 Ponto Central", "120 Ponto Sul"}));
    for (int id : {12, 112, 120})
        EXPECT_LT(w.model()->rowOf(id), 0) << id;
    EXPECT_GE(w.model()->rowOf(21), 0);

    // The note gives each transfer a page of its own.
    PageCountEngine pages;
    // The PageCountEngine built above now receives the preview; two transfers give two pages, one
    // per transfer.
    select(w, {21, 5});
    runCommand(Cmd::EmployeeMoveToPonto, {1, QStringLiteral("Ponto Central"), 2, QStringLiteral("Ponto Norte")});
    EXPECT_EQ(pages.pages, QList<int>{2});
}

// An employee already in the destination stays where he is and gets no transfer row.
TEST_P(EmployeeActionsTest, TransferLeavesEmployeesOfTheDestinationAlone)
{
    // Destination branch 3: employee 5 is already there, so only 12 gets a transfer row, a history
    // entry, a note line and leaves the list.
    logIn({5});
    TestPrompter p;
    RecordingEngine engine;
    FrmEmployee &w = openList();
    select(w, {12, 5});
    runCommand(Cmd::EmployeeMoveToPonto, {1, QStringLiteral("Ponto Central"), 3, QStringLiteral("Ponto Sul")});
    EXPECT_EQ(table(QStringLiteral("SELECT EmpID, FromPontoID, ToPontoID FROM Transferancia")),
              (QList<QVariantList>{{"12", "1", "3"}}));
    EXPECT_EQ(table(QStringLiteral("SELECT EmployeeID FROM EmployeeHistory")), (QList<QVariantList>{{"12"}}));
    EXPECT_LT(w.model()->rowOf(12), 0);
    EXPECT_GE(w.model()->rowOf(5), 0);
    ASSERT_EQ(engine.previews().size(), 1);
    EXPECT_EQ(engine.previews().first().rows.rows.size(), 1);
}

// A failure at the last employee's transfer row undoes the whole transfer.
TEST_P(EmployeeActionsTest, FailingLastTransferRowChangesNothing)
{
    // The trigger refuses EmpID 120, the last of the three in list order, so the inserts for 12
    // and 112 have already run; the empty tables afterwards show they are undone with it.
    if (engine() == Db::Engine::PostgreSQL) {
        exec(QStringLiteral("CREATE FUNCTION refuse_120() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                            "IF NEW.EmpID = 120 THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$"));
        exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Transferancia FOR EACH ROW EXECUTE FUNCTION refuse_120()"));
    } else {
        exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Transferancia WHEN NEW.EmpID = 120 "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    logIn({5});
    TestPrompter p;
    RecordingEngine engine;
    FrmEmployee &w = openList();
    select(w, {12, 112, 120});
    runCommand(Cmd::EmployeeMoveToPonto, {1, QStringLiteral("Ponto Central"), 2, QStringLiteral("Ponto Norte")});

    // The question, then one message: the engine's text is only in the log.
    EXPECT_EQ(p.texts().size(), 2) << qPrintable(p.texts().join(QLatin1Char('|')));
    // The user sees a fixed text with a Critical icon rather than the trigger's message.
    EXPECT_EQ(p.texts().last(), QStringLiteral("Operacao faliada."));
    EXPECT_EQ(p.shown.last().icon, MsgIcon::Critical);
    EXPECT_TRUE(table(QStringLiteral("SELECT ID FROM Transferancia")).isEmpty());
    EXPECT_TRUE(table(QStringLiteral("SELECT ID FROM EmployeeHistory")).isEmpty());
    // No employee's branch changes, no note is previewed and all three rows stay listed.
    EXPECT_EQ(table(QStringLiteral("SELECT ID, PontoID FROM Employee WHERE ID IN (12, 112, 120) ORDER BY ID")),
              (QList<QVariantList>{{"12", "1"}, {"112", "1"}, {"120", "3"}}));
    EXPECT_TRUE(engine.previews().isEmpty());
    for (int id : {12, 112, 120})
        EXPECT_GE(w.model()->rowOf(id), 0) << id;
}

// The refusals of a transfer: all branches on the button, no right, no answer Yes, a destination
// outside the operator's branches.
TEST_P(EmployeeActionsTest, TransferRefusals)
{
    // Branch 4 exists in Ponto, but the last case's refusal shows it is not among the operator's
    // branches.
    exec(QStringLiteral("INSERT INTO Ponto (ID, Name) VALUES (4, 'Ponto Leste')"));
    // fromTag is the button's tag (1000 meaning all branches) and texts the prompts expected in
    // order, empty when the command stops silently.
    struct Case {
        const char *name;
        QList<int> rights;
        int fromTag;
        int to;
        MsgAnswer answer;
        QStringList texts;
    };
    const QList<Case> cases{
        {"all branches", {5}, 1000, 2, MsgAnswer::Yes, {"You must specify a branch."}},
        {"no right", {}, 1, 2, MsgAnswer::Yes, {}},
        {"answer No", {5}, 1, 2, MsgAnswer::No, {"Transfere funcionarios selecionados from Ponto Central para Ponto 2 ?"}},
        {"not his branch",
         {5},
         1,
         4,
         MsgAnswer::Yes,
         {"Transfere funcionarios selecionados from Ponto Central para Ponto 4 ?",
          "Branch 4 is not one of the operator's branches."}},
    };
    // Each case logs in again and opens the list afresh; whatever the refusal, nothing is written,
    // branch 1 still holds its three employees and no report is shown.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        logIn(c.rights);
        TestPrompter p;
        p.answer(c.answer);
        RecordingEngine engine;
        FrmEmployee &w = openList();
        select(w, {12, 112});
        runCommand(Cmd::EmployeeMoveToPonto,
                   {c.fromTag, QStringLiteral("Ponto Central"), c.to, QStringLiteral("Ponto %1").arg(c.to)});
        EXPECT_EQ(p.texts(), c.texts);
        EXPECT_TRUE(table(QStringLiteral("SELECT ID FROM Transferancia")).isEmpty());
        EXPECT_TRUE(table(QStringLiteral("SELECT ID FROM EmployeeHistory")).isEmpty());
        EXPECT_EQ(table(QStringLiteral("SELECT COUNT(*) FROM Employee WHERE PontoID = 1")), (QList<QVariantList>{{"3"}}));
        EXPECT_TRUE(engine.previews().isEmpty());
        EXPECT_GE(w.model()->rowOf(12), 0);
    }
}

// Corlanth moves one employee: two selected, the same branch, and an employee without a branch.
TEST_P(EmployeeActionsTest, CorlanthTransfersOneEmployee)
{
    // In this edition the command takes only the destination ID and name and moves exactly one
    // employee.
    setEdition(Edition::Corlanth);
    logIn({5});
    RecordingEngine engine;
    FrmEmployee &w = openList();
    {
        TestPrompter p;
        select(w, {12, 112});
        runCommand(Cmd::EmployeeMoveToPonto, {2, QStringLiteral("Ponto Norte")});
        // Two selected rows are refused with an Exclamation icon before any question.
        EXPECT_EQ(p.texts(), QStringList{"Seleciona um funcionario."});
        EXPECT_EQ(p.shown.first().icon, MsgIcon::Exclamation);
    }
    {
        TestPrompter p;
        select(w, {12});
        runCommand(Cmd::EmployeeMoveToPonto, {1, QStringLiteral("Ponto Central")});
        // The destination equals the employee's own branch 1, so it is refused as invalid.
        EXPECT_EQ(p.texts(), QStringList{"Destino invalido."});
    }
    EXPECT_TRUE(table(QStringLiteral("SELECT ID FROM Transferancia")).isEmpty());

    // Without a branch: FromPontoID NULL, never 0, and the note names branch 0.
    addEmployee(40, "Ivo Mendes", 1, 1, 1, 0, QDate(2023, 1, 9), 0);
    // The NULL branch exercises the path where the former branch is unknown.
    exec(QStringLiteral("UPDATE Employee SET PontoID = NULL WHERE ID = 40"));
    // The filter narrows the list to employee 40 alone, so after the move the model is empty.
    w.setFilter(Db::SqlText(QStringLiteral(" WHERE ID = ?"), {40}));
    select(w, {40});
    TestPrompter p;
    runCommand(Cmd::EmployeeMoveToPonto, {2, QStringLiteral("Ponto Norte")});
    EXPECT_EQ(p.texts(), QStringList{"Transferir o funcionario seleccionado para Ponto Norte ?"});
    // The missing former branch is written as NULL, while the history note prints it as 0.
    EXPECT_EQ(table(QStringLiteral("SELECT EmpID, FromPontoID, ToPontoID FROM Transferancia")),
              (QList<QVariantList>{{"40", QVariant(), "2"}}));
    EXPECT_EQ(table(QStringLiteral("SELECT Note FROM EmployeeHistory")),
              (QList<QVariantList>{{"TRASNFERANCIA DE 0 PARA Ponto Norte"}}));
    EXPECT_EQ(engine.previews().size(), 1);
    EXPECT_EQ(w.model()->rowCount(), 0);
}

// The politine date: answers that are no date change nothing; a date updates exactly the selection.
TEST_P(EmployeeActionsTest, PolitineDateOfTheSelection)
{
    // No rights are needed for the politine date.
    logIn({});
    FrmEmployee &w = openList();
    const QList<QVariantList> before = table(QStringLiteral("SELECT ID, Politine FROM Employee ORDER BY ID"));
    // An impossible day, text and a thirteenth month are each refused with a message that has no
    // icon, leaving every Politine value as it was.
    for (const char *answer : {"31/02/2024", "abc", "2024-13-01"}) {
        SCOPED_TRACE(answer);
        TestPrompter p;
        p.answerInput(QString::fromUtf8(answer));
        select(w, {12, 21});
        runCommand(Cmd::EmployeeUpdatePolitine);
        EXPECT_EQ(p.inputPrompts, QStringList{"Enter the new politine date:"});
        EXPECT_EQ(p.texts(), QStringList{"Invalid date.\nPlease try again."});
        EXPECT_EQ(p.shown.first().icon, MsgIcon::None);
        EXPECT_EQ(table(QStringLiteral("SELECT ID, Politine FROM Employee ORDER BY ID")), before);
    }
    {
        // No selection is made here, but the rows selected by the loop above are still selected;
        // each command consumes one queued answer, and neither a cancel nor a blank answer shows
        // anything.
        TestPrompter p; // cancelled and empty answers: silence
        p.answerInput(std::nullopt);
        p.answerInput(QStringLiteral("  "));
        runCommand(Cmd::EmployeeUpdatePolitine);
        runCommand(Cmd::EmployeeUpdatePolitine);
        EXPECT_TRUE(p.texts().isEmpty());
    }
    // Three accepted spellings: day/month/year with two digits, ISO, and single digits, where
    // "5/3/2024" is read day first.
    for (const char *answer : {"15/03/2024", "2024-03-15", "5/3/2024"}) {
        SCOPED_TRACE(answer);
        TestPrompter p;
        p.answerInput(QString::fromUtf8(answer));
        select(w, {12, 21});
        runCommand(Cmd::EmployeeUpdatePolitine);
        const QDate expected = QString::fromUtf8(answer) == QLatin1String("5/3/2024") ? QDate(2024, 3, 5) : QDate(2024, 3, 15);
        EXPECT_EQ(p.texts(), QStringList{"The politine date is updated successfuly!"});
        // Only rows 12 and 21 may differ from the snapshot, compared as ISO dates, so no
        // unselected row is touched.
        QList<QVariantList> after = before;
        for (QVariantList &r : after)
            if (r.value(0).toInt() == 12 || r.value(0).toInt() == 21)
                r[1] = expected.toString(Qt::ISODate);
        EXPECT_EQ(table(QStringLiteral("SELECT ID, Politine FROM Employee ORDER BY ID")), after);
        // The list cells show the new date as dd/MM/yyyy without reopening the list, and 112, not
        // selected, keeps its own.
        EXPECT_EQ(cell(w, 12, EmployeeList::PolitineColumn), expected.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(cell(w, 21, EmployeeList::PolitineColumn), expected.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_NE(cell(w, 112, EmployeeList::PolitineColumn), expected.toString(QStringLiteral("dd/MM/yyyy")));
    }
    TestPrompter p;
    w.LV->clearSelection();
    runCommand(Cmd::EmployeeUpdatePolitine);
    // An empty selection is refused before any input is asked.
    EXPECT_EQ(p.texts(), QStringList{"Please select at least one employee."});
    EXPECT_TRUE(p.inputPrompts.isEmpty());
}

// The group move writes the group into the selected rows only, after a Yes.
TEST_P(EmployeeActionsTest, GroupMoveOfTheSelection)
{
    exec(QStringLiteral("INSERT INTO {q:Group} (ID, Name) VALUES (4, 'Turno A'), (6, 'Turno B')"));
    // Right 9 allows the group move; the last block shows that without it nothing is asked.
    logIn({9});
    FrmEmployee &w = openList();
    select(w, {12, 120});
    {
        TestPrompter p;
        // Answering No writes nothing; the question itself has no question mark.
        p.answer(MsgAnswer::No);
        runCommand(Cmd::EmployeeMoveToGroup, {4, QStringLiteral("Turno A")});
        EXPECT_EQ(p.texts(), QStringList{"Transfere funcionarios selecionados para grupo Turno A"});
        EXPECT_TRUE(table(QStringLiteral("SELECT ID FROM Employee WHERE GroupID IS NOT NULL")).isEmpty());
    }
    TestPrompter p;
    runCommand(Cmd::EmployeeMoveToGroup, {4, QStringLiteral("Turno A")});
    EXPECT_EQ(table(QStringLiteral("SELECT ID FROM Employee WHERE GroupID = 4 ORDER BY ID")),
              (QList<QVariantList>{{"12"}, {"120"}}));
    // Column 13 of the list shows the group name, updated for the two selected rows only.
    EXPECT_EQ(cell(w, 12, 13), QStringLiteral("Turno A"));
    EXPECT_EQ(cell(w, 120, 13), QStringLiteral("Turno A"));
    EXPECT_EQ(cell(w, 112, 13), QString());

    // The engine refuses the second group: the question, then one message (the engine's text is in
    // the log), and neither the rows nor the list change.
    if (engine() == Db::Engine::PostgreSQL) {
        // On PostgreSQL the trigger fires on every update and the function tests NEW.GroupID
        // itself.
        exec(QStringLiteral("CREATE FUNCTION refuse_group_6() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                            "IF NEW.GroupID = 6 THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$"));
        exec(QStringLiteral("CREATE TRIGGER refuse_group BEFORE UPDATE ON Employee FOR EACH ROW EXECUTE FUNCTION "
                            "refuse_group_6()"));
    } else {
        // Here the trigger is limited to GroupID updates by its own WHEN clause.
        exec(QStringLiteral("CREATE TRIGGER refuse_group BEFORE UPDATE OF GroupID ON Employee WHEN NEW.GroupID = 6 "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    {
        // The refused move shows the question then one Critical message; the database keeps group
        // 4 and the list cell is not changed.
        TestPrompter f;
        runCommand(Cmd::EmployeeMoveToGroup, {6, QStringLiteral("Turno B")});
        EXPECT_EQ(f.texts(), (QStringList{"Transfere funcionarios selecionados para grupo Turno B", "Operacao faliada."}));
        EXPECT_EQ(f.shown.last().icon, MsgIcon::Critical);
        EXPECT_EQ(table(QStringLiteral("SELECT ID FROM Employee WHERE GroupID = 4 ORDER BY ID")),
                  (QList<QVariantList>{{"12"}, {"120"}}));
        EXPECT_EQ(cell(w, 12, 13), QStringLiteral("Turno A"));
    }

    // Without the right nothing is asked or written.
    logIn({});
    // Employees 12 and 120 are still selected, so only the missing right stops the command.
    TestPrompter q;
    runCommand(Cmd::EmployeeMoveToGroup, {6, QStringLiteral("Turno B")});
    EXPECT_TRUE(q.texts().isEmpty());
    EXPECT_TRUE(table(QStringLiteral("SELECT ID FROM Employee WHERE GroupID = 6")).isEmpty());
}

// Premium and bonus: the value when active, "0" when not; debts: the outstanding amount. Each
// acts on the row of its dialog's employee, and the dialog is made once and reused.
TEST_P(EmployeeActionsTest, PayDialogsWriteTheirColumn)
{
    // The factories must be registered before the commands run, and SetUp cleared any earlier
    // ones.
    registerStandIn<FrmPremio, StandInPremio>();
    registerStandIn<FrmBonus, StandInBonus>();
    registerStandIn<FrmEmpDevidas, StandInDevidas>();
    logIn({11, 12, 17});
    TestPrompter p;
    FrmEmployee &w = openList();
    struct Case {
        Cmd::Key command;
        int column;
        Money value;
        bool active;
        const char *shown;
    };
    // Columns 9, 10 and 12 receive premium, bonus and outstanding debt; worked example:
    // fromCents(25000050) is 250000.50 and shows as "250000.5", fromCents(123456789) shows
    // "1234567.89", and an inactive premium or bonus shows "0" whatever its value.
    const QList<Case> cases{
        {Cmd::EmployeeEditPremio, 9, Money::fromUnits(1500), true, "1500"},
        {Cmd::EmployeeEditPremio, 9, Money::fromUnits(1500), false, "0"},
        {Cmd::EmployeeEditBonus, 10, Money::fromCents(25000050), true, "250000.5"},
        {Cmd::EmployeeEditBonus, 10, Money::fromUnits(99000), false, "0"},
        {Cmd::EmployeeManageFinance, 12, Money::fromCents(123456789), true, "1234567.89"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        // c is the loop's reference, still valid while runCommand runs the hook; the hook moves
        // the selection to 21 before emitting, so the written row must come from the dialog's
        // employee, not the current selection.
        dialogLog().onShow = [&](QObject *d) {
            // The list moves on while the dialog is open: the event still names its employee's row.
            select(w, {21});
            if (auto *x = qobject_cast<FrmPremio *>(d))
                emit x->SaveComplete(c.value, c.active);
            else if (auto *y = qobject_cast<FrmBonus *>(d))
                emit y->SaveComplete(c.value, c.active);
            else if (auto *z = qobject_cast<FrmEmpDevidas *>(d))
                emit z->CloseComplete(c.value);
        };
        // Reselected on every pass because the previous hook left 21 selected; the cell of 21 is
        // kept to show it is never written.
        select(w, {112});
        const QString before21 = cell(w, 21, c.column);
        runCommand(c.command);
        EXPECT_EQ(cell(w, 112, c.column), QString::fromUtf8(c.shown));
        EXPECT_EQ(cell(w, 21, c.column), before21);
    }
    // Three dialogs for five runs: one per kind, reused on the second premium and bonus runs.
    EXPECT_EQ(dialogLog().made, 3);
    // The employee is set on the dialog before it is shown with that employee's name.
    EXPECT_EQ(dialogLog().calls.mid(0, 2), (QStringList{"premio.employee 112", "premio.show Bruno Costa"}));
    EXPECT_TRUE(p.texts().isEmpty());
}

// A category change re-reads its employee's row and prints that change's ModarCategoria row.
TEST_P(EmployeeActionsTest, CategoryChangeRereadsTheRowAndPrintsItsNote)
{
    // The template copies kAnyRows under the category note's name so whatever rows the note passes
    // are printed; closing the file before use writes its contents out.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile note(dir.filePath(QStringLiteral("Nota de categoria.fr4")));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write(kAnyRows);
    note.close();
    BasData::ReportPath = dir.path();
    // An older change of employee 21 already exists, so the note must pick the change just saved
    // rather than any row in the table.
    exec(QStringLiteral("INSERT INTO ModarCategoria (ID, Date, EmployeeID, PontoID, FromCategoryID, ToCategoryID) "
                        "VALUES (70, '2024-01-05', 21, 1, 1, 3)"));
    registerStandIn<FrmChangeCategory, StandInCategory>();
    // The hook does the dialog's work in the database, then emits SaveComplete with the
    // ModarCategoria row ID 71, not the employee ID.
    dialogLog().onShow = [this](QObject *d) {
        exec(QStringLiteral("UPDATE Employee SET CategoryID = 2 WHERE ID = 12"));
        exec(QStringLiteral("INSERT INTO ModarCategoria (ID, Date, EmployeeID, PontoID, FromCategoryID, ToCategoryID) "
                            "VALUES (71, '2024-06-20', 12, 1, 1, 2)"));
        emit qobject_cast<FrmChangeCategory *>(d)->SaveComplete(71, true);
    };
    logIn({14});
    TestPrompter p;
    RecordingEngine engine;
    FrmEmployee &w = openList();
    select(w, {12});
    runCommand(Cmd::EmployeeMoveToCategory);
    // The dialog is told it is new, then shown with the employee ID.
    EXPECT_EQ(dialogLog().calls, (QStringList{"category.isNew 1", "category.show 12"}));
    // Category name and column 8 both change, showing the row is re-read from the database, while
    // the name is unchanged.
    EXPECT_EQ(cell(w, 12, 4), QStringLiteral("Gerente"));
    EXPECT_EQ(cell(w, 12, 8), QStringLiteral("450000"));
    EXPECT_EQ(cell(w, 12, NameColumn), QStringLiteral("Ana Silva"));
    ASSERT_EQ(engine.previews().size(), 1);
    const Reports::DataSet rows = engine.previews().first().rows;
    ASSERT_EQ(rows.rows.size(), 1);
    // The single note row is change 71, with its category name joined in.
    EXPECT_EQ(rows.rows.first().value(rows.indexOf(QStringLiteral("ID"))).toInt(), 71);
    EXPECT_EQ(rows.rows.first().value(rows.indexOf(QStringLiteral("ToCategoryName"))).toString(), QStringLiteral("Gerente"));

    // Without right 14 nothing opens.
    logIn({});
    // Without right 14 neither a second dialog nor a further call is made.
    runCommand(Cmd::EmployeeMoveToCategory);
    EXPECT_EQ(dialogLog().made, 1);
    EXPECT_EQ(dialogLog().calls.size(), 2);
}

// A dismissal: No opens nothing; Yes opens the dialog, and only its SaveComplete removes the row.
TEST_P(EmployeeActionsTest, DismissalRemovesTheRowOnlyWhenSaved)
{
    // Right 6 allows dismissal.
    registerStandIn<FrmDespedir, StandInDespedir>();
    logIn({6});
    FrmEmployee &w = openList();
    select(w, {21});
    {
        TestPrompter p;
        p.answer(MsgAnswer::No);
        runCommand(Cmd::EmployeeDespedir);
        // The question names the current row's employee, with an Exclamation icon; answering No
        // builds no dialog at all.
        EXPECT_EQ(p.texts(), QStringList{"Ten certesa que queres despedir este funcionario 'Eva Lopes'"});
        EXPECT_EQ(p.shown.first().icon, MsgIcon::Exclamation);
        EXPECT_EQ(dialogLog().made, 0);
    }
    TestPrompter p;
    // The prompter's default answer opens the dialog, but ShowDialog returns without an event, so
    // the row stays.
    runCommand(Cmd::EmployeeDespedir);
    EXPECT_EQ(dialogLog().calls, (QStringList{"despedir.isNew 1", "despedir.show 21 Eva Lopes"}));
    EXPECT_GE(w.model()->rowOf(21), 0); // closed without saving
    // The selection moves away before the saved event, so the removed row must be the dialog's
    // employee, not the selected one.
    select(w, {12});
    // The list's actions hold the dialog they opened, reachable here to emit its event after the
    // modal returned.
    auto *d = w.actions()->ObjDespedir.data();
    ASSERT_NE(d, nullptr);
    emit d->SaveComplete();
    EXPECT_LT(w.model()->rowOf(21), 0);
    EXPECT_GE(w.model()->rowOf(12), 0);

    // In this edition the question is worded differently and now names employee 12, the current
    // row.
    setEdition(Edition::Corlanth);
    TestPrompter q;
    q.answer(MsgAnswer::No);
    runCommand(Cmd::EmployeeDespedir);
    EXPECT_EQ(q.texts(), QStringList{"Tem certesa que queres despedir este funcionario 'Ana Silva'"});
}

// Unregistered dialogs and shared windows answer "Not ready."; the leave list is open to all,
// the history needs right 7; both receive the employee and the name.
TEST_P(EmployeeActionsTest, UnregisteredDialogsAndSharedWindows)
{
    // With every right needed but no dialog factory and no window command registered, each command
    // answers "Not ready.".
    logIn({7, 11, 12, 14, 17});
    FrmEmployee &w = openList();
    select(w, {112});
    for (Cmd::Key key : {Cmd::EmployeeEditPremio, Cmd::EmployeeEditBonus, Cmd::EmployeeManageFinance, Cmd::EmployeeMoveToCategory,
                         Cmd::EmployeeShowFerias, Cmd::EmployeeShowHistory}) {
        SCOPED_TRACE(qPrintable(QString(key)));
        TestPrompter p;
        runCommand(key);
        EXPECT_EQ(p.texts(), QStringList{"Not ready."});
    }
    QStringList opened;
    // Each shared window's handler receives the employee ID then the name as its arguments.
    WindowRegistry::registerCommand(QString(Cmd::EmpFeriaShowDialog), [&](const QVariantList &a) {
        opened << QStringLiteral("feria %1 %2").arg(a.value(0).toInt()).arg(a.value(1).toString());
    });
    WindowRegistry::registerCommand(QString(Cmd::EmpHistoryShowDialog), [&](const QVariantList &a) {
        opened << QStringLiteral("history %1 %2").arg(a.value(0).toInt()).arg(a.value(1).toString());
    });
    runCommand(Cmd::EmployeeShowFerias);
    runCommand(Cmd::EmployeeShowHistory);
    // Without rights the leave list still opens but the history does not, so three entries are
    // recorded.
    logIn({});
    runCommand(Cmd::EmployeeShowFerias);
    runCommand(Cmd::EmployeeShowHistory);
    EXPECT_EQ(opened, (QStringList{"feria 112 Bruno Costa", "history 112 Bruno Costa", "feria 112 Bruno Costa"}));
}
