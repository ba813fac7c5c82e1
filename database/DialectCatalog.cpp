/*
 * Reads the current database's schema into a SchemaSnapshot and compares two snapshots as readable
 * lines of difference. Catalog::read chooses the PostgreSQL or SQLite reader by the dialect's
 * engine. Each reader queries the system catalogs in three passes: first the relations, then their
 * columns, attached by lowercased name, then the indexes. Types pass through commonType, defaults
 * through normalisedDefault and index keys through normalisedKey, so that the two engines'
 * spellings can compare equal. SchemaSnapshot::differences walks tables, views and indexes by
 * sorted name and hands column detail to compareColumns; portable drops the engine-specific text
 * first.
 */
#include "DialectCatalog.h"
#include "Db.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace Db {

// Every engine other than PostgreSQL gets the SQLite driver name.
QString sqlDriverName(Engine engine)
{
    return engine == Engine::PostgreSQL ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
}

// Joins the set properties with spaces. For example, type "integer", native type "int4", notNull
// and primaryKey 1 give "integer [int4] not null primary key 1". The native type is shown only
// where it differs from the common type, and a column with nothing set reads "(untyped)".
QString CatalogColumn::describe() const
{
    QStringList parts;
    if (!type.isEmpty())
        parts << type;
    if (!nativeType.isEmpty() && nativeType != type)
        parts << QStringLiteral("[%1]").arg(nativeType);
    if (notNull)
        parts << QStringLiteral("not null");
    if (!defaultValue.isEmpty())
        parts << QStringLiteral("default ") + defaultValue;
    if (primaryKey > 0)
        parts << QStringLiteral("primary key %1").arg(primaryKey);
    if (identity)
        parts << QStringLiteral("identity");
    return parts.isEmpty() ? QStringLiteral("(untyped)") : parts.join(QLatin1Char(' '));
}

// For example, a unique index "ix" on "t" with keys a and b reads "unique index ix on t (a, b)".
// An unnamed index (one backing a constraint) drops the name and the space after it.
QString CatalogIndex::describe() const
{
    return QStringLiteral("%1index %2on %3 (%4)")
        .arg(unique ? QStringLiteral("unique ") : QString(), name.isEmpty() ? QString() : name + QLatin1Char(' '), table,
             keys.join(QStringLiteral(", ")));
}

// Works on a copy. It clears every relation's definition and every column's nativeType, so a later
// differences call compares only the common type, the flags, the default and the keys.
SchemaSnapshot SchemaSnapshot::portable() const
{
    SchemaSnapshot s = *this;
    for (QList<CatalogRelation> *list : {&s.tables, &s.views}) {
        for (CatalogRelation &r : *list) {
            r.definition.clear();
            for (CatalogColumn &c : r.columns)
                c.nativeType.clear();
        }
    }
    return s;
}

static QStringList namesOf(const QList<CatalogRelation> &list)
{
    QStringList out;
    for (const CatalogRelation &r : list)
        out << r.name;
    return out;
}

// Only the looked-up name is lowercased. It matches because both readers store names already
// lowercased by lower() in their queries. Returns nullptr when no relation has the name.
static const CatalogRelation *findRelation(const QList<CatalogRelation> &list, const QString &name)
{
    const QString n = name.toLower();
    for (const CatalogRelation &r : list)
        if (r.name == n)
            return &r;
    return nullptr;
}

QStringList SchemaSnapshot::tableNames() const
{
    return namesOf(tables);
}
QStringList SchemaSnapshot::viewNames() const
{
    return namesOf(views);
}
const CatalogRelation *SchemaSnapshot::table(const QString &name) const
{
    return findRelation(tables, name);
}
const CatalogRelation *SchemaSnapshot::view(const QString &name) const
{
    return findRelation(views, name);
}

