#include "SalaryExport.h"
#include "Db.h"
#include "Recordset.h"

#include <QSqlRecord>

namespace SalaryExport {

QString branchesText(const QList<int> &branches)
{
    return branches.isEmpty() ? QString() : Db::intList(branches);
}

Db::SqlText statement(const QList<int> &branches, int month, int year)
{
    return Db::SqlText(QStringLiteral("SELECT * FROM VwSalary WHERE PontoID IN ") + Db::intList(branches) +
                           QStringLiteral(" AND MonthID = ? AND YearID = ? ORDER BY Ponto, Name, EmployeeID"),
                       {month, year});
}

QString excelFileName(const QString &chosen)
{
    return chosen.endsWith(QLatin1String(".xlsx"), Qt::CaseSensitive) ? chosen : chosen + QStringLiteral(".xlsx");
}

bool read(const Db::SqlText &sql, Rows &out, QString *error)
{
    // The columns as the engine declares them (cut to no rows, so that nothing is read twice),
    // then the rows with money as exact decimals.
    QSqlRecord shape;
    if (!Db::resultColumns(Db::SqlText(QStringLiteral("SELECT * FROM (%1) AS hr_source LIMIT 0").arg(sql.text), sql.params),
                           shape, error))
        return false;
    Db::Recordset rs;
    if (!Db::query(sql, rs, error, Db::Numbers::Exact))
        return false;
    out.rows = rs.rows();
    out.columns = RowsetXml::columnsOf(shape, out.rows);
    // PostgreSQL names the view's columns in lower case; the file spells them as the view does
    // on either engine.
    static const QStringList spelling = {
        "ID",         "EmployeeID", "Name",      "Bilhete",    "PontoID", "Ponto",   "CategoryID", "Category",
        "Department", "MonthID",    "Month",     "YearID",     "Base",    "Subido",  "Bonus",      "Premio",
        "Transport",  "OtherBonus", "ExtraTime", "Children",   "Family",  "Gross",   "IRT",        "SS",
        "FaltaP",     "FaltaC",     "Absence",   "Emprestimo", "NETUSD",  "BancoID", "Banco",      "NoConta"};
    // The amounts are decimals of two places on either engine (SQLite keeps them as REAL), declared
    // as PostgreSQL declares its money columns, so that a month gives the same file from both.
    static const QStringList money = {"Base",  "Subido", "Bonus", "Premio", "Transport", "OtherBonus", "ExtraTime",  "Family",
                                      "Gross", "IRT",    "SS",    "FaltaP", "FaltaC",    "Absence",    "Emprestimo", "NETUSD"};
    for (RowsetXml::Column &c : out.columns) {
        for (const QString &name : spelling)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                c.name = name;
        if (money.contains(c.name)) {
            c.type = RowsetXml::Type::Numeric;
            c.precision = 18;
            c.scale = 2;
        }
        // The view's whole numbers are INTEGER columns on both engines; SQLite describes an
        // expression's (BancoID) by its first value, a 64-bit integer.
        if (c.type == RowsetXml::Type::BigInt)
            c.type = RowsetXml::Type::Int;
    }
    return true;
}

} // namespace SalaryExport
