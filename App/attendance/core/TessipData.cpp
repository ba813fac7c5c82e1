#include "TessipData.h"
#include "BasSecurity.h"
#include "Db.h"
#include "ListFilters.h"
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

// An address as compared with the others': trimmed, in lower case, without the default port.
QString comparable(const QString &ip)
{
    QString a = ip.trimmed().toLower();
    const QString defaultPort = QStringLiteral(":%1").arg(Terminals::DefaultPort);
    if (a.endsWith(defaultPort) && a.count(QLatin1Char(':')) == 1)
        a.chop(defaultPort.size());
    return a;
}

} // namespace

QString addressProblem(const QString &ip)
{
    const QString a = ip.trimmed();
    if (a.startsWith(QLatin1String("sim:")) || a.count(QLatin1Char(':')) != 1)
        return QString();
    static const QRegularExpression port(QStringLiteral("^[^:]+:([0-9]{1,5})$"));
    const QRegularExpressionMatch m = port.match(a);
    if (m.hasMatch() && m.captured(1).toInt() >= 1 && m.captured(1).toInt() <= 65535)
        return QString();
    return chooseText({.pelmora = "The port after \":\" in the address must be a number from 1 to 65535.",
                       .corlanth = "A porta depois de \":\" no endereço tem de ser um número de 1 a 65535."});
}

std::optional<qint32> terminalWithAddress(const QString &ip, std::optional<qint32> exceptId, QString *error)
{
    Db::Recordset rs;
    if (!Db::query(Db::SqlText(QStringLiteral("SELECT ID, IP FROM Maquina ORDER BY ID")), rs, error))
        return std::nullopt;
    const QString wanted = comparable(ip);
    for (int r = 0; r < rs.rowCount(); ++r) {
        const qint32 id = rs.value(r, 0).toInt();
        if ((!exceptId || id != *exceptId) && comparable(rs.value(r, 1).toString()) == wanted)
            return id;
    }
    return std::nullopt;
}

bool save(const Terminal &t, std::optional<qint32> oldId, QString *error)
{
    if (!BasSecurity::requireRight(Right::MoveToBranchAndTerminals, error, QStringLiteral("terminal editor")))
        return false;
    const Db::Result r =
        oldId ? Db::exec(Db::SqlText(QStringLiteral("UPDATE Maquina SET ID = ?, PontoID = ?, IP = ?, Note = ? WHERE ID = ?"),
                                     {t.id, t.pontoId, t.ip, t.note, *oldId}))
              : Db::exec(Db::SqlText(QStringLiteral("INSERT INTO Maquina (ID, PontoID, IP, Note) VALUES (?, ?, ?, ?)"),
                                     {t.id, t.pontoId, t.ip, t.note}));
    if (!r.ok) {
        if (error)
            *error = r.error;
        return false;
    }
    if (r.rowsAffected != 1) {
        if (error)
            *error = QStringLiteral("the terminal %1 is no longer there").arg(oldId.value_or(t.id));
        return false;
    }
    return true;
}

} // namespace TessipData
