/*
 * Builds the terminal queries over VwMaquina and checks and stores one terminal in table Maquina,
 * with every value passed as a bound parameter.
 */
#include "TessipData.h"
#include "Db.h"

#include <QRegularExpression>

namespace TessipData {

Db::SqlText allTerminalsQuery()
{
    return Db::SqlText(QStringLiteral("SELECT ID, IP, PontoID, PontoName, Note FROM VwMaquina ORDER BY ID"));
}

// An operator sees only the terminals of the branches linked to them in User_Ponto.
Db::SqlText operatorTerminalsQuery(int userId)
{
    return Db::SqlText(QStringLiteral("SELECT ID, IP, PontoID, PontoName, Note FROM VwMaquina"
                                      " WHERE PontoID IN (SELECT PontoID FROM User_Ponto WHERE UserID = ?) ORDER BY ID"),
                       {userId});
}

Db::SqlText terminalQuery(qint32 id)
{
    return Db::SqlText(QStringLiteral("SELECT ID, IP, PontoID, PontoName, Note FROM VwMaquina WHERE ID = ?"), {id});
}

std::optional<qint32> machineNumber(const QString &text)
{
    // Up to ten digits after trimming, then a range check: '  0042 ' gives 42, while '0' or
    // '4294967295' give nothing.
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
    // The address is trimmed and must not be empty; the note is kept as typed.
    if (!id || ip.trimmed().isEmpty() || !pontoId)
        return std::nullopt;
    return Terminal{*id, *pontoId, ip.trimmed(), note};
}

bool save(const Terminal &t, std::optional<qint32> oldId, QString *error)
{
    // With oldId the row is updated and may take a new ID; without it a new row is inserted.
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
    // Exactly one row must change. An update whose old ID is gone affects none and gives 'no
    // longer there' with that ID.
    if (r.rowsAffected != 1) {
        if (error)
            *error = QStringLiteral("the terminal %1 is no longer there").arg(oldId.value_or(t.id));
        return false;
    }
    return true;
}

} // namespace TessipData
