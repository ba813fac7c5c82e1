/*
 * Parses CSV bytes into a DataSet. The text is decoded as UTF-8 without a leading byte-order mark
 * and split into records in one pass. The first record becomes the field names. Every later record
 * must have as many fields as the header; empty fields become null QVariants and the others stay
 * text. `readCsv` only opens the file and hands its bytes to `parseCsv`.
 */
#include "Csv.h"

#include <QFile>

namespace Reports {

bool parseCsv(const QByteArray &bytes, DataSet &out, QString *error)
{
    // Fields and rows are filled as parsing goes, so a failed parse can leave the header and
    // earlier rows in `out`.
    out = DataSet();
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> records;
    QStringList record;
    QString field;
    // `wasQuoted` marks a field that already had a quoted part. A later quote in that field is
    // then kept as text, and `"a"b` reads as `ab`.
    bool quoted = false, wasQuoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside quotes is one literal quote: `"say ""hi"""` reads as `say
                // "hi"`.
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == QLatin1Char(',')) {
            record << field;
            field.clear();
            wasQuoted = false;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // CRLF counts as one line break, and a lone CR counts as a break too.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            record << field;
            field.clear();
            wasQuoted = false;
            // A blank line (one empty field) is dropped, so blank lines never count against the
            // header.
            if (!(record.size() == 1 && record[0].isEmpty()))
                records << record;
            record.clear();
        } else {
            // A run of plain characters goes into the field in one piece.
            qsizetype j = i + 1;
            while (j < text.size() && text[j] != QLatin1Char(',') && text[j] != QLatin1Char('\n') &&
                   text[j] != QLatin1Char('\r') && text[j] != QLatin1Char('"'))
                ++j;
            field += QStringView(text).mid(i, j - i);
            // The loop's `++i` then continues at `j`.
            i = j - 1;
        }
    }
    if (quoted) {
        if (error)
            *error = QStringLiteral("a quoted field is not closed");
        return false;
    }
    // Keeps a last line that has no line break after it.
    if (!field.isEmpty() || !record.isEmpty()) {
        record << field;
        records << record;
    }
    if (records.isEmpty()) {
        if (error)
            *error = QStringLiteral("the file has no header line");
        return false;
    }
    out.fields = records.takeFirst();
    for (int r = 0; r < records.size(); ++r) {
        const QStringList &rec = records[r];
        if (rec.size() != out.fields.size()) {
            if (error)
                *error =
                    QStringLiteral("record %1 has %2 fields, the header %3").arg(r + 2).arg(rec.size()).arg(out.fields.size());
            return false;
        }
        QVariantList row;
        row.reserve(rec.size());
        for (const QString &v : rec)
            row << (v.isEmpty() ? QVariant() : QVariant(v));
        out.rows << row;
    }
    return true;
}

bool readCsv(const QString &path, DataSet &rows, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return false;
    }
    return parseCsv(f.readAll(), rows, error);
}

} // namespace Reports
