// Two operations on one employee at once, on two connections: a transfer, a category change and a
// dismissal each read what they start from under the write lock, so that the later one starts
// from what the earlier one committed (or is refused when that makes it pointless), and one that
// waits longer than the wait says so and changes nothing.
#include "EmployeeRaceFixture.h"

namespace {

using namespace race;

class ConcurrentTransfer : public EmployeeRace {};
HR_INSTANTIATE_ENGINES(ConcurrentTransfer);

// Norte -> Sede held open 400 ms on another connection while Norte -> Filial Sul is asked here: the
// second waits, then starts from Sede.
TEST_P(ConcurrentTransfer, TheSecondTransferStartsFromTheFirstOnesDestination)
{
    const auto [ok, took] = whileHeld([] { return transfer(Sede, QStringLiteral("Sede")); }, 400,
                                      [] { return transfer(Sul, QStringLiteral("Filial Sul")); });
    EXPECT_TRUE(ok);
    EXPECT_GE(took, 300) << "the second transfer waited for the first";
    EXPECT_EQ(rows("SELECT EmpID, FromPontoID, ToPontoID FROM Transferancia ORDER BY ID"),
              (QStringList{QStringLiteral("1002|1|2"), QStringLiteral("1002|2|3")}));
    EXPECT_EQ(history(EmployeeActionsLogic::TransferHistoryType),
              (QStringList{QStringLiteral("TRASNFERANCIA DE Filial Norte PARA Sede"),
                           QStringLiteral("TRASNFERANCIA DE Sede PARA Filial Sul")}));
    EXPECT_EQ(EmployeeActionsLogic::branchOf(Employee), Sul);

    // Two transfers to the same branch: the second finds him there and moves nobody.
    EmployeeActionsLogic::TransferResult second;
    const auto [same, sameTook] =
        whileHeld([] { return transfer(Sede, QStringLiteral("Sede")); }, 200,
                  [&second] {
                      return EmployeeActionsLogic::transferEmployees({Employee}, Sede, QStringLiteral("Sede"), Today,
                                                                     Edition::Pelmora, Operator, second, nullptr);
                  });
    EXPECT_TRUE(same);
    EXPECT_TRUE(second.moved.isEmpty());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Transferancia"), QStringList{QStringLiteral("3")});
}

// Two category changes at once: the second records the first one's category as its origin, in its
// row and in its history text, though its dialog showed the older one.
TEST_P(ConcurrentTransfer, TheSecondCategoryChangeStartsFromTheFirstOnesCategory)
{
    const auto [ok, took] =
        whileHeld([] { return Lifecycle::saveCategoryChange(change(2, QStringLiteral("Vendedor")), nullptr) != 0; }, 400,
                  [] { return Lifecycle::saveCategoryChange(change(3, QStringLiteral("Gerente")), nullptr) != 0; });
    EXPECT_TRUE(ok);
    EXPECT_GE(took, 300);
    EXPECT_EQ(rows("SELECT EmployeeID, PontoID, FromCategoryID, ToCategoryID FROM ModarCategoria ORDER BY ID"),
              (QStringList{QStringLiteral("1002|1|1|2"), QStringLiteral("1002|1|2|3")}));
    EXPECT_EQ(history(Lifecycle::HistCategoryChange),
              (QStringList{QStringLiteral("MODAR O CATEGORIA DE Ana Kiala : Operador para Vendedor"),
                           QStringLiteral("MODAR O CATEGORIA DE Ana Kiala : Vendedor para Gerente")}));
    EXPECT_EQ(rows("SELECT CategoryID FROM Employee WHERE ID = 1002"), QStringList{QStringLiteral("3")});
}

// Two dismissals of one employee at once: the second finds him dismissed and is refused.
TEST_P(ConcurrentTransfer, TheSecondDismissalFindsHimDismissed)
{
    QString error;
    const auto [ok, took] =
        whileHeld([] { return Lifecycle::saveDismissal(dismissal(QStringLiteral("Art. 1")), true, nullptr) != 0; }, 400,
                  [&error] { return Lifecycle::saveDismissal(dismissal(QStringLiteral("Art. 2")), true, &error) != 0; });
    EXPECT_FALSE(ok);
    EXPECT_GE(took, 300);
    EXPECT_EQ(error, QStringLiteral("The employee 1002 is dismissed already; nothing was changed."));
    EXPECT_EQ(rows("SELECT EmployeeID, Law FROM Despedidos"), QStringList{QStringLiteral("1002|Art. 1")});
    EXPECT_EQ(history(Lifecycle::HistDismissal).size(), 1);
    EXPECT_EQ(rows("SELECT Despedido, Active FROM Employee WHERE ID = 1002"), QStringList{QStringLiteral("1|0")});
}

// Another connection holds the employee (PostgreSQL: his row, read for update; SQLite: the
// database's write lock) longer than the wait: each operation says so and changes nothing.
TEST_P(ConcurrentTransfer, AnOperationThatCannotWaitLongerSaysSoAndChangesNothing)
{
    Db::DbTarget shortWait = m_target;
    shortWait.busyTimeoutMs = 300;
    Db::closeAllConnections();
    Db::setTarget(shortWait);
    const QString busy = BasData::EmployeeBusyText({Employee});
    EXPECT_TRUE(busy.contains(QStringLiteral("employee 1002"))) << qPrintable(busy);
    EXPECT_TRUE(busy.contains(QStringLiteral("nothing was changed"))) << qPrintable(busy);
    setEdition(Edition::Corlanth); // Corlanth says it in Portuguese
    const QString ocupado = BasData::EmployeeBusyText({Employee});
    EXPECT_TRUE(ocupado.contains(QStringLiteral("o funcionário 1002"))) << qPrintable(ocupado);
    EXPECT_TRUE(ocupado.contains(QStringLiteral("nada foi alterado"))) << qPrintable(ocupado);
    setEdition(Edition::Pelmora);

    const std::pair<const char *, std::function<bool(QString *)>> operations[] = {
        {"transfer", [](QString *e) { return transfer(Sul, QStringLiteral("Filial Sul"), e); }},
        {"category change",
         [](QString *e) { return Lifecycle::saveCategoryChange(change(3, QStringLiteral("Gerente")), e) != 0; }},
        {"dismissal", [](QString *e) { return Lifecycle::saveDismissal(dismissal(QStringLiteral("Art. 3")), true, e) != 0; }},
    };
    const auto holdRow = [] {
        Db::Recordset rs;
        return Db::queryForWrite(QStringLiteral("Employee"),
                                 Db::SqlText(QStringLiteral("SELECT ID FROM Employee WHERE ID = ?"), {Employee}), rs)
            .ok;
    };
    for (const auto &[name, operation] : operations) {
        QString error;
        const auto [ok, took] = whileHeld(holdRow, 1500, [&, op = operation] { return op(&error); });
        EXPECT_FALSE(ok) << name;
        EXPECT_EQ(error, busy) << name;
        EXPECT_LT(took, 1400) << name << ": gave up after the wait";
    }
    EXPECT_EQ(rows("SELECT PontoID, CategoryID, Despedido FROM Employee WHERE ID = 1002"), QStringList{QStringLiteral("1|1|0")});
    EXPECT_EQ(rows("SELECT (SELECT COUNT(*) FROM Transferancia) + (SELECT COUNT(*) FROM ModarCategoria) + "
                   "(SELECT COUNT(*) FROM Despedidos) + (SELECT COUNT(*) FROM EmployeeHistory)"),
              QStringList{QStringLiteral("0")});
}

} // namespace
