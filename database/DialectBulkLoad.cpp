#include "Dialect.h"

#include <QLocale>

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

} // namespace Db
