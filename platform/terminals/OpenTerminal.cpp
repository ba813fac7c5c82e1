/*
 * Chooses the driver for a terminal address. An address starting with "sim:" (case-insensitive,
 * after trimming) gets a SimulatedTerminal loaded from a JSON file in the simulator folder. Any
 * other address gets a NetworkTerminal, which checks the address later in SetIPAddress. A bad
 * name, a missing file or a failed load gives a SilentTerminal carrying the reason. The
 * one-argument openTerminal uses a process-wide opener when one is set, else options built from
 * the settings.
 */
#include "OpenTerminal.h"
#include "Paths.h"
#include "Settings.h"
#include "SimulatedTerminal.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace Terminals {

namespace {

constexpr QLatin1StringView SimPrefix{"sim:"};

Opener &opener()
{
    // The opener is a function-local static, built on first use and shared by every caller in the
    // process.
    static Opener o;
    return o;
}

} // namespace

TerminalOptions defaultOptions()
{
    TerminalOptions o;
    o.simDir = Settings::terminalSimDir();
    o.timeouts.connectMs = Settings::terminalConnectTimeoutMs();
    o.timeouts.replyMs = Settings::terminalReplyTimeoutMs();
    return o;
}

bool isSimulatorAddress(const QString &address)
{
    return address.trimmed().startsWith(SimPrefix, Qt::CaseInsensitive);
}

QString simulatorName(const QString &address)
{
    if (!isSimulatorAddress(address))
        return {};
    // The name is what follows the prefix, with case kept: " SIM:front " gives "front".
    return address.trimmed().mid(SimPrefix.size());
}

bool isValidSimulatorName(const QString &name)
{
    // The first character may not be a dot, only letters, digits, ".", "_" and "-" are allowed,
    // and 100 characters is the limit. With no slash allowed, "../x" fails, so a name cannot leave
    // simDir.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]{0,99}$"));
    return valid.match(name).hasMatch();
}

QString simulatorFile(const QString &simDir, const QString &name)
{
    return QDir(simDir).filePath(name + QStringLiteral(".json"));
}

std::shared_ptr<TerminalDriver> openTerminal(const QString &address, const TerminalOptions &options)
{
    if (!isSimulatorAddress(address))
        return std::make_shared<NetworkTerminal>(options.timeouts);
    const QString name = simulatorName(address);
    if (!isValidSimulatorName(name))
        return std::make_shared<SilentTerminal>(QStringLiteral("\"%1\" is no simulated terminal's name").arg(name.left(100)));
    const QString path = simulatorFile(options.simDir, name);
    if (!QFileInfo::exists(path))
        return std::make_shared<SilentTerminal>(QStringLiteral("there is no simulated terminal %1 (%2)").arg(name, path));
    QString error;
    std::unique_ptr<SimulatedTerminal> t = SimulatedTerminal::load(path, &error);
    if (!t)
        return std::make_shared<SilentTerminal>(error);
    return std::shared_ptr<TerminalDriver>(std::move(t));
}

std::shared_ptr<TerminalDriver> openTerminal(const QString &address)
{
    // A set opener replaces the default path entirely, and setOpener with an empty function brings
    // the default back.
    if (opener())
        return opener()(address);
    // defaultOptions reads the settings again on every call, so a changed variable or INI file
    // applies to the next terminal opened.
    return openTerminal(address, defaultOptions());
}

void setOpener(Opener o)
{
    opener() = std::move(o);
}

} // namespace Terminals
