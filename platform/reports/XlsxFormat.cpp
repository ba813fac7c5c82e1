// Number and date patterns of the templates as Excel's cell formats.
#include "Format.h"

#include <QString>
#include <algorithm>

namespace Reports {

namespace {

// Wraps a run of literal text in double quotes for an Excel format, after dropping any double
// quotes inside it so the run cannot close early; an empty run yields an empty string, so flushing
// nothing adds nothing.
QString quoted(const QString &literal)
{
    QString s = literal;
    s.remove(QLatin1Char('"'));
    return s.isEmpty() ? QString() : QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace

// Characters of the plain set are copied as they are; every other run is gathered and written as
// one quoted literal before the next plain character or at the end, so "#,##0.00 kg" becomes
// #,##0.00 "kg".
QString excelNumberFormat(const QString &pattern)
{
    static const QString plain = QStringLiteral("0#,.%; -+()$/:");
    QString out, literal;
    for (const QChar c : pattern) {
        if (plain.contains(c)) {
            out += quoted(literal);
            literal.clear();
            out += c;
        } else {
            literal += c;
        }
    }
    return out + quoted(literal);
}

// Reads the pattern in runs of one repeated character and maps each run to Excel's code, capped at
// its longest form. Text in single quotes, or everything after an unclosed quote, and unmapped
// letters become quoted literals; other characters pass bare. "dd.MM.yyyy 'at' HH:mm" gives
// dd.mm.yyyy "at" hh:mm.
QString excelDateFormat(const QString &pattern)
{
    QString out, literal;
    auto flush = [&] {
        out += quoted(literal);
        literal.clear();
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\'')) {
            const qsizetype end = pattern.indexOf(QLatin1Char('\''), i + 1);
            literal += pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1);
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        }
        qsizetype n = 1;
        while (i + n < pattern.size() && pattern[i + n] == c)
            ++n;
        const char ch = c.toLatin1();
        QString token;
        switch (ch) {
        case 'd':
            token = QString(std::min<qsizetype>(n, 4), QLatin1Char('d'));
            break;
        case 'M':
            token = QString(std::min<qsizetype>(n, 4), QLatin1Char('m'));
            break;
        case 'y':
            token = n == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            break;
        case 'H':
        case 'h':
            token = QString(std::min<qsizetype>(n, 2), QLatin1Char('h'));
            break;
        case 'm':
            token = QString(std::min<qsizetype>(n, 2), QLatin1Char('m'));
            break;
        case 's':
            token = QString(std::min<qsizetype>(n, 2), QLatin1Char('s'));
            break;
        case 'A':
        case 'a':
            if (i + 1 < pattern.size() && pattern[i + 1].toLower() == QLatin1Char('p')) {
                token = ch == 'A' ? QStringLiteral("AM/PM") : QStringLiteral("am/pm");
                n = 2;
            }
            break;
        default:
            break;
        }
        if (token.isEmpty() && c.isLetter()) {
            literal += pattern.mid(i, n);
        } else if (token.isEmpty()) {
            flush();
            out += pattern.mid(i, n);
        } else {
            flush();
            out += token;
        }
        i += n;
    }
    flush();
    return out;
}

} // namespace Reports
