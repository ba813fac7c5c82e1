/*
 * Fills the database with demonstration branches inside one transaction: when Ponto holds no rows,
 * it inserts four with explicit keys and marks the first as head office, then gives user 1 access
 * to each of them; a failed insert or commit reports its message through error.
 */
#include "Demo.h"
#include "Db.h"

namespace Db::Demo {

bool generate(const Options &options, QString *error)
{
    // The branches the operators see; the rest of the company comes with the whole schema.
    Transaction tx;
    // The branches are added only while Ponto is empty, so a second call inserts no duplicates.
    if (scalar(QStringLiteral("SELECT COUNT(*) FROM Ponto")).toInt() == 0) {
        const char *names[] = {"Sede", "Filial Norte", "Filial Sul", "Filial Leste"};
        for (int i = 0; i < 4; ++i) {
            const Result r = exec(SqlText(QStringLiteral("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (?, ?, ?)"),
                                          {i + 1, QString::fromUtf8(names[i]), i == 0 ? 1 : 0}));
            if (!r.ok) {
                if (error) *error = r.error;
                return false;
            }
        }
        resyncIdentity(QStringLiteral("Ponto"));
        exec(QStringLiteral("INSERT INTO User_Ponto (UserID, PontoID) SELECT 1, ID FROM Ponto WHERE EXISTS "
                            "(SELECT 1 FROM ") + dialect().quote(QStringLiteral("User")) + QStringLiteral(" WHERE ID = 1)"));
    }
    (void)options;
    if (!tx.commit()) {
        if (error) *error = tx.error();
        return false;
    }
    return true;
}

} // namespace Db::Demo
