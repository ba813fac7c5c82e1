#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

// Reads a rowset in the XML persistence format of ActiveX Data Objects as another program would:
// elements are matched by their namespace, not by their prefix, and each z:row attribute is
// mapped to its column through the schema (rs:name where the attribute name differs).
struct AdoRowset {
    struct Column {
        QString name;      // rs:name, else the attribute name
        QString attribute; // the name the rows use
        int number = 0;    // rs:number
        QString type;      // dt:type of its s:datatype (or of the AttributeType itself)
    };
    QList<Column> columns;
    QList<QHash<QString, QString>> rows; // column name -> text; a Null column is absent
    bool sawData = false;                // rs:data was there
    QString error;                       // empty when the document was read
    bool ok() const { return error.isEmpty(); }

    static AdoRowset read(const QByteArray &xml)
    {
        const QString s = QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
        const QString dt = QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
        const QString rs = QStringLiteral("urn:schemas-microsoft-com:rowset");
        const QString z = QStringLiteral("#RowsetSchema");
        AdoRowset out;
        QHash<QString, QString> byAttribute;
        QXmlStreamReader r(xml);
        bool rootSeen = false, schemaSeen = false;
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (!rootSeen) {
                rootSeen = true;
                if (r.name() != QLatin1String("xml") || !r.namespaceUri().isEmpty())
                    out.error = QStringLiteral("the root is not xml");
                continue;
            }
            if (r.namespaceUri() == s && r.name() == QLatin1String("Schema")) {
                schemaSeen = r.attributes().value(QLatin1String("id")) == QLatin1String("RowsetSchema");
            } else if (r.namespaceUri() == s && r.name() == QLatin1String("AttributeType")) {
                Column c;
                c.attribute = r.attributes().value(QLatin1String("name")).toString();
                c.name = r.attributes().hasAttribute(rs, QLatin1String("name"))
                             ? r.attributes().value(rs, QLatin1String("name")).toString()
                             : c.attribute;
                c.number = r.attributes().value(rs, QLatin1String("number")).toInt();
                c.type = r.attributes().value(dt, QLatin1String("type")).toString();
                byAttribute.insert(c.attribute, c.name);
                out.columns << c;
            } else if (r.namespaceUri() == s && r.name() == QLatin1String("datatype") && !out.columns.isEmpty()) {
                out.columns.last().type = r.attributes().value(dt, QLatin1String("type")).toString();
            } else if (r.namespaceUri() == rs && r.name() == QLatin1String("data")) {
                out.sawData = true;
            } else if (r.namespaceUri() == z && r.name() == QLatin1String("row")) {
                QHash<QString, QString> row;
                for (const QXmlStreamAttribute &a : r.attributes()) {
                    const QString name = a.name().toString();
                    if (!byAttribute.contains(name)) {
                        out.error = QStringLiteral("a row holds the unknown attribute %1").arg(name);
                        return out;
                    }
                    row.insert(byAttribute.value(name), a.value().toString());
                }
                out.rows << row;
            }
        }
        if (r.hasError())
            out.error = r.errorString();
        else if (out.error.isEmpty() && !schemaSeen)
            out.error = QStringLiteral("no s:Schema with id RowsetSchema");
        return out;
    }
};
