#pragma once

#include "TerminalCodec.h"
#include "TerminalDriver.h"

#include <QObject>
#include <QString>
#include <memory>

class QTcpServer;
class QThread;

namespace Terminals {

// Serves one terminal (a simulated one, as a rule) over our line protocol, on 127.0.0.1 only:
// each request is run on the driver and answered. Lives on the thread that made it, which needs
// an event loop; ServedTerminal runs one on a thread of its own.
class SimulatorServer : public QObject {
    Q_OBJECT
public:
    explicit SimulatorServer(std::shared_ptr<TerminalDriver> driver, std::unique_ptr<TerminalCodec> codec = nullptr,
                             QObject *parent = nullptr);
    ~SimulatorServer() override;

    // Listens on 127.0.0.1 at the port (0: any free port); false with the reason when it cannot.
    bool listen(quint16 port, QString *error);
    quint16 port() const;
    // Requests answered so far.
    int served() const { return m_served; }

private:
    void accept();

    std::shared_ptr<TerminalDriver> m_driver;
    std::unique_ptr<TerminalCodec> m_codec;
    QTcpServer *m_server = nullptr;
    int m_served = 0;
};

// A simulator server on a thread of its own, so that a caller on this thread may block on the
// terminal (tests; the network terminal's calls wait for their replies).
class ServedTerminal {
public:
    explicit ServedTerminal(std::shared_ptr<TerminalDriver> driver);
    ~ServedTerminal(); // stops the server and its thread
    ServedTerminal(const ServedTerminal &) = delete;
    ServedTerminal &operator=(const ServedTerminal &) = delete;

    // Starts listening on 127.0.0.1 (0: any free port).
    bool start(quint16 port, QString *error);
    quint16 port() const { return m_port; }

private:
    std::shared_ptr<TerminalDriver> m_driver;
    std::unique_ptr<QThread> m_thread;
    SimulatorServer *m_server = nullptr;
    quint16 m_port = 0;
};

} // namespace Terminals
