#pragma once

#include "DbTarget.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Db {

// The name of the Qt SQL driver that serves an engine.
QString sqlDriverName(Engine engine);

// One column as the engine's catalog describes it. The common type is one both engines can
// state (integer, smallint, bigint, real, text, blob; "other:..." for anything else): SQLite
// keeps dates as text and money as real, so these are what two engines can agree on. The
// native type is the engine's own spelling, which only databases of one engine share.
struct CatalogColumn {
    QString name;          // lower case
    QString type;          // the common type; empty for a view's column
    QString nativeType;    // lower case, as the engine states it
    bool notNull = false;  // a primary key's columns count as NOT NULL on both engines
    int primaryKey = 0;    // position in the primary key, 0 outside it
    bool identity = false; // the engine numbers new rows (an identity column, AUTOINCREMENT)
    QString defaultValue;  // see Catalog::normalisedDefault; empty without a default

    bool operator==(const CatalogColumn &) const = default;
    // "integer not null default 0 primary key 1", for messages.
    QString describe() const;
};

// A table or a view with its columns in their order.
struct CatalogRelation {
    QString name; // lower case
    QList<CatalogColumn> columns;
    QString definition; // a view's query as the engine keeps it (engine-specific text)

    bool operator==(const CatalogRelation &) const = default;
};

// An index other than a primary key's (the columns carry those).
struct CatalogIndex {
    QString name;     // lower case; empty for the index of a UNIQUE constraint, named by each engine its own way
    QString table;    // lower case
    QStringList keys; // columns or expressions, lower case, without quotes or spaces
    bool unique = false;

    bool operator==(const CatalogIndex &) const = default;
    QString describe() const; // "unique index ux_a on t (lower(name))"
};

// The shape of one database: its tables, views and indexes, sorted by name, compared with ==.
struct SchemaSnapshot {
    QList<CatalogRelation> tables;
    QList<CatalogRelation> views;
    QList<CatalogIndex> indexes; // sorted by table, then name, then keys

    bool operator==(const SchemaSnapshot &) const = default;
    bool isEmpty() const { return tables.isEmpty() && views.isEmpty() && indexes.isEmpty(); }

    // What two engines can agree on: no native types and no view texts.
    SchemaSnapshot portable() const;
    QStringList tableNames() const;
    QStringList viewNames() const;
    const CatalogRelation *table(const QString &name) const;
    const CatalogRelation *view(const QString &name) const;

    // One line per difference from other, empty when the two are equal; the labels name the
    // two sides ("sqlite", "postgres", "fresh", "upgraded").
    QStringList differences(const SchemaSnapshot &other, const QString &label, const QString &otherLabel) const;
};

// Reads what the current database holds, from its engine's catalog, over the calling thread's
// connection (Db::connection).
namespace Catalog {

// The current database's schema (not the connection's temporary tables).
bool read(SchemaSnapshot &out, QString *error = nullptr);
// Names, lower case and sorted, of the tables and views of the current database's schema; the
// connection's temporary tables are not part of it.
QStringList relationNames(QString *error = nullptr);

// A type as the engine states it, mapped to the common set of CatalogColumn::type.
QString commonType(const QString &engineType);
// A column default in a form both engines share: no type casts ("''::text" is "''"), no outer
// parentheses, a quoted number unquoted, and NULL the same as no default.
QString normalisedDefault(const QString &engineDefault);
// The keys of an index out of its CREATE INDEX text, each lower case without quotes or spaces.
QStringList indexKeys(const QString &createIndexSql);

} // namespace Catalog

} // namespace Db
