/*
 * Reads and writes the payroll settings: the two base flags and the family allowance in Config,
 * the first social-security rate, the income-tax brackets and the categories' base salaries. Each
 * read goes through Db::query and returns false with the engine's error. Each write first passes
 * mayWrite, so the edition-dependent right from settingsRight() gates every statement.
 * Single-column writes share run(), while saveBracket does its own check and picks INSERT or
 * UPDATE from the bracket's id. Both bracket reads share one column list, so the quoted From and
 * To come back under the aliases that bracketOf reads.
 */
#include "PayrollSettings.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "NumberFormat.h"
#include "TypedNumber.h"

namespace PayrollSettings {

namespace {

// Every money column read here goes through this one conversion, so brackets, categories and the
// allowance are decoded the same way.
Money amountOf(const QVariant &v)
{
    return Money::fromDb(v);
}

} // namespace

std::optional<Decimal> readNumber(const QString &text)
{
    return TypedNumber::wholeNumber(text);
}

std::optional<Money> readAmount(const QString &text)
{
    return TypedNumber::wholeAmount(text);
}

bool isFromBase(const QVariant &configValue)
{
    return !configValue.isNull() && configValue.toString() == QLatin1String("B");
}

bool readConfig(Config &config, QString *error)
{
    Db::Recordset rs;
    // Read with Db::Numbers::Exact, unlike the SS read below, whose percentage passes through a
    // double.
    if (!Db::query(Db::SqlText(QStringLiteral("SELECT IRT, SS, Child FROM Config")), rs, error, Db::Numbers::Exact))
        return false;
    // The reset happens only after the read succeeds. A failed read leaves the caller's config as
    // it was, and an empty Config table leaves every field at its default: both flags false and no
    // allowance.
    config = Config();
    if (!rs.isEmpty()) {
        config.ssFromBase = isFromBase(rs.value(0, QStringLiteral("SS")));
        config.irtFromBase = isFromBase(rs.value(0, QStringLiteral("IRT")));
        config.child = amountOf(rs.value(0, QStringLiteral("Child")));
        // Example: a Child of zero gives an empty box; any other amount gives Money's plain text.
        config.bonoText = config.child.isZero() ? QString() : config.child.toPlain();
    }
    Db::Recordset ss;
    // A failure here returns false after the Config fields above have already been filled in.
    if (!Db::query(Db::SqlText(QStringLiteral("SELECT Percentage FROM SS ORDER BY ID")), ss, error))
        return false;
    if (!ss.isEmpty())
        config.ssPercentage = Decimal::fromDouble(ss.value(0, QStringLiteral("Percentage")).toDouble()).toString();
    return true;
}

namespace {

bool mayWrite(QString *error)
{
    return BasSecurity::requireRight(settingsRight(), error, QStringLiteral("payroll settings"));
}

bool run(const Db::SqlText &statement, QString *error)
{
    // The right is checked before any statement runs, so a refused operator changes nothing and
    // error carries the permission text.
    if (!mayWrite(error))
        return false;
    const Db::Result r = Db::exec(statement);
    // error may be null; the return value still says whether the statement ran.
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

} // namespace

Right settingsRight()
{
    // The right depends on the edition: isCorlanth() selects the money right, otherwise the debts
    // right applies.
    return isCorlanth() ? Right::MoneyAndSalaryEffect : Right::DebtsAndSalaryEffect;
}

bool setIrtFromBase(bool fromBase, QString *error)
{
    // Writes 'B' for the base salary and 'T' otherwise; isFromBase reads back only 'B' as base.
    // The UPDATE has no WHERE, so it sets every Config row.
    return run(Db::SqlText(QStringLiteral("UPDATE Config SET IRT = ?"), {fromBase ? QStringLiteral("B") : QStringLiteral("T")}),
               error);
}

bool setSsFromBase(bool fromBase, QString *error)
{
    return run(Db::SqlText(QStringLiteral("UPDATE Config SET SS = ?"), {fromBase ? QStringLiteral("B") : QStringLiteral("T")}),
               error);
}

bool setChild(const Money &perChild, QString *error)
{
    return run(Db::SqlText(QStringLiteral("UPDATE Config SET Child = ?"), {QVariant(perChild)}), error);
}

bool setSsPercentage(Decimal percentage, QString *error)
{
    // The percentage goes to the database as a double, matching how readConfig reads it; every SS
    // row is set.
    return run(Db::SqlText(QStringLiteral("UPDATE SS SET Percentage = ?"), {percentage.toDouble()}), error);
}

bool deleteBracket(int id, QString *error)
{
    return run(Db::SqlText(QStringLiteral("DELETE FROM IRT WHERE ID = ?"), {id}), error);
}

bool setBaseSalary(int categoryId, const Money &baseSalary, QString *error)
{
    return run(Db::SqlText(QStringLiteral("UPDATE Category SET BaseSalary = ? WHERE ID = ?"), {QVariant(baseSalary), categoryId}),
               error);
}

namespace {

QString bracketColumns()
{
    const Db::Dialect &d = Db::dialect();
    // From and To are SQL keywords, so the dialect quotes them. The aliases FromValor and ToValor
    // let bracketOf read them without quoting.
    return QStringLiteral("ID, ") + d.quote(QStringLiteral("From")) + QStringLiteral(" AS FromValor, ") +
           d.quote(QStringLiteral("To")) + QStringLiteral(" AS ToValor, Percentage, Valor");
}

Bracket bracketOf(const Db::Recordset &rs, int r)
{
    Bracket b;
    b.id = rs.value(r, QStringLiteral("ID")).toInt();
    b.from = amountOf(rs.value(r, QStringLiteral("FromValor")));
    b.to = amountOf(rs.value(r, QStringLiteral("ToValor")));
    b.percentage = Decimal::fromDouble(rs.value(r, QStringLiteral("Percentage")).toDouble());
    b.valor = amountOf(rs.value(r, QStringLiteral("Valor")));
    return b;
}

} // namespace

bool readBrackets(QList<Bracket> &brackets, QString *error)
{
    Db::Recordset rs;
    if (!Db::query(Db::SqlText(QStringLiteral("SELECT ") + bracketColumns() + QStringLiteral(" FROM IRT ORDER BY ID")), rs, error,
                   Db::Numbers::Exact))
        return false;
    brackets.clear();
    for (int r = 0; r < rs.rowCount(); ++r)
        brackets << bracketOf(rs, r);
    return true;
}

std::optional<Bracket> readBracket(int id, QString *error)
{
    Db::Recordset rs;
    // An empty result and a failed read both give no value; only the failure sets error.
    if (!Db::query(Db::SqlText(QStringLiteral("SELECT ") + bracketColumns() + QStringLiteral(" FROM IRT WHERE ID = ?"), {id}), rs,
                   error, Db::Numbers::Exact) ||
        rs.isEmpty())
        return std::nullopt;
    return bracketOf(rs, 0);
}

bool saveBracket(Bracket &bracket, QString *error)
{
    // The right is checked here directly, because this write does not go through run().
    if (!mayWrite(error))
        return false;
    const Db::Dialect &d = Db::dialect();
    const QString from = d.quote(QStringLiteral("From"));
    const QString to = d.quote(QStringLiteral("To"));
    // Bound in column order From, To, Percentage, Valor; the UPDATE appends the id for its WHERE.
    const QVariantList values{QVariant(bracket.from), QVariant(bracket.to), bracket.percentage.toDouble(),
                              QVariant(bracket.valor)};
    // Id 0 marks a bracket that is not yet stored. After the insert, the database's new key is
    // written back, so saving the same object again updates it.
    if (bracket.id == 0) {
        const Db::Result r = Db::insert(Db::SqlText(QStringLiteral("INSERT INTO IRT (") + from + QStringLiteral(", ") + to +
                                                        QStringLiteral(", Percentage, Valor) VALUES (?, ?, ?, ?)"),
                                                    values));
        if (!r.ok) {
            if (error)
                *error = r.error;
            return false;
        }
        bracket.id = r.newId.toInt();
        return true;
    }
    QVariantList params = values;
    params << bracket.id;
    const Db::Result r = Db::exec(Db::SqlText(QStringLiteral("UPDATE IRT SET ") + from + QStringLiteral(" = ?, ") + to +
                                                  QStringLiteral(" = ?, Percentage = ?, Valor = ? WHERE ID = ?"),
                                              params));
    if (!r.ok) {
        if (error)
            *error = r.error;
        return false;
    }
    // An UPDATE that succeeds but touches no row means the ID no longer exists. Example: bracket 7
    // deleted elsewhere gives rowsAffected 0 and a message naming 7.
    if (r.rowsAffected != 1) {
        if (error)
            *error = QStringLiteral("The income-tax bracket %1 is no longer in the database.").arg(bracket.id);
        return false;
    }
    return true;
}

bool readCategories(QList<Category> &categories, QString *error)
{
    Db::Recordset rs;
    if (!Db::query(Db::SqlText(QStringLiteral("SELECT ID, Name, BaseSalary FROM Category ORDER BY Name")), rs, error,
                   Db::Numbers::Exact))
        return false;
    categories.clear();
    for (int r = 0; r < rs.rowCount(); ++r)
        categories << Category{rs.value(r, QStringLiteral("ID")).toInt(), rs.value(r, QStringLiteral("Name")).toString(),
                               amountOf(rs.value(r, QStringLiteral("BaseSalary")))};
    return true;
}

Db::SqlText categoryCondition()
{
    // Binding 0 keeps only categories with a base salary above zero. The text starts with a blank
    // so it can follow CategorySource.
    return Db::SqlText(QStringLiteral(" WHERE BaseSalary > ? ORDER BY Name"), {0});
}

QString currencyCode()
{
    // Checking for the column first lets a database without CurrencyCode give an empty code
    // instead of a failing query.
    if (!Db::columnExists(QStringLiteral("Config"), QStringLiteral("CurrencyCode")))
        return QString();
    return Db::scalar(Db::SqlText(QStringLiteral("SELECT CurrencyCode FROM Config"))).toString().trimmed();
}

QString baseSalaryText(const Money &amount, bool corlanth, const QString &code)
{
    // Example: corlanth true with code C gives the grouped amount, a blank and C; corlanth false
    // ignores code and appends " $".
    return NumberFormat::groupedAmount(amount) + (corlanth ? QStringLiteral(" ") + code : QStringLiteral(" $"));
}

} // namespace PayrollSettings
