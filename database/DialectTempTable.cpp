// Dialect::fillTempTable: a temporary table filled from a query with bound values and read back
// in the query's order, on both engines.
#include "Db.h"
#include "Dialect.h"

#include <QSqlField>
#include <QSqlRecord>

namespace Db {

namespace {

// A column name exactly as the engine reported it; the quotes keep its case.
QString exactName(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

bool done(const Result &r, QString *error)
{
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

} // namespace

bool Dialect::fillTempTable(const QString &table, const SqlText &query, Recordset &rows, QString *error) const
{
    rows.close();
    if (!done(exec(dropTempTableIfExists(table)), error))
        return false;

    if (!isPostgres()) {
        // SQLite prepares CREATE TABLE ... AS with bound values, and numbers the new rows (rowid)
        // in the order the query gives them.
        if (!done(exec(SqlText(createTableAs(table, query.text, true), query.params)), error))
            return false;
        return Db::query(SqlText(QStringLiteral("SELECT * FROM temp.%1 ORDER BY rowid").arg(table)), rows, error);
    }

    // PostgreSQL prepares no CREATE TABLE ... AS. The query itself, bound and cut to no rows,
    // names its columns and their types; the table gets those columns after one that numbers the
    // rows, and an INSERT that binds the values fills it in the query's order.
    QSqlRecord shape;
    if (!resultColumns(SqlText(QStringLiteral("SELECT * FROM (%1) AS hr_source LIMIT 0").arg(query.text), query.params), shape,
                       error))
        return false;
    if (shape.isEmpty()) {
        if (error)
            *error = QStringLiteral("The query gives no columns.");
        return false;
    }
    QStringList names, typeOf;
    QVariantList typeIds;
    for (int i = 0; i < shape.count(); ++i) {
        names << exactName(shape.fieldName(i));
        typeOf << QStringLiteral("format_type(?, NULL)");
        typeIds << shape.field(i).typeID();
    }
    Recordset types;
    if (!Db::query(SqlText(QStringLiteral("SELECT ") + typeOf.join(QStringLiteral(", ")), typeIds), types, error))
        return false;
    QStringList columns{QStringLiteral("hr_row_order INTEGER GENERATED ALWAYS AS IDENTITY")};
    for (int i = 0; i < names.size(); ++i)
        columns << names[i] + QLatin1Char(' ') + types.value(0, i).toString();
    const QString temp = QStringLiteral("pg_temp.") + table.toLower();
    const QString list = names.join(QStringLiteral(", "));
    if (!done(exec(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(table, columns.join(QStringLiteral(", ")))), error))
        return false;
    if (!done(exec(SqlText(QStringLiteral("INSERT INTO %1 (%2) ").arg(temp, list)) + query), error))
        return false;
    if (!Db::query(SqlText(QStringLiteral("SELECT %1 FROM %2 ORDER BY hr_row_order").arg(list, temp)), rows, error))
        return false;
    // Afterwards the table holds the query's columns alone, as on SQLite, for whoever reads it
    // with SELECT * (the employment trend prints its TblTmp that way).
    return done(exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN hr_row_order").arg(temp)), error);
}

} // namespace Db
