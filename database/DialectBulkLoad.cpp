#include "DialectBulkLoad.h"
#include "Dialect.h"
#include "SqliteApi.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <libpq-fe.h>
#include <limits>
#include <optional>

namespace Db {

QStringList Dialect::bulkLoadSettings() const
{
    if (isPostgres())
        // Memory enough to sort the keys built after the load (buildsKeysAfterBulkLoad) in one pass.
        return {QStringLiteral("SET maintenance_work_mem = '256MB'")};
    return {setCacheSize()};
}

bool Dialect::buildsKeysAfterBulkLoad() const
{
    return isPostgres();
}

SqlText Dialect::foreignKeyStatements(const QString &table) const
{
    if (!buildsKeysAfterBulkLoad())
        return SqlText();
    return SqlText(QStringLiteral("SELECT format('ALTER TABLE %1$s DROP CONSTRAINT %2$I', conrelid::regclass, conname), "
                                  "format('ALTER TABLE %1$s ADD CONSTRAINT %2$I %3$s', conrelid::regclass, conname, "
                                  "pg_get_constraintdef(oid)) "
                                  "FROM pg_constraint WHERE conrelid = CAST(? AS regclass) AND contype = 'f' ORDER BY oid"),
                   {table});
}

QString Dialect::insertFromArrays(const QString &table, const QStringList &columns, const QStringList &typeTokens) const
{
    if (!isPostgres() || typeTokens.size() != columns.size())
        return QString();
    QStringList arrays;
    for (const QString &t : typeTokens)
        arrays << QStringLiteral("CAST(? AS %1[])").arg(columnType(t));
    return QStringLiteral("INSERT INTO %1 (%2) SELECT * FROM unnest(%3)")
        .arg(table, columns.join(QLatin1Char(',')), arrays.join(QLatin1Char(',')));
}

void Dialect::appendArrayElement(QString &elements, const QVariant &value) const
{
    if (!elements.isEmpty())
        elements += QLatin1Char(',');
    if (value.isNull()) {
        elements += QLatin1String("NULL");
    } else if (value.typeId() == QMetaType::QString) {
        // A quoted element, its quotes and backslashes escaped.
        QString text = value.toString();
        text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        text.replace(QLatin1Char('"'), QLatin1String("\\\""));
        elements += QLatin1Char('"') + text + QLatin1Char('"');
    } else {
        elements += value.toString();
    }
}

QString Dialect::arrayValue(const QString &elements) const
{
    return QLatin1Char('{') + elements + QLatin1Char('}');
}

QString Dialect::copyFromStdin(const QString &table, const QStringList &columns) const
{
    if (!isPostgres())
        return QString();
    return QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, columns.join(QLatin1Char(',')));
}

namespace {

// Appends text with COPY's escapes, in runs between the characters that need one.
void appendEscaped(QByteArray &data, const QByteArray &text)
{
    const char *b = text.constData();
    const qsizetype n = text.size();
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char *escape = nullptr;
        switch (b[i]) {
        case '\\':
            escape = "\\\\";
            break;
        case '\t':
            escape = "\\t";
            break;
        case '\n':
            escape = "\\n";
            break;
        case '\r':
            escape = "\\r";
            break;
        default:
            continue;
        }
        data.append(b + from, i - from);
        data.append(escape);
        from = i + 1;
    }
    data.append(b + from, n - from);
}

} // namespace

void Dialect::appendCopyText(QByteArray &data, const QByteArray &utf8) const
{
    appendEscaped(data, utf8);
}

void Dialect::appendCopyRow(QByteArray &data, const QVariantList &row) const
{
    // COPY's text format: columns apart by tabs, \N for Null, a backslash before each backslash
    // and the control characters written as \t, \n and \r.
    for (qsizetype c = 0; c < row.size(); ++c) {
        if (c > 0)
            data += '\t';
        const QVariant &v = row[c];
        if (v.isNull()) {
            data += "\\N";
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
            data += QByteArray::number(v.toInt());
            break;
        case QMetaType::LongLong:
            data += QByteArray::number(v.toLongLong());
            break;
        case QMetaType::QByteArray:
            data += "\\\\x" + v.toByteArray().toHex(); // bytea's hex form, its backslash doubled
            break;
        case QMetaType::Double:
            data += QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest).toLatin1();
            break;
        default:
            appendEscaped(data, v.toString().toUtf8());
        }
    }
    data += '\n';
}

