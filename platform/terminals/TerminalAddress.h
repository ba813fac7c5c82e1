#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace Terminals {

// A terminal's address (Maquina.IP) as the programs read it, in this one place:
// - "sim:NAME" (the prefix in any case): the simulated terminal NAME (OpenTerminal.h);
// - "host" or "host:port": a terminal on the network. The port is a number from 1 to 65535,
//   written with or without leading zeros ("05105" is the port 5105); without one, the port the
//   caller gives (the reading dialog's 5005) holds. The host is an IPv4 address or a host name
//   (letters, digits, ".", "_" and "-");
// - an IPv6 address in brackets, "[::1]" or "[::1]:5005"; written bare ("::1") it names the host
//   alone.
// Blanks around the address do not count.
struct TerminalAddress {
    enum class Kind { Simulated, Network };
    enum class Problem {
        None,
        Empty,            // nothing but blanks
        BadPort,          // the part after ":" is no number from 1 to 65535
        BadHost,          // the host is no address or name (several ":", a bracket out of place ...)
        BadSimulatorName, // "sim:" and a name no simulated terminal can have
    };

    Kind kind = Kind::Network;
    QString host;     // the simulated terminal's NAME, or the host to connect to (IPv6 without brackets)
    quint16 port = 0; // the port to connect to (0 for a simulated terminal)

    // The address as read, or no value with the reason. defaultPort is the port of an address
    // that names none (an address naming no port and a defaultPort outside 1 to 65535 is BadPort).
    static std::optional<TerminalAddress> parse(const QString &text, qint32 defaultPort, Problem *problem = nullptr);

    // Two addresses lead to the same terminal when their keys are equal: the simulated terminal's
    // name (case aside), or the host (foldHost) with the port number. Names are compared as
    // written here; reachKeys compares where they lead.
    QString key() const;

    // The host as compared: an IP address in its one written form (an IPv4-mapped IPv6 address,
    // "::ffff:127.0.0.1", as its IPv4 address), a name in lower case without a trailing dot.
    static QString foldHost(const QString &host);

    // Whether the host is a name (looked up to know where it leads), not an address.
    bool isName() const;

    // Every key this address leads to: key() and, for a name, the key of each address resolved
    // (the answer of resolve()) gives it with the port. Two addresses lead to one terminal when
    // their reachKeys share a key.
    QStringList reachKeys(const QHash<QString, QStringList> &resolved) const;

    // Looks the names up side by side, waiting at most timeoutMs for all of them: name (as
    // foldHost gives it) -> its addresses (as foldHost gives them). A name that does not resolve
    // in time, or at all, is missing. "localhost" and the names under ".localhost" are the
    // loopback addresses without a lookup.
    static QHash<QString, QStringList> resolve(const QStringList &names, int timeoutMs);

    // How a name is looked up (the addresses, in any written form): tests answer for names that
    // would need the network. An empty one restores the system's lookup.
    using Resolver = std::function<QStringList(const QString &name)>;
    static void setResolver(Resolver resolver);
};

// The time a look-up of terminals' names may take before a save or a read goes on without it.
inline constexpr int NameLookupMs = 1500;

} // namespace Terminals
