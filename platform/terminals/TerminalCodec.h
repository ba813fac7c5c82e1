#pragma once

#include "TerminalDriver.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace Terminals {

// One call of an operation over the network: its name (Op::...) and its integer arguments.
struct Request {
    QString operation;
    QList<qint64> arguments;
    bool operator==(const Request &) const = default;
};

// The terminal's answer to a request, with the values a fetch delivers.
struct Reply {
    Answer answer = Answer::no();
    QList<qint64> values;
    bool operator==(const Reply &) const = default;
};

// How requests and replies travel as bytes. NetworkTerminal and SimulatorServer talk through
// one; a terminal of another kind gets a codec of its own.
class TerminalCodec {
public:
    virtual ~TerminalCodec() = default;

    virtual QByteArray encodeRequest(const Request &request) const = 0;
    virtual QByteArray encodeReply(const Reply &reply) const = 0;
    // Takes one whole message off the front of the bytes received so far; no value while none is
    // whole yet. A buffer that can no longer become a message sets error (the link is dropped).
    virtual std::optional<QByteArray> takeMessage(QByteArray &buffer, QString *error) const = 0;
    virtual std::optional<Request> decodeRequest(const QByteArray &message, QString *error) const = 0;
    virtual std::optional<Reply> decodeReply(const QByteArray &message, QString *error) const = 0;
};

// Our line protocol: one request or reply per line of ASCII text ending with "\n".
//   request: OPERATION ARG...                     EnableDevice 101 0
//   reply:   TRUE VALUE... | FALSE | FAILED TEXT   TRUE 101 12 101 1 2011 3 5 8 5
// Numbers are decimal; a line is at most MaxLine bytes.
class LineCodec : public TerminalCodec {
public:
    static constexpr int MaxLine = 4096;

    QByteArray encodeRequest(const Request &request) const override;
    QByteArray encodeReply(const Reply &reply) const override;
    std::optional<QByteArray> takeMessage(QByteArray &buffer, QString *error) const override;
    std::optional<Request> decodeRequest(const QByteArray &message, QString *error) const override;
    std::optional<Reply> decodeReply(const QByteArray &message, QString *error) const override;
};

// The request of each driver operation and the record a fetch's reply carries, shared by the
// network terminal (the caller's side) and the simulator server (the terminal's side).
namespace Wire {
// Runs a request on a driver and gives its reply; an unknown operation or wrong arguments fail.
Reply serve(TerminalDriver &driver, const Request &request);
QList<qint64> recordValues(const LogRecord &record);
bool readRecord(const QList<qint64> &values, LogRecord &record);
} // namespace Wire

} // namespace Terminals
