/*
 * Parses terminal addresses into a kind, a host and a port, and turns them into keys by which two
 * spellings of one terminal compare equal. parse accepts sim:NAME, a bracketed IPv6 address with
 * an optional port, a bare IPv6 address, or a host name or IPv4 address with an optional port.
 * foldHost normalises hosts for keys; resolve looks names up on detached threads within a time
 * limit, through a replaceable resolver, and reachKeys adds one key for each address a name
 * resolved to.
 */
#include "TerminalAddress.h"
#include "OpenTerminal.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <sys/socket.h>
#include <thread>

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
    // More than 10 digits is refused before conversion, so the number cannot overflow; 0 and 65536
    // fail the range test.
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
    // Letters, digits, "_", "." and "-", from 1 to 253 characters.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_.-]{1,253}$"));
    static const QRegularExpression dotted(QStringLiteral("^[0-9.]+$"));
    if (!name.match(host).hasMatch())
        return false;
    // Digits and dots only: an IPv4 address or nothing (10.0.0.999 is no host name).
    QHostAddress a;
    // A host of digits and dots only must parse as IPv4; any letter, underscore or hyphen makes it
    // a name and the first test alone decides.
    return !dotted.match(host).hasMatch() || (a.setAddress(host) && a.protocol() == QAbstractSocket::IPv4Protocol);
}

} // namespace

std::optional<TerminalAddress> TerminalAddress::parse(const QString &text, qint32 defaultPort, Problem *problem)
{
    // Reset first, so a successful parse leaves None.
    if (problem)
        *problem = Problem::None;
    const QString a = text.trimmed();
    if (a.isEmpty())
        return refuse(Problem::Empty, problem);

    TerminalAddress out;
    // No port is read or checked for simulator addresses.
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
    // "[::1]:8080" gives host ::1 and port text 8080; anything after "]" other than ":port" is
    // refused, and the bracketed part must be IPv6.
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
        // An empty host before the colon fails isHost, and empty text after it fails portNumber.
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
        // With no port written, the default must itself lie from 1 to 65535, else BadPort.
        if (defaultPort < 1 || defaultPort > 65535)
            return refuse(Problem::BadPort, problem);
        out.port = quint16(defaultPort);
    }
    // The host is kept as written; key and reachKeys fold it when comparing.
    out.host = host;
    return out;
}

namespace {

QString keyOf(const QString &foldedHost, quint16 port)
{
    // Brackets keep an IPv6 host's colons apart from the port's.
    return foldedHost.contains(QLatin1Char(':')) ? QStringLiteral("[%1]:%2").arg(foldedHost).arg(port)
                                                 : QStringLiteral("%1:%2").arg(foldedHost).arg(port);
}

QStringList systemLookup(const QString &name)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    QStringList out;
    // A failed look-up gives an empty list; the result list is freed only after a successful
    // getaddrinfo.
    if (getaddrinfo(name.toUtf8().constData(), nullptr, &hints, &found) != 0)
        return out;
    for (const addrinfo *a = found; a; a = a->ai_next)
        out << QHostAddress(a->ai_addr).toString();
    freeaddrinfo(found);
    return out;
}

std::mutex g_resolverMutex;
TerminalAddress::Resolver g_resolver;

} // namespace

QString TerminalAddress::foldHost(const QString &host)
{
    QHostAddress ip;
    if (ip.setAddress(host)) {
        bool mapped = false;
        const quint32 v4 = ip.toIPv4Address(&mapped);
        if (mapped && ip.protocol() == QAbstractSocket::IPv6Protocol)
            return QHostAddress(v4).toString();
        ip.setScopeId(QString());
        return ip.toString();
    }
    QString name = host.toLower();
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name;
}

bool TerminalAddress::isName() const
{
    return kind == Kind::Network && QHostAddress(host).isNull();
}

QString TerminalAddress::key() const
{
    // A simulator key is the lowercased name with no port.
    if (kind == Kind::Simulated)
        return QStringLiteral("sim:") + host.toLower();
    return keyOf(foldHost(host), port);
}

QStringList TerminalAddress::reachKeys(const QHash<QString, QStringList> &resolved) const
{
    QStringList out{key()};
    // Only a network host that is no literal address gets further keys: one per resolved address
    // with the same port, duplicates left out.
    if (!isName())
        return out;
    for (const QString &a : resolved.value(foldHost(host)))
        if (const QString k = keyOf(a, port); !out.contains(k))
            out << k;
    return out;
}

void TerminalAddress::setResolver(Resolver resolver)
{
    const std::lock_guard<std::mutex> lock(g_resolverMutex);
    g_resolver = std::move(resolver);
}

QHash<QString, QStringList> TerminalAddress::resolve(const QStringList &names, int timeoutMs)
{
    struct Lookups {
        std::mutex mutex;
        std::condition_variable done;
        QHash<QString, QStringList> found;
        int left = 0;
    };
    const auto state = std::make_shared<Lookups>();
    Resolver resolver;
    {
        const std::lock_guard<std::mutex> lock(g_resolverMutex);
        // The resolver is copied under the lock, so a setResolver during the look-ups does not
        // affect them.
        resolver = g_resolver ? g_resolver : Resolver(systemLookup);
    }
    QStringList wanted;
    for (const QString &n : names) {
        const QString name = foldHost(n);
        // Empty names, names repeated after folding and literal addresses are skipped; localhost
        // names are answered at once without a look-up.
        if (name.isEmpty() || wanted.contains(name) || !QHostAddress(name).isNull())
            continue;
        if (name == QLatin1String("localhost") || name.endsWith(QLatin1String(".localhost"))) {
            state->found.insert(name, {QStringLiteral("127.0.0.1"), QStringLiteral("::1")});
            continue;
        }
        wanted << name;
    }
    state->left = int(wanted.size());
    for (const QString &name : wanted) {
        // A look-up that outlasts the wait goes on alone and its answer is dropped.
        std::thread([state, name, resolver] {
            QStringList addresses;
            for (const QString &a : resolver(name))
                if (const QString f = foldHost(a); !QHostAddress(f).isNull() && !addresses.contains(f))
                    addresses << f;
            const std::lock_guard<std::mutex> lock(state->mutex);
            // A name without any usable address is left out of the result.
            if (!addresses.isEmpty())
                state->found.insert(name, addresses);
            --state->left;
            state->done.notify_all();
        }).detach();
    }
    std::unique_lock<std::mutex> lock(state->mutex);
    // Returns once every look-up has ended or timeoutMs has passed, whichever is first; names
    // still pending are missing from the copy returned.
    state->done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return state->left == 0; });
    return state->found;
}

} // namespace Terminals
