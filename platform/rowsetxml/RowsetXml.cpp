/*
 * Writes rows as an XML rowset: a schema that declares each column with its datatype facets, then
 * an rs:data element with one z:row per row whose non-null values are attributes. columnsOf
 * derives each column's type from a QSqlRecord, falling back to the values themselves, and
 * valueText renders one value in the text its column type calls for. write builds the document;
 * toXml keeps it all in memory, while save streams it into a WholeFile::Stream a megabyte at a
 * time and commits only after the last byte has been written.
 */
#include "RowsetXml.h"
#include "WholeFile.h"

#include <QDate>
#include <QDateTime>
#include <QIODevice>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QSqlField>
#include <QSqlRecord>
#include <QTime>

namespace RowsetXml {

namespace {

const QString kSchemaNs = QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
const QString kTypeNs = QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
const QString kRowsetNs = QStringLiteral("urn:schemas-microsoft-com:rowset");
const QString kRowNs = QStringLiteral("#RowsetSchema");

// Maps a Qt meta-type id to a column type; unsigned 32-bit and smaller types go to Int, and long
// or unsigned long to BigInt. Any other id gives nullopt, so that columnsOf can try the column's
// values instead.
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
    // Names beginning with "xml" in any case are refused as well; "Net pay" (a space) and "XmlId"
    // both fail and are given positional names.
    return re.match(name).hasMatch() && !name.startsWith(QLatin1String("xml"), Qt::CaseInsensitive);
}

// "-1234.50": an optional minus, digits, and optionally a point and more digits.
bool isPlainDecimal(QStringView text)
{
    // Trace of "-12.5": i starts at 1, the digits stop at the point (i = 3), ++i gives 4, the last
    // digit gives 5, which equals the size, so it is true. "12." fails at ++i, and ".5" fails
    // because there is no digit before the point. The check below 128 rejects digits of other
    // scripts, which isDigit accepts.
    qsizetype i = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype start = i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    if (i == start)
        return false;
    if (i == text.size())
        return true;
    if (text[i] != QLatin1Char('.') || ++i == text.size())
        return false;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    return i == text.size();
}

bool isNull(const QVariant &v)
{
    // A default-constructed QVariant and a typed null both count; write then omits the attribute.
    return !v.isValid() || v.isNull();
}

// Appends text as an attribute value in UTF-8: the XML specials escaped, line breaks and tabs
// kept as character references; other control characters, which XML cannot hold, are left out.
void appendEscaped(QByteArray &out, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Encodes UTF-8 by hand. For example, U+00E9 is below 0x800, so it gives 0xC0|(0xE9>>6) =
        // 0xC3 and then 0x80|(0xE9&0x3F) = 0xA9.
        if (c >= 0x80) {
            char32_t code = c;
            // A well-formed surrogate pair becomes one code point of four bytes. A lone surrogate,
            // U+FFFE or U+FFFF is dropped.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
                code = QChar::surrogateToUcs4(c, text[++i].unicode());
            else if (QChar::isSurrogate(c) || c >= 0xFFFE)
                continue; // half a pair, or not a character
            if (code < 0x800) {
                out += char(0xC0 | (code >> 6));
            } else if (code < 0x10000) {
                out += char(0xE0 | (code >> 12));
                out += char(0x80 | ((code >> 6) & 0x3F));
            } else {
                out += char(0xF0 | (code >> 18));
                out += char(0x80 | ((code >> 12) & 0x3F));
                out += char(0x80 | ((code >> 6) & 0x3F));
            }
            // The last continuation byte is common to all three lengths.
            out += char(0x80 | (code & 0x3F));
            continue;
        }
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\n':
            // Literal line breaks and tabs in an attribute would become spaces under XML
            // attribute-value normalization; written as references, they survive the round trip.
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        case '\t':
            out += "&#9;";
            break;
        default:
            // Anything from 0x20 up to 0x7F is written as a single byte. Other characters below
            // 0x20 are dropped.
            if (c >= 0x20)
                out += char(c);
        }
    }
}

void appendAttribute(QByteArray &out, const char *name, QStringView value)
{
    out += ' ';
    out += name;
    out += "=\"";
    appendEscaped(out, value);
    out += '"';
}

