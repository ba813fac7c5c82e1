#include "TerminalAddress.h"
#include "OpenTerminal.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace Terminals {

namespace {

std::optional<TerminalAddress> refuse(TerminalAddress::Problem why, TerminalAddress::Problem *problem)
{
    if (problem)
        *problem = why;
    return std::nullopt;
}

// A port written in the address: digits only, their number from 1 to 65535.
std::optional<quint16> portNumber(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > 10)
        return std::nullopt;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const qint64 n = digits.toLongLong();
    if (n < 1 || n > 65535)
        return std::nullopt;
    return quint16(n);
}

bool isHost(const QString &host)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_.-]{1,253}$"));
    static const QRegularExpression dotted(QStringLiteral("^[0-9.]+$"));
    if (!name.match(host).hasMatch())
        return false;
    // Digits and dots only: an IPv4 address or nothing (10.0.0.999 is no host name).
    QHostAddress a;
    return !dotted.match(host).hasMatch() || (a.setAddress(host) && a.protocol() == QAbstractSocket::IPv4Protocol);
}

} // namespace

std::optional<TerminalAddress> TerminalAddress::parse(const QString &text, qint32 defaultPort, Problem *problem)
{
    if (problem)
        *problem = Problem::None;
    const QString a = text.trimmed();
    if (a.isEmpty())
        return refuse(Problem::Empty, problem);

    TerminalAddress out;
    if (isSimulatorAddress(a)) {
        out.kind = Kind::Simulated;
        out.host = simulatorName(a);
        if (!isValidSimulatorName(out.host))
            return refuse(Problem::BadSimulatorName, problem);
        return out;
    }

    QString host;
    QStringView portText;
    bool portWritten = false;
    if (a.startsWith(QLatin1Char('['))) {
        const qsizetype close = a.indexOf(QLatin1Char(']'));
        if (close < 0)
            return refuse(Problem::BadHost, problem);
        host = a.mid(1, close - 1);
        QHostAddress ip;
        if (!ip.setAddress(host) || ip.protocol() != QAbstractSocket::IPv6Protocol)
            return refuse(Problem::BadHost, problem);
        const QStringView rest = QStringView(a).mid(close + 1);
        if (!rest.isEmpty()) {
            if (rest.front() != QLatin1Char(':'))
                return refuse(Problem::BadHost, problem);
            portText = rest.mid(1);
            portWritten = true;
        }
    } else if (a.count(QLatin1Char(':')) > 1) {
        // Only an IPv6 address written bare has several colons; it names no port.
        QHostAddress ip;
        if (!ip.setAddress(a) || ip.protocol() != QAbstractSocket::IPv6Protocol)
            return refuse(Problem::BadHost, problem);
        host = a;
    } else {
        const qsizetype colon = a.indexOf(QLatin1Char(':'));
        host = colon < 0 ? a : a.left(colon);
        if (colon >= 0) {
            portText = QStringView(a).mid(colon + 1);
            portWritten = true;
        }
        if (!isHost(host))
            return refuse(Problem::BadHost, problem);
    }

    if (portWritten) {
        const std::optional<quint16> port = portNumber(portText);
        if (!port)
            return refuse(Problem::BadPort, problem);
        out.port = *port;
    } else {
        if (defaultPort < 1 || defaultPort > 65535)
            return refuse(Problem::BadPort, problem);
        out.port = quint16(defaultPort);
    }
    out.host = host;
    return out;
}

QString TerminalAddress::key() const
{
    if (kind == Kind::Simulated)
        return QStringLiteral("sim:") + host.toLower();
    QHostAddress ip;
    const QString h = ip.setAddress(host) ? ip.toString() : host.toLower();
    // Brackets keep an IPv6 host's colons apart from the port's.
    return h.contains(QLatin1Char(':')) ? QStringLiteral("[%1]:%2").arg(h).arg(port) : QStringLiteral("%1:%2").arg(h).arg(port);
}

} // namespace Terminals
