// The branches and their staffing without a window (PontoData): the maximum an operator types
// and the rows each filter of the staffing printout chooses.
#include "PontoData.h"
#include "Db.h"
#include "TestDatabase.h"

#include <limits>
#include <set>
#include <tuple>

namespace {

// Only a plain run of digits, with surrounding spaces allowed, that fits in an int gives a
// maximum. For example, "2147483647" is accepted but "2147483648" gives no value. Signs, decimals,
// trailing text, an empty answer and digits of another script also give no value.
TEST(PontoDataMaximum, IsAWholeNumberFromZeroUp)
{
    const struct {
        const char *answer;
        std::optional<int> maximum;
    } cases[] = {
        {"12", 12},
        {" 15 ", 15},
        {"0", 0},
        {"2147483647", std::numeric_limits<int>::max()},
        {"2147483648", std::nullopt},
        {"99999999999", std::nullopt},
        {"abc", std::nullopt},
        {"-3", std::nullopt},
        {"+3", std::nullopt},
        {"2.5", std::nullopt},
        {"7; DELETE FROM Ponto", std::nullopt},
        {"", std::nullopt},
        {"٣", std::nullopt}, // digits of another script
    };
    for (const auto &c : cases)
        EXPECT_EQ(PontoData::parseMaximum(QString::fromUtf8(c.answer)), c.maximum) << c.answer;
}

using Key = std::tuple<int, int, int>; // branch, category, diff

// Sede: Motorista 2 of 2, Guarda 1 of 3, Cozinheiro 1 without a maximum. Lobito: Motorista 2 of
// 1, Guarda none, Cozinheiro 0 of 4. Huambo: Motorista 0 of 5.
class PontoDataTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Nothing is inserted when the engine's database could not be made or the engine is
        // skipped.
        if (HasFatalFailure() || IsSkipped())
            return;
        run("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (1, 'Sede', 1), (2, 'Lobito', 0), (3, 'Huambo', 0)");
        run("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Motorista', 185000), (2, 'Guarda', 120000), "
            "(3, 'Cozinheiro', 150000)");
        run("INSERT INTO Ponto_Category (PontoID, CategoryID, MaxAllowed) VALUES (1, 1, 2), (1, 2, 3), (2, 1, 1), (2, 3, 4), "
            "(3, 1, 5)");
        // Gil (107) is dismissed and Hugo (108) inactive, and the expected diffs count neither.
        // Lobito's Motorista diff is 1 - 2 = -1, leaving out Gil. Sede's Guarda diff is 3 - 1 = 2,
        // leaving out Hugo.
        run("INSERT INTO Employee (ID, Name, PontoID, CategoryID, Active, Despedido) VALUES "
            "(101, 'Ana', 1, 1, 1, 0), (102, 'Bruno', 1, 1, 1, 0), (103, 'Carla', 1, 2, 1, 0), "
            "(104, 'Dinis', 1, 3, 1, 0), (105, 'Elsa', 2, 1, 1, 0), (106, 'Fausto', 2, 1, 1, 0), "
            "(107, 'Gil', 2, 1, 1, 1), (108, 'Hugo', 1, 2, 0, 0)");
    }
    static void run(const char *sql)
    {
        const Db::Result r = Db::exec(Db::SqlText(QString::fromUtf8(sql)));
        ASSERT_TRUE(r.ok) << qPrintable(r.error) << "\n" << sql;
    }
};

// The filter index follows the order of filterEntries: 0 is "= 0", 1 "> 0", 2 "< 0", 3 "<> 0" and
// 4 all. Each row's diff is the maximum minus the staff counted. Sede's Cozinheiro has no maximum,
// so its diff is 0 - 1 = -1. Lobito's Guarda has neither a maximum nor staff and still shows at
// diff 0.
TEST_P(PontoDataTest, EachFilterChoosesItsRowsOfTheStaffingReport)
{
    EXPECT_EQ(PontoData::filterEntries(), (QStringList{"Dif. = 0", "Dif. > 0", "Dif. < 0", "Dif. <> 0", "All data"}));
    const struct {
        int filter;
        QList<int> categories;
        std::set<Key> rows;
    } cases[] = {
        {0, {1, 2, 3}, {{1, 1, 0}, {2, 2, 0}}},
        {1, {1, 2, 3}, {{1, 2, 2}, {2, 3, 4}}},
        {2, {1, 2, 3}, {{1, 3, -1}, {2, 1, -1}}},
        {3, {1, 2, 3}, {{1, 2, 2}, {1, 3, -1}, {2, 1, -1}, {2, 3, 4}}},
        {4, {1, 2, 3}, {{1, 1, 0}, {1, 2, 2}, {1, 3, -1}, {2, 1, -1}, {2, 2, 0}, {2, 3, 4}}},
        {4, {1, 3}, {{1, 1, 0}, {1, 3, -1}, {2, 1, -1}, {2, 3, 4}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filter);
        Db::Recordset rs;
        // Only branches 1 and 2 are passed, so Huambo's Motorista row (5 - 0 = 5) never appears.
        // The last case leaves out category 2, so both Guarda rows go.
        ASSERT_TRUE(Db::query(Db::SqlText(QStringLiteral("SELECT ID, CategoryID, diff FROM VwPontoDetail")) +
                                  PontoData::printCondition({1, 2}, c.categories, c.filter),
                              rs));
        std::set<Key> rows;
        for (int r = 0; r < rs.rowCount(); ++r)
            rows.insert({rs.value(r, 0).toInt(), rs.value(r, 1).toInt(), rs.value(r, 2).toInt()});
        EXPECT_EQ(rows, c.rows);
    }
}

HR_INSTANTIATE_ENGINES(PontoDataTest);

} // namespace
