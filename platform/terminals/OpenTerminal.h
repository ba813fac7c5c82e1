#pragma once

#include "NetworkTerminal.h"
#include "TerminalDriver.h"

#include <QString>
#include <functional>
#include <memory>

namespace Terminals {

// Where simulated terminals are kept and how long network terminals may take.
struct TerminalOptions {
    QString simDir;
    NetworkTimeouts timeouts;
};
// From the settings: HR_TERMINAL_SIM_DIR (else the data folder's terminals/),
// HR_TERMINAL_CONNECT_TIMEOUT_MS and HR_TERMINAL_REPLY_TIMEOUT_MS.
TerminalOptions defaultOptions();

// The driver for a terminal's address (Maquina.IP):
// - "sim:NAME": the simulated terminal kept in NAME.json in the simulator folder, which it writes
//   back when its read mark moves. NAME is letters, digits, ".", "_" and "-" (not starting with
//   "."); a bad name or a missing or unreadable file gives a terminal that never answers.
// - anything else: a network terminal (SetIPAddress then names the host).
// Tests replace the opening with setOpener.
std::shared_ptr<TerminalDriver> openTerminal(const QString &address);
std::shared_ptr<TerminalDriver> openTerminal(const QString &address, const TerminalOptions &options);

using Opener = std::function<std::shared_ptr<TerminalDriver>(const QString &address)>;
void setOpener(Opener opener); // an empty one restores openTerminal's own opening

// "sim:NAME" addresses.
bool isSimulatorAddress(const QString &address);
QString simulatorName(const QString &address); // NAME, or empty when it is no sim: address
bool isValidSimulatorName(const QString &name);
QString simulatorFile(const QString &simDir, const QString &name);

// A terminal that never answers: every call but SetIPAddress fails with the reason.
class SilentTerminal : public TerminalDriver {
public:
    explicit SilentTerminal(QString reason) : m_reason(std::move(reason)) {}
    Answer SetIPAddress(const QString &, qint32) override { return Answer::yes(); }
    Answer EnableDevice(qint32, bool) override { return Answer::failed(m_reason); }
    Answer ReadGeneralLogData(qint32) override { return Answer::failed(m_reason); }
    Answer ReadAllGLogData(qint32) override { return Answer::failed(m_reason); }
    Answer GetGeneralLogData(qint32, LogRecord &) override { return Answer::failed(m_reason); }
    Answer GetAllGLogData(qint32, LogRecord &) override { return Answer::failed(m_reason); }

private:
    QString m_reason;
};

} // namespace Terminals