// The s:datatype of a column: its dt:type and the other facets ADO writes beside it.
QString datatype(const Column &c)
{
    // The facets are fixed for each type. Numeric is the only type that takes values from the
    // column: precision 12 and scale 2 give rs:scale="2" rs:precision="12".
    switch (c.type) {
    case Type::Boolean:
        return QStringLiteral("dt:type=\"boolean\" dt:maxLength=\"2\" rs:fixedlength=\"true\"");
    case Type::Int:
        return QStringLiteral("dt:type=\"int\" dt:maxLength=\"4\" rs:precision=\"10\" rs:fixedlength=\"true\"");
    case Type::BigInt:
        return QStringLiteral("dt:type=\"i8\" dt:maxLength=\"8\" rs:precision=\"19\" rs:fixedlength=\"true\"");
    case Type::Float:
        return QStringLiteral("dt:type=\"float\" dt:maxLength=\"8\" rs:precision=\"15\" rs:fixedlength=\"true\"");
    case Type::Numeric:
        return QStringLiteral("dt:type=\"number\" rs:dbtype=\"numeric\" dt:maxLength=\"19\" rs:scale=\"%1\" rs:precision=\"%2\" "
                              "rs:fixedlength=\"true\"")
            .arg(c.scale)
            .arg(c.precision);
    case Type::String:
        return QStringLiteral("dt:type=\"string\" dt:maxLength=\"2147483647\" rs:long=\"true\"");
    case Type::Date:
        return QStringLiteral("dt:type=\"date\" dt:maxLength=\"6\" rs:fixedlength=\"true\"");
    case Type::DateTime:
        return QStringLiteral("dt:type=\"dateTime\" rs:dbtype=\"timestamp\" dt:maxLength=\"16\" rs:scale=\"0\" "
                              "rs:precision=\"19\" rs:fixedlength=\"true\"");
    case Type::Time:
        return QStringLiteral("dt:type=\"time\" dt:maxLength=\"6\" rs:fixedlength=\"true\"");
    case Type::Binary:
        return QStringLiteral("dt:type=\"bin.hex\" dt:maxLength=\"2147483647\" rs:long=\"true\"");
    }
    return QString();
}

// The document, written out directly (a month of salaries is hundreds of thousands of values).
// The document; with a sink, its bytes go there a megabyte at a time as they are made (a write
// that fails stops the rows, the sink keeping the reason), and what is returned is the rest.
QByteArray write(const QList<Column> &columns, const QList<QVariantList> &rows,
                 const std::function<bool(qint64, qint64)> &progress = {}, bool *cancelled = nullptr, QIODevice *sink = nullptr)
{
    // The check runs after each whole row, so a piece can run slightly past a megabyte.
    constexpr qsizetype Piece = 1 << 20;
    // Each column's attribute name: its own where XML allows it and it is not taken, else c and
    // its position, with the real name in rs:name.
    QStringList attrs;
    QSet<QString> taken;
    for (int i = 0; i < columns.size(); ++i) {
        const QString &name = columns[i].name;
        // For the columns "id", "id" and "net pay", the attribute names are "id", "c1" and "c2".
        attrs << (isXmlName(name) && !taken.contains(name) ? name : QStringLiteral("c%1").arg(i));
        taken.insert(attrs.last());
    }
    QList<QByteArray> attrNames; // already valid XML names: plain ASCII
    for (const QString &a : attrs)
        attrNames << a.toLatin1();

    QByteArray out;
    // A stream needs only one piece plus a margin. In memory, the estimate is 16 bytes for each
    // value.
    out.reserve(sink ? Piece + 64 * 1024 : 1024 + rows.size() * columns.size() * 16);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xml";
    appendAttribute(out, "xmlns:s", kSchemaNs);
    appendAttribute(out, "xmlns:dt", kTypeNs);
    appendAttribute(out, "xmlns:rs", kRowsetNs);
    appendAttribute(out, "xmlns:z", kRowNs);
    out += ">\n<s:Schema id=\"RowsetSchema\">\n<s:ElementType name=\"row\" content=\"eltOnly\">\n";
    for (int i = 0; i < columns.size(); ++i) {
        out += "<s:AttributeType";
        appendAttribute(out, "name", attrs[i]);
        // rs:name appears only when the attribute name differs, so a reader can recover the
        // column's real name.
        if (attrs[i] != columns[i].name)
            appendAttribute(out, "rs:name", columns[i].name);
        appendAttribute(out, "rs:number", QString::number(i + 1));
        out += " rs:writeunknown=\"true\">\n<s:datatype ";
        out += datatype(columns[i]).toLatin1();
        out += "/>\n</s:AttributeType>\n";
    }
    out += "<s:extends type=\"rs:rowbase\"/>\n</s:ElementType>\n</s:Schema>\n<rs:data>\n";
    for (qsizetype r = 0; r < rows.size(); ++r) {
        // Progress is asked every 512 rows with the rows done so far and the total. cancelled must
        // be non-null whenever progress is given; on false, the partial output is discarded.
        if (progress && r % 512 == 0 && !progress(r, rows.size())) {
            *cancelled = true;
            return QByteArray();
        }
        const QVariantList &row = rows[r];
        out += "<z:row";
        for (int i = 0; i < columns.size(); ++i) {
            // A row shorter than the columns, or a null value, leaves that attribute out of the
            // row.
            if (i >= row.size() || isNull(row.at(i)))
                continue;
            const QVariant &v = row.at(i);
            out += ' ';
            out += attrNames[i];
            out += "=\"";
            appendEscaped(out, valueText(columns[i], v));
            out += '"';
        }
        out += "/>\n";
        if (sink && out.size() >= Piece) {
            // A short write returns at once and leaves cancelled false.
            if (sink->write(out) != out.size())
                return QByteArray();
            out.clear();
        }
    }
    // The closing tags end up in the returned rest, so a caller with a sink must still write what
    // is returned.
    out += "</rs:data>\n</xml>\n";
    return out;
}

} // namespace

