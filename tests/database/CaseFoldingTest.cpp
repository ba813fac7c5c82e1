// Names match without regard to case for every letter, on both engines: SQLite's own lower()
// folds only A to Z, so the dialect's match folds through a function of our own there, which the
// sqlite3 shell gets from the hr_functions extension.
#include "ColumnTexts.h"
#include "Db.h"
#include "ServerFunctions.h"
#include "TestDatabase.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

using namespace Db;

class CaseFolding : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(exec(dialect().expandDdl(QStringLiteral("CREATE TABLE Person (ID {pk}, Name {text})"))).ok);
        const QStringList names{
            "MARIA DA CONCEIÇÃO NETO", "Ana Conceição Lopes", "conceição dias", "Álvaro Pinto",
            "ÁLVARO SEBASTIÃO",        "álvaro mendes",       "Ângela Faria",   "ÂNGELA COSTA",
            "João Baptista",           "JOÃO ÉVORA",          "joão ângela",    "Conceicao Sem Acento",
            "Alvaro Sem Acento",       "Joao Sem Til",        "Ölaf Ünger",
        };
        for (const QString &n : names)
            ASSERT_TRUE(insert(SqlText(QStringLiteral("INSERT INTO Person (Name) VALUES (?)"), {n})).ok);
    }

    // The names whose Name contains text, matched as the search box and the pickers match.
    QStringList matching(const QString &text)
    {
        return columnTexts(SqlText(QStringLiteral("SELECT Name FROM Person WHERE ") +
                                       dialect().likeInsensitive(QStringLiteral("Name")) + QStringLiteral(" ORDER BY ID"),
                                   {QLatin1Char('%') + text + QLatin1Char('%')}));
    }
};
HR_INSTANTIATE_ENGINES(CaseFolding);

TEST_P(CaseFolding, AccentedNamesMatchInEveryCase)
{
    const QStringList conceicao{"MARIA DA CONCEIÇÃO NETO", "Ana Conceição Lopes", "conceição dias"};
    const QStringList alvaro{"Álvaro Pinto", "ÁLVARO SEBASTIÃO", "álvaro mendes"};
    const QStringList angela{"Ângela Faria", "ÂNGELA COSTA", "joão ângela"};
    const QStringList joao{"João Baptista", "JOÃO ÉVORA", "joão ângela"};
    const struct {
        const char *text;
        QStringList names;
    } cases[] = {
        {"CONCEIÇÃO", conceicao},
        {"conceição", conceicao},
        {"Conceição", conceicao},
        {"ÁLVARO", alvaro},
        {"álvaro", alvaro},
        {"Ângela", angela},
        {"ÂNGELA", angela},
        {"ângela", angela},
        {"JOÃO", joao},
        {"joão", joao},
        {"SEBASTIÃO", {"ÁLVARO SEBASTIÃO"}},
        {"évora", {"JOÃO ÉVORA"}},
        {"ÖLAF ÜNGER", {"Ölaf Ünger"}},
        // Letters match their own case forms only: no accent is taken away.
        {"CONCEICAO", {"Conceicao Sem Acento"}},
        {"alvaro", {"Alvaro Sem Acento"}},
        {"", {}},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QStringList got = matching(text);
        if (text.isEmpty())
            EXPECT_EQ(got.size(), 15); // every name
        else
            EXPECT_EQ(got, c.names) << qPrintable(text);
    }
    // NULL stays NULL; numbers and plain text fold as text.
    EXPECT_TRUE(scalar(SqlText(QStringLiteral("SELECT ") + dialect().foldCase(QStringLiteral("NULL")))).isNull());
    EXPECT_EQ(scalar(SqlText(QStringLiteral("SELECT ") + dialect().foldCase(QStringLiteral("?")),
                             {QStringLiteral("ÇÃÕÉÊÍÓÔÚÀ ABC 12")}))
                  .toString(),
              QStringLiteral("çãõéêíóôúà abc 12"));
}