QString Dialect::refreshStatistics(const QString &table) const
{
    return isPostgres() ? QStringLiteral("ANALYZE ") + table : QString();
}

namespace {

// Whether a value is stored as NULL: a null value, or a null text, bytes, date or time (as the
// SQL drivers take them).
bool isNullValue(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(v.constData())->isNull();
    default:
        return false;
    }
}

bool binaryToken(const QString &token)
{
    return token == QLatin1String("int") || token == QLatin1String("datetime");
}

void appendBigEndian(QByteArray &data, quint64 value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        data += char((value >> (8 * i)) & 0xff);
}

// A 4-byte whole number from a value as toDbValue gives it: a whole number, or its text.
std::optional<qint32> wholeNumber(const QVariant &v)
{
    bool ok = false;
    qint64 n = 0;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        n = v.toLongLong(&ok);
        break;
    case QMetaType::ULongLong:
        ok = v.toULongLong() <= quint64(std::numeric_limits<qint64>::max());
        n = qint64(v.toULongLong());
        break;
    case QMetaType::QString:
        n = static_cast<const QString *>(v.constData())->trimmed().toLongLong(&ok);
        break;
    default:
        break;
    }
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(n);
}

// The microseconds from 2000-01-01 00:00:00 (the engine's epoch) of a date and time written
// "yyyy-MM-dd HH:mm:ss", the form toDbValue gives and the database keeps.
std::optional<qint64> timestampMicros(const QVariant &v)
{
    static constexpr char Layout[] = "dddd-dd-dd dd:dd:dd";
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString &t = *static_cast<const QString *>(v.constData());
    if (t.size() != 19)
        return std::nullopt;
    int parts[6] = {};
    int part = 0;
    for (int i = 0; i < 19; ++i) {
        const char16_t c = t[i].unicode();
        if (Layout[i] != 'd') {
            if (c != char16_t(Layout[i]))
                return std::nullopt;
            ++part;
        } else if (c < u'0' || c > u'9') {
            return std::nullopt;
        } else {
            parts[part] = parts[part] * 10 + int(c - u'0');
        }
    }
    const QDate day(parts[0], parts[1], parts[2]);
    if (!day.isValid() || parts[3] > 23 || parts[4] > 59 || parts[5] > 59)
        return std::nullopt;
    const qint64 days = day.toJulianDay() - QDate(2000, 1, 1).toJulianDay();
    return (((days * 24 + parts[3]) * 60 + parts[4]) * 60 + parts[5]) * qint64(1000000);
}

// A text as UTF-8 (the database's encoding) in a buffer kept from row to row: the short ASCII
// texts of dates, times and codes are copied byte for byte without a new allocation.
void toUtf8(const QString &text, QByteArray &buffer)
{
    const qsizetype n = text.size();
    const QChar *u = text.constData();
    buffer.resize(n);
    char *out = buffer.data();
    for (qsizetype i = 0; i < n; ++i) {
        if (u[i].unicode() >= 0x80) {
            buffer = text.toUtf8();
            return;
        }
        out[i] = char(u[i].unicode());
    }
}

QString lastCopyError(PGconn *conn)
{
    return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
}

} // namespace

bool binaryCopyFits(const Dialect &dialect, const QStringList &columns, const QStringList &typeTokens)
{
    return dialect.isPostgres() && !typeTokens.isEmpty() && typeTokens.size() == columns.size() &&
           std::all_of(typeTokens.begin(), typeTokens.end(), binaryToken);
}

QString binaryCopyFromStdin(const Dialect &dialect, const QString &table, const QStringList &columns)
{
    const QString copy = dialect.copyFromStdin(table, columns);
    return copy.isEmpty() ? copy : copy + QStringLiteral(" (FORMAT binary)");
}

// A binary copy stream starts with its signature, a flags field and a header extension length of
// 0, and ends with a field count of -1.
QByteArray binaryCopyHeader(const Dialect &dialect)
{
    if (!dialect.isPostgres())
        return QByteArray();
    return QByteArray("PGCOPY\n\377\r\n\0", 11) + QByteArray(8, '\0');
}

