#pragma once

#include "DbTarget.h"

#include <QString>
#include <QVariant>

namespace Db {

// Every difference between SQLite and PostgreSQL that the SQL texts of the system meet.
class Dialect {
public:
    explicit Dialect(Engine e = Engine::SQLite) : m_engine(e) {}
    Engine engine() const { return m_engine; }
    bool isPostgres() const { return m_engine == Engine::PostgreSQL; }

    // A quoted identifier for names that are reserved words (User, Group, From, To, Order).
    // Lower case, so that it names the same object PostgreSQL made of the unquoted spelling.
    QString quote(const QString &name) const;

    QString limit(int n) const;                       // " LIMIT n"
    QString yearOf(const QString &expr) const;        // integer year of a date
    QString monthOf(const QString &expr) const;       // integer month
    QString dayOf(const QString &expr) const;         // integer day
    QString dateOf(const QString &expr) const;        // a date-and-time cut to its date
    QString currentDate() const;
    QString currentTimestamp() const;
    QString textOf(const QString &expr) const;        // a number as text, for LIKE
    QString likeInsensitive(const QString &expr) const; // "lower(expr) LIKE lower(?)"
    QString createTableAs(const QString &table, const QString &select, bool temporary) const;
    QString dropTableIfExists(const QString &table) const;
    QString dropTempTableIfExists(const QString &table) const;

    // Expands the type tokens of a schema text: {pk} {int} {smallint} {money} {real} {date}
    // {datetime} {time} {text} {blob} {bool}, and {q:Name} for a quoted identifier.
    QString expandDdl(const QString &ddl) const;
    QString columnType(const QString &token) const;

    // Dates go to both engines as "yyyy-MM-dd" / "yyyy-MM-dd HH:mm:ss".
    QVariant bindValue(const QVariant &v) const;

private:
    Engine m_engine;
};

QVariant toDbValue(const QVariant &v);
QDate toDate(const QVariant &v);
QDateTime toDateTime(const QVariant &v);
QTime toTime(const QVariant &v);

} // namespace Db
