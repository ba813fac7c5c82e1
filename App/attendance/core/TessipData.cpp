#include "TessipData.h"
#include "BasSecurity.h"
#include "Db.h"
#include "ListFilters.h"
#include "TerminalAddress.h"
#include "TerminalDriver.h"
#include "TextChoice.h"

#include <QRegularExpression>

namespace TessipData {

Db::SqlText allTerminalsQuery()
{
    return Db::SqlText(QStringLiteral("SELECT ID, IP, PontoID, PontoName, Note FROM VwMaquina ORDER BY ID"));
}

Db::SqlText operatorTerminalsQuery(int userId)
{
    return QStringLiteral("SELECT ID, IP, PontoID, PontoName, Note FROM VwMaquina WHERE PontoID IN ") +
           ListFilters::UserSites(userId) + QStringLiteral(" ORDER BY ID");
}

Db::SqlText terminalQuery(qint32 id)
{
    return Db::SqlText(QStringLiteral("SELECT ID, IP, PontoID, PontoName, Note FROM VwMaquina WHERE ID = ?"), {id});
}

std::optional<qint32> machineNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    const qint64 v = t.toLongLong();
    if (v < 1 || v > 2147483647)
        return std::nullopt;
    return qint32(v);
}

std::optional<Terminal> validate(const QString &idText, const QString &ip, std::optional<int> pontoId, const QString &note)
{
    const std::optional<qint32> id = machineNumber(idText);
    if (!id || ip.trimmed().isEmpty() || !pontoId)
        return std::nullopt;
    return Terminal{*id, *pontoId, ip.trimmed(), note};
}

namespace {

struct Reached {
    qint32 id = 0;
    QString address; // as stored, trimmed
};

// The first row (by number; not exceptId, and below it when onlyBelow) whose address leads where
// wanted does: the same host and port number however written, a name that resolves to one of
// the addresses the other resolves to (names looked up side by side, within a short time), or the
// same simulated terminal. A stored address that does not read leads to no terminal. No value
// when there is none, or when the terminals could not be read (error then says why).
std::optional<Reached> reachedByAnother(const Terminals::TerminalAddress &wanted, std::optional<qint32> exceptId, bool onlyBelow,
                                        QString *error)
{
    using Terminals::TerminalAddress;
    Db::Recordset rs;
    if (!Db::query(Db::SqlText(QStringLiteral("SELECT ID, IP FROM Maquina ORDER BY ID")), rs, error))
        return std::nullopt;
    struct Row {
        qint32 id;
        QString address;
        TerminalAddress a;
    };
    QList<Row> rows;
    QStringList names;
    if (wanted.isName())
        names << wanted.host;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const qint32 id = rs.value(r, 0).toInt();
        if (exceptId && (id == *exceptId || (onlyBelow && id > *exceptId)))
            continue;
        const QString address = rs.value(r, 1).toString();
        const std::optional<TerminalAddress> other = TerminalAddress::parse(address, Terminals::DefaultPort);
        if (!other)
            continue;
        rows.append({id, address.trimmed(), *other});
        if (other->isName())
            names << other->host;
    }
    const QHash<QString, QStringList> resolved =
        names.isEmpty() ? QHash<QString, QStringList>() : TerminalAddress::resolve(names, Terminals::NameLookupMs);
    const QStringList keys = wanted.reachKeys(resolved);
    for (const Row &row : rows)
        for (const QString &k : row.a.reachKeys(resolved))
            if (keys.contains(k))
                return Reached{row.id, row.address};
    return std::nullopt;
}

