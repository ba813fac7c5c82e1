/*
 * Builds the bound SQL texts and runs the writes behind the branch manager: the branch and
 * per-category limit queries, adding and renaming branches, replacing a category's maximum, and
 * the print report's condition on VwPontoDetail. Each write first checks Right::BranchManager
 * through BasSecurity::requireRight. Failures come back only through the optional error pointer,
 * which may be null. The print filter's entries and its diff conditions share one order, so one
 * index picks the same choice in both.
 */
#include "PontoData.h"
#include "BasSecurity.h"
#include "Db.h"
#include "TextChoice.h"

#include <QRegularExpression>
#include <limits>

namespace PontoData {

namespace {

// Counts an update as done only when exactly one row changed. A statement that ran but touched no
// row, or several, reports the row as gone.
bool writeOne(Right right, const char *context, const Db::SqlText &statement, QString *error)
{
    if (!BasSecurity::requireRight(right, error, QString::fromLatin1(context)))
        return false;
    const Db::Result r = Db::exec(statement);
    if (!r.ok && error)
        *error = r.error;
    if (r.ok && r.rowsAffected != 1 && error)
        *error = QStringLiteral("The row to change no longer exists.");
    return r.ok && r.rowsAffected == 1;
}

} // namespace

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

Db::SqlText branchesQuery()
{
    return Db::SqlText(QStringLiteral("SELECT ID, Name FROM Ponto ORDER BY ID"));
}

Db::SqlText categoriesQuery(int pontoId)
{
    // pontoId is bound twice, once for ActualMembers and once for the subquery. test is NULL when
    // Ponto_Category has no row for the pair.
    return Db::SqlText(
        QStringLiteral("SELECT ID, Name, ActualMembers(?, ID) AS ActualMembers, "
                       "(SELECT MaxAllowed FROM Ponto_Category WHERE PontoID = ? AND CategoryID = Category.ID) AS test "
                       "FROM Category ORDER BY ID"),
        {pontoId, pontoId});
}

std::optional<int> addBranch(const QString &name, QString *error)
{
    if (!BasSecurity::requireRight(Right::BranchManager, error, QStringLiteral("branch manager")))
        return std::nullopt;
    // Cleared first so that a successful insert leaves no stale text behind.
    setError(error, QString());
    const Db::Result r = Db::insert(Db::SqlText(QStringLiteral("INSERT INTO Ponto (Name) VALUES (?)"), {name}));
    // An insert that ran but gave back no key still counts as a failure.
    if (!r.ok || !r.newId.isValid()) {
        setError(error, r.ok ? QStringLiteral("The new branch's key could not be read.") : r.error);
        return std::nullopt;
    }
    return r.newId.toInt();
}

bool renameBranch(int pontoId, const QString &name, QString *error)
{
    return writeOne(Right::BranchManager, "branch manager",
                    Db::SqlText(QStringLiteral("UPDATE Ponto SET Name = ? WHERE ID = ?"), {name, pontoId}), error);
}

std::optional<int> parseMaximum(const QString &answer)
{
    // Only digits pass, so a sign, a decimal point or an inner blank is refused.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString t = answer.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    // Read as 64-bit so that an answer beyond int, such as "3000000000", is refused rather than
    // wrapped; a string too long even for that fails the conversion.
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(v);
}

bool setMaximum(int pontoId, int categoryId, int maxAllowed, QString *error)
{
    if (!BasSecurity::requireRight(Right::BranchManager, error, QStringLiteral("branch manager")))
        return false;
    setError(error, QString());
    if (maxAllowed < 0) {
        setError(error, QStringLiteral("A maximum cannot be negative."));
        return false;
    }
    // The delete and the insert share one transaction. A pair with no row yet just gets the
    // insert, and a failed insert leaves the old row.
    return Db::inTransaction(error, [&] {
        for (const Db::SqlText &s :
             {Db::SqlText(QStringLiteral("DELETE FROM Ponto_Category WHERE PontoID = ? AND CategoryID = ?"),
                          {pontoId, categoryId}),
              Db::SqlText(QStringLiteral("INSERT INTO Ponto_Category (PontoID, CategoryID, MaxAllowed) VALUES (?, ?, ?)"),
                          {pontoId, categoryId, maxAllowed})}) {
            const Db::Result r = Db::exec(s);
            if (!r.ok) {
                setError(error, r.error);
                return false; // rolled back: the old maximum stays
            }
        }
        return true;
    });
}

QString totalText(int total, int languageId)
{
    return QStringLiteral("Total = ") + QString::number(total) +
           TextChoice{.portuguese = " Funcionarios", .english = " Employees"}.in(edition(), languageId);
}

QStringList filterEntries()
{
    return {QStringLiteral("Dif. = 0"), QStringLiteral("Dif. > 0"), QStringLiteral("Dif. < 0"), QStringLiteral("Dif. <> 0"),
            QStringLiteral("All data")};
}

Db::SqlText printCondition(const QList<int> &pontoIds, const QList<int> &categoryIds, int filterIndex)
{
    // The order matches filterEntries. For example, index 2 ("Dif. < 0") appends " AND diff < 0",
    // while an index outside 0 to 4 adds nothing, like "All data".
    static const char *const diff[] = {" AND diff = 0", " AND diff > 0", " AND diff < 0", " AND diff <> 0", ""};
    QString text = QStringLiteral(" WHERE ID IN ") + Db::intList(pontoIds) + QStringLiteral(" AND CategoryID IN ") +
                   Db::intList(categoryIds);
    if (filterIndex >= 0 && filterIndex < 5)
        text += QString::fromLatin1(diff[filterIndex]);
    return Db::SqlText(text);
}

BasReport::ReportQuery printReport(const QList<int> &pontoIds, const QList<int> &categoryIds, int filterIndex)
{
    return {QStringLiteral("SELECT * "), QStringLiteral("VwPontoDetail"), printCondition(pontoIds, categoryIds, filterIndex)};
}

} // namespace PontoData
