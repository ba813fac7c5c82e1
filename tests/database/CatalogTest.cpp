// What the catalog reader makes of the engines' own spellings, and how it reports differences.
#include "DialectCatalog.h"

#include <gtest/gtest.h>

using namespace Db;

TEST(CatalogTest, EngineTypesMapToTheCommonSet)
{
    const struct {
        const char *engineType, *common;
    } cases[] = {
        // SQLite's declared types.
        {"INTEGER", "integer"},
        {"SMALLINT", "smallint"},
        {"REAL", "real"},
        {"TEXT", "text"},
        {"BLOB", "blob"},
        {"VARCHAR(40)", "text"},
        // PostgreSQL's, as format_type states them.
        {"integer", "integer"},
        {"smallint", "smallint"},
        {"bigint", "bigint"},
        {"numeric(18,2)", "real"},
        {"double precision", "real"},
        {"date", "text"},
        {"timestamp(0) without time zone", "text"},
        {"time(0) without time zone", "text"},
        {"character varying(50)", "text"},
        {"bytea", "blob"},
        // Anything else stays visible as itself.
        {"boolean", "other:boolean"},
        {"", "other:"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Catalog::commonType(QString::fromLatin1(c.engineType)).toStdString(), c.common) << c.engineType;
}

// normalisedDefault strips engine casts and wrapping parentheses but leaves anything inside quotes
// alone. A cast to a numeric type also drops the quotes, so "'-1'::integer" gives -1, while
// "'T'::text" keeps 'T'. NULL, with or without a cast, ends up the same as having no default: an
// empty string.
TEST(CatalogTest, DefaultsLoseTheEnginesSpelling)
{
    const struct {
        const char *engineDefault, *normalised;
    } cases[] = {
        {"0", "0"},
        {"''", "''"},
        {"''::text", "''"},
        {"'T'::text", "'T'"},
        {"'T'::character varying", "'T'"},
        {"'-1'::integer", "-1"},
        {"'2.5'::numeric(18,2)", "2.5"},
        {"(0)", "0"},
        {"((1))", "1"},
        {"NULL::text", ""},
        {"NULL", ""},
        {"", ""},
        {"'a::b'", "'a::b'"},
        {"'(x)'", "'(x)'"},
        {"(1) + (2)", "(1) + (2)"},
        {"CURRENT_DATE", "CURRENT_DATE"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Catalog::normalisedDefault(QString::fromUtf8(c.engineDefault)).toStdString(), c.normalised) << c.engineDefault;
}

// indexKeys lower-cases each key, drops identifier quotes and DESC, and removes spaces inside
// expressions. It ignores a WHERE clause and returns an empty list when there is no column list.
TEST(CatalogTest, IndexKeysComeFromTheCreateText)
{
    EXPECT_EQ(Catalog::indexKeys(QStringLiteral("CREATE INDEX IX_A ON A (EmployeeID)")),
              QStringList{QStringLiteral("employeeid")});
    EXPECT_EQ(Catalog::indexKeys(QStringLiteral("CREATE UNIQUE INDEX UX ON Attendance (EmployeeID, \"Time\" DESC, MaquinaID)")),
              (QStringList{QStringLiteral("employeeid"), QStringLiteral("time"), QStringLiteral("maquinaid")}));
    EXPECT_EQ(Catalog::indexKeys(QStringLiteral("CREATE UNIQUE INDEX UX ON Department (lower( Name )) WHERE Active = 1")),
              QStringList{QStringLiteral("lower(name)")});
    // The comma inside the quoted ',' must not split keys, so this gives two keys, not three.
    EXPECT_EQ(Catalog::indexKeys(QStringLiteral("CREATE INDEX IX ON T (coalesce(A, ','), B)")),
              (QStringList{QStringLiteral("coalesce(a,',')"), QStringLiteral("b")}));
    EXPECT_TRUE(Catalog::indexKeys(QStringLiteral("CREATE INDEX broken ON T")).isEmpty());
}

namespace {

// nativeType starts as a copy of type, so the two differ only when a test sets one of them itself,
// as the portable-form test does.
CatalogColumn column(const char *name, const char *type, bool notNull = false, const char *def = "", int pk = 0)
{
    CatalogColumn c;
    c.name = QString::fromLatin1(name);
    c.type = QString::fromLatin1(type);
    c.nativeType = c.type;
    c.notNull = notNull;
    c.defaultValue = QString::fromLatin1(def);
    c.primaryKey = pk;
    return c;
}

// The cases below reach into this snapshot by position. tables[0] is config with columns id,
// usrate, irt in that order, and indexes[0] is ix_month_name. Reordering anything here breaks
// those cases.
SchemaSnapshot sample()
{
    SchemaSnapshot s;
    s.tables << CatalogRelation{
        QStringLiteral("config"),
        {column("id", "integer", true, "", 1), column("usrate", "real", true, "1"), column("irt", "text", false, "'T'")},
        {}};
    s.tables << CatalogRelation{
        QStringLiteral("month"), {column("id", "integer", true, "", 1), column("name", "text", true)}, {}};
    // The view column is given only a name, so its other fields keep their defaults.
    CatalogColumn viewCol;
    viewCol.name = QStringLiteral("id");
    s.views << CatalogRelation{QStringLiteral("vwemp"), {viewCol}, QStringLiteral("SELECT e.ID FROM Employee e")};
    s.indexes << CatalogIndex{QStringLiteral("ix_month_name"), QStringLiteral("month"), {QStringLiteral("name")}, false};
    return s;
}

} // namespace

TEST(CatalogTest, EqualSnapshotsShowNoDifference)
{
    EXPECT_TRUE(sample() == sample());
    // The two labels only name the sides in messages. An empty result must match operator==
    // reporting equality.
    EXPECT_TRUE(sample().differences(sample(), QStringLiteral("a"), QStringLiteral("b")).isEmpty());
}

// The receiver is called "fresh" and the argument "upgraded". So a part removed from the changed
// copy is reported as "only in fresh", and one added to it as "only in upgraded".
TEST(CatalogTest, EachDifferenceIsOneReadableLine)
{
    using Change = void (*)(SchemaSnapshot &);
    const struct {
        const char *label;
        Change change;
        const char *line;
    } cases[] = {
        {"a table missing", [](SchemaSnapshot &s) { s.tables.removeLast(); }, "table month: only in fresh"},
        {"a column missing", [](SchemaSnapshot &s) { s.tables[0].columns.removeLast(); },
         "table config, column irt: only in fresh (text default 'T')"},
        {"a column of another type", [](SchemaSnapshot &s) { s.tables[0].columns[1].type = QStringLiteral("integer"); },
         "table config, column usrate: fresh has real not null default 1, upgraded has integer [real] not null default 1"},
        {"a default lost", [](SchemaSnapshot &s) { s.tables[0].columns[2].defaultValue.clear(); },
         "table config, column irt: fresh has text default 'T', upgraded has text"},
        {"columns in another order", [](SchemaSnapshot &s) { s.tables[0].columns.move(1, 2); },
         "table config: columns in another order: fresh (id, usrate, irt), upgraded (id, irt, usrate)"},
        {"a view's text", [](SchemaSnapshot &s) { s.views[0].definition += QStringLiteral(" WHERE 1 = 1"); },
         "view vwemp: definitions differ: fresh \"...SELECT e.ID FROM Employee e...\", upgraded \"...SELECT e.ID FROM Employee e "
         "WHERE 1 = 1...\""},
        {"an index not unique", [](SchemaSnapshot &s) { s.indexes[0].unique = true; },
         "index ix_month_name: fresh has index ix_month_name on month (name), upgraded has unique index ix_month_name on month "
         "(name)"},
        {"an index added",
         [](SchemaSnapshot &s) {
             // An index with an empty name is reported under its table and keys, here
             // config(irt,id).
             s.indexes << CatalogIndex{QString(), QStringLiteral("config"), {QStringLiteral("irt"), QStringLiteral("id")}, true};
         },
         "index config(irt,id): only in upgraded (unique index on config (irt, id))"},
    };
    for (const auto &c : cases) {
        SchemaSnapshot changed = sample();
        c.change(changed);
        EXPECT_FALSE(sample() == changed) << c.label;
        const QStringList lines = sample().differences(changed, QStringLiteral("fresh"), QStringLiteral("upgraded"));
        // ASSERT, not EXPECT, so that lines[0] is never read from an empty list. On failure the
        // message shows every line produced.
        ASSERT_EQ(lines.size(), 1) << c.label << ": " << qPrintable(lines.join(QLatin1Char('\n')));
        EXPECT_EQ(lines[0].toStdString(), c.line) << c.label;
    }
}

// portable() hides differences that are only in native type spelling and in view text. A
// difference in a common field, such as notNull, still counts.
TEST(CatalogTest, ThePortableFormKeepsWhatBothEnginesCanSay)
{
    SchemaSnapshot lite = sample(), pg = sample();
    pg.tables[0].columns[1].nativeType = QStringLiteral("double precision");
    // This text differs from the sample's only in case, whitespace and the trailing semicolon, yet
    // portable() treats the two as equal.
    pg.views[0].definition = QStringLiteral(" SELECT e.id\n   FROM employee e;");
    EXPECT_FALSE(lite == pg);
    EXPECT_TRUE(lite.portable() == pg.portable());
    // A difference in the common terms stays.
    pg.tables[0].columns[1].notNull = false;
    EXPECT_FALSE(lite.portable() == pg.portable());
}
