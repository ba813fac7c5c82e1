// The XML rowset writer: what each value becomes, how columns are described, and that another
// reader of the format gets the rows back.
#include "RowsetXml.h"
#include "AdoRowsetReader.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlField>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using RowsetXml::Column;
using RowsetXml::Type;

TEST(RowsetXmlValueText, EachTypeWritesItsValueAsTheFormatWants)
{
    // The fourth value, 2, is the scale: the double 131250.0 is padded to "131250.00", while the
    // string "1234567.50" and the integer 7 keep their own digits. The 18 is the same length that
    // columnsOf copies from a QSqlField whose length is 18.
    const Column numeric{QStringLiteral("NETUSD"), Type::Numeric, 18, 2};
    // The expected text is a UTF-8 char pointer that the loop turns into a QString with fromUtf8,
    // so the accented case "Armazém" compares correctly. Streaming c.text after the check names
    // the failing case in the output.
    const struct {
        Column column;
        QVariant value;
        const char *text;
    } cases[] = {
        {numeric, QStringLiteral("1234567.50"), "1234567.50"},           // an exact decimal stays as it is
        {numeric, 131250.0, "131250.00"},                                // a double gets the column's scale
        {numeric, QStringLiteral("1e3"), "1000.00"},                     // not a plain decimal: read as a number
        {numeric, 7, "7"},                                               // an integer stays an integer
        {{QStringLiteral("Base"), Type::Float}, 257660.42, "257660.42"}, // fewest digits that read back
        {{QStringLiteral("Rate"), Type::Float}, 0.1 + 0.2, "0.30000000000000004"},
        {{QStringLiteral("ID"), Type::Int}, 12, "12"},
        {{QStringLiteral("ID"), Type::BigInt}, qlonglong(9000000000), "9000000000"},
        {{QStringLiteral("D"), Type::Date}, QDate(2024, 3, 9), "2024-03-09"},
        {{QStringLiteral("T"), Type::DateTime}, QDateTime(QDate(2024, 3, 9), QTime(8, 5)), "2024-03-09T08:05:00"},
        {{QStringLiteral("T"), Type::DateTime}, QStringLiteral("2024-03-09 08:05:00"), "2024-03-09T08:05:00"},
        {{QStringLiteral("H"), Type::Time}, QTime(17, 30, 1), "17:30:01"},
        {{QStringLiteral("B"), Type::Boolean}, true, "True"},
        {{QStringLiteral("B"), Type::Boolean}, false, "False"},
        {{QStringLiteral("P"), Type::Binary}, QByteArray("\x01\xff", 2), "01ff"},
        {{QStringLiteral("S"), Type::String}, QStringLiteral("Armazém \"A\" & <B>"), "Armazém \"A\" & <B>"},
        {{QStringLiteral("S"), Type::String}, 131250.5, "131250.5"}, // SQLite: a number in a text column
    };
    for (const auto &c : cases)
        EXPECT_EQ(RowsetXml::valueText(c.column, c.value), QString::fromUtf8(c.text)) << c.text;
}

// Writing with toXml and reading with the separate AdoRowset reader checks the schema and the rows
// against a reader other than the writer itself.
TEST(RowsetXmlDocument, AnotherReaderGetsTheColumnsAndRowsBackAndNullsAreLeftOut)
{
    // Names that cannot be attributes (a blank, a repeated name, the reserved xml prefix) keep
    // their real name in the schema.
    const QList<Column> columns = {
        {QStringLiteral("ID"), Type::Int},
        {QStringLiteral("Name"), Type::String},
        {QStringLiteral("NETUSD"), Type::Numeric, 18, 2},
        {QStringLiteral("Falta P"), Type::Float},
        {QStringLiteral("ID"), Type::Int},
        {QStringLiteral("xmlNote"), Type::String},
        {QStringLiteral("Pago"), Type::Date},
    };
    // Row one holds the control character \x01, which the expected Name leaves out. Row two holds
    // plain Null QVariants and also a typed Null double. The key count on row two shows that both
    // kinds are treated as Null.
    const QList<QVariantList> rows = {
        {12, QStringLiteral("Zeca \"o Grande\" & <filhos>\nLuanda\t\x01!"), QStringLiteral("1257660.42"), 1500.5, 1,
         QStringLiteral("n"), QDate(2024, 3, 28)},
        {7, QStringLiteral("Ana Conceição € \U0001F600"), QVariant(), QVariant(QMetaType(QMetaType::Double)), 2, QVariant(),
         QVariant()},
    };
    // AdoRowset::read reports failure through ok() and error, so the ASSERT on the next line
    // prints the reader's own message.
    const AdoRowset back = AdoRowset::read(RowsetXml::toXml(columns, rows));
    ASSERT_TRUE(back.ok()) << qPrintable(back.error);
    ASSERT_EQ(back.columns.size(), columns.size());
    // The names of the reported types differ from the writer's: Numeric comes back as "number",
    // Float as "float", BigInt is absent and Date stays "date".
    const QStringList types = {"int", "string", "number", "float", "int", "string", "date"};
    for (int i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(back.columns[i].name, columns[i].name) << i;
        // The column number is one-based: the column at index 0 has number 1.
        EXPECT_EQ(back.columns[i].number, i + 1);
        EXPECT_EQ(back.columns[i].type, types[i]) << i;
    }
    EXPECT_EQ(back.columns[3].attribute, QStringLiteral("c3"));
    EXPECT_EQ(back.columns[4].attribute, QStringLiteral("c4"));
    EXPECT_EQ(back.columns[5].attribute, QStringLiteral("c5"));
    ASSERT_EQ(back.rows.size(), 2);
    // The repeated name maps back to one key; compare the rest by name.
    // Line breaks and tabs come back; a control character XML cannot hold is left out.
    EXPECT_EQ(back.rows[0].value(QStringLiteral("Name")), QStringLiteral("Zeca \"o Grande\" & <filhos>\nLuanda\t!"));
    EXPECT_EQ(back.rows[0].value(QStringLiteral("NETUSD")), QStringLiteral("1257660.42"));
    // The double 1500.5 is a Float column, so it comes back with the fewest digits that read back,
    // "1500.5", with no padding.
    EXPECT_EQ(back.rows[0].value(QStringLiteral("Falta P")), QStringLiteral("1500.5"));
    EXPECT_EQ(back.rows[0].value(QStringLiteral("Pago")), QStringLiteral("2024-03-28"));
    // The two ID columns, 7 and 2, collapse into the single key "ID". So a count of 2 also depends
    // on the repeated-name rule, and not only on the Nulls being dropped.
    EXPECT_EQ(back.rows[1].keys().size(), 2) << "only ID and Name: Nulls are left out";
    EXPECT_EQ(back.rows[1].value(QStringLiteral("Name")),
              QStringLiteral("Ana Conceição € \U0001F600")); // UTF-8 of 2, 3 and 4 bytes
    EXPECT_FALSE(back.rows[1].contains(QStringLiteral("NETUSD")));
}