TEST_P(CaseFolding, TenThousandNamesAreSearchedQuickly)
{
    // The employee list of a large company: the search reads every name, and folds each one.
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM Person")).ok);
    Transaction tx;
    ASSERT_TRUE(tx.isActive());
    for (int i = 0; i < 10000; ++i)
        ASSERT_TRUE(exec(SqlText(QStringLiteral("INSERT INTO Person (Name) VALUES (?)"),
                                 {QStringLiteral("Funcionário %1 da Conceição Ângelo São João").arg(i)}))
                        .ok);
    ASSERT_TRUE(tx.commit());
    QElapsedTimer t;
    t.start();
    Recordset rs;
    ASSERT_TRUE(
        query(SqlText(QStringLiteral("SELECT COUNT(*) FROM Person WHERE ") + dialect().likeInsensitive(QStringLiteral("Name")),
                      {QStringLiteral("%CONCEIÇÃO ÂNGELO%")}),
              rs));
    EXPECT_EQ(rs.value(0, 0).toInt(), 10000);
    EXPECT_LT(t.elapsed(), 1000) << "ms to search 10,000 names";
}

// The folding of every code point is Qt's simple case folding, which the table was made from.
TEST_P(CaseFolding, EveryCodePointFoldsAsQtFoldsIt)
{
    if (engine() != Engine::SQLite)
        GTEST_SKIP() << "engine-independent: run once";
    int differences = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        if (ServerFunctions::caseFold(c) != QChar::toCaseFolded(c) && ++differences <= 5)
            ADD_FAILURE() << std::hex << "U+" << unsigned(c);
    }
    EXPECT_EQ(differences, 0);
    // Texts: multi-byte letters, and bytes that are no UTF-8 pass unchanged.
    EXPECT_EQ(ServerFunctions::caseFold(std::string_view("ÂNGELA ÉVORA Ω ẞ")), "ângela évora ω ß");
    const std::string broken("A\xC3\x28Z\xFF\xE2\x82", 7);
    EXPECT_EQ(ServerFunctions::caseFold(broken), std::string("a\xC3\x28z\xFF\xE2\x82", 7));
}

// The sqlite3 shell with the hr_functions extension folds as the programs do.
TEST_P(CaseFolding, TheSqliteShellAgreesWithTheExtension)
{
    if (engine() != Engine::SQLite)
        GTEST_SKIP() << "the shell reads SQLite files";
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    ASSERT_FALSE(shell.isEmpty()) << "the sqlite3 shell is not installed (scripts/install-deps installs it)";
    const QString path = m_target.path;
    closeAllConnections();
    QProcess p;
    p.start(shell, {QStringLiteral("-batch"), QStringLiteral("-bail"), path});
    ASSERT_TRUE(p.waitForStarted(30000));
    const QString sql = QStringLiteral(".load \"%1\"\nSELECT Name FROM Person WHERE %2 ORDER BY ID;\n")
                            .arg(QStringLiteral(HR_FUNCTIONS_EXTENSION),
                                 dialect().likeInsensitive(QStringLiteral("Name")).replace(QLatin1Char('?'), "'%JOÃO%'"));
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), QString());
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{"João Baptista", "JOÃO ÉVORA", "joão ângela"}));
}

// "%" and "_" are the match's wildcards; a backslash is a character like any other, on both
// engines (PostgreSQL's LIKE would take it as its escape character).
TEST_P(CaseFolding, ABackslashStandsForItselfAndPercentAndUnderscoreStayWildcards)
{
    for (const char *n : {"C:\\DADOS\\ANA", "50% DESCONTO", "A_B SILVA", "AXB SILVA", "Sem Barra"})
        ASSERT_TRUE(insert(SqlText(QStringLiteral("INSERT INTO Person (Name) VALUES (?)"), {QString::fromUtf8(n)})).ok);
    const struct {
        const char *text;
        QStringList names;
    } cases[] = {
        {"\\", {"C:\\DADOS\\ANA"}},
        {"dados\\ana", {"C:\\DADOS\\ANA"}},
        {"\\%", {"C:\\DADOS\\ANA"}}, // a backslash, then anything: no literal "%"
        {"\\ %_", {}},
        {"0%d", {"50% DESCONTO"}},
        {"a_b", {"A_B SILVA", "AXB SILVA"}},
        {"\\_", {"C:\\DADOS\\ANA"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(matching(QString::fromUtf8(c.text)), c.names) << c.text;
}
