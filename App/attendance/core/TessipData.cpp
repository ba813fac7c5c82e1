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

std::optional<Terminals::TerminalAddress> parsed(const QString &ip, Terminals::TerminalAddress::Problem *problem = nullptr)
{
    return Terminals::TerminalAddress::parse(ip, Terminals::DefaultPort, problem);
}

} // namespace

QString addressProblem(const QString &ip)
{
    using Problem = Terminals::TerminalAddress::Problem;
    Problem problem = Problem::None;
    if (parsed(ip, &problem))
        return QString();
    if (problem == Problem::BadPort)
        return chooseText({.pelmora = "The port after \":\" in the address must be a number from 1 to 65535.",
                           .corlanth = "A porta depois de \":\" no endereço tem de ser um número de 1 a 65535."});
    return chooseText({.pelmora = "The address cannot be read. Write the terminal's IP address or name and, after "
                                  "\":\", its port when it is not 5005 (an IPv6 address goes in brackets: [::1]:5005).",
                       .corlanth = "O endereço não pode ser lido. Escreva o endereço IP ou o nome do terminal e, depois "
                                   "de \":\", a sua porta quando não for 5005 (um endereço IPv6 vai entre parênteses "
                                   "retos: [::1]:5005)."});
}

std::optional<Other> terminalWithAddress(const QString &ip, std::optional<qint32> exceptId, QString *error)
{
    const std::optional<Terminals::TerminalAddress> wanted = parsed(ip);
    if (!wanted)
        return std::nullopt;
    Db::Recordset rs;
    if (!Db::query(Db::SqlText(QStringLiteral("SELECT ID, IP FROM Maquina ORDER BY ID")), rs, error))
        return std::nullopt;
    const QString key = wanted->key();
    for (int r = 0; r < rs.rowCount(); ++r) {
        const qint32 id = rs.value(r, 0).toInt();
        if (exceptId && id == *exceptId)
            continue;
        // A stored address that does not read leads to no terminal.
        const QString address = rs.value(r, 1).toString();
        if (const std::optional<Terminals::TerminalAddress> other = parsed(address); other && other->key() == key)
            return Other{id, address};
    }
    return std::nullopt;
}

QString addressRefusal(const QString &ip, std::optional<qint32> exceptId, QString *error)
{
    if (const QString problem = addressProblem(ip); !problem.isEmpty())
        return problem;
    QString failure;
    if (const std::optional<Other> other = terminalWithAddress(ip, exceptId, &failure))
        return chooseText(
                   {.pelmora = "The terminal %1 already has the address %2.", .corlanth = "O terminal %1 já tem o endereço %2."})
            .arg(other->id)
            .arg(other->ip.trimmed());
    if (error)
        *error = failure;
    return QString();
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