TEST(RowsetXmlDocument, NoRowsGiveTheSchemaAndAnEmptyDataElement)
{
    // An empty row list still produces a full schema for both columns.
    const QByteArray xml = RowsetXml::toXml({{QStringLiteral("ID"), Type::Int}, {QStringLiteral("Name"), Type::String}}, {});
    const AdoRowset back = AdoRowset::read(xml);
    ASSERT_TRUE(back.ok()) << qPrintable(back.error);
    EXPECT_EQ(back.columns.size(), 2);
    // sawData is true with no rows: the data element is written and read even when it is empty.
    EXPECT_TRUE(back.sawData);
    EXPECT_TRUE(back.rows.isEmpty());
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << xml.left(60).constData();
}

TEST(RowsetXmlColumnsOf, TypesComeFromTheEngineElseFromTheFirstValue)
{
    QSqlRecord record;
    record.append(QSqlField(QStringLiteral("ID"), QMetaType(QMetaType::Int)));
    QSqlField money(QStringLiteral("NETUSD"), QMetaType(QMetaType::Double));
    money.setLength(18);
    money.setPrecision(2);
    record.append(money);
    record.append(QSqlField(QStringLiteral("Rate"), QMetaType(QMetaType::Double)));
    // No engine type here, and row one's value is Null. The BigInt comes from row two's
    // qlonglong(3), so a Null value does not settle the type.
    record.append(QSqlField(QStringLiteral("BancoID"), QMetaType())); // an expression on SQLite
    record.append(QSqlField(QStringLiteral("Nothing"), QMetaType())); // and one that is always Null
    record.append(QSqlField(QStringLiteral("Day"), QMetaType(QMetaType::QDate)));
    // "Day" keeps Date even though both of its values are invalid QDates. "Nothing" has no engine
    // type and only Nulls, and it ends up as String.
    const QList<QVariantList> rows = {{1, 2.0, 1.5, QVariant(), QVariant(), QDate()},
                                      {2, 3.0, 1.5, qlonglong(3), QVariant(), QDate()}};
    // Both NETUSD and Rate are engine Doubles. Only NETUSD, which has a length and a precision,
    // becomes Numeric 18,2; Rate, without them, becomes Float.
    const QList<Column> expected = {
        {QStringLiteral("ID"), Type::Int},         {QStringLiteral("NETUSD"), Type::Numeric, 18, 2},
        {QStringLiteral("Rate"), Type::Float},     {QStringLiteral("BancoID"), Type::BigInt},
        {QStringLiteral("Nothing"), Type::String}, {QStringLiteral("Day"), Type::Date},
    };
    EXPECT_EQ(RowsetXml::columnsOf(record, rows), expected);
}

TEST(RowsetXmlSave, AFailureLeavesNoFileAndASuccessReplacesTheOldOne)
{
    QTemporaryDir dir;
    const QList<Column> columns = {{QStringLiteral("ID"), Type::Int}};
    QString error;
    // The parent folder does not exist, so save must fail, fill error and leave no file at that
    // path.
    const QString missing = dir.filePath(QStringLiteral("no-such-folder/maio.xml"));
    EXPECT_FALSE(RowsetXml::save(missing, columns, {{1}}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(missing));

    // The name has no extension; save writes to exactly the path given.
    const QString file = dir.filePath(QStringLiteral("maio"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older export");
    }
    ASSERT_TRUE(RowsetXml::save(file, columns, {{1}, {2}}, &error)) << qPrintable(error);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const AdoRowset back = AdoRowset::read(f.readAll());
    ASSERT_TRUE(back.ok()) << qPrintable(back.error);
    EXPECT_EQ(back.rows.size(), 2);
    // Listing the folder shows only "maio", so no temporary or side file is left next to the saved
    // file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("maio")}) << "no temporary file left";
}
