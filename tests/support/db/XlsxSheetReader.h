/*
 * Reads the first sheet of an .xlsx workbook by running unzip -p for two members, the styles and
 * sheet1. Both are parsed with QXmlStreamReader. The styles pass maps numFmtId to a format code
 * and then lists one format per cellXfs entry, in order. The sheet pass gives each cell the format
 * at its s index. Rows are placed by their r attribute and cells by the letters of theirs, with
 * empty Cells filling any gaps. error holds the last failure, and ok() is true only when it is
 * empty.
 */
#pragma once

#include <QHash>
#include <QList>
#include <QProcess>
#include <QString>
#include <QXmlStreamReader>

// Reads the first sheet of an .xlsx workbook as a spreadsheet program would see it (through
// unzip): each cell's text or number and the number format of its style.
struct XlsxSheet {
    struct Cell {
        QString text; // the string, or the number as written
        bool isNumber = false;
        QString format; // the number format code of the cell's style; empty for General
    };
    QList<QList<Cell>> rows; // row 1 first; cells by column, missing cells empty
    QString error;

    bool ok() const { return error.isEmpty(); }
    const Cell cell(int row, int column) const { return rows.value(row).value(column); }

    // Waits up to 60 seconds. A timeout or a nonzero exit sets error to unzip's stderr and returns
    // an empty array.
    static QByteArray member(const QString &file, const QString &name, QString *error)
    {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, name});
        if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0) {
            *error = QStringLiteral("unzip %1 %2: %3").arg(file, name, QString::fromLocal8Bit(unzip.readAllStandardError()));
            return {};
        }
        return unzip.readAllStandardOutput();
    }

    // "B12" -> column 1 (from 0).
    static int columnOf(const QString &ref)
    {
        int c = 0;
        for (const QChar ch : ref) {
            if (!ch.isLetter())
                break;
            // "B12" gives 2, stops at '1' and returns 1. "AA3" gives 1, then 1*26+1=27, and
            // returns 26. Letters are taken as uppercase.
            c = c * 26 + (ch.toLatin1() - 'A' + 1);
        }
        return c - 1;
    }

    static XlsxSheet read(const QString &file)
    {
        XlsxSheet out;
        // Both members are fetched before ok() is checked, so error holds the message of the later
        // one that failed.
        const QByteArray styles = member(file, QStringLiteral("xl/styles.xml"), &out.error);
        const QByteArray sheet = member(file, QStringLiteral("xl/worksheets/sheet1.xml"), &out.error);
        if (!out.ok())
            return out;
        // Number formats by id (the built-in ones this exporter could use), then each style's.
        QHash<int, QString> codes{{0, QString()}, {14, QStringLiteral("m/d/yyyy")}};
        QList<QString> styleFormats;
        {
            QXmlStreamReader r(styles);
            bool inCellXfs = false;
            while (!r.atEnd()) {
                r.readNext();
                if (r.isStartElement() && r.name() == QLatin1String("numFmt"))
                    codes.insert(r.attributes().value(QLatin1String("numFmtId")).toInt(),
                                 r.attributes().value(QLatin1String("formatCode")).toString());
                else if (r.isStartElement() && r.name() == QLatin1String("cellXfs"))
                    inCellXfs = true;
                else if (r.isEndElement() && r.name() == QLatin1String("cellXfs"))
                    inCellXfs = false;
                else if (inCellXfs && r.isStartElement() && r.name() == QLatin1String("xf"))
                    styleFormats << codes.value(r.attributes().value(QLatin1String("numFmtId")).toInt());
            }
        }
        QXmlStreamReader r(sheet);
        Cell current;
        int column = -1, row = -1;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("row")) {
                // The r attribute is 1-based, so row "1" becomes index 0.
                row = r.attributes().value(QLatin1String("r")).toInt() - 1;
                while (out.rows.size() <= row)
                    out.rows << QList<Cell>();
            } else if (r.isStartElement() && r.name() == QLatin1String("c")) {
                current = Cell();
                column = columnOf(r.attributes().value(QLatin1String("r")).toString());
                // Any t attribute, whatever kind of string it names, marks the cell as not a
                // number.
                current.isNumber = !r.attributes().hasAttribute(QLatin1String("t"));
                // A missing s reads as 0, and an index past the list gives an empty format.
                current.format = styleFormats.value(r.attributes().value(QLatin1String("s")).toInt());
            } else if (r.isStartElement() && (r.name() == QLatin1String("v") || r.name() == QLatin1String("t"))) {
                // Text from v and t children is appended, so a cell split into several text runs
                // comes out whole.
                current.text += r.readElementText();
            } else if (r.isEndElement() && r.name() == QLatin1String("c") && row >= 0 && column >= 0) {
                QList<Cell> &cells = out.rows[row];
                while (cells.size() <= column)
                    cells << Cell();
                cells[column] = current;
            }
        }
        // Only a parse error in the sheet is reported here; a malformed styles part goes
        // unnoticed.
        if (r.hasError())
            out.error = r.errorString();
        return out;
    }
};
