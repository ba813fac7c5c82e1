#include "RowsetXml.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSqlField>
#include <QSqlRecord>
#include <QTime>
#include <QXmlStreamWriter>

namespace RowsetXml {

namespace {

const QString kSchemaNs = QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
const QString kTypeNs = QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
const QString kRowsetNs = QStringLiteral("urn:schemas-microsoft-com:rowset");
const QString kRowNs = QStringLiteral("#RowsetSchema");

std::optional<Type> typeOf(int metaType)
{
    switch (metaType) {
    case QMetaType::Bool:
        return Type::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return Type::Int;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return Type::BigInt;
    case QMetaType::Double:
    case QMetaType::Float:
        return Type::Float;
    case QMetaType::QString:
        return Type::String;
    case QMetaType::QDate:
        return Type::Date;
    case QMetaType::QDateTime:
        return Type::DateTime;
    case QMetaType::QTime:
        return Type::Time;
    case QMetaType::QByteArray:
        return Type::Binary;
    default:
        return std::nullopt;
    }
}

// An attribute name as XML allows it: a letter or "_", then letters, digits, ".", "-" or "_".
bool isXmlName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9._-]*$"));
    return re.match(name).hasMatch() && !name.startsWith(QLatin1String("xml"), Qt::CaseInsensitive);
}

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// The dt:type of a column and the other facets ADO writes beside it.
void writeDatatype(QXmlStreamWriter &w, const Column &c)
{
    w.writeEmptyElement(kSchemaNs, QStringLiteral("datatype"));
    auto dt = [&](const char *name, const QString &value) { w.writeAttribute(kTypeNs, QLatin1String(name), value); };
    auto rs = [&](const char *name, const QString &value) { w.writeAttribute(kRowsetNs, QLatin1String(name), value); };
    const QString yes = QStringLiteral("true");
    switch (c.type) {
    case Type::Boolean:
        dt("type", QStringLiteral("boolean"));
        dt("maxLength", QStringLiteral("2"));
        rs("fixedlength", yes);
        return;
    case Type::Int:
        dt("type", QStringLiteral("int"));
        dt("maxLength", QStringLiteral("4"));
        rs("precision", QStringLiteral("10"));
        rs("fixedlength", yes);
        return;
    case Type::BigInt:
        dt("type", QStringLiteral("i8"));
        dt("maxLength", QStringLiteral("8"));
        rs("precision", QStringLiteral("19"));
        rs("fixedlength", yes);
        return;
    case Type::Float:
        dt("type", QStringLiteral("float"));
        dt("maxLength", QStringLiteral("8"));
        rs("precision", QStringLiteral("15"));
        rs("fixedlength", yes);
        return;
    case Type::Numeric:
        dt("type", QStringLiteral("number"));
        rs("dbtype", QStringLiteral("numeric"));
        dt("maxLength", QStringLiteral("19"));
        rs("scale", QString::number(c.scale));
        rs("precision", QString::number(c.precision));
        rs("fixedlength", yes);
        return;
    case Type::String:
        dt("type", QStringLiteral("string"));
        dt("maxLength", QStringLiteral("2147483647"));
        rs("long", yes);
        return;
    case Type::Date:
        dt("type", QStringLiteral("date"));
        dt("maxLength", QStringLiteral("6"));
        rs("fixedlength", yes);
        return;
    case Type::DateTime:
        dt("type", QStringLiteral("dateTime"));
        rs("dbtype", QStringLiteral("timestamp"));
        dt("maxLength", QStringLiteral("16"));
        rs("scale", QStringLiteral("0"));
        rs("precision", QStringLiteral("19"));
        rs("fixedlength", yes);
        return;
    case Type::Time:
        dt("type", QStringLiteral("time"));
        dt("maxLength", QStringLiteral("6"));
        rs("fixedlength", yes);
        return;
    case Type::Binary:
        dt("type", QStringLiteral("bin.hex"));
        dt("maxLength", QStringLiteral("2147483647"));
        rs("long", yes);
        return;
    }
}

