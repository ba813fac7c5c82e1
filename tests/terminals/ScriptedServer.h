#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <memory>

// A raw peer on 127.0.0.1, on a thread of its own, that answers each line it receives with the
// next of its scripted replies (sent as they stand, so they may be broken) and closes the
// connection once the script is spent. Stands for terminals that misbehave.
class ScriptedServer {
public:
    explicit ScriptedServer(QList<QByteArray> replies) : m_replies(std::move(replies))
    {
        m_thread.start();
        m_server = new QTcpServer;
        m_server->moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            m_server,
            [this] {
                m_server->listen(QHostAddress::LocalHost, 0);
                m_port = m_server->serverPort();
                QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] {
                    while (QTcpSocket *s = m_server->nextPendingConnection()) {
                        auto buffer = std::make_shared<QByteArray>();
                        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                            *buffer += s->readAll();
                            qsizetype end;
                            while ((end = buffer->indexOf('\n')) >= 0) {
                                buffer->remove(0, end + 1);
                                ++m_requests;
                                if (m_next >= m_replies.size()) {
                                    s->disconnectFromHost();
                                    return;
                                }
                                s->write(m_replies.at(m_next++));
                                s->flush();
                            }
                        });
                    }
                });
            },
            Qt::BlockingQueuedConnection);
    }
    ~ScriptedServer()
    {
        QMetaObject::invokeMethod(
            m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    quint16 port() const { return m_port; }
    int requests() const { return m_requests; }

private:
    QList<QByteArray> m_replies;
    int m_next = 0;
    std::atomic<int> m_requests{0};
    QThread m_thread;
    QTcpServer *m_server = nullptr;
    quint16 m_port = 0;
};
