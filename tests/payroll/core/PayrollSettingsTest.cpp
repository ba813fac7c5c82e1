// The payroll settings without a window: how their boxes read numbers, what Config, the brackets
// and the categories read as, and what each statement and the bracket save write.
#include "PayrollSettings.h"
#include "BasSecurity.h"
#include "Db.h"
#include "TestDatabase.h"
#include "TestLogin.h"

#include <functional>

using namespace Db;

// Lets googletest print a Money as its decimal text when a comparison fails.
void PrintTo(const Money &m, std::ostream *os)
{
    *os << m.toDecimal().toStdString();
}

namespace {

// The optional from fromDecimal is unwrapped with value(), so a literal that does not read throws
// instead of yielding an amount; pass only well-formed texts.
Money kz(const char *text)
{
    return Money::fromDecimal(QString::fromLatin1(text)).value();
}

// Each text goes through both readers, and a null expectation means that reader refuses it. The
// two columns differ only on 0.125, which is a number but has too many places for an amount, and
// on 9999999999999.99, which is refused as a number but read as an amount.
TEST(PayrollSettingsNumbers, OnlyAWholeTextOfDigitsReads)
{
    const struct {
        const char *text;
        const char *number; // nullptr: refused
        const char *amount; // nullptr: refused
    } cases[] = {
        {"3500.75", "3500.75", "3500.75"},
        {" 12.5 ", "12.5", "12.5"},
        {".5", "0.5", "0.5"},
        {"5.", "5", "5"},
        {"+7", "7", "7"},
        {"-5", "-5", "-5"},          // read; the windows refuse it themselves
        {"0.125", "0.125", nullptr}, // a factor keeps its places; an amount takes two decimals at most
        {"", nullptr, nullptr},
        {"abc", nullptr, nullptr},
        {"12a", nullptr, nullptr},
        {"1,000", nullptr, nullptr},
        {"12,50", nullptr, nullptr},
        {"1e3", nullptr, nullptr},
        {"1 000", nullptr, nullptr},
        {"9999999999999.99", nullptr, "9999999999999.99"}, // the most a money column keeps
        {"10000000000000", nullptr, nullptr},              // beyond it
        {"99999999999999999999", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Decimal> number = PayrollSettings::readNumber(QString::fromLatin1(c.text));
        // ASSERT rather than EXPECT, so the first wrong accept or refuse ends the test;
        // SCOPED_TRACE names the text that did it.
        ASSERT_EQ(number.has_value(), c.number != nullptr);
        if (number) {
            EXPECT_EQ(*number, Decimal::fromString(QString::fromLatin1(c.number)).value());
        }
        const std::optional<Money> amount = PayrollSettings::readAmount(QString::fromLatin1(c.text));
        ASSERT_EQ(amount.has_value(), c.amount != nullptr);
        if (amount) {
            EXPECT_EQ(*amount, kz(c.amount));
        }
    }
}

// The flag chooses the given currency text; without it the amount is followed by " $". Two
// decimals are always shown, and a zero amount shows as ".00" with no leading digit.
TEST(PayrollSettingsNumbers, BaseSalariesShowGroupedWithTheEditionsMoney)
{
    using namespace PayrollSettings;
    EXPECT_EQ(baseSalaryText(Money(), false, QStringLiteral("Kz")), QStringLiteral(".00 $"));
    EXPECT_EQ(baseSalaryText(kz("845000.5"), true, QStringLiteral("Kz")), QStringLiteral("845,000.50 Kz"));
    EXPECT_EQ(baseSalaryText(kz("1250000"), false, QStringLiteral("Kz")), QStringLiteral("1,250,000.00 $"));
    EXPECT_EQ(baseSalaryText(kz("1250000"), true, QStringLiteral("Kz")), QStringLiteral("1,250,000.00 Kz"));
}

// Four categories and three income-tax brackets, written out of ID order.
class PayrollSettingsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal failure or an engine skipped in the base SetUp leaves no database to fill.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Estagiário's zero base salary is what categoryCondition later leaves out of the
        // printout.
        run(QStringLiteral("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Gerente', 845000.5), (2, 'Caixa', 150000), "
                           "(3, 'Estagiário', 0), (4, 'Director geral', 1250000)"));
        // From and To go through the dialect's quoting because both are SQL keywords. The rows are
        // written 3, 1, 2 so that reading in ID order has something to sort.
        run(QStringLiteral("INSERT INTO IRT (ID, %1, %2, Percentage, Valor) VALUES (3, 70000, 100000, 10, 3000), "
                           "(1, 0, 34450, 0, 0), (2, 34450, 70000, 7.5, 0)")
                .arg(dialect().quote(QStringLiteral("From")), dialect().quote(QStringLiteral("To"))));
        // The IDs above were given explicitly, so the identity is resynced. The bracket test then
        // expects a newly saved bracket to get an ID above 3.
        resyncIdentity(QStringLiteral("IRT"));
        // Logs in as user 1 holding only the settings right.
        TestLogin::logIn({.id = 1, .rights = {int(PayrollSettings::settingsRight())}});
    }
    void TearDown() override
    {
        // Clears the login before the base teardown so the next test starts logged out.
        BasSecurity::ResetLoginState();
        DbTest::TearDown();
    }
    // A write of the settings that must succeed.
    static void write(const std::function<bool(QString *)> &w)
    {
        QString error;
        ASSERT_TRUE(w(&error)) << qPrintable(error);
    }