void write(QXmlStreamWriter &w, const QList<Column> &columns, const QList<QVariantList> &rows)
{
    // Each column's attribute name: its own where XML allows it and it is not taken, else c and
    // its position, with the real name in rs:name.
    QStringList attrs;
    QSet<QString> taken;
    for (int i = 0; i < columns.size(); ++i) {
        const QString &name = columns[i].name;
        attrs << (isXmlName(name) && !taken.contains(name) ? name : QStringLiteral("c%1").arg(i));
        taken.insert(attrs.last());
    }

    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("xml"));
    w.writeNamespace(kSchemaNs, QStringLiteral("s"));
    w.writeNamespace(kTypeNs, QStringLiteral("dt"));
    w.writeNamespace(kRowsetNs, QStringLiteral("rs"));
    w.writeNamespace(kRowNs, QStringLiteral("z"));

    w.writeStartElement(kSchemaNs, QStringLiteral("Schema"));
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("RowsetSchema"));
    w.writeStartElement(kSchemaNs, QStringLiteral("ElementType"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("row"));
    w.writeAttribute(QStringLiteral("content"), QStringLiteral("eltOnly"));
    for (int i = 0; i < columns.size(); ++i) {
        w.writeStartElement(kSchemaNs, QStringLiteral("AttributeType"));
        w.writeAttribute(QStringLiteral("name"), attrs[i]);
        if (attrs[i] != columns[i].name)
            w.writeAttribute(kRowsetNs, QStringLiteral("name"), columns[i].name);
        w.writeAttribute(kRowsetNs, QStringLiteral("number"), QString::number(i + 1));
        w.writeAttribute(kRowsetNs, QStringLiteral("writeunknown"), QStringLiteral("true"));
        writeDatatype(w, columns[i]);
        w.writeEndElement();
    }
    w.writeEmptyElement(kSchemaNs, QStringLiteral("extends"));
    w.writeAttribute(QStringLiteral("type"), QStringLiteral("rs:rowbase"));
    w.writeEndElement(); // ElementType
    w.writeEndElement(); // Schema

    w.writeStartElement(kRowsetNs, QStringLiteral("data"));
    for (const QVariantList &row : rows) {
        w.writeEmptyElement(kRowNs, QStringLiteral("row"));
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = row.value(i);
            if (!isNull(v))
                w.writeAttribute(attrs[i], valueText(columns[i], v));
        }
    }
    w.writeEndElement(); // rs:data
    w.writeEndElement(); // xml
    w.writeEndDocument();
}

} // namespace

QList<Column> columnsOf(const QSqlRecord &record, const QList<QVariantList> &rows)
{
    QList<Column> out;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField f = record.field(i);
        Column c;
        c.name = f.name();
        std::optional<Type> t = typeOf(f.metaType().id());
        if (!t) {
            for (const QVariantList &row : rows) {
                const QVariant v = row.value(i);
                if (!isNull(v)) {
                    t = typeOf(v.metaType().id());
                    break;
                }
            }
        }
        c.type = t.value_or(Type::String);
        // A decimal column with its digits (PostgreSQL's NUMERIC(p,s)) stays exact.
        if (c.type == Type::Float && f.length() > 0 && f.precision() >= 0) {
            c.type = Type::Numeric;
            c.precision = f.length();
            c.scale = f.precision();
        }
        out << c;
    }
    return out;
}

QString valueText(const Column &column, const QVariant &value)
{
    const int id = value.metaType().id();
    switch (column.type) {
    case Type::Boolean:
        if (id == QMetaType::QString)
            break;
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Numeric: {
        if (id == QMetaType::QString) {
            static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
            const QString text = value.toString().trimmed();
            if (decimal.match(text).hasMatch())
                return text;
        }
        if (id == QMetaType::Int || id == QMetaType::LongLong)
            return value.toString();
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (ok)
            return QString::number(d, 'f', column.scale);
        break;
    }
    case Type::Float:
        if (id == QMetaType::Double || id == QMetaType::Float)
            return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        break;
    case Type::Date:
        if (id == QMetaType::QDate || id == QMetaType::QDateTime)
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        break;
    case Type::DateTime:
        if (id == QMetaType::QDateTime || id == QMetaType::QDate)
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        if (id == QMetaType::QString) // ISO text as SQLite keeps it
            return value.toString().replace(QLatin1Char(' '), QLatin1Char('T'));
        break;
    case Type::Time:
        if (id == QMetaType::QTime)
            return value.toTime().toString(QStringLiteral("HH:mm:ss"));
        break;
    case Type::Binary:
        if (id == QMetaType::QByteArray)
            return QString::fromLatin1(value.toByteArray().toHex());
        break;
    default:
        break;
    }
    if (id == QMetaType::Double || id == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return value.toString();
}

QByteArray toXml(const QList<Column> &columns, const QList<QVariantList> &rows)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    write(w, columns, rows);
    return out;
}

bool save(const QString &path, const QList<Column> &columns, const QList<QVariantList> &rows, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    QXmlStreamWriter w(&file);
    write(w, columns, rows);
    if (w.hasError() || !file.commit()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace RowsetXml