namespace {

// Both texts around their first difference, for a message that stays readable.
QString excerpts(const QString &a, const QString &b, const QString &la, const QString &lb)
{
    // i is the length of the common prefix. Each text is cut from 30 characters before it, 80
    // characters long, with newlines made spaces. For example, a first difference at 100 shows
    // characters 70 to 149 of both.
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    const qsizetype from = std::max<qsizetype>(0, i - 30);
    auto cut = [from](const QString &s) { return QString(s.mid(from, 80)).replace(QLatin1Char('\n'), QLatin1Char(' ')); };
    return QStringLiteral("%1 \"...%2...\", %3 \"...%4...\"").arg(la, cut(a), lb, cut(b));
}

void compareColumns(const QString &what, const CatalogRelation &a, const CatalogRelation &b, const QString &la, const QString &lb,
                    QStringList &out)
{
    // The maps give lookup by name, while orderA and orderB keep the declared order. names lists
    // a's columns first and then b's extras, so the report follows a's order.
    QMap<QString, const CatalogColumn *> ca, cb;
    QStringList orderA, orderB;
    for (const CatalogColumn &c : a.columns) {
        ca.insert(c.name, &c);
        orderA << c.name;
    }
    for (const CatalogColumn &c : b.columns) {
        cb.insert(c.name, &c);
        orderB << c.name;
    }
    QStringList names = orderA;
    for (const QString &n : orderB)
        if (!ca.contains(n))
            names << n;
    for (const QString &n : names) {
        const CatalogColumn *x = ca.value(n);
        const CatalogColumn *y = cb.value(n);
        // n came from one of the two lists, so at most one of x and y is null here.
        if (!y)
            out << QStringLiteral("%1 %2, column %3: only in %4 (%5)").arg(what, a.name, n, la, x->describe());
        else if (!x)
            out << QStringLiteral("%1 %2, column %3: only in %4 (%5)").arg(what, a.name, n, lb, y->describe());
        else if (!(*x == *y))
            out << QStringLiteral("%1 %2, column %3: %4 has %5, %6 has %7")
                       .arg(what, a.name, n, la, x->describe(), lb, y->describe());
    }
    // Reported only when both sides hold the same set of names in another order. Where the sets
    // differ, the "only in" lines already say so.
    if (orderA != orderB && QSet<QString>(orderA.begin(), orderA.end()) == QSet<QString>(orderB.begin(), orderB.end()))
        out << QStringLiteral("%1 %2: columns in another order: %3 (%4), %5 (%6)")
                   .arg(what, a.name, la, orderA.join(QStringLiteral(", ")), lb, orderB.join(QStringLiteral(", ")));
    // The readers fill definition only for views, and portable clears it, so this line reports
    // view texts of unportable snapshots.
    if (a.definition != b.definition)
        out << QStringLiteral("%1 %2: definitions differ: %3").arg(what, a.name, excerpts(a.definition, b.definition, la, lb));
}

void compareRelations(const QString &what, const QList<CatalogRelation> &a, const QList<CatalogRelation> &b, const QString &la,
                      const QString &lb, QStringList &out)
{
    // The union of both sides' names, sorted alphabetically. Relations that compare equal produce
    // no line.
    QStringList names = namesOf(a);
    for (const QString &n : namesOf(b))
        if (!names.contains(n))
            names << n;
    std::sort(names.begin(), names.end());
    for (const QString &n : names) {
        const CatalogRelation *x = findRelation(a, n);
        const CatalogRelation *y = findRelation(b, n);
        if (!y)
            out << QStringLiteral("%1 %2: only in %3").arg(what, n, la);
        else if (!x)
            out << QStringLiteral("%1 %2: only in %3").arg(what, n, lb);
        else if (!(*x == *y))
            compareColumns(what, *x, *y, la, lb, out);
    }
}

// An unnamed index is keyed by table and keys, such as "t(a,b)", so that constraint indexes pair
// up across snapshots without a name. A named one is keyed by its name. Two indexes with one key
// in a snapshot keep only the later one in the map.
QString indexKey(const CatalogIndex &i)
{
    return i.name.isEmpty() ? QStringLiteral("%1(%2)").arg(i.table, i.keys.join(QLatin1Char(','))) : i.name;
}

} // namespace

