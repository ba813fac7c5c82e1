#include "TypedNumber.h"

#include <algorithm>

namespace TypedNumber {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The amount of a number read; nothing beyond MaxAmount or with more than two decimals.
std::optional<Money> boxAmount(const Reading &reading)
{
    // decimals counts trailing zeros too, so "1.230" is refused even though its number reduces to
    // "1.23".
    if (reading.decimals > 2)
        return std::nullopt;
    const std::optional<Money> m = Money::fromDecimal(reading.number);
    if (!m || m->abs() > MaxAmount)
        return std::nullopt;
    return m;
}

} // namespace

Reading read(QStringView text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && text.at(i).isSpace())
            ++i;
    };
    bool negative = false, signOrPoint = false;
    skipBlanks();
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i++) == u'-';
        signOrPoint = true;
    }
    QString whole, fraction;
    // skipBlanks runs between digits as well, so "1 500" gathers the whole as 1500.
    for (skipBlanks(); i < n && isDigit(text.at(i)); skipBlanks())
        whole += text.at(i++);
    if (i < n && text.at(i) == u'.') {
        ++i;
        signOrPoint = true;
        for (skipBlanks(); i < n && isDigit(text.at(i)); skipBlanks())
            fraction += text.at(i++);
    }

    Reading r;
    r.decimals = int(fraction.size());
    // Checked after the fraction, so in "1.2.3" the second point sets cutShort, and in "1.234,56"
    // the comma does.
    if (i < n && (text.at(i) == u',' || text.at(i) == u'.')) {
        qsizetype j = i + 1;
        while (j < n && text.at(j).isSpace())
            ++j;
        r.cutShort = j < n && isDigit(text.at(j));
    }
    if (!whole.isEmpty() || !fraction.isEmpty()) {
        skipBlanks();
        r.notWhole = i < n;
    } else {
        // With no digit gathered, a sign, a point or a digit of any script anywhere (as in
        // "abc12") marks the text; "abc" does not and reads as 0.
        r.notWhole = signOrPoint || std::any_of(text.begin(), text.end(), [](QChar c) { return c.isNumber(); });
    }

    // Keeps one zero, so "000" gives "0" and "007" gives "7".
    qsizetype zeros = 0;
    while (zeros < whole.size() - 1 && whole.at(zeros) == u'0')
        ++zeros;
    whole.remove(0, zeros);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    r.number = whole;
    if (!fraction.isEmpty())
        r.number += u'.' + fraction;
    // "-0.00" has already reduced to "0" here, so no "-0" is produced.
    if (negative && r.number != QLatin1String("0"))
        r.number.prepend(u'-');
    return r;
}

Decimal number(QStringView text)
{
    // fromString gives nothing beyond Decimal's range, which becomes zero.
    return Decimal::fromString(read(text).number).value_or(Decimal());
}

Money amount(QStringView text)
{
    return Money::fromDecimal(read(text).number).value_or(Money());
}

double toDouble(QStringView text)
{
    // The decimal text is plain C form, which QString::toDouble reads whatever the locale.
    bool ok = false;
    const double v = read(text).number.toDouble(&ok);
    return ok ? v : 0.0;
}

bool refused(const Reading &reading)
{
    return reading.cutShort || reading.notWhole;
}

std::optional<Decimal> checkedNumber(QStringView text)
{
    const Reading r = read(text);
    if (refused(r))
        return std::nullopt;
    return Decimal::fromString(r.number);
}

std::optional<Money> checkedAmount(QStringView text)
{
    const Reading r = read(text);
    if (refused(r))
        return std::nullopt;
    return boxAmount(r);
}

std::optional<Reading> whole(QStringView text)
{
    QStringView body = text.trimmed();
    if (!body.isEmpty() && (body.front() == u'-' || body.front() == u'+'))
        body = body.mid(1).trimmed();
    // A blank inside the body refuses "1 500" here, although read alone would join it into 1500.
    if (body.isEmpty() || std::any_of(body.begin(), body.end(), [](QChar c) { return c.isSpace(); }) ||
        std::none_of(body.begin(), body.end(), isDigit))
        return std::nullopt;
    const Reading r = read(text);
    if (refused(r))
        return std::nullopt;
    return r;
}

std::optional<Decimal> wholeNumber(QStringView text)
{
    const std::optional<Reading> r = whole(text);
    if (!r)
        return std::nullopt;
    return Decimal::fromString(r->number);
}

std::optional<Money> wholeAmount(QStringView text)
{
    const std::optional<Reading> r = whole(text);
    if (!r)
        return std::nullopt;
    return boxAmount(*r);
}

QString invalidInputText()
{
    return QStringLiteral("Invalid input.");
}

} // namespace TypedNumber