    static void run(const QString &sql, const QVariantList &params = {})
    {
        const Result r = exec(SqlText(sql, params));
        ASSERT_TRUE(r.ok) << qPrintable(r.error) << "\n" << qPrintable(sql);
    }
    static void run(const SqlText &sql)
    {
        const Result r = exec(sql);
        ASSERT_TRUE(r.ok) << qPrintable(r.error) << "\n" << qPrintable(sql.text);
    }
    // The column name is pasted into the SQL text, so only constant names belong here. The read is
    // exact so that money compares to the cent.
    static QVariant config(const char *column)
    {
        return scalar(SqlText(QStringLiteral("SELECT %1 FROM Config").arg(QString::fromLatin1(column))), nullptr, Numbers::Exact);
    }
    static int count(const char *sql) { return scalar(SqlText(QString::fromLatin1(sql))).toInt(); }
    static QString bracket(const PayrollSettings::Bracket &b)
    {
        // For example, bracket 2 reads "2: 34450 to 70000, 7.5 % + 0".
        return QStringLiteral("%1: %2 to %3, %4 % + %5")
            .arg(b.id)
            .arg(b.from.toPlain(), b.to.toPlain(), b.percentage.toString(), b.valor.toPlain());
    }
};

TEST_P(PayrollSettingsTest, ConfigReadsAsTheWindowShowsIt)
{
    // Each case writes IRT, SS and Child, then checks the flags and the bono text that readConfig
    // derives from them.
    const struct {
        const char *irt, *ss; // nullptr: NULL
        const char *child;
        bool irtBase, ssBase;
        const char *bonoText;
    } cases[] = {
        {"B", "B", "0", true, true, ""},
        {"b", "X", "2", false, false, "2"}, // 'B' exactly is the base salary
        {"T", "B", "1500.5", false, true, "1500.5"},
        {nullptr, nullptr, "0", false, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.irt ? c.irt : "NULL");
        // A null pointer becomes a NULL parameter, so the NULL case is really stored as NULL.
        run(QStringLiteral("UPDATE Config SET IRT = ?, SS = ?, Child = ?"),
            {c.irt ? QVariant(QString::fromLatin1(c.irt)) : QVariant(), c.ss ? QVariant(QString::fromLatin1(c.ss)) : QVariant(),
             QVariant(kz(c.child))});
        PayrollSettings::Config config;
        QString error;
        ASSERT_TRUE(PayrollSettings::readConfig(config, &error)) << qPrintable(error);
        // Only an exact 'B' sets a flag, so 'b', 'X', 'T' and NULL all read as false. The bono
        // text is empty when Child is 0 and otherwise is Child's plain text, e.g. "1500.5".
        EXPECT_EQ(config.irtFromBase, c.irtBase);
        EXPECT_EQ(config.ssFromBase, c.ssBase);
        EXPECT_EQ(config.child, kz(c.child));
        EXPECT_EQ(config.bonoText, QString::fromLatin1(c.bonoText));
        // The expected SS percentage of 3 is the same in every case, because this test never
        // writes to the SS table.
        EXPECT_EQ(config.ssPercentage, QStringLiteral("3"));
    }
}

TEST_P(PayrollSettingsTest, BracketsReadInIdOrderAndCategoriesByName)
{
    QList<PayrollSettings::Bracket> brackets;
    QString error;
    ASSERT_TRUE(PayrollSettings::readBrackets(brackets, &error)) << qPrintable(error);
    QStringList got;
    for (const PayrollSettings::Bracket &b : brackets)
        got << bracket(b);
    // Expected in ID order even though SetUp inserted the rows as 3, 1, 2.
    EXPECT_EQ(got, (QStringList{"1: 0 to 34450, 0 % + 0", "2: 34450 to 70000, 7.5 % + 0", "3: 70000 to 100000, 10 % + 3000"}));
    const std::optional<PayrollSettings::Bracket> two = PayrollSettings::readBracket(2, &error);
    ASSERT_TRUE(two.has_value()) << qPrintable(error);
    EXPECT_EQ(bracket(*two), got[1]);
    // An ID with no row gives an empty optional rather than a default bracket.
    EXPECT_FALSE(PayrollSettings::readBracket(9, &error).has_value());

    QList<PayrollSettings::Category> categories;
    ASSERT_TRUE(PayrollSettings::readCategories(categories, &error)) << qPrintable(error);
    QStringList names;
    for (const PayrollSettings::Category &c : categories)
        names << QStringLiteral("%1 %2 %3").arg(c.id).arg(c.name, c.baseSalary.toPlain());
    // Sorted by name, so Director geral (ID 4) comes before Estagiário (ID 3).
    EXPECT_EQ(names, (QStringList{"2 Caixa 150000", "4 Director geral 1250000", "3 Estagiário 0", "1 Gerente 845000.5"}));

    // The category printout: the categories with a base salary, by name.
    Recordset rs;
    // The condition is appended to a plain SELECT. It keeps only categories with a nonzero base
    // salary, which drops Estagiário.
    ASSERT_TRUE(query(SqlText(QStringLiteral("SELECT Name FROM Category")) + PayrollSettings::categoryCondition(), rs));
    names.clear();
    for (int r = 0; r < rs.rowCount(); ++r)
        names << rs.value(r, 0).toString();
    EXPECT_EQ(names, (QStringList{"Caixa", "Director geral", "Gerente"}));

    // Corlanth's currency code: none before the column exists.
    EXPECT_EQ(PayrollSettings::currencyCode(), QString());
    // Adds the column at run time, because currencyCode reads as empty while it is absent. The
    // stored ' Kz ' comes back trimmed.
    run(QStringLiteral("ALTER TABLE Config ADD COLUMN CurrencyCode VARCHAR(10)"));
    run(QStringLiteral("UPDATE Config SET CurrencyCode = ' Kz '"));
    EXPECT_EQ(PayrollSettings::currencyCode(), QStringLiteral("Kz"));
}

