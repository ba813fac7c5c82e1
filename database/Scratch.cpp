/*
 * Creates the connection's temporary work tables on demand from the fixed definitions below, and
 * fills TblIDs. Each column text holds {type} placeholders that dialect().expandDdl turns into the
 * engine's own types before exec runs the statement. prepare finds a definition by name, then
 * creates the table and its optional index with IF NOT EXISTS, so a table already on the
 * connection is left as it is; TmpRecord also gets VwTmp. clear and setEmployees start with
 * prepare, so callers need no earlier call.
 */
#include "Scratch.h"
#include "Db.h"

namespace Db::Scratch {

namespace {

struct Definition {
    const char *name;
    const char *columns;
    const char *index = nullptr; // the column the table is looked up by, when it has one
};

// The order of these entries is the order tables() returns.
const Definition kTables[] = {
    // Runs look their employees up in TblIDs: an index keeps every plan a probe per row, however
    // the server misjudges the other side of the join.
    {"TblIDs", "ID {int} NOT NULL", "ID"},
    {"TmpRecord", "EmployeeID {int} NOT NULL, Date {date} NOT NULL, Periodo {smallint}, RequiredHours {real}, Note {text}, "
                  "In1 {text}, Out1 {text}, In2 {text}, Out2 {text}, D1 {date}, D2 {date}, DoneTime {real}, TimeDiff {real}"},
    {"TmpAbsence", "EmployeeID {int} NOT NULL, MonthID {int} NOT NULL, YearID {int} NOT NULL, Valor {real}"},
};

// The analysis result with the names the attendance reports and the normalisation print.
const char kVwTmp[] = "SELECT t.EmployeeID, e.Name, e.PontoID, p.Name AS Ponto, e.CategoryID, c.Name AS Category, "
                      "e.DepartmentID, d.Name AS Department, e.GroupID, g.Name AS GroupName, t.Date, t.Periodo, "
                      "t.RequiredHours, t.Note, t.In1, t.Out1, t.In2, t.Out2, t.D1, t.D2, t.DoneTime, t.TimeDiff "
                      "FROM TmpRecord t "
                      "LEFT JOIN Employee e ON e.ID = t.EmployeeID "
                      "LEFT JOIN Ponto p ON p.ID = e.PontoID "
                      "LEFT JOIN Category c ON c.ID = e.CategoryID "
                      "LEFT JOIN Department d ON d.ID = e.DepartmentID "
                      "LEFT JOIN {q:Group} g ON g.ID = e.GroupID";

// The match ignores case, so "tmprecord" finds TmpRecord. The pointer points into the static array
// and stays valid; an unknown name gives null.
const Definition *find(const QString &table)
{
    for (const Definition &d : kTables)
        if (table.compare(QLatin1String(d.name), Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

// Every statement, DDL or not, passes through expandDdl. error is written only on failure and may
// be null.
bool run(const QString &sql, QString *error)
{
    const Result r = exec(dialect().expandDdl(sql));
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

} // namespace

QStringList tables()
{
    QStringList out;
    for (const Definition &d : kTables)
        out << QString::fromLatin1(d.name);
    return out;
}

bool prepare(const QString &table, QString *error)
{
    const Definition *d = find(table);
    if (!d) {
        if (error)
            *error = QStringLiteral("Unknown work table: %1").arg(table);
        return false;
    }
    // The definition's own spelling is used, not the caller's: prepare("tblids") creates TblIDs
    // with the index IX_TblIDs_ID.
    const QString name = QString::fromLatin1(d->name);
    if (!run(QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS %1 (%2)").arg(name, QString::fromLatin1(d->columns)), error))
        return false;
    // An index of a temporary table is temporary too, on both engines.
    if (d->index &&
        !run(QStringLiteral("CREATE INDEX IF NOT EXISTS IX_%1_%2 ON %1 (%2)").arg(name, QString::fromLatin1(d->index)), error))
        return false;
    // This compares the definition's spelling, so any casing of the name the caller passed also
    // creates the view.
    if (name == QLatin1String("TmpRecord")) {
        if (!run(dialect().createTempView(QStringLiteral("VwTmp"), QString::fromLatin1(kVwTmp)), error))
            return false;
    }
    return true;
}

bool clear(const QString &table, QString *error)
{
    if (!prepare(table, error))
        return false;
    // find cannot give null here, because prepare has just accepted the same name.
    return run(dialect().emptyTempTable(QString::fromLatin1(find(table)->name)), error);
}

bool setEmployees(const QList<int> &employees, QString *error)
{
    // The numbers go into the SQL text through intList. With 1,200 numbers the loop runs three
    // INSERTs of 500, 500 and 200. The SELECT from Employee drops numbers that Employee lacks. An
    // empty list runs no INSERT and leaves TblIDs empty after clear.
    constexpr qsizetype IdsPerInsert = 500;
    if (!clear(QStringLiteral("TblIDs"), error))
        return false;
    for (qsizetype from = 0; from < employees.size(); from += IdsPerInsert) {
        const Result r = exec(QStringLiteral("INSERT INTO TblIDs (ID) SELECT ID FROM Employee WHERE ID IN ") +
                              intList(employees.mid(from, IdsPerInsert)));
        if (!r.ok) {
            if (error)
                *error = r.error;
            return false;
        }
    }
    return true;
}

} // namespace Db::Scratch
