/*
 * Inserts table rows as a raw baseline, bypassing the data layer's own insert path. The
 * constructor converts every row once, by the current dialect: into one COPY text buffer for
 * PostgreSQL, or into a flat list of typed values for SQLite. run() takes the data layer's
 * connection and asks it for a libpq session first. With one, it streams the buffer through COPY
 * FROM STDIN; otherwise it binds, steps and resets one prepared INSERT per row. The dialect at
 * construction must match the connection at run, because each path reads only the member it
 * filled.
 */
#pragma once

// The raw baseline of the benchmarks that write: rows inserted through the engine's own interface
// with nothing of the project between (SQLite's C interface; libpq's COPY on PostgreSQL), on the
// data layer's connection, in the caller's transaction. The rows are put in the engine's form
// before the timing starts, so that the baseline times the engine's work alone.
#include "Db.h"
#include "Dialect.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace Bench {

class RawInsert {
public:
    // The rows of table's columns, each value as the data layer binds it (Db::toDbValue).
    RawInsert(QString table, QStringList columns, const QList<QVariantList> &rows)
        : m_table(std::move(table)), m_columns(std::move(columns))
    {
        const Db::Dialect &d = Db::dialect();
        if (d.isPostgres()) {
            for (const QVariantList &row : rows) {
                QVariantList values;
                for (const QVariant &v : row)
                    values << Db::toDbValue(v);
                d.appendCopyRow(m_copy, values);
            }
            m_rows = rows.size();
            return;
        }
        // Values are stored flat, so row r's column c sits at r * columns + c. For example, 3 rows
        // of 4 columns fill 12 entries.
        m_values.reserve(rows.size() * m_columns.size());
        for (const QVariantList &row : rows)
            for (const QVariant &v : row)
                m_values << value(Db::toDbValue(v));
        m_rows = rows.size();
    }

    qsizetype rows() const { return m_rows; }

    // Inserts every row; the caller's transaction commits them.
    bool run(QString *error) const
    {
        QSqlDatabase db = Db::connection(error);
        if (!db.isValid())
            return false;
        // The PostgreSQL session is tried first. Only when the connection has none does the SQLite
        // handle decide.
        if (PGconn *pg = Db::postgresHandle(db))
            return copy(pg, error);
        sqlite3 *lite = Db::sqliteHandle(db);
        if (!lite) {
            *error = QStringLiteral("the connection has neither engine's session");
            return false;
        }
        QStringList marks;
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            marks << QStringLiteral("?");
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(m_table, m_columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                                   .toUtf8();
        sqlite3_stmt *s = nullptr;
        // The statement is prepared once and reused for every row. Only the bindings change
        // between steps.
        if (sqlite3_prepare_v2(lite, sql.constData(), int(sql.size()), &s, nullptr) != SQLITE_OK)
            return failed(lite, s, error);
        const int n = int(m_columns.size());
        // The stride is the column count, so every row must carry exactly that many values.
        // Otherwise later bindings shift into the wrong columns.
        for (qsizetype r = 0; r < m_values.size(); r += n) {
            for (int c = 0; c < n; ++c) {
                const Value &v = m_values[r + c];
                switch (v.kind) {
                case Value::Null:
                    sqlite3_bind_null(s, c + 1);
                    break;
                case Value::Integer:
                    sqlite3_bind_int64(s, c + 1, v.integer);
                    break;
                case Value::Real:
                    sqlite3_bind_double(s, c + 1, v.real);
                    break;
                case Value::Text:
                    // SQLITE_STATIC means SQLite does not copy the bytes. This works because the
                    // buffers belong to m_values, which lives as long as this object and outlasts
                    // the step.
                    sqlite3_bind_text(s, c + 1, v.bytes.constData(), int(v.bytes.size()), SQLITE_STATIC);
                    break;
                case Value::Blob:
                    sqlite3_bind_blob(s, c + 1, v.bytes.constData(), int(v.bytes.size()), SQLITE_STATIC);
                    break;
                }
            }
            if (sqlite3_step(s) != SQLITE_DONE)
                return failed(lite, s, error);
            // Reset keeps the old bindings, but each row rebinds all n columns, so none carry
            // over.
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        return true;
    }

private:
    struct Value {
        enum Kind { Null, Integer, Real, Text, Blob } kind = Null;
        qint64 integer = 0;
        double real = 0;
        QByteArray bytes;
    };

    static Value value(const QVariant &v)
    {
        Value out;
        // Both a null QVariant and a null QString bind as SQL NULL rather than text.
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isNull()))
            return out;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Bool:
            out.kind = Value::Integer;
            out.integer = v.toLongLong();
            break;
        case QMetaType::Double:
            out.kind = Value::Real;
            out.real = v.toDouble();
            break;
        case QMetaType::QByteArray:
            out.kind = Value::Blob;
            out.bytes = v.toByteArray();
            break;
        // Any other type goes in as the UTF-8 of its toString().
        default:
            out.kind = Value::Text;
            out.bytes = v.toString().toUtf8();
            break;
        }
        return out;
    }

    bool copy(PGconn *pg, QString *error) const
    {
        const QByteArray statement =
            QStringLiteral("COPY %1 (%2) FROM STDIN").arg(m_table, m_columns.join(QLatin1Char(','))).toUtf8();
        PGresult *start = PQexec(pg, statement.constData());
        // Row data may be sent only once the server has entered the copy-in state. A failed COPY
        // statement skips straight to collecting results.
        const bool copying = PQresultStatus(start) == PGRES_COPY_IN;
        PQclear(start);
        bool ok = copying && PQputCopyData(pg, m_copy.constData(), int(m_copy.size())) == 1;
        if (copying)
            ok = PQputCopyEnd(pg, ok ? nullptr : "failed") == 1 && ok;
        // Every pending result is drained until null, which frees the connection for its next
        // command. Any result other than COMMAND_OK marks the copy as failed.
        while (PGresult *r = PQgetResult(pg)) {
            ok = ok && PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
        }
        if (!ok)
            *error = QString::fromUtf8(PQerrorMessage(pg)).trimmed();
        return ok;
    }

    // The error text is read before finalizing. Finalizing a null statement, as after a failed
    // prepare, does nothing.
    static bool failed(sqlite3 *db, sqlite3_stmt *s, QString *error)
    {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(s);
        return false;
    }

    QString m_table;
    QStringList m_columns;
    QList<Value> m_values; // SQLite: row after row
    QByteArray m_copy;     // PostgreSQL: the rows in the copy format
    qsizetype m_rows = 0;
};

} // namespace Bench