QStringList SchemaSnapshot::differences(const SchemaSnapshot &other, const QString &label, const QString &otherLabel) const
{
    QStringList out;
    compareRelations(QStringLiteral("table"), tables, other.tables, label, otherLabel, out);
    compareRelations(QStringLiteral("view"), views, other.views, label, otherLabel, out);
    // Indexes are matched by indexKey rather than by position. Their lines follow the table and
    // view lines, sorted by key.
    QMap<QString, CatalogIndex> ia, ib;
    for (const CatalogIndex &i : indexes)
        ia.insert(indexKey(i), i);
    for (const CatalogIndex &i : other.indexes)
        ib.insert(indexKey(i), i);
    QStringList keys = ia.keys();
    for (const QString &k : ib.keys())
        if (!ia.contains(k))
            keys << k;
    std::sort(keys.begin(), keys.end());
    for (const QString &k : keys) {
        if (!ib.contains(k))
            out << QStringLiteral("index %1: only in %2 (%3)").arg(k, label, ia[k].describe());
        else if (!ia.contains(k))
            out << QStringLiteral("index %1: only in %2 (%3)").arg(k, otherLabel, ib[k].describe());
        else if (!(ia[k] == ib[k]))
            out << QStringLiteral("index %1: %2 has %3, %4 has %5").arg(k, label, ia[k].describe(), otherLabel, ib[k].describe());
    }
    return out;
}

namespace Catalog {

QString commonType(const QString &engineType)
{
    // Lowercases the type, removes size and precision lists and the time zone wording, then maps
    // aliases onto integer, smallint, bigint, real, text or blob. For example, "VARCHAR(20)" gives
    // "text", "timestamp(3) with time zone" gives "text", numeric gives "real", and "json" gives
    // "other:json". An empty type gives "other:".
    QString t = engineType.trimmed().toLower();
    static const QRegularExpression size(QStringLiteral("\\s*\\([0-9,\\s]*\\)"));
    t.replace(size, QString());
    t.remove(QStringLiteral(" without time zone")).remove(QStringLiteral(" with time zone"));
    t = t.simplified();
    if (t == QLatin1String("integer") || t == QLatin1String("int") || t == QLatin1String("int4"))
        return QStringLiteral("integer");
    if (t == QLatin1String("smallint") || t == QLatin1String("int2"))
        return QStringLiteral("smallint");
    if (t == QLatin1String("bigint") || t == QLatin1String("int8"))
        return QStringLiteral("bigint");
    static const QSet<QString> real{QStringLiteral("real"),    QStringLiteral("double precision"), QStringLiteral("double"),
                                    QStringLiteral("float"),   QStringLiteral("float4"),           QStringLiteral("float8"),
                                    QStringLiteral("numeric"), QStringLiteral("decimal")};
    if (real.contains(t))
        return QStringLiteral("real");
    // SQLite keeps dates and times as ISO text.
    static const QSet<QString> text{QStringLiteral("text"),      QStringLiteral("varchar"), QStringLiteral("character varying"),
                                    QStringLiteral("character"), QStringLiteral("char"),    QStringLiteral("clob"),
                                    QStringLiteral("date"),      QStringLiteral("time"),    QStringLiteral("timestamp")};
    if (text.contains(t))
        return QStringLiteral("text");
    if (t == QLatin1String("blob") || t == QLatin1String("bytea"))
        return QStringLiteral("blob");
    return QStringLiteral("other:") + t;
}

namespace {

// The position of the parenthesis that closes the one at open, -1 when there is none; text
// in single quotes is skipped.
qsizetype closingParen(const QString &s, qsizetype open)
{
    // Depth counting starts at open, so s[open] must be '(' for depth to reach 1 and close on its
    // partner. A quote toggles quoted, so a doubled '' inside a literal leaves it quoted.
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = open; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && --depth == 0)
            return i;
    }
    return -1;
}

