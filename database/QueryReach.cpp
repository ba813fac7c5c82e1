// What a report's statement can reach on PostgreSQL, read from the catalog alone (QueryReach.h).
#include "QueryReach.h"
#include "Db.h"
#include "Dialect.h"
#include "Migrations.h"

#include <QRegularExpression>
#include <QSet>
#include <libpq-fe.h>
#include <memory>

namespace Db {

namespace {

using PgResult = std::unique_ptr<PGresult, void (*)(PGresult *)>;

// The server's own objects are those that initdb made, below the first number it gives to what
// anyone makes afterwards (FirstNormalObjectId), whatever schema a superuser put the later ones in.
#define FirstUserOid "16384"

QString refused(const QString &why)
{
    return QStringLiteral("refused: a report runs one read-only query, and %1").arg(why);
}

// The names a text holds, in lower case: its words, and its quoted names whole (a quoted name may
// hold blanks and signs).
void addNames(const QString &text, QSet<QString> &names)
{
    static const QRegularExpression word(QStringLiteral("[\\p{L}_][\\p{L}\\p{N}_$]*"));
    static const QRegularExpression quoted(QStringLiteral("\"((?:[^\"]|\"\")*)\""));
    for (auto it = word.globalMatch(text); it.hasNext();)
        names.insert(it.next().captured().toLower());
    for (auto it = quoted.globalMatch(text); it.hasNext();)
        names.insert(it.next().captured(1).replace(QLatin1String("\"\""), QLatin1String("\"")).toLower());
}

// A PostgreSQL array literal of names or numbers ("{"a","b"}"); names hold no backslash or quote
// unescaped.
QByteArray arrayLiteral(const QSet<QString> &values)
{
    QStringList items;
    for (QString v : values)
        items << QLatin1Char('"') +
                     v.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\"")) +
                     QLatin1Char('"');
    return '{' + items.join(QLatin1Char(',')).toUtf8() + '}';
}

bool matchesAny(const QString &name, const QStringList &patterns)
{
    for (const QString &p : patterns)
        if (p.endsWith(QLatin1Char('*')) ? name.startsWith(QStringView(p).chopped(1)) : name == p)
            return true;
    return false;
}

class Reach {
public:
    Reach(PGconn *c, QString *error) : m_c(c), m_error(error) {}

    bool check(const QString &sql)
    {
        addText(sql);
        // Each round looks up what the texts seen so far name, and what the views and this
        // system's functions found use; a round that finds nothing new ends the check.
        for (;;) {
            const qsizetype before = m_names.size() + m_procOids.size() + m_relOids.size() + m_typeOids.size();
            if (!functions() || !operators() || !types() || !relations())
                return false;
            if (m_names.size() + m_procOids.size() + m_relOids.size() + m_typeOids.size() == before)
                return true;
        }
    }

private:
    void addText(const QString &text)
    {
        addNames(text, m_names);
        m_text += text;
        m_text += QLatin1Char('\n');
    }