TEST_P(PayrollSettingsTest, EachWriteStoresItsOneValue)
{
    using namespace PayrollSettings;
    // Both flags start as 'T' so each setter's single change shows: setting IRT leaves SS at 'T'.
    run(QStringLiteral("UPDATE Config SET IRT = 'T', SS = 'T', Child = 0"));
    write([](QString *e) { return setIrtFromBase(true, e); });
    EXPECT_EQ(config("IRT").toString(), QStringLiteral("B"));
    EXPECT_EQ(config("SS").toString(), QStringLiteral("T"));
    write([](QString *e) { return setSsFromBase(true, e); });
    write([](QString *e) { return setIrtFromBase(false, e); });
    EXPECT_EQ(config("IRT").toString(), QStringLiteral("T"));
    EXPECT_EQ(config("SS").toString(), QStringLiteral("B"));
    write([](QString *e) { return setChild(kz("3500.75"), e); });
    EXPECT_EQ(Money::fromDb(config("Child")), kz("3500.75"));

    // A second SS row is added so the check can show that setSsPercentage updates every row,
    // giving a count of 2.
    run(QStringLiteral("INSERT INTO SS (Percentage) VALUES (4)"));
    write([](QString *e) { return setSsPercentage(Decimal::fromParts(125, 1), e); });
    EXPECT_EQ(count("SELECT COUNT(*) FROM SS WHERE Percentage = 12.5"), 2); // every row

    write([](QString *e) { return deleteBracket(2, e); });
    EXPECT_EQ(count("SELECT COUNT(*) FROM IRT"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IRT WHERE ID = 2"), 0);

    // Category 1 is read back too, to show that only the given ID changed.
    write([](QString *e) { return setBaseSalary(2, kz("162500.25"), e); });
    EXPECT_EQ(Money::fromDb(scalar(SqlText("SELECT BaseSalary FROM Category WHERE ID = 2"), nullptr, Numbers::Exact)),
              kz("162500.25"));
    EXPECT_EQ(Money::fromDb(scalar(SqlText("SELECT BaseSalary FROM Category WHERE ID = 1"), nullptr, Numbers::Exact)),
              kz("845000.5"));
}

TEST_P(PayrollSettingsTest, ABracketIsAddedOrUpdatedAndAVanishedOneChangesNothing)
{
    // ID 0 makes saveBracket insert, and it writes the new ID back into b. The bounds are
    // deliberately reversed (250000 to 100000) and are stored as given.
    PayrollSettings::Bracket b{0, kz("250000"), kz("100000"), Decimal::fromParts(125, 1), kz("9500.25")};
    QString error;
    ASSERT_TRUE(PayrollSettings::saveBracket(b, &error)) << qPrintable(error);
    EXPECT_GT(b.id, 3);
    const int id = b.id;
    EXPECT_EQ(bracket(PayrollSettings::readBracket(id, &error).value()),
              QStringLiteral("%1: 250000 to 100000, 12.5 % + 9500.25").arg(id)); // as typed, bounds reversed too

    // Saving again with the ID now set updates that row: the count stays 4 and only Valor changes.
    b.valor = Money();
    ASSERT_TRUE(PayrollSettings::saveBracket(b, &error)) << qPrintable(error);
    EXPECT_EQ(b.id, id);
    EXPECT_EQ(bracket(PayrollSettings::readBracket(id, &error).value()),
              QStringLiteral("%1: 250000 to 100000, 12.5 % + 0").arg(id));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IRT"), 4);

    // Deleted on another workstation while it was open.
    run(QStringLiteral("DELETE FROM IRT WHERE ID = 2"));
    PayrollSettings::Bracket gone{2, kz("1"), kz("2"), Decimal(3), kz("4")};
    error.clear();
    EXPECT_FALSE(PayrollSettings::saveBracket(gone, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM IRT"), 3);
}

// Runs every TEST_P above once on each database engine.
HR_INSTANTIATE_ENGINES(PayrollSettingsTest);

} // namespace