QString normalisedKey(QString key)
{
    // For example, ' "Name" DESC' becomes "name". The order suffix is removed before lowercasing
    // through a case-insensitive pattern. All whitespace goes, including any inside quoted
    // literals, and the fn_casefold replacement runs after lowercasing so it always meets the
    // lowercased form.
    static const QRegularExpression order(QStringLiteral("\\s+(asc|desc)\\s*$"), QRegularExpression::CaseInsensitiveOption);
    key.remove(order);
    key = key.toLower();
    key.remove(QLatin1Char('"'));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    key.remove(space);
    // Each engine's case folding (Dialect::foldCase) reads as one: SQLite's fn_CaseFold is
    // PostgreSQL's lower().
    key.replace(QLatin1String("fn_casefold("), QLatin1String("lower("));
    return key;
}

} // namespace

QString normalisedDefault(const QString &engineDefault)
{
    // Strips a trailing cast and one enclosing pair of parentheses again and again until neither
    // applies. It then unquotes a quoted number and turns NULL into an empty text. For example,
    // "('0'::integer)" becomes "'0'::integer", then "'0'", then "0". "NULL::character varying"
    // becomes "NULL" and then "".
    QString s = engineDefault.trimmed();
    static const QRegularExpression cast(QStringLiteral("::[a-z_][a-z0-9_ ]*(\\([0-9, ]*\\))?(\\[\\])?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (bool changed = true; changed;) {
        changed = false;
        const auto m = cast.match(s);
        if (m.hasMatch()) {
            s = s.left(m.capturedStart()).trimmed();
            changed = true;
        }
        // The closingParen test keeps "(a) + (b)" whole, since its first parenthesis closes before
        // the end.
        if (s.startsWith(QLatin1Char('(')) && closingParen(s, 0) == s.size() - 1) {
            s = s.mid(1, s.size() - 2).trimmed();
            changed = true;
        }
    }
    static const QRegularExpression quotedNumber(QStringLiteral("^'([-+]?[0-9]+(\\.[0-9]+)?)'$"));
    const auto n = quotedNumber.match(s);
    if (n.hasMatch())
        s = n.captured(1);
    if (s.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        s.clear();
    return s;
}

QStringList indexKeys(const QString &createIndexSql)
{
    // Takes the statement's first parenthesised group and splits it at commas outside quotes and
    // nested parentheses, normalising each key. For example, "CREATE INDEX ix ON t (a, lower(b)
    // DESC)" gives ["a", "lower(b)"]. No balanced group gives an empty list, and "()" gives one
    // empty key.
    const qsizetype open = createIndexSql.indexOf(QLatin1Char('('));
    const qsizetype close = open < 0 ? -1 : closingParen(createIndexSql, open);
    if (close < 0)
        return {};
    const QString inner = createIndexSql.mid(open + 1, close - open - 1);
    QStringList keys;
    int depth = 0;
    bool quoted = false;
    QString current;
    for (const QChar c : inner) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('('))
            ++depth;
        if (!quoted && c == QLatin1Char(')'))
            --depth;
        if (!quoted && depth == 0 && c == QLatin1Char(',')) {
            keys << normalisedKey(current);
            current.clear();
            continue;
        }
        current += c;
    }
    keys << normalisedKey(current);
    return keys;
}