QByteArray binaryCopyTrailer(const Dialect &dialect)
{
    return dialect.isPostgres() ? QByteArray("\377\377", 2) : QByteArray();
}

// Each row: its field count (2 bytes), then per field its length (4 bytes, -1 for NULL) and its
// value, every number big-endian.
bool appendBinaryCopyRow(const Dialect &dialect, QByteArray &data, const QVariantList &row, const QStringList &typeTokens,
                         QString *why)
{
    if (!dialect.isPostgres()) {
        *why = QStringLiteral("the engine has no binary copy format");
        return false;
    }
    const qsizetype start = data.size();
    appendBigEndian(data, quint64(row.size()), 2);
    for (qsizetype c = 0; c < row.size(); ++c) {
        const QVariant &v = row[c];
        if (isNullValue(v)) {
            appendBigEndian(data, quint32(-1), 4);
            continue;
        }
        const bool whole = typeTokens[c] == QLatin1String("int");
        if (whole) {
            if (const std::optional<qint32> n = wholeNumber(v)) {
                appendBigEndian(data, 4, 4);
                appendBigEndian(data, quint32(*n), 4);
                continue;
            }
        } else if (const std::optional<qint64> micros = timestampMicros(v)) {
            appendBigEndian(data, 8, 4);
            appendBigEndian(data, quint64(*micros), 8);
            continue;
        }
        data.truncate(start);
        *why = whole ? QStringLiteral("%1 is no whole number of four bytes").arg(v.toString())
                     : QStringLiteral("%1 is no date and time (yyyy-MM-dd HH:mm:ss)").arg(v.toString());
        return false;
    }
    return true;
}

// Binds one value (as toDbValue gives it) to a parameter of an SQLite statement, with the storage
// class SQLite's Qt driver would give it: whole numbers as integers, doubles as reals, bytes as a
// blob, anything else as its text (in UTF-8, through buffer). Texts and bytes are bound in place:
// the value and the buffer live until the statement has been stepped.
int bindSqliteValue(sqlite3_stmt *statement, int position, const QVariant &v, QByteArray &buffer)
{
    if (isNullValue(v))
        return sqlite3_bind_null(statement, position);
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return sqlite3_bind_int64(statement, position, v.toLongLong());
    case QMetaType::ULongLong:
        if (v.toULongLong() <= quint64(std::numeric_limits<qint64>::max()))
            return sqlite3_bind_int64(statement, position, v.toLongLong());
        break;
    case QMetaType::Double:
        return sqlite3_bind_double(statement, position, v.toDouble());
    case QMetaType::QByteArray: {
        const auto *bytes = static_cast<const QByteArray *>(v.constData());
        return sqlite3_bind_blob64(statement, position, bytes->constData(), sqlite3_uint64(bytes->size()), SQLITE_STATIC);
    }
    case QMetaType::QString:
        toUtf8(*static_cast<const QString *>(v.constData()), buffer);
        return sqlite3_bind_text(statement, position, buffer.constData(), int(buffer.size()), SQLITE_STATIC);
    default:
        break;
    }
    toUtf8(v.toString(), buffer);
    return sqlite3_bind_text(statement, position, buffer.constData(), int(buffer.size()), SQLITE_STATIC);
}

bool startCopy(pg_conn *conn, const QString &statement, QString *why)
{
    PGresult *start = PQexec(conn, statement.toUtf8().constData());
    const bool copying = PQresultStatus(start) == PGRES_COPY_IN;
    if (!copying)
        *why = QString::fromUtf8(PQresultErrorMessage(start)).trimmed();
    PQclear(start);
    return copying;
}

bool sendCopyData(pg_conn *conn, const QByteArray &rows, QString *why)
{
    if (PQputCopyData(conn, rows.constData(), int(rows.size())) == 1)
        return true;
    *why = lastCopyError(conn);
    return false;
}

bool endCopy(pg_conn *conn, const char *failure, QString *why)
{
    bool ok = true;
    if (PQputCopyEnd(conn, failure) != 1) {
        ok = false;
        *why = lastCopyError(conn);
    }
    while (PGresult *r = PQgetResult(conn)) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK && ok) {
            ok = false;
            *why = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        }
        PQclear(r);
    }
    return ok && !failure;
}

} // namespace Db
