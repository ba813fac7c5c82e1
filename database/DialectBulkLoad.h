#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

struct pg_conn;
struct sqlite3_stmt;

namespace Db {

class Dialect;

// What the bulk insert and the rows read and written through the engine's own interface
// (DialectRows.cpp, DialectRowWriter.cpp) need beyond the Dialect's members, written in
// DialectBulkLoad.cpp: the copy stream on a PostgreSQL session and its binary form, and how one
// value is bound to an SQLite statement. Only they include it.

// ---- The binary copy format ----
// PostgreSQL's copy stream (Dialect::copyFromStdin) also takes rows in a binary format, for
// columns whose every type has a form in it here: int (a 4-byte whole number) and datetime (a
// date and time to the second). The server then parses no text, which makes each row cheaper for
// it; the text format (Dialect::appendCopyRow) serves every other row.

// Whether rows of these columns, their schema type tokens given (one per column), go in the
// binary copy format: the engine has one, and every column's type has a form in it.
bool binaryCopyFits(const Dialect &dialect, const QStringList &columns, const QStringList &typeTokens);
// The statement that streams rows into table's columns in the binary copy format; empty where
// the engine has no copy stream.
QString binaryCopyFromStdin(const Dialect &dialect, const QString &table, const QStringList &columns);
// What a binary copy stream starts with (before its first row) and ends with (after its last);
// empty where the engine has no binary copy format.
QByteArray binaryCopyHeader(const Dialect &dialect);
QByteArray binaryCopyTrailer(const Dialect &dialect);
// Appends one row (values as toDbValue gives them) in the binary copy format, the columns' type
// tokens given; false, with why set and nothing appended, for a value its column's type does not
// take: an int that is no whole number of four bytes (or its text), a datetime that is no text
// "yyyy-MM-dd HH:mm:ss" of a real date and time.
bool appendBinaryCopyRow(const Dialect &dialect, QByteArray &data, const QVariantList &row, const QStringList &typeTokens,
                         QString *why);

// ---- The copy stream on the connection's own PostgreSQL session (Db::postgresHandle) ----
// Runs a copy statement (copyFromStdin, binaryCopyFromStdin); false, with why set, where the
// engine refuses it.
bool startCopy(pg_conn *conn, const QString &statement, QString *why);
// Sends rows in the copy's format; false, with why set, where they cannot be sent.
bool sendCopyData(pg_conn *conn, const QByteArray &rows, QString *why);
// Ends the copy: true when the engine stored every row sent. With failure set, the engine drops
// what it received and fails the statement (false).
bool endCopy(pg_conn *conn, const char *failure, QString *why);

// ---- SQLite's binding ----
// Binds one value (as toDbValue gives it) to a parameter of an SQLite statement, as SQLite's Qt
// driver would; a text goes through buffer, which must live until the statement has been stepped.
int bindSqliteValue(sqlite3_stmt *statement, int position, const QVariant &v, QByteArray &buffer);

} // namespace Db