// Why a terminal (not exceptId) cannot have the address ip, in the edition's language: it does not
// read as Terminals::TerminalAddress reads it (a port that is no number from 1 to 65535, several
// ":" outside brackets ...), or it leads where another row's address does: the same host and port
// number however written ("127.0.0.1:05105" is "127.0.0.1:5105", "10.0.0.9" is "10.0.0.9:5005"),
// or the same simulated terminal. Empty when it can, or when the terminals could not be read
// (error then says why).
QString addressRefusal(const QString &ip, std::optional<qint32> exceptId, QString *error)
{
    using Terminals::TerminalAddress;
    TerminalAddress::Problem problem = TerminalAddress::Problem::None;
    const std::optional<TerminalAddress> wanted = TerminalAddress::parse(ip, Terminals::DefaultPort, &problem);
    if (!wanted && problem == TerminalAddress::Problem::BadPort)
        return chooseText({.pelmora = "The port after \":\" in the address must be a number from 1 to 65535.",
                           .corlanth = "A porta depois de \":\" no endereço tem de ser um número de 1 a 65535."});
    if (!wanted)
        return chooseText({.pelmora = "The address cannot be read. Write the terminal's IP address or name and, after "
                                      "\":\", its port when it is not 5005 (an IPv6 address goes in brackets: [::1]:5005).",
                           .corlanth = "O endereço não pode ser lido. Escreva o endereço IP ou o nome do terminal e, depois "
                                       "de \":\", a sua porta quando não for 5005 (um endereço IPv6 vai entre parênteses "
                                       "retos: [::1]:5005)."});
    const std::optional<Reached> other = reachedByAnother(*wanted, exceptId, false, error);
    if (!other)
        return QString();
    return chooseText(
               {.pelmora = "The terminal %1 already has the address %2.", .corlanth = "O terminal %1 já tem o endereço %2."})
        .arg(other->id)
        .arg(other->address);
}

} // namespace

QString readRefusal(qint32 id, const QString &ip, QString *error)
{
    using Terminals::TerminalAddress;
    const std::optional<TerminalAddress> wanted = TerminalAddress::parse(ip, Terminals::DefaultPort);
    if (!wanted)
        return QString(); // the read says itself that the address leads nowhere
    const std::optional<Reached> other = reachedByAnother(*wanted, id, true, error);
    if (!other)
        return QString();
    return chooseText({.pelmora = "The terminal %1 (%2) is the terminal %3 (%4) under another address: its punches are "
                                  "read as the terminal %3's. Nothing was read; remove the terminal %1 in the device manager.",
                       .corlanth = "O terminal %1 (%2) é o terminal %3 (%4) com outro endereço: as suas marcações são lidas "
                                   "como do terminal %3. Nada foi lido; retire o terminal %1 no gestor de dispositivos."})
        .arg(id)
        .arg(ip.trimmed())
        .arg(other->id)
        .arg(other->address);
}

bool save(const Terminal &t, std::optional<qint32> oldId, QString *error, QString *refusal)
{
    if (refusal)
        refusal->clear();
    if (!BasSecurity::requireRight(Right::MoveToBranchAndTerminals, error, QStringLiteral("terminal editor")))
        return false;
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    return Db::inTransaction(error, [&] {
        // Two saves wait for each other, so that two clerks cannot give one terminal two rows.
        if (const Db::Result lock = Db::serialise(QStringLiteral("Maquina"), 0, 2); !lock.ok)
            return fail(lock.error);
        QString failure;
        const QString refused = addressRefusal(t.ip, oldId, &failure);
        if (!failure.isEmpty())
            return fail(failure);
        if (!refused.isEmpty()) {
            if (refusal)
                *refusal = refused;
            return fail(refused);
        }
        const Db::Result r =
            oldId ? Db::exec(Db::SqlText(QStringLiteral("UPDATE Maquina SET ID = ?, PontoID = ?, IP = ?, Note = ? WHERE ID = ?"),
                                         {t.id, t.pontoId, t.ip, t.note, *oldId}))
                  : Db::exec(Db::SqlText(QStringLiteral("INSERT INTO Maquina (ID, PontoID, IP, Note) VALUES (?, ?, ?, ?)"),
                                         {t.id, t.pontoId, t.ip, t.note}));
        if (!r.ok)
            return fail(r.error);
        if (r.rowsAffected != 1)
            return fail(QStringLiteral("the terminal %1 is no longer there").arg(oldId.value_or(t.id)));
        return true;
    });
}

} // namespace TessipData
