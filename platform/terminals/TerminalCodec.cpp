/*
 * Turns requests and replies into newline-ended ASCII lines and back, and runs a decoded request
 * against a driver. The calling side uses encodeRequest, then feeds the bytes it receives to
 * takeMessage until a whole line comes out, which decodeReply reads. The serving side does the
 * reverse with decodeRequest, Wire::serve and encodeReply. A fetched record travels as the nine
 * numbers that recordValues lists and readRecord checks. Failures are reported through an empty
 * optional and an optional QString pointer, not by exceptions.
 */
#include "TerminalCodec.h"

#include <limits>

namespace Terminals {

namespace {

// Accepts 1 to 64 ASCII letters, digits or underscores, so a number or stray punctuation cannot
// pass as an operation. The empty first word of an empty message is refused here.
bool isOperationName(const QByteArray &word)
{
    if (word.isEmpty() || word.size() > 64)
        return false;
    for (char c : word)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// Parses every word from index from onward as a signed 64-bit decimal. The first word that fails
// ends the parse with no value, and error names at most 32 bytes of that word. A start at or past
// the end gives an empty list, so a bare "TRUE" has no values.
std::optional<QList<qint64>> readNumbers(const QList<QByteArray> &words, qsizetype from, QString *error)
{
    QList<qint64> out;
    for (qsizetype i = from; i < words.size(); ++i) {
        bool ok = false;
        const qint64 v = words.at(i).toLongLong(&ok);
        if (!ok) {
            if (error)
                *error = QStringLiteral("not a number: ") + QString::fromLatin1(words.at(i).left(32));
            return std::nullopt;
        }
        out << v;
    }
    return out;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Numbers on the wire are 64-bit, but driver arguments and record fields are qint32. This range
// check lets serve and readRecord refuse a value such as 2147483648 instead of casting it.
bool fitsInt32(qint64 v)
{
    return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
}

} // namespace

// Joins the operation and each argument with single spaces, so {"EnableDevice", {101, 0}} becomes
// "EnableDevice 101 0\n". The name is not checked here; decodeRequest on the far side refuses one
// that isOperationName rejects.
QByteArray LineCodec::encodeRequest(const Request &request) const
{
    QByteArray line = request.operation.toLatin1();
    for (qint64 a : request.arguments)
        line += ' ' + QByteArray::number(a);
    return line + '\n';
}

// Only a True reply carries values; a False or Failed reply drops any it holds. The error text is
// cut to MaxLine - 16 bytes, and CR and LF become spaces, so the reply stays one line within
// MaxLine.
QByteArray LineCodec::encodeReply(const Reply &reply) const
{
    QByteArray line;
    switch (reply.answer.kind()) {
    case Answer::Kind::True:
        line = "TRUE";
        for (qint64 v : reply.values)
            line += ' ' + QByteArray::number(v);
        break;
    case Answer::Kind::False:
        line = "FALSE";
        break;
    case Answer::Kind::Failed: {
        QByteArray text = reply.answer.error().toUtf8().left(MaxLine - 16);
        text.replace('\n', ' ').replace('\r', ' ');
        line = "FAILED " + text;
        break;
    }
    }
    return line + '\n';
}

// Looks only for LF, and accepts a line whose body before the LF is at most MaxLine bytes. With no
// LF yet, the bytes are kept for more, but error is set once they exceed MaxLine, so the caller
// can drop the link instead of buffering without end.
std::optional<QByteArray> LineCodec::takeMessage(QByteArray &buffer, QString *error) const
{
    const qsizetype end = buffer.indexOf('\n');
    if (end < 0) {
        if (buffer.size() > MaxLine)
            setError(error, QStringLiteral("a line longer than %1 bytes").arg(MaxLine));
        return std::nullopt;
    }
    // An over-long line stays in the buffer; the error tells the caller to stop reading.
    if (end > MaxLine) {
        setError(error, QStringLiteral("a line longer than %1 bytes").arg(MaxLine));
        return std::nullopt;
    }
    QByteArray line = buffer.left(end);
    buffer.remove(0, end + 1);
    // Removes a trailing CR, so CRLF-ended lines read the same as LF-ended ones.
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

std::optional<Request> LineCodec::decodeRequest(const QByteArray &message, QString *error) const
{
    // simplified() trims the ends and collapses runs of blanks, so "  EnableDevice  101 0 " splits
    // into the same three words as the tidy form.
    const QList<QByteArray> words = message.simplified().split(' ');
    if (!isOperationName(words.value(0))) {
        setError(error, QStringLiteral("not a request"));
        return std::nullopt;
    }
    const auto args = readNumbers(words, 1, error);
    if (!args)
        return std::nullopt;
    return Request{QString::fromLatin1(words.at(0)), *args};
}

std::optional<Reply> LineCodec::decodeReply(const QByteArray &message, QString *error) const
{
    // FALSE must stand alone: "FALSE 1" falls through and fails as not a reply, because its first
    // word is not TRUE.
    if (message == "FALSE")
        return Reply{Answer::no(), {}};
    if (message == "FAILED" || message.startsWith("FAILED ")) {
        // mid(6) keeps what follows "FAILED". An empty text is replaced, so a failed answer always
        // carries an error.
        const QString text = QString::fromUtf8(message.mid(6)).trimmed();
        return Reply{Answer::failed(text.isEmpty() ? QStringLiteral("the terminal failed") : text), {}};
    }
    const QList<QByteArray> words = message.simplified().split(' ');
    if (words.value(0) != "TRUE") {
        setError(error, QStringLiteral("not a reply: ") + QString::fromLatin1(message.left(32)));
        return std::nullopt;
    }
    const auto values = readNumbers(words, 1, error);
    if (!values)
        return std::nullopt;
    return Reply{Answer::yes(), *values};
}

// ---------------------------------------------------------------------------------------------

namespace Wire {

QList<qint64> recordValues(const LogRecord &r)
{
    return {r.tMachineNumber, r.enrollNumber, r.eMachineNumber, r.verifyMode, r.year, r.month, r.day, r.hour, r.minute};
}

// Needs exactly nine values, each within qint32. When it returns false, r is left untouched.
bool readRecord(const QList<qint64> &v, LogRecord &r)
{
    if (v.size() != 9 || !std::all_of(v.cbegin(), v.cend(), fitsInt32))
        return false;
    r = LogRecord{qint32(v[0]), qint32(v[1]), qint32(v[2]), qint32(v[3]), qint32(v[4]),
                  qint32(v[5]), qint32(v[6]), qint32(v[7]), qint32(v[8])};
    return true;
}

// Checks the arity of each known operation, and that every argument fits qint32, before calling
// the driver, so a malformed request answers Failed. For example, "EnableDevice 101 2" fails with
// "wrong arguments for EnableDevice", because the flag must be 0 or 1.
Reply serve(TerminalDriver &driver, const Request &request)
{
    const QList<qint64> &a = request.arguments;
    const bool ints = std::all_of(a.cbegin(), a.cend(), fitsInt32);
    auto wrongArguments = [&] { return Reply{Answer::failed(QStringLiteral("wrong arguments for ") + request.operation), {}}; };
    if (request.operation == Op::EnableDevice) {
        if (a.size() != 2 || !ints || (a[1] != 0 && a[1] != 1))
            return wrongArguments();
        return Reply{driver.EnableDevice(qint32(a[0]), a[1] == 1), {}};
    }
    if (request.operation == Op::ReadGeneralLogData || request.operation == Op::ReadAllGLogData) {
        if (a.size() != 1 || !ints)
            return wrongArguments();
        const bool all = request.operation == Op::ReadAllGLogData;
        return Reply{all ? driver.ReadAllGLogData(qint32(a[0])) : driver.ReadGeneralLogData(qint32(a[0])), {}};
    }
    if (request.operation == Op::GetGeneralLogData || request.operation == Op::GetAllGLogData) {
        if (a.size() != 1 || !ints)
            return wrongArguments();
        LogRecord r;
        const bool all = request.operation == Op::GetAllGLogData;
        const Answer answer = all ? driver.GetAllGLogData(qint32(a[0]), r) : driver.GetGeneralLogData(qint32(a[0]), r);
        // Record values go out only with a True answer; False (no record left) and Failed carry
        // none.
        return Reply{answer, answer.isTrue() ? recordValues(r) : QList<qint64>{}};
    }
    // SetIPAddress is not among the operations served here, so it also ends in this Failed reply.
    // The echoed name is cut to 64 characters.
    return Reply{Answer::failed(QStringLiteral("unknown operation ") + request.operation.left(64)), {}};
}

} // namespace Wire

} // namespace Terminals