    // Runs a catalog query with array parameters; false (and the server's reason) on failure.
    PgResult ask(const char *sql, const QList<QByteArray> &arrays)
    {
        std::vector<const char *> values;
        for (const QByteArray &a : arrays)
            values.push_back(a.constData());
        PgResult r(PQexecParams(m_c, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0), PQclear);
        if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
            QString t = QString::fromUtf8(r ? PQresultErrorMessage(r.get()) : PQerrorMessage(m_c)).trimmed();
            if (t.startsWith(QLatin1String("ERROR:")))
                t = t.mid(6).trimmed();
            *m_error = refused(QStringLiteral("the server cannot say what this statement reaches (%1).").arg(t));
            return PgResult(nullptr, PQclear);
        }
        return r;
    }

    bool refuse(QStringList reasons)
    {
        reasons.sort();
        *m_error = refused(reasons.first());
        return false;
    }

    static QString value(const PgResult &r, int row, int col) { return QString::fromUtf8(PQgetvalue(r.get(), row, col)); }

    // The functions and aggregates named or used: each must be the server's own that only reads
    // or this system's own, whose body is then read as one more text.
    bool functions()
    {
        const PgResult r = ask("SELECT p.oid, n.nspname, p.proname, p.prokind, p.provolatile, p.prosecdef, l.lanname, "
                               "p.oid < " FirstUserOid " "
                               "FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace "
                               "JOIN pg_catalog.pg_language l ON l.oid = p.prolang "
                               "WHERE lower(p.proname::text) = ANY ($1::text[]) OR p.oid = ANY ($2::oid[])",
                               {arrayLiteral(m_names), arrayLiteral(m_procOids)});
        if (!r)
            return false;
        const Dialect &d = dialect();
        const QStringList refusedNames = d.reportRefusedFunctions();
        const QStringList volatileAllowed = d.reportAllowedVolatileFunctions();
        static const QStringList project = projectFunctionNames();
        QStringList reasons;
        QSet<QString> bodies;
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            const QString oid = value(r, i, 0), schema = value(r, i, 1), name = value(r, i, 2);
            const QString lower = name.toLower();
            if (m_seenProcs.contains(oid))
                continue;
            m_seenProcs.insert(oid);
            if (schema == QLatin1String("pg_catalog") && value(r, i, 7) == QLatin1String("t")) {
                const bool reads = value(r, i, 4) != QLatin1String("v") && !matchesAny(lower, refusedNames);
                if (!reads && !volatileAllowed.contains(lower))
                    reasons << QStringLiteral("this statement calls %1, which reaches beyond reading.").arg(name);
                continue;
            }
            const bool own = project.contains(lower) && schema != QLatin1String("information_schema") &&
                             schema != QLatin1String("pg_catalog") && value(r, i, 3) == QLatin1String("f") &&
                             value(r, i, 5) == QLatin1String("f") &&
                             (value(r, i, 6) == QLatin1String("sql") || value(r, i, 6) == QLatin1String("plpgsql"));
            if (!own) {
                reasons << QStringLiteral("this statement calls %2 (of %1), which is neither one of the server's own "
                                          "functions that only read nor one of this system's.")
                               .arg(schema, name);
                continue;
            }
            bodies.insert(oid);
        }
        if (!reasons.isEmpty())
            return refuse(reasons);
        if (bodies.isEmpty())
            return true;
        const PgResult defs = ask("SELECT p.proname, l.lanname, pg_catalog.pg_get_functiondef(p.oid) FROM pg_catalog.pg_proc p "
                                  "JOIN pg_catalog.pg_language l ON l.oid = p.prolang WHERE p.oid = ANY ($1::oid[])",
                                  {arrayLiteral(bodies)});
        if (!defs)
            return false;
        static const QRegularExpression execute(QStringLiteral("\\bexecute\\b"), QRegularExpression::CaseInsensitiveOption);
        for (int i = 0; i < PQntuples(defs.get()); ++i) {
            const QString def = value(defs, i, 2);
            if (value(defs, i, 1) == QLatin1String("plpgsql") && def.contains(execute))
                reasons << QStringLiteral("this statement calls %1, whose body runs SQL text of its own (EXECUTE).")
                               .arg(value(defs, i, 0));
            addText(def);
        }
        return reasons.isEmpty() || refuse(reasons);
    }

    // The operators outside pg_catalog whose name the texts hold anywhere (an operator is written
    // with signs alone, so no word shows it), and those the views use: only pg_catalog's, whose
    // functions are then checked as functions.
    bool operators()
    {
        const PgResult r = ask("SELECT o.oid, n.nspname, o.oprname, o.oprcode::oid, o.oid < " FirstUserOid " "
                               "FROM pg_catalog.pg_operator o "
                               "JOIN pg_catalog.pg_namespace n ON n.oid = o.oprnamespace "
                               "WHERE n.nspname <> 'pg_catalog' OR o.oid >= " FirstUserOid " OR o.oid = ANY ($1::oid[])",
                               {arrayLiteral(m_operOids)});
        if (!r)
            return false;
        QStringList reasons;
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            const QString oid = value(r, i, 0), schema = value(r, i, 1), name = value(r, i, 2);
            if (schema != QLatin1String("pg_catalog") || value(r, i, 4) != QLatin1String("t")) {
                if (m_operOids.contains(oid) || m_text.contains(name))
                    reasons << QStringLiteral("this statement may use the operator %1.%2, which is neither one of the "
                                              "server's own nor one of this system's.")
                                   .arg(schema, name);
            } else {
                m_procOids.insert(value(r, i, 3));
            }
        }
        return reasons.isEmpty() || refuse(reasons);
    }

    // The types named or used that are not the server's own (a relation's row type aside): their
    // casts, checks and comparisons may run functions that no name shows.
    bool types()
    {
        const PgResult r = ask("SELECT n.nspname, t.typname FROM pg_catalog.pg_type t "
                               "JOIN pg_catalog.pg_namespace n ON n.oid = t.typnamespace "
                               "WHERE (n.nspname NOT IN ('pg_catalog', 'information_schema') OR t.oid >= " FirstUserOid ") "
                               "AND t.typrelid = 0 "
                               "AND (lower(t.typname::text) = ANY ($1::text[]) OR t.oid = ANY ($2::oid[]))",
                               {arrayLiteral(m_names), arrayLiteral(m_typeOids)});
        if (!r)
            return false;
        QStringList reasons;
        for (int i = 0; i < PQntuples(r.get()); ++i)
            reasons << QStringLiteral("this statement may use the type %1.%2, which is not one of the server's own.")
                           .arg(value(r, i, 0), value(r, i, 1));
        return reasons.isEmpty() || refuse(reasons);
    }

    // The tables and views named or used, outside the server's own catalogs: a foreign table reads
    // another server, row security runs the policies' expressions, a column of a type of its own
    // is refused as that type; what a view's query uses is taken into the next round.
    bool relations()
    {
        const PgResult r = ask("SELECT c.oid, n.nspname, c.relname, c.relkind, c.relrowsecurity FROM pg_catalog.pg_class c "
                               "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                               "WHERE c.relkind IN ('r', 'v', 'm', 'p', 'f') "
                               "AND (n.nspname NOT IN ('pg_catalog', 'information_schema') OR c.oid >= " FirstUserOid ") "
                               "AND (lower(c.relname::text) = ANY ($1::text[]) OR c.oid = ANY ($2::oid[]))",
                               {arrayLiteral(m_names), arrayLiteral(m_relOids)});
        if (!r)
            return false;
        QStringList reasons;
        QSet<QString> fresh;
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            const QString oid = value(r, i, 0), name = value(r, i, 1) + QLatin1Char('.') + value(r, i, 2);
            m_relOids.insert(oid);
            if (m_seenRels.contains(oid))
                continue;
            m_seenRels.insert(oid);
            fresh.insert(oid);
            if (value(r, i, 3) == QLatin1String("f"))
                reasons << QStringLiteral("this statement may read %1, a foreign table, which reaches another server.").arg(name);
            if (value(r, i, 4) == QLatin1String("t"))
                reasons << QStringLiteral("this statement may read %1, whose row security policies run expressions of their "
                                          "own.")
                               .arg(name);
        }
        if (!reasons.isEmpty())
            return refuse(reasons);
        if (fresh.isEmpty())
            return true;
        // What the views' queries use: their text as the server gives it back (the server's own
        // functions and operators, on which no dependency is recorded, are named there), what the
        // catalog records for each view's rule (every other object, whatever its name), and the
        // types of the columns.
        const PgResult texts = ask("SELECT pg_catalog.pg_get_viewdef(c.oid) FROM pg_catalog.pg_class c "
                                   "WHERE c.oid = ANY ($1::oid[]) AND c.relkind IN ('v', 'm')",
                                   {arrayLiteral(fresh)});
        if (!texts)
            return false;
        for (int i = 0; i < PQntuples(texts.get()); ++i)
            addText(value(texts, i, 0));
        const PgResult uses = ask("SELECT d.refclassid::regclass::text, d.refobjid FROM pg_catalog.pg_rewrite w "
                                  "JOIN pg_catalog.pg_depend d ON d.classid = 'pg_catalog.pg_rewrite'::regclass "
                                  "AND d.objid = w.oid WHERE w.ev_class = ANY ($1::oid[]) AND d.refobjid <> w.ev_class "
                                  "UNION SELECT 'pg_type', a.atttypid FROM pg_catalog.pg_attribute a "
                                  "WHERE a.attrelid = ANY ($1::oid[]) AND a.attnum > 0 AND NOT a.attisdropped",
                                  {arrayLiteral(fresh)});
        if (!uses)
            return false;
        for (int i = 0; i < PQntuples(uses.get()); ++i) {
            const QString kind = value(uses, i, 0), oid = value(uses, i, 1);
            if (kind == QLatin1String("pg_proc"))
                m_procOids.insert(oid);
            else if (kind == QLatin1String("pg_operator"))
                m_operOids.insert(oid);
            else if (kind == QLatin1String("pg_class"))
                m_relOids.insert(oid);
            else if (kind == QLatin1String("pg_type"))
                m_typeOids.insert(oid);
        }
        return true;
    }

    PGconn *m_c;
    QString *m_error;
    QString m_text;        // every text seen: the statement and the bodies of this system's functions
    QSet<QString> m_names; // the names they hold, in lower case
    QSet<QString> m_procOids, m_operOids, m_relOids, m_typeOids; // what the views and operators use
    QSet<QString> m_seenProcs, m_seenRels;
};

} // namespace

QStringList projectFunctionNames()
{
    static const QRegularExpression created(QStringLiteral("create\\s+(?:or\\s+replace\\s+)?function\\s+([\\w$]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QSet<QString> names;
    for (const Migration &m : migrations())
        for (auto it = created.globalMatch(m.text); it.hasNext();)
            names.insert(it.next().captured(1).toLower());
    QStringList list(names.begin(), names.end());
    list.sort();
    return list;
}

bool checkReportReach(pg_conn *c, const QString &sql, QString *error)
{
    // A name written with Unicode escapes would hide from the names of the text.
    static const QRegularExpression escaped(QStringLiteral("u&\""), QRegularExpression::CaseInsensitiveOption);
    if (sql.contains(escaped)) {
        *error = refused(QStringLiteral("this statement writes a name with Unicode escapes (U&\"...\"), which hides what "
                                        "it calls."));
        return false;
    }
    return Reach(c, error).check(sql);
}

} // namespace Db
