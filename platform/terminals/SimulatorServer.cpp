#include "SimulatorServer.h"
#include "FailureLog.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace Terminals {

SimulatorServer::SimulatorServer(std::shared_ptr<TerminalDriver> driver, std::unique_ptr<TerminalCodec> codec, QObject *parent)
    : QObject(parent), m_driver(std::move(driver)), m_codec(codec ? std::move(codec) : std::make_unique<LineCodec>()),
      m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &SimulatorServer::accept);
}

SimulatorServer::~SimulatorServer() = default;

bool SimulatorServer::listen(quint16 port, QString *error)
{
    if (!m_server->listen(QHostAddress::LocalHost, port)) {
        if (error)
            *error = QStringLiteral("127.0.0.1:%1: %2").arg(port).arg(m_server->errorString());
        return false;
    }
    return true;
}

quint16 SimulatorServer::port() const
{
    return m_server->serverPort();
}

void SimulatorServer::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The buffer is shared with the readyRead handler, so a message split across several reads
        // is joined before the codec cuts it.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            while (true) {
                QString error;
                // No message and no error means the buffer holds only part of one; its bytes wait
                // for the next read. An error closes the connection.
                std::optional<QByteArray> message = m_codec->takeMessage(*buffer, &error);
                if (!message) {
                    if (!error.isEmpty()) {
                        Log::failure(QStringLiteral("terminal simulator"),
                                     QStringLiteral("%1; the connection is closed").arg(error));
                        socket->abort();
                    }
                    return;
                }
                std::optional<Request> request = m_codec->decodeRequest(*message, &error);
                // A request that cannot be decoded is still answered, as failed with the decode
                // error, and counts as served.
                const Reply reply = request ? Wire::serve(*m_driver, *request) : Reply{Answer::failed(error), {}};
                ++m_served;
                socket->write(m_codec->encodeReply(reply));
            }
        });
    }
}

// ---------------------------------------------------------------------------------------------

ServedTerminal::ServedTerminal(std::shared_ptr<TerminalDriver> driver) : m_driver(std::move(driver)) {}

ServedTerminal::~ServedTerminal()
{
    if (!m_thread)
        return;
    // The server lives on the worker thread, so it is deleted there while this thread waits,
    // before that thread's event loop is stopped.
    QMetaObject::invokeMethod(
        m_server, [server = m_server] { delete server; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

bool ServedTerminal::start(quint16 port, QString *error)
{
    if (m_thread) {
        if (error)
            *error = QStringLiteral("the simulator is running already");
        return false;
    }
    m_thread = std::make_unique<QThread>();
    m_thread->start();
    bool ok = false;
    QString why;
    m_server = new SimulatorServer(m_driver);
    m_server->moveToThread(m_thread.get());
    // The lambda writes ok, why and m_port through references; the blocking connection makes this
    // thread wait until it has run on the worker thread.
    QMetaObject::invokeMethod(
        m_server,
        [&] {
            ok = m_server->listen(port, &why);
            m_port = m_server->port();
        },
        Qt::BlockingQueuedConnection);
    // A failed listen leaves the thread and server in place, so a second start is refused and the
    // destructor still stops both.
    if (!ok && error)
        *error = why;
    return ok;
}

} // namespace Terminals
