/*
 * Applies the text box's rules for one typed character without a widget. filterKey passes or
 * refuses a code by mode, and in date mode checks each place of a day/month/year text, with
 * slashes at indexes 2 and 5. convertKeyCase and convertTextCase apply the case mode, and
 * convertFieldText converts a whole field while keeping the caret. The surrogate helper drops lone
 * halves before conversion, and the grapheme helpers count what a reader sees.
 */
#include "KeyFilter.h"

#include "DateSupervisor.h"

#include <QTextBoundaryFinder>

namespace Veltrix {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QChar charOf(qint16 k)
{
    // The code is read as unsigned, so -1 becomes 0xFFFF.
    return QChar(static_cast<char16_t>(static_cast<quint16>(k)));
}

// The characters from..to (1-based, inclusive) of s; fewer past its end.
QString chars(const QString &s, int from, int to)
{
    // For example, chars("12/05", 4, 5) is mid(3, 2), which is "05".
    return s.mid(from - 1, to - from + 1);
}

} // namespace

int leadingNumber(const QString &s)
{
    int v = 0;
    for (const QChar c : s) {
        if (!isDigit(c))
            break;
        v = v * 10 + (c.unicode() - '0');
        // The loop stops past a million, so a long run of digits cannot overflow int.
        if (v > 1000000)
            break; // far past every bound the mask compares with
    }
    return v;
}

bool dateMaskAccepts(const QString &T, int p, QChar d, const DateSupervisor &months)
{
    if (T.size() >= 10)
        return false;
    if (p == 2 || p == 5)
        return d == QLatin1Char('/');
    // Past the tenth place, a text shorter than ten characters lets anything in.
    if (p >= 10)
        return true;
    if (!isDigit(d))
        return false;
    const int digit = d.unicode() - '0';
    const int day = leadingNumber(chars(T, 1, 2));
    switch (p) {
    case 0:
        return digit <= 3;
    case 1: {
        // This assumes the caret is at the end. "3" then '2' gives 32, which is refused, and "0"
        // then '0' gives 0, which is also refused.
        const int v = leadingNumber(T + d);
        return v >= 1 && v <= 31;
    }
    case 3:
        return digit <= 1;
    case 4: {
        // The month's tens digit sits at index 3. The day typed so far must fit the month's length
        // that months gives for the year 2000.
        const int m = leadingNumber(chars(T, 4, 4) + d);
        return m >= 1 && m <= 12 && day <= months.MonthDaysCount(m, 2000);
    }
    case 6:
        // Together with the next checks, this keeps the year from 1000 to 2050. For example, "20"
        // then '6' gives 206, which is over 205 and refused.
        return digit >= 1 && digit <= 2;
    case 7:
        return leadingNumber(chars(T, 7, 7) + d) <= 20;
    case 8:
        return leadingNumber(chars(T, 7, 8) + d) <= 205;
    case 9: {
        const int y = leadingNumber(chars(T, 7, 9) + d);
        const int m = leadingNumber(chars(T, 4, 5));
        // On the last year digit, the day is checked again against the month's length in that
        // year.
        return y <= 2050 && day <= months.MonthDaysCount(m, static_cast<qint16>(y));
    }
    }
    return false;
}

qint16 filterKey(CharacterType::Value mode, const QString &text, int caret, qint16 k, const DateSupervisor &months)
{
    if (k == 13 || k == 8)
        return k;
    const QChar c = charOf(k);
    bool accept = true;
    switch (mode) {
    case CharacterType::Characters:
        // Only digits are refused; control codes and everything else pass.
        accept = !isDigit(c);
        break;
    case CharacterType::Numbers_Integer:
        accept = isDigit(c);
        break;
    case CharacterType::Numbers_Numeric:
        // Only the codes '.' to '9' without '/' pass, so a minus sign is refused, and so is a
        // second '.'.
        accept = !(k < '.' || k == '/' || k > '9' || (k == '.' && text.contains(QLatin1Char('.'))));
        break;
    case CharacterType::DateOnly:
        accept = dateMaskAccepts(text, caret, c, months);
        break;
    case CharacterType::All:
    default:
        break;
    }
    return accept ? k : qint16(0);
}

qint16 convertKeyCase(CaseType::Value mode, qint16 k)
{
    if (k == 0)
        return 0;
    const QChar c = charOf(k);
    switch (mode) {
    case CaseType::UperCase:
        // QChar's case change maps one code to one code, so a character whose upper case is longer
        // stays as it is.
        return static_cast<qint16>(c.toUpper().unicode());
    case CaseType::LowerCase:
        return static_cast<qint16>(c.toLower().unicode());
    case CaseType::Both:
    default:
        return k;
    }
}

QString convertTextCase(CaseType::Value mode, const QString &text)
{
    switch (mode) {
    case CaseType::UperCase:
        return text.toUpper();
    case CaseType::LowerCase:
        return text.toLower();
    case CaseType::Both:
    default:
        return text;
    }
}

QString withoutHalfCharacters(const QString &text)
{
    QString whole;
    whole.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A high half followed by a low half is copied as a pair; any other surrogate is dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            whole += c;
            whole += text.at(++i);
        } else if (!c.isSurrogate()) {
            whole += c;
        }
    }
    return whole;
}

QList<qsizetype> graphemeEnds(const QString &text)
{
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // toNextBoundary gives -1 past the last boundary, so an empty text yields no ends.
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        ends.append(at);
    return ends;
}

int graphemeCount(const QString &text)
{
    return int(graphemeEnds(text).size());
}

ConvertedText convertFieldText(CaseType::Value mode, const QString &text, int caret)
{
    caret = qBound(0, caret, int(text.size()));
    ConvertedText out;
    // Halves go first: the conversion would turn one into a replacement character.
    out.text = convertTextCase(mode, withoutHalfCharacters(text));
    // The caret becomes the length of the converted prefix. For example, "aß" with the caret at 2
    // in upper case gives "ASS", so the caret is 3; qMin keeps it inside the text.
    out.caret = qMin(int(convertTextCase(mode, withoutHalfCharacters(text.left(caret))).size()), int(out.text.size()));
    return out;
}

} // namespace Veltrix