namespace {

// error may be null: query's message is passed on only when the caller gave a place for it.
bool run(const SqlText &sql, Recordset &rs, QString *error)
{
    QString err;
    if (query(sql, rs, &err))
        return true;
    if (error)
        *error = err;
    return false;
}

QString lowerText(const QVariant &v)
{
    return v.toString().toLower();
}

void sortIndexes(QList<CatalogIndex> &list)
{
    // Sorting by table, name and keys makes read's index order independent of the catalog queries,
    // whose index queries have no ORDER BY.
    std::sort(list.begin(), list.end(), [](const CatalogIndex &a, const CatalogIndex &b) {
        return std::tie(a.table, a.name, a.keys) < std::tie(b.table, b.name, b.keys);
    });
}

// The relation of out that the name belongs to (tables and views hold distinct names).
CatalogRelation *relationOf(SchemaSnapshot &out, const QString &name, bool *isView = nullptr)
{
    // A linear search over both lists. The first pass of each reader fills them, so its column
    // rows for names not found are skipped.
    for (CatalogRelation &r : out.tables)
        if (r.name == name) {
            if (isView)
                *isView = false;
            return &r;
        }
    for (CatalogRelation &r : out.views)
        if (r.name == name) {
            if (isView)
                *isView = true;
            return &r;
        }
    return nullptr;
}

// A view's columns are compared by name and native type only: the engines keep no more of them.
CatalogColumn viewColumn(const QString &name, const QString &nativeType)
{
    CatalogColumn c;
    c.name = name;
    c.nativeType = nativeType;
    return c;
}

bool readSqlite(SchemaSnapshot &out, QString *error)
{
    // '!' escapes the underscore, which LIKE would otherwise read as a wildcard, so only names
    // starting with "sqlite_" are left out.
    static const QString schema =
        QStringLiteral("FROM sqlite_master m WHERE m.type IN ('table','view') AND m.name NOT LIKE 'sqlite!_%' ESCAPE '!'");
    Recordset rs;
    if (!run(QStringLiteral("SELECT lower(m.name), m.type, m.sql ") + schema + QStringLiteral(" ORDER BY lower(m.name)"), rs,
             error))
        return false;
    // Tables whose CREATE text holds autoincrement as a whole word are remembered, so the column
    // pass can mark their key column as identity.
    QSet<QString> autoIncrement;
    static const QRegularExpression autoinc(QStringLiteral("\\bautoincrement\\b"), QRegularExpression::CaseInsensitiveOption);
    for (int r = 0; r < rs.rowCount(); ++r) {
        CatalogRelation rel;
        rel.name = rs.value(r, 0).toString();
        const bool view = rs.value(r, 1).toString() == QLatin1String("view");
        if (view) {
            rel.definition = rs.value(r, 2).toString();
            out.views << rel;
        } else {
            if (autoinc.match(rs.value(r, 2).toString()).hasMatch())
                autoIncrement.insert(rel.name);
            out.tables << rel;
        }
    }

    if (!run(QStringLiteral("SELECT lower(m.name), lower(p.name), p.type, p.\"notnull\", p.dflt_value, p.pk "
                            "FROM sqlite_master m, pragma_table_info(m.name) p "
                            "WHERE m.type IN ('table','view') AND m.name NOT LIKE 'sqlite!_%' ESCAPE '!' "
                            "ORDER BY lower(m.name), p.cid"),
             rs, error))
        return false;
    for (int r = 0; r < rs.rowCount(); ++r) {
        bool view = false;
        CatalogRelation *rel = relationOf(out, rs.value(r, 0).toString(), &view);
        if (!rel)
            continue;
        const QString declared = rs.value(r, 2).toString();
        if (view) {
            rel->columns << viewColumn(rs.value(r, 1).toString(), declared.toLower());
            continue;
        }
        CatalogColumn c;
        c.name = rs.value(r, 1).toString();
        c.type = commonType(declared);
        c.nativeType = declared.toLower();
        c.primaryKey = rs.value(r, 5).toInt();
        // A key column counts as not null even where the notnull flag reads 0.
        c.notNull = rs.value(r, 3).toInt() != 0 || c.primaryKey > 0;
        c.defaultValue = normalisedDefault(rs.value(r, 4).toString());
        // AUTOINCREMENT is allowed only on the INTEGER PRIMARY KEY, the table's one key column.
        c.identity = c.primaryKey == 1 && autoIncrement.contains(rel->name);
        rel->columns << c;
    }

    // Indexes made by CREATE INDEX keep their text; those of UNIQUE constraints list their columns.
    if (!run(QStringLiteral("SELECT lower(m.name), lower(il.name), il.\"unique\", il.origin, ix.sql "
                            "FROM sqlite_master m, pragma_index_list(m.name) il "
                            "LEFT JOIN sqlite_master ix ON ix.type = 'index' AND ix.name = il.name "
                            "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite!_%' ESCAPE '!' AND il.origin <> 'pk'"),
             rs, error))
        return false;
    // Lists the columns of the indexes that UNIQUE constraints made (origin 'u'), in key order,
    // because those indexes have no SQL text. The primary key ('pk') is left out above, and its
    // columns carry it instead.
    Recordset cols;
    if (!run(QStringLiteral("SELECT lower(il.name), lower(ii.name) FROM sqlite_master m, pragma_index_list(m.name) il, "
                            "pragma_index_info(il.name) ii WHERE m.type = 'table' AND il.origin = 'u' "
                            "ORDER BY il.name, ii.seqno"),
             cols, error))
        return false;
    for (int r = 0; r < rs.rowCount(); ++r) {
        CatalogIndex i;
        i.table = rs.value(r, 0).toString();
        i.unique = rs.value(r, 2).toInt() != 0;
        const QString name = rs.value(r, 1).toString();
        // Origin "c" is an index made by CREATE INDEX: it keeps its name, and its keys come from
        // its stored text. Other indexes stay unnamed and take their keys from the matching rows
        // of cols.
        if (rs.value(r, 3).toString() == QLatin1String("c")) {
            i.name = name;
            i.keys = indexKeys(rs.value(r, 4).toString());
        } else {
            for (int k = 0; k < cols.rowCount(); ++k)
                if (cols.value(k, 0).toString() == name)
                    i.keys << normalisedKey(cols.value(k, 1).toString());
        }
        out.indexes << i;
    }
    return true;
}

bool readPostgres(SchemaSnapshot &out, QString *error)
{
    // Only the current schema is read. Relkinds r and p count as tables, v and m (materialized
    // views included) as views.
    static const QString inSchema =
        QStringLiteral("JOIN pg_namespace n ON n.oid = c.relnamespace AND n.nspname = current_schema() ");
    Recordset rs;
    if (!run(QStringLiteral("SELECT lower(c.relname), c.relkind IN ('v','m'), "
                            "CASE WHEN c.relkind IN ('v','m') THEN pg_get_viewdef(c.oid, true) END FROM pg_class c ") +
                 inSchema + QStringLiteral("WHERE c.relkind IN ('r','p','v','m') ORDER BY 1"),
             rs, error))
        return false;
    for (int r = 0; r < rs.rowCount(); ++r) {
        CatalogRelation rel;
        rel.name = rs.value(r, 0).toString();
        if (rs.value(r, 1).toBool()) {
            rel.definition = rs.value(r, 2).toString();
            out.views << rel;
        } else {
            out.tables << rel;
        }
    }

    // The key position comes from conkey's ordinality, with 0 for a column outside the primary
    // key, as SQLite numbers pk from 1. attnum > 0 skips system columns, and attisdropped skips
    // dropped ones.
    if (!run(QStringLiteral("SELECT lower(c.relname), lower(a.attname), format_type(a.atttypid, a.atttypmod), a.attnotnull, "
                            "pg_get_expr(d.adbin, d.adrelid), a.attidentity <> '', "
                            "COALESCE((SELECT k.ord FROM pg_constraint p, unnest(p.conkey) WITH ORDINALITY AS k(attnum, ord) "
                            "          WHERE p.conrelid = c.oid AND p.contype = 'p' AND k.attnum = a.attnum), 0) "
                            "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid ") +
                 inSchema +
                 QStringLiteral("LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                                "WHERE c.relkind IN ('r','p','v','m') AND a.attnum > 0 AND NOT a.attisdropped "
                                "ORDER BY 1, a.attnum"),
             rs, error))
        return false;
    static const QRegularExpression serial(QStringLiteral("^nextval\\("));
    for (int r = 0; r < rs.rowCount(); ++r) {
        bool view = false;
        CatalogRelation *rel = relationOf(out, rs.value(r, 0).toString(), &view);
        if (!rel)
            continue;
        const QString type = rs.value(r, 2).toString().toLower();
        if (view) {
            rel->columns << viewColumn(rs.value(r, 1).toString(), type);
            continue;
        }
        CatalogColumn c;
        c.name = rs.value(r, 1).toString();
        c.type = commonType(type);
        c.nativeType = type;
        c.notNull = rs.value(r, 3).toBool();
        const QString def = rs.value(r, 4).toString();
        // An identity column, or one whose default calls nextval, counts as identity. Its default
        // is then cleared, so the sequence expression shows no difference from SQLite's.
        c.identity = rs.value(r, 5).toBool() || serial.match(def).hasMatch();
        c.defaultValue = c.identity ? QString() : normalisedDefault(def);
        c.primaryKey = rs.value(r, 6).toInt();
        rel->columns << c;
    }

    // Each key column's expression comes from pg_get_indexdef, joined by chr(31) so that keys
    // holding commas split correctly. indnkeyatts leaves INCLUDE columns out, and primary key
    // indexes are skipped as in the SQLite reader.
    if (!run(QStringLiteral("SELECT lower(c.relname), lower(i.relname), x.indisunique, "
                            "EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = x.indexrelid AND k.contype IN ('u','x')), "
                            "(SELECT string_agg(pg_get_indexdef(x.indexrelid, g, true), chr(31) ORDER BY g) "
                            " FROM generate_series(1, x.indnkeyatts::integer) g) "
                            "FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_class c ON c.oid = x.indrelid ") +
                 inSchema + QStringLiteral("WHERE NOT x.indisprimary"),
             rs, error))
        return false;
    for (int r = 0; r < rs.rowCount(); ++r) {
        CatalogIndex i;
        i.table = rs.value(r, 0).toString();
        // Indexes backing unique or exclusion constraints are left unnamed, like SQLite's
        // constraint indexes, so differences matches them by table and keys.
        i.name = rs.value(r, 3).toBool() ? QString() : rs.value(r, 1).toString();
        i.unique = rs.value(r, 2).toBool();
        for (const QString &k : rs.value(r, 4).toString().split(QChar(31)))
            i.keys << normalisedKey(k);
        out.indexes << i;
    }
    return true;
}

} // namespace

bool read(SchemaSnapshot &out, QString *error)
{
    // out is reset first. The indexes are sorted even after a failed read, which may leave a
    // partly filled snapshot alongside the false result.
    out = SchemaSnapshot();
    const bool ok = dialect().engine() == Engine::PostgreSQL ? readPostgres(out, error) : readSqlite(out, error);
    sortIndexes(out.indexes);
    return ok;
}

QStringList relationNames(QString *error)
{
    Recordset rs;
    // On PostgreSQL, information_schema.tables lists both tables and views of the current schema.
    // On SQLite, the internal sqlite_ names are left out.
    const SqlText sql =
        dialect().engine() == Engine::PostgreSQL
            ? SqlText(
                  QStringLiteral("SELECT lower(table_name) FROM information_schema.tables WHERE table_schema = current_schema()"))
            : SqlText(QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type IN ('table','view') "
                                     "AND name NOT LIKE 'sqlite!_%' ESCAPE '!'"));
    QStringList out;
    // A failed query gives an empty list, with error set where one is given. Names are lowercased
    // and sorted alphabetically.
    if (!run(sql, rs, error))
        return out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << lowerText(rs.value(r, 0));
    out.sort();
    return out;
}

} // namespace Catalog

} // namespace Db