// The type comes from the field's meta type first. If that is unknown, it comes from the first
// non-null value in that column (row.value gives an invalid variant for short rows). With none,
// the column is String.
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
    // The column type picks the form, then the value's own type decides whether that form applies.
    // Anything unmatched falls to the end: doubles in shortest round-trip form, everything else
    // through toString.
    const int id = value.metaType().id();
    switch (column.type) {
    case Type::Boolean:
        // A string in a Boolean column keeps its own text instead of becoming True or False.
        if (id == QMetaType::QString)
            break;
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Numeric: {
        if (id == QMetaType::QString) {
            const QString text = value.toString();
            if (isPlainDecimal(text))
                return text;
        }
        // Integers are written without padding to the scale, so 5 stays "5".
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
        // A date-only value is written at midnight.
        if (id == QMetaType::QDateTime || id == QMetaType::QDate)
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        // Every space is replaced, not only the one between the date and the time.
        if (id == QMetaType::QString) // ISO text as SQLite keeps it
            return value.toString().replace(QLatin1Char(' '), QLatin1Char('T'));
        break;
    case Type::Time:
        if (id == QMetaType::QTime)
            return value.toTime().toString(QStringLiteral("HH:mm:ss"));
        break;
    case Type::Binary:
        // Lowercase hex, two characters for each byte, as bin.hex declares.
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
    // Builds the whole document in memory, with no progress reporting and no way to cancel.
    return write(columns, rows);
}

bool save(const QString &path, const QList<Column> &columns, const QList<QVariantList> &rows, QString *error,
          const std::function<bool(qint64, qint64)> &progress)
{
    // Made a megabyte at a time into the whole-file writer's temporary beside the file: few large
    // writes, never the whole document in memory beside the rows, and a failure (a full disk) or
    // a cancel leaves an older file as it was.
    WholeFile::Stream file;
    // The stream could not be started; its own error is passed on, and nothing has been written.
    if (!file.begin(path)) {
        if (error)
            *error = file.error();
        return false;
    }
    bool cancelled = false;
    const QByteArray rest = write(columns, rows, progress, &cancelled, &file);
    if (cancelled) {
        if (error)
            *error = QStringLiteral("%1: the export was cancelled").arg(path);
        return false;
    }
    // The rest holds the last partial piece and the closing tags; it is written before the commit.
    if (file.write(rest) != rest.size()) {
        if (error)
            *error = file.error();
        return false;
    }
    // Only the commit puts the new file in place; its result and its error come from the stream.
    return file.commit(error);
}

} // namespace RowsetXml
