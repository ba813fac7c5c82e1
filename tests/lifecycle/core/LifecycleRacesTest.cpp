// Lifecycle writes that see each other: each reads the employee's state under the write lock, so
// that a second write made from a window opened before the first is refused when the first has
// made it pointless or wrong, storing nothing; and the editor's save puts back nothing another
// operation changed while it was open.
#include "EmployeeEditorLogic.h"
#include "EmployeeRaceFixture.h"

namespace {

using namespace race;

class LifecycleRaces : public EmployeeRace {};
HR_INSTANTIATE_ENGINES(LifecycleRaces);

// The first write is held open on another connection while the second, asked for from a window
// that still showed the employee as before, runs here: it waits, finds what the first did, and is
// refused with nothing stored.
TEST_P(LifecycleRaces, ASecondWriteFindsWhatTheFirstDidAndIsRefused)
{
    const auto dismiss = [](QString *e) { return Lifecycle::saveDismissal(dismissal(QStringLiteral("Art. 1")), true, e) != 0; };
    const auto sendBack = [](QString *e) { return Lifecycle::sendBack(Employee, QStringLiteral("Joao Neto"), e); };
    struct Case {
        const char *name;
        bool dismissedBefore;
        std::function<bool(QString *)> first, second;
        QString refusal;
        QStringList stored; // Despedido, PontoID, CategoryID | rows of Despedidos, Transferancia, ModarCategoria
        QList<int> historyTypes;
    };
    const QList<Case> cases{
        {"send-back twice",
         true,
         sendBack,
         sendBack,
         Lifecycle::notDismissedText(Employee),
         {QStringLiteral("0|1|1"), QStringLiteral("0|0|0")},
         {Lifecycle::HistDismissal, Lifecycle::HistBackToWork}},
        {"dismissal, then a transfer",
         false,
         dismiss,
         [](QString *e) { return transfer(Sul, QStringLiteral("Filial Sul"), e); },
         BasData::EmployeeDismissedText({Employee}),
         {QStringLiteral("1|1|1"), QStringLiteral("1|0|0")},
         {Lifecycle::HistDismissal}},
        {"dismissal, then a category change",
         false,
         dismiss,
         [](QString *e) { return Lifecycle::saveCategoryChange(change(3, QStringLiteral("Gerente")), e) != 0; },
         BasData::EmployeeDismissedText({Employee}),
         {QStringLiteral("1|1|1"), QStringLiteral("1|0|0")},
         {Lifecycle::HistDismissal}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run("DELETE FROM EmployeeHistory");
        run("DELETE FROM Despedidos");
        run("UPDATE Employee SET Despedido = 0, Active = 1, PontoID = 1, CategoryID = 1 WHERE ID = 1002");
        if (c.dismissedBefore) {
            ASSERT_TRUE(dismiss(nullptr));
        }
        QString error;
        const auto [ok, took] = whileHeld([&c] { return c.first(nullptr); }, 400, [&] { return c.second(&error); });
        EXPECT_FALSE(ok);
        EXPECT_GE(took, 300) << "the second write waited for the first";
        EXPECT_EQ(error, c.refusal);
        EXPECT_EQ(rows("SELECT Despedido, PontoID, CategoryID FROM Employee WHERE ID = 1002") +
                      rows("SELECT (SELECT COUNT(*) FROM Despedidos), (SELECT COUNT(*) FROM Transferancia), "
                           "(SELECT COUNT(*) FROM ModarCategoria)"),
                  c.stored);
        QList<int> types;
        for (const QString &t : rows("SELECT HistoryTypeID FROM EmployeeHistory ORDER BY ID"))
            types << t.toInt();
        EXPECT_EQ(types, c.historyTypes) << "each write's history once";
    }
}

// A transfer of several employees of which one was dismissed since the list was shown moves none.
TEST_P(LifecycleRaces, ATransferOfAListWithADismissedEmployeeMovesNobody)
{
    ASSERT_NE(Lifecycle::saveDismissal(dismissal(QStringLiteral("Art. 1")), true, nullptr), 0);
    EmployeeActionsLogic::TransferResult result;
    QString error;
    EXPECT_FALSE(EmployeeActionsLogic::transfer({1003, Employee}, Sul, QStringLiteral("Filial Sul"), Today, Edition::Pelmora,
                                                Operator, result, &error));
    EXPECT_EQ(error, BasData::EmployeeDismissedText({Employee}));
    EXPECT_EQ(rows("SELECT PontoID FROM Employee ORDER BY ID"), (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Transferancia"), QStringList{QStringLiteral("0")});
}

// The editor was opened on him; meanwhile another operation moved him to another group and set a
// new politine date. The operator changes his telephone and saves: the group and the date stay as
// the other operation left them, and the telephone is stored. What the operator changed himself
// (the group, here in a second save) is stored as he chose it.
TEST_P(LifecycleRaces, TheEditorsSaveKeepsWhatAnotherOperationChangedMeanwhile)
{
    ASSERT_TRUE(TestLogin::logInAs({.id = Operator, .rights = {int(Right::EditEmployee)}, .branches = {Norte, Sede, Sul}}));
    ASSERT_TRUE(Db::exec(Db::SqlText(Db::dialect().expandDdl(QStringLiteral(
                             "INSERT INTO {q:Group} (ID, Name) VALUES (1, 'Turno A'), (2, 'Turno B'), (3, 'Turno C')"))))
                    .ok);
    run("UPDATE Employee SET GroupID = 1, Politine = '2024-01-10', Tel1 = '923000111', Bilhete = '000123LA045' "
        "WHERE ID = 1002");

    // The boxes as the editor showed him.
    EmpEdit::Form shown;
    shown.name = QStringLiteral("Ana Kiala");
    shown.ponto = Norte;
    shown.category = 1;
    shown.group = 1;
    shown.politine = QDate(2024, 1, 10);
    shown.tel1 = QStringLiteral("923000111");
    shown.bilhete = QStringLiteral("000123LA045");
    shown.active = true;

    // Another workstation: Take action > Move to group, and Change politine.
    for (const Db::SqlText &s : {Db::SqlText(QStringLiteral("UPDATE Employee SET GroupID = ? WHERE ID = ?"), {2, Employee}),
                                 EmployeeActionsLogic::politineStatement({Employee}, QDate(2024, 9, 1))})
        ASSERT_TRUE(Db::exec(s).ok);

    for (const Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        SCOPED_TRACE(e == Edition::Corlanth ? "Corlanth" : "Pelmora");
        EmpEdit::Form typed = shown;
        typed.tel1 = e == Edition::Corlanth ? QStringLiteral("923000333") : QStringLiteral("923000222");
        EmpEdit::SaveContext c;
        c.edition = e;
        c.isNew = false;
        c.employeeId = Employee;
        c.loaded = shown;
        QString error;
        ASSERT_EQ(EmpEdit::save(typed, c, &error), EmpEdit::SaveOutcome::Saved) << qPrintable(error);
        EXPECT_EQ(rows("SELECT GroupID, Politine, Tel1 FROM Employee WHERE ID = 1002"),
                  QStringList{QStringLiteral("2|2024-09-01|") + typed.tel1});
        shown.tel1 = typed.tel1;
    }

    // The operator chooses a group himself: that is stored.
    EmpEdit::Form typed = shown;
    typed.group = 3;
    EmpEdit::SaveContext c;
    c.isNew = false;
    c.employeeId = Employee;
    c.loaded = shown;
    ASSERT_EQ(EmpEdit::save(typed, c, nullptr), EmpEdit::SaveOutcome::Saved);
    EXPECT_EQ(rows("SELECT GroupID, Politine FROM Employee WHERE ID = 1002"), QStringList{QStringLiteral("3|2024-09-01")});
}

} // namespace
