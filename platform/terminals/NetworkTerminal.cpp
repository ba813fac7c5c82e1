/*
 * Drives one terminal over TCP. SetIPAddress records the host and port, and every operation goes
 * through call(). call() connects on demand through ensureConnected, writes the codec-encoded
 * request, then reads into m_buffer until the codec frames a whole message, which it decodes into
 * the reply. Every failure path runs drop(), which discards both the socket and the buffered
 * bytes. fetch adds record decoding for the two record-reading operations.
 */
#include "NetworkTerminal.h"
#include "TerminalAddress.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QThread>

namespace Terminals {

NetworkTerminal::NetworkTerminal(NetworkTimeouts timeouts, std::unique_ptr<TerminalCodec> codec)
    : m_timeouts(timeouts), m_codec(codec ? std::move(codec) : std::make_unique<LineCodec>())
{
}

NetworkTerminal::~NetworkTerminal()
{
    drop();
}

void NetworkTerminal::drop()
{
    if (m_socket) {
        // A socket belongs to the thread that made it: one made on another thread is handed back
        // to that thread to close and delete.
        if (m_socket->thread() != QThread::currentThread())
            m_socket.release()->deleteLater();
        else
            m_socket->abort();
        m_socket.reset();
    }
    // Clearing the buffer too means a partial reply can never prefix the next call's reply.
    m_buffer.clear();
}

Answer NetworkTerminal::SetIPAddress(const QString &address, qint32 port)
{
    // Dropping first means a connection to the previous address is never reused.
    drop();
    const std::optional<TerminalAddress> a = TerminalAddress::parse(address, port);
    // Only a network-kind address is accepted. On refusal the host is cleared, so the next call
    // fails with "no terminal address was set".
    if (!a || a->kind != TerminalAddress::Kind::Network) {
        m_host.clear();
        m_port = 0;
        return Answer::failed(QStringLiteral("not a terminal address: ") + address.left(100));
    }
    m_host = a->host;
    m_port = a->port;
    return Answer::yes();
}

bool NetworkTerminal::ensureConnected(QString *error)
{
    // A socket from another thread is dropped before its state is read, and a new one is made on
    // this thread.
    if (m_socket && m_socket->thread() != QThread::currentThread())
        drop();
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
        return true;
    // A socket that exists but is no longer connected, for example closed by the terminal, is
    // discarded before reconnecting.
    drop();
    if (m_host.isEmpty()) {
        *error = QStringLiteral("no terminal address was set");
        return false;
    }
    m_socket = std::make_unique<QTcpSocket>();
    m_socket->connectToHost(m_host, m_port);
    if (!m_socket->waitForConnected(m_timeouts.connectMs)) {
        *error = m_socket->error() == QAbstractSocket::SocketTimeoutError
                     ? QStringLiteral("%1:%2 did not accept the connection within %3 ms")
                           .arg(m_host)
                           .arg(m_port)
                           .arg(m_timeouts.connectMs)
                     : QStringLiteral("%1:%2: %3").arg(m_host).arg(m_port).arg(m_socket->errorString());
        drop();
        return false;
    }
    return true;
}

Reply NetworkTerminal::call(const Request &request)
{
    QString error;
    if (!ensureConnected(&error))
        return Reply{Answer::failed(error), {}};
    // One deadline for the whole reply: a terminal that trickles bytes cannot stretch it.
    const QDeadlineTimer deadline(m_timeouts.replyMs);
    auto fail = [&](const QString &why) {
        drop();
        return Reply{Answer::failed(QStringLiteral("%1:%2: %3").arg(m_host).arg(m_port).arg(why)), {}};
    };
    m_socket->write(m_codec->encodeRequest(request));
    while (true) {
        QString framing;
        // Buffered bytes are tried before waiting, so a message already read in an earlier pass is
        // taken without blocking.
        if (std::optional<QByteArray> message = m_codec->takeMessage(m_buffer, &framing)) {
            QString decoding;
            std::optional<Reply> reply = m_codec->decodeReply(*message, &decoding);
            if (!reply)
                return fail(QStringLiteral("a reply that cannot be read (%1)").arg(decoding));
            return *reply;
        }
        // A non-empty framing text without a message means the codec rejected the bytes, so the
        // call fails instead of waiting for more.
        if (!framing.isEmpty())
            return fail(framing);
        const qint64 left = deadline.remainingTime();
        // Each wait gets only what is left of the single deadline. For example, with replyMs 5000
        // and 3000 already spent, the next wait is at most 2000; at zero or below there is no wait
        // at all.
        if (left <= 0 || !m_socket->waitForReadyRead(int(left))) {
            // An expired deadline or a socket time-out is reported as a time-out; anything else
            // reports the socket's own error text.
            if (deadline.hasExpired() || m_socket->error() == QAbstractSocket::SocketTimeoutError)
                return fail(QStringLiteral("no answer within %1 ms").arg(m_timeouts.replyMs));
            return fail(m_socket->errorString());
        }
        m_buffer += m_socket->readAll();
    }
}

Answer NetworkTerminal::EnableDevice(qint32 machineNumber, bool enable)
{
    return call(Request{QString(Op::EnableDevice), {machineNumber, enable ? 1 : 0}}).answer;
}

Answer NetworkTerminal::ReadGeneralLogData(qint32 machineNumber)
{
    return call(Request{QString(Op::ReadGeneralLogData), {machineNumber}}).answer;
}

Answer NetworkTerminal::ReadAllGLogData(qint32 machineNumber)
{
    return call(Request{QString(Op::ReadAllGLogData), {machineNumber}}).answer;
}

Answer NetworkTerminal::fetch(QLatin1StringView op, qint32 machineNumber, LogRecord &record)
{
    const Reply reply = call(Request{QString(op), {machineNumber}});
    // The record is parsed only when the answer is true. An unreadable record drops the connection
    // like any other bad reply, and the stored record is then not to be relied on.
    if (reply.answer.isTrue() && !Wire::readRecord(reply.values, record)) {
        drop();
        return Answer::failed(QStringLiteral("%1:%2: a record that cannot be read").arg(m_host).arg(m_port));
    }
    // A false or failed answer is returned as it is, without touching the record.
    return reply.answer;
}

Answer NetworkTerminal::GetGeneralLogData(qint32 machineNumber, LogRecord &record)
{
    return fetch(Op::GetGeneralLogData, machineNumber, record);
}

Answer NetworkTerminal::GetAllGLogData(qint32 machineNumber, LogRecord &record)
{
    return fetch(Op::GetAllGLogData, machineNumber, record);
}

} // namespace Terminals
