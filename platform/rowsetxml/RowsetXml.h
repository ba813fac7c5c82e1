#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QSqlRecord;

// A query result saved as a rowset in the XML persistence format of ActiveX Data Objects, which
// spreadsheets and other office programs open: the root `xml` declares the namespaces s, dt, rs
// and z; `s:Schema id="RowsetSchema"` describes each column as an `s:AttributeType` (its name,
// `rs:number` from 1, and an `s:datatype` with `dt:type`); `rs:data` holds one `z:row` per row
// whose attributes are the row's values. A Null value is left out of its row. UTF-8; control
// characters other than tab, line feed and carriage return, which XML cannot hold, are left out.
namespace RowsetXml {

enum class Type { Boolean, Int, BigInt, Float, Numeric, String, Date, DateTime, Time, Binary };

struct Column {
    QString name;
    Type type = Type::String;
    int precision = 0; // Numeric: digits in all
    int scale = 0;     // Numeric: digits after the point
    bool operator==(const Column &) const = default;
};

// The columns of a query result from the engine's description of them. A column the engine
// gives no type for (an expression on SQLite) takes the type of its first value that is not Null,
// else it is text. PostgreSQL NUMERIC(p,s) columns are Numeric with their digits; other
// floating columns are Float.
QList<Column> columnsOf(const QSqlRecord &record, const QList<QVariantList> &rows);

// The whole document. A Numeric value given as text (an exact decimal) is written as it stands,
// as a number with its scale otherwise; a Float value is written with the fewest digits that
// read back to the same number; dates as yyyy-MM-dd, date-times as yyyy-MM-ddTHH:mm:ss.
QByteArray toXml(const QList<Column> &columns, const QList<QVariantList> &rows);

// Writes the document to a file: a temporary file beside it, renamed over it when complete, so
// that a failure leaves no file (or the old one). False with the reason.
// progress, when given, hears of the rows written (done, total); its answer false cancels the
// export, which then leaves no file (and the old one whole).
bool save(const QString &path, const QList<Column> &columns, const QList<QVariantList> &rows, QString *error,
          const std::function<bool(qint64 done, qint64 total)> &progress = {});

// The text of a value as the document holds it (exposed for the tests).
QString valueText(const Column &column, const QVariant &value);

} // namespace RowsetXml
