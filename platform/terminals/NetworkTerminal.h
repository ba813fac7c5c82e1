#pragma once

#include "TerminalCodec.h"
#include "TerminalDriver.h"

#include <QString>
#include <memory>

class QTcpSocket;

namespace Terminals {

// How long a network terminal may take: to accept the connection, and to answer one call.
struct NetworkTimeouts {
    int connectMs = 3000;
    int replyMs = 5000;
};

// A terminal reached over TCP. SetIPAddress only notes the address, read as TerminalAddress reads
// it ("host", "host:port", "[IPv6]:port"; a port in the address wins over the one given); the
// first call that needs the terminal connects.
// A call that gets no whole reply within the reply time-out, or whose link breaks, fails and
// drops the connection, so that a late reply can never be taken for the next call's; the next
// call connects again. The socket lives on the thread that calls; a driver used by another
// thread later connects anew there.
class NetworkTerminal : public TerminalDriver {
public:
    explicit NetworkTerminal(NetworkTimeouts timeouts = {}, std::unique_ptr<TerminalCodec> codec = nullptr);
    ~NetworkTerminal() override;

    Answer SetIPAddress(const QString &address, qint32 port) override;
    Answer EnableDevice(qint32 machineNumber, bool enable) override;
    Answer ReadGeneralLogData(qint32 machineNumber) override;
    Answer ReadAllGLogData(qint32 machineNumber) override;
    Answer GetGeneralLogData(qint32 machineNumber, LogRecord &record) override;
    Answer GetAllGLogData(qint32 machineNumber, LogRecord &record) override;

    // Sends a request and waits for its reply (further operations go through here as well).
    Reply call(const Request &request);

    QString host() const { return m_host; }
    quint16 port() const { return m_port; }

private:
    bool ensureConnected(QString *error);
    void drop();
    Answer fetch(QLatin1StringView op, qint32 machineNumber, LogRecord &record);

    NetworkTimeouts m_timeouts;
    std::unique_ptr<TerminalCodec> m_codec;
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_buffer;
    QString m_host;
    quint16 m_port = 0;
};

} // namespace Terminals
