/*
 * Copies the dismissals of chosen branches within a date range from VwDespedidos into a temporary
 * table of the connection. The table is dropped and recreated each time, then the dismissals are
 * read in printing order. Each row is inserted with its position as Seq and the period's bounds,
 * all within inTransaction.
 */
#include "DismissedData.h"
#include "Db.h"

namespace Db::Procedures {

namespace {

// Thirteen columns. Between Seq and FromDate, the ten columns must follow the SELECT's order,
// because the loop below copies values by position.
const char kColumns[] = "Seq {int}, ID {int}, EmployeeID {int}, Name {text}, PontoID {int}, Ponto {text}, Category {text}, "
                        "Date {date}, Law {text}, Note {text}, ByAdminName {text}, FromDate {date}, ToDate {date}";

bool check(const Result &r, QString *error)
{
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

} // namespace

bool UP_Fill_Dismissed_Data(const QList<int> &branches, const QDate &from, const QDate &to, QString *error)
{
    return inTransaction(error, [&] {
        const Dialect &d = dialect();
        const QString table = QStringLiteral("Tmp_Demitidos_Data");
        if (!check(exec(d.dropTempTableIfExists(table)), error))
            return false;
        if (!check(exec(d.expandDdl(QStringLiteral("CREATE TEMPORARY TABLE %1 (%2)").arg(table, QLatin1String(kColumns)))),
                   error))
            return false;

        // Seq keeps the printing order (branch, then date) for readers that select without one.
        const QString temp = d.tempTableName(table);
        Recordset rs;
        // Both bounds are bound parameters and both are inclusive. Sorting by Ponto and then
        // PontoID keeps apart two branches that share a name. Within a branch, rows go by date,
        // then ID.
        const SqlText select(QStringLiteral("SELECT ID, EmployeeID, Name, PontoID, Ponto, Category, Date, Law, Note, ByAdminName "
                                            "FROM VwDespedidos WHERE PontoID IN ") +
                                 intList(branches) +
                                 QStringLiteral(" AND Date >= ? AND Date <= ? ORDER BY Ponto, PontoID, Date, ID"),
                             {from, to});
        if (!query(select, rs, error))
            return false;
        for (int r = 0; r < rs.rowCount(); ++r) {
            // One INSERT is built and run per dismissal, with thirteen placeholders: Seq, the ten
            // selected values, and the two bounds.
            SqlText insert(QStringLiteral("INSERT INTO %1 (Seq, ID, EmployeeID, Name, PontoID, Ponto, Category, Date, Law, Note, "
                                          "ByAdminName, FromDate, ToDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(temp));
            // Seq starts at 1 and follows the sorted order, e.g. the third row read gets Seq 3.
            insert.params << r + 1;
            // fieldCount is ten here, which fills exactly the placeholders from ID to ByAdminName.
            for (int c = 0; c < rs.fieldCount(); ++c)
                insert.params << rs.value(r, c);
            // Every row carries the same period, the from and to this call was given.
            insert.params << from << to;
            if (!check(exec(insert), error))
                return false;
        }
        return true;
    });
}

} // namespace Db::Procedures
