// The salary run: reads a month's figures of the employees in TblIDs set by set, computes each
// salary with the payroll rules and writes the rows through the typed writer (RowWriter.h).
#include "GenerateSalary.h"
#include "Db.h"
#include "FailureLog.h"
#include "Money.h"
#include "RowReader.h"
#include "RowWriter.h"
#include "SalaryCalculator.h"
#include "Scratch.h"
#include "TypedNumber.h"

#include <QHash>
#include <optional>
#include <vector>

namespace Db::Procedures {

namespace {

using PayrollRules::DueInstalment;
using PayrollRules::SalaryInputs;
using PayrollRules::SalarySettings;

constexpr int RowsPerProgress = 200; // rows written between two calls of the progress callback
// Instalments marked per UPDATE in mark(). For example, 1,200 deducted instalments are marked in
// blocks of 500, 500 and 200, three statements in all.
constexpr int IdsPerUpdate = 500;

// Restricts a query to the employees of the run.
const char kInRun[] = " IN (SELECT ID FROM TblIDs)";

// A key read for writing back: a number, or NULL.
std::optional<int> key(const RowReader &rows, int column)
{
    // A NULL column gives an empty optional, which writeKey turns back into NULL.
    return rows.isNull(column) ? std::nullopt : std::optional<int>(rows.toInt(column));
}

void writeKey(RowWriter &rows, const std::optional<int> &key)
{
    if (key)
        rows.integer(*key);
    else
        rows.null();
}

// One per employee of the run, in ID order. The `in` member starts with the Employee row's
// figures, and readAmounts and readInstalments add to it.
struct Employee {
    int id = 0;
    std::optional<int> ponto, category, banco;
    QString name;
    QString conta; // null for NULL
    SalaryInputs in;
};

class Run {
public:
    // options is kept by reference, so it has to outlive the Run.
    Run(int month, int year, const SalaryRunOptions &options) : m_month(month), m_year(year), m_options(options) {}

    bool run(QString *error)
    {
        m_error = error;
        // An impossible month is refused before anything reaches the database.
        if (m_month < 1 || m_month > 12)
            return fail(QStringLiteral("There is no month %1.").arg(m_month));
        // The run opens and commits no transaction of its own. Its deletes and writes stay within
        // the caller's, which decides what becomes of them on failure.
        if (!inOpenTransaction())
            return fail(QStringLiteral("The salary run needs the caller's transaction."));
        const LongWrite longWrite;
        // The && chain stops at the first step that fails, and the order matters. The month's lock
        // comes first. unmark() must run before removeRows(), because its subquery finds the
        // Salary rows that removeRows() deletes. readInstalments() follows unmark(), so the freed
        // instalments count as due again. readable() checks every read value before write().
        // mark() needs the IDs that write() creates.
        return step(serialise(QStringLiteral("Salary"), m_year, m_month), "serialise") && prepareIds() && unmark() &&
               removeRows() && readSettings() && readEmployees() && readAmounts() && readInstalments() && readable() && write() &&
               mark();
    }

private:
    bool fail(const QString &what)
    {
        // Each failure is logged with month and year. It is copied to the caller only when an
        // error pointer was given.
        Log::failure(QStringLiteral("GenerateSalary %1/%2").arg(m_month).arg(m_year), what);
        if (m_error)
            *m_error = what;
        return false;
    }
    bool step(const Result &r, const char *what)
    {
        // A failed result is reported under the step's name, e.g. "unmark instalments: " followed
        // by the engine's message.
        return r.ok || fail(QString::fromLatin1(what) + QStringLiteral(": ") + r.error);
    }
    bool read(const SqlText &sql, Recordset &rs)
    {
        QString err;
        // Used for the small settings reads, which come back whole as a Recordset.
        return query(sql, rs, &err, Numbers::Exact) || fail(err);
    }
    // The inputs that grow with the employees are read forward once through the engine's own
    // interface, each value as the type the run takes.
    bool read(const SqlText &sql, RowReader &rows)
    {
        QString err;
        return rows.exec(sql, &err) || fail(err);
    }
    // A forward read ends when next() returns false, whether at the end or on an error. This check
    // tells the two apart.
    bool finished(const RowReader &rows) { return !rows.failed() || fail(rows.error()); }
    QVariantList month() const { return {m_year, m_month}; }

    // Falls back to the number alone when the employee is not loaded yet or has no name.
    QString who(int employee) const
    {
        const auto it = m_index.constFind(employee);
        const QString name = it == m_index.constEnd() ? QString() : m_employees.at(size_t(*it)).name;
        return name.isEmpty() ? QStringLiteral("employee %1").arg(employee)
                              : QStringLiteral("employee %1 (%2)").arg(employee).arg(name);
    }
    // A value of a money column of an employee; one that is no amount of 64-bit cents (an SQLite
    // REAL past about 9 × 10^16) is kept, with its employee, to stop the run before it writes.
    Money money(const RowReader &rows, int at, int employee, const char *column)
    {
        bool ok = true;
        const Money m = rows.money(at, &ok);
        // Only the first bad value is kept, and reading goes on. The returned amount is never
        // written, because readable() stops the run before write().
        if (!ok && m_unreadable.isEmpty())
            m_unreadable = QStringLiteral("The %1 of %2 is no amount the salary run can compute (%3); nothing of the run "
                                          "was stored.")
                               .arg(QLatin1String(column), who(employee), rows.value(at).toString());
        return m;
    }
    // An hour count of an employee in minutes, added to those already read; a count beyond what
    // the run counts stops the run the same way.
    void addMinutes(qint64 &minutes, double hours, int employee, const char *column)
    {
        const std::optional<qint64> m = PayrollRules::minutesFromHours(hours);
        // Fails when the hours do not convert to minutes or when the running sum would overflow 64
        // bits. Either way only the first such problem is recorded.
        if ((!m || __builtin_add_overflow(minutes, *m, &minutes)) && m_unreadable.isEmpty())
            m_unreadable = QStringLiteral("The %1 of %2, %3 hours, is beyond the hours the salary run counts; nothing of "
                                          "the run was stored.")
                               .arg(QLatin1String(column), who(employee), QString::number(hours, 'f', 0));
    }
    bool readable() { return m_unreadable.isEmpty() || fail(m_unreadable); }

    // The caller has filled TblIDs; the server learns how many rows it holds (a temporary table
    // has no statistics of its own) before the run joins it.
    bool prepareIds()
    {
        QString err;
        if (!Scratch::prepare(QStringLiteral("TblIDs"), &err))
            return fail(err);
        // An empty statement means the dialect has nothing to run for this, and the step is
        // skipped.
        const QString analyse = dialect().refreshStatistics(QStringLiteral("TblIDs"));
        return analyse.isEmpty() || step(exec(analyse), "count the employees");
    }

    // The instalments that this month's rows of these employees paid are due again.
    bool unmark()
    {
        // This runs before removeRows(), while the subquery can still find the rows being
        // replaced.
        return step(exec(SqlText(QStringLiteral("UPDATE FaltaDetails SET Paid = 0, SalaryID = NULL WHERE SalaryID IN "
                                                "(SELECT ID FROM Salary WHERE YearID = ? AND MonthID = ? AND EmployeeID") +
                                     kInRun + QLatin1Char(')'),
                                 month())),
                    "unmark instalments");
    }

    bool removeRows()
    {
        return step(
            exec(SqlText(QStringLiteral("DELETE FROM Salary WHERE YearID = ? AND MonthID = ? AND EmployeeID") + kInRun, month())),
            "delete the month's rows");
    }

    bool readSettings()
    {
        Recordset rs;
        // Only the lowest-ID Config row is read. When the table is empty, the settings keep their
        // defaults. A value of "B" puts IRT or SS on the base.
        if (!read(QStringLiteral("SELECT IRT, SS, Child FROM Config ORDER BY ID") + dialect().limit(1), rs))
            return false;
        if (!rs.isEmpty()) {
            m_settings.irtOnBase = rs.value(0, 0).toString() == QLatin1String("B");
            m_settings.ssOnBase = rs.value(0, 1).toString() == QLatin1String("B");
            m_settings.childAllowance = Money::fromDb(rs.value(0, 2));
        }
        if (!read(QStringLiteral("SELECT Percentage FROM SS ORDER BY ID") + dialect().limit(1), rs))
            return false;
        if (!rs.isEmpty())
            m_settings.ssPercentage = PayrollRules::rateFromDouble(rs.value(0, 0).toDouble());
        const Dialect &d = dialect();
        // From and To go through the dialect's quote, because both are SQL keywords.
        if (!read(QStringLiteral("SELECT ID, %1, %2, Percentage, Valor FROM IRT ORDER BY ID")
                      .arg(d.quote(QStringLiteral("From")), d.quote(QStringLiteral("To"))),
                  rs))
            return false;
        for (int r = 0; r < rs.rowCount(); ++r) {
            PayrollRules::TaxBracket b;
            b.id = rs.value(r, 0).toInt();
            // A NULL bound leaves that side of the bracket at its default.
            if (!rs.value(r, 1).isNull())
                b.from = Money::fromDb(rs.value(r, 1));
            if (!rs.value(r, 2).isNull())
                b.to = Money::fromDb(rs.value(r, 2));
            b.percentage = PayrollRules::rateFromDouble(rs.value(r, 3).toDouble());
            b.fixed = Money::fromDb(rs.value(r, 4));
            m_settings.brackets << b;
        }
        return true;
    }

    bool readEmployees()
    {
        // The run's employees are counted first, so that their inputs are laid out once in
        // memory rather than moved each time the list outgrows its room.
        const qsizetype count = scalar(QStringLiteral("SELECT COUNT(*) FROM TblIDs")).toLongLong();
        m_employees.reserve(size_t(count));
        m_index.reserve(count);
        RowReader rows;
        if (!read(QStringLiteral("SELECT e.ID, e.PontoID, e.CategoryID, e.BancoID, e.NoConta, c.BaseSalary, e.Transport, "
                                 "e.OtherBonus, e.ExtraTime, e.Taxable, e.applyirt, e.applyss, e.Name "
                                 "FROM Employee e LEFT JOIN Category c ON c.ID = e.CategoryID WHERE e.ID") +
                      kInRun + QStringLiteral(" ORDER BY e.ID"),
                  rows))
            return false;
        while (rows.next()) {
            Employee e;
            e.id = rows.toInt(0);
            e.ponto = key(rows, 1);
            e.category = key(rows, 2);
            e.banco = key(rows, 3);
            e.conta = rows.text(4);
            e.name = rows.text(12);
            // Only a stored 1 counts as true. NULL or any other value means false.
            e.in.taxable = rows.integer(9) == 1;
            e.in.applyIrt = rows.integer(10) == 1;
            e.in.applySs = rows.integer(11) == 1;
            // The index is inserted before push_back, so the current size is the new element's
            // position.
            m_index.insert(e.id, int(m_employees.size()));
            m_employees.push_back(std::move(e));
            // The amounts are read after the push, so that who() can already give this employee's
            // name if a value cannot be read. e.id is still readable after the move, because an
            // int is simply copied.
            SalaryInputs &in = m_employees.back().in;
            in.base = money(rows, 5, e.id, "BaseSalary");
            in.transport = money(rows, 6, e.id, "Transport");
            in.otherBonus = money(rows, 7, e.id, "OtherBonus");
            addMinutes(in.extraMinutes, rows.real(8), e.id, "ExtraTime");
        }
        return finished(rows);
    }

    SalaryInputs *inputsOf(int employee)
    {
        const auto it = m_index.constFind(employee);
        return it == m_index.constEnd() ? nullptr : &m_employees[size_t(*it)].in;
    }

    // Subsidies, bonuses, premiums, children and absences of the month, one query each.
    bool readAmounts()
    {
        RowReader rows;
        if (!read(SqlText(QStringLiteral("SELECT EmpID, Amount FROM Subsido WHERE YearID = ? AND MonthID = ? AND EmpID") + kInRun,
                          month()),
                  rows))
            return false;
        // Rows for numbers that are not loaded are ignored. Several subsidies of one employee add
        // up.
        while (rows.next())
            if (SalaryInputs *in = inputsOf(rows.toInt(0)))
                in->subido += money(rows, 1, rows.toInt(0), "Subido");
        if (!finished(rows))
            return false;

        // A month expressed as a single number, e.g. March 2024 is 2024 × 12 + 3 = 24291. A bonus
        // counts when its start is at or before this month and its end at or after it.
        const int index = m_year * 12 + m_month;
        if (!read(SqlText(QStringLiteral("SELECT EmployeeID, Value FROM BonusHistory WHERE StartYearID * 12 + StartMonthID <= ? "
                                         "AND ? <= EndYearID * 12 + EndMonthID AND EmployeeID") +
                              kInRun,
                          {index, index}),
                  rows))
            return false;
        while (rows.next())
            if (SalaryInputs *in = inputsOf(rows.toInt(0)))
                in->bonus += money(rows, 1, rows.toInt(0), "Bonus");
        if (!finished(rows))
            return false;

        // Active premiums count whatever the month.
        if (!read(QStringLiteral("SELECT EmployeeID, Value FROM PremioHistory WHERE Active <> 0 AND EmployeeID") + kInRun, rows))
            return false;
        while (rows.next())
            if (SalaryInputs *in = inputsOf(rows.toInt(0)))
                in->premio += money(rows, 1, rows.toInt(0), "Premio");
        if (!finished(rows))
            return false;

        // Only beneficiary children are counted. Employees with none keep their default count.
        if (!read(QStringLiteral("SELECT EmployeeID, COUNT(*) FROM Filhos WHERE Beneficiary = 1 AND EmployeeID") + kInRun +
                      QStringLiteral(" GROUP BY EmployeeID"),
                  rows))
            return false;
        while (rows.next())
            if (SalaryInputs *in = inputsOf(rows.toInt(0)))
                in->children = rows.toInt(1);
        if (!finished(rows))
            return false;

        if (!read(
                SqlText(QStringLiteral("SELECT EmployeeID, Valor FROM Absence WHERE YearID = ? AND MonthID = ? AND EmployeeID") +
                            kInRun,
                        month()),
                rows))
            return false;
        // Absence hours add up in minutes, and the same overflow check applies as for extra time.
        while (rows.next())
            if (SalaryInputs *in = inputsOf(rows.toInt(0)))
                addMinutes(in->absenceMinutes, rows.real(1), rows.toInt(0), "Absence");
        return finished(rows);
    }

    // The month's unpaid instalments: after unmark() those the replaced rows had paid are among
    // them. Overdue ones and ones paid otherwise are not deducted.
    bool readInstalments()
    {
        RowReader rows;
        if (!read(SqlText(QStringLiteral("SELECT fd.ID, f.EmployeeID, f.FaltaTypeID, fd.Valor FROM FaltaDetails fd "
                                         "JOIN Falta f ON f.ID = fd.FaltaID WHERE fd.DueYearID = ? AND fd.DueMonthID = ? "
                                         "AND fd.Paid = 0 AND f.EmployeeID") +
                              kInRun + QStringLiteral(" ORDER BY fd.ID"),
                          month()),
                  rows))
            return false;
        while (rows.next()) {
            if (SalaryInputs *in = inputsOf(rows.toInt(1))) {
                // A NULL FaltaTypeID counts as type 1. Each deducted instalment is also remembered
                // with its employee, so that mark() can link it to the new salary row.
                in->instalments << DueInstalment{rows.isNull(2) ? 1 : rows.toInt(2), money(rows, 3, rows.toInt(1), "instalment")};
                m_deducted << Deducted{rows.toInt(0), rows.toInt(1)};
            }
        }
        return finished(rows);
    }

    bool progress(int written)
    {
        // With no callback the run goes on. A callback that returns false abandons it. The total
        // passed is the employee count.
        if (!m_options.progress || m_options.progress(written, int(m_employees.size())))
            return true;
        return fail(QStringLiteral("The salary run was abandoned."));
    }

    bool write()
    {
        QDateTime at = m_options.generatedAt.isValid() ? m_options.generatedAt : QDateTime::currentDateTime();
        // Milliseconds are dropped, e.g. 10:15:30.750 is stored as 10:15:30.
        at.setTime(QTime(at.time().hour(), at.time().minute(), at.time().second()));
        // A user number of 0 or less is stored as a typed NULL.
        const QVariant user = m_options.userId > 0 ? QVariant(m_options.userId) : QVariant(QMetaType(QMetaType::Int));
        // Twenty-six columns. The calls in the loop must supply values in exactly this order: 3
        // numbers, 3 keys, the account, 7 amounts, children, 9 amounts, user and time.
        RowWriter rows(QStringLiteral("Salary"),
                       QString::fromLatin1("EmployeeID, MonthID, YearID, PontoID, CategoryID, BancoID, NoConta, Base, Subido, "
                                           "Bonus, Premio, Transport, OtherBonus, ExtraTime, Children, Family, Gross, IRT, SS, "
                                           "FaltaP, FaltaC, Absence, Emprestimo, NetUSD, UserID, GeneratedAt")
                           .split(QStringLiteral(", ")));
        const QVariant generatedAt = toDbValue(at);
        QString err;
        int written = 0;
        for (const Employee &e : m_employees) {
            QString beyond;
            // Returns nothing when an amount exceeds what a row can hold. In that case beyond
            // names the amount.
            const std::optional<PayrollRules::SalaryLine> line = PayrollRules::computeSalary(e.in, m_settings, &beyond);
            if (!line)
                return fail(QStringLiteral("The %1 of %2 is beyond the largest amount a salary row holds, %3 either way; "
                                           "nothing of the run was stored.")
                                .arg(beyond, who(e.id), TypedNumber::MaxAmount.toDecimal()));
            const PayrollRules::SalaryLine &l = *line;
            rows.integer(e.id);
            rows.integer(m_month);
            rows.integer(m_year);
            writeKey(rows, e.ponto);
            writeKey(rows, e.category);
            writeKey(rows, e.banco);
            rows.text(e.conta);
            for (const Money &m : {l.base, l.subido, l.bonus, l.premio, l.transport, l.otherBonus, l.extraTime})
                rows.money(m);
            rows.integer(l.children);
            for (const Money &m : {l.family, l.gross, l.irt, l.ss, l.faltaP, l.faltaC, l.absence, l.emprestimo, l.net})
                rows.money(m);
            rows.value(user);
            rows.value(generatedAt);
            if (!rows.endRow(&err))
                return fail(QStringLiteral("write the salaries: ") + err);
            // Progress is reported every 200 rows and once more after the last one, e.g. with 450
            // employees at 200, 400 and 450.
            if (++written % RowsPerProgress == 0 && !progress(written))
                return false;
        }
        if (!rows.flush(&err))
            return fail(QStringLiteral("write the salaries: ") + err);
        return progress(written);
    }

    // The deducted instalments are paid by the new row of their employee: the new rows' keys are
    // read back once, then each block of instalments is marked by its keys alone, so that no plan
    // depends on statistics of rows this transaction has just written.
    bool mark()
    {
        // With nothing deducted, the new rows are not even read back.
        if (m_deducted.isEmpty())
            return true;
        QHash<int, int> salaryOf;
        {
            RowReader rows;
            if (!read(
                    SqlText(QStringLiteral("SELECT EmployeeID, ID FROM Salary WHERE YearID = ? AND MonthID = ? AND EmployeeID") +
                                kInRun,
                            month()),
                    rows))
                return false;
            salaryOf.reserve(m_employees.size());
            while (rows.next())
                salaryOf.insert(rows.toInt(0), rows.toInt(1));
            if (!finished(rows))
                return false;
        }
        // Each block becomes one UPDATE. For instalments 7 and 9 paid by salaries 101 and 102, the
        // CASE gets "WHEN ? THEN CAST(? AS INTEGER)" twice with 7, 101, 9, 102, and the WHERE
        // limits it to IDs 7 and 9.
        for (qsizetype from = 0; from < m_deducted.size(); from += IdsPerUpdate) {
            const QList<Deducted> block = m_deducted.mid(from, IdsPerUpdate);
            SqlText sql(QStringLiteral("UPDATE FaltaDetails SET Paid = 1, SalaryID = CASE ID"));
            QList<int> ids;
            for (const Deducted &d : block) {
                const auto salary = salaryOf.constFind(d.employee);
                // Every deducted instalment needs its employee's new row. Without it the run stops
                // before marking that block.
                if (salary == salaryOf.constEnd())
                    return fail(QStringLiteral("the salary of employee %1 is missing").arg(d.employee));
                sql += SqlText(QStringLiteral(" WHEN ? THEN CAST(? AS INTEGER)"), {d.instalment, *salary});
                ids << d.instalment;
            }
            sql += QStringLiteral(" END WHERE ID IN ") + intList(ids);
            if (!step(exec(sql), "mark the instalments paid"))
                return false;
        }
        return true;
    }

    const int m_month;
    const int m_year;
    const SalaryRunOptions &m_options;
    // Set by run(). Null means failures are only logged.
    QString *m_error = nullptr;
    SalarySettings m_settings;
    std::vector<Employee> m_employees;
    QHash<int, int> m_index; // employee number to its place in m_employees
    QString m_unreadable;    // the first amount or hour count of an employee the run cannot compute
    struct Deducted {
        int instalment; // FaltaDetails.ID
        int employee;
    };
    QList<Deducted> m_deducted;
};

} // namespace

// Works on the employees already in TblIDs, within a transaction the caller has open.
bool GenerateSalary(int month, int year, const SalaryRunOptions &options, QString *error)
{
    Run run(month, year, options);
    return run.run(error);
}

bool GenerateSalary(const QList<int> &employees, int month, int year, const SalaryRunOptions &options, QString *error)
{
    // An error already in place is kept. The inner run may have written a more precise one first.
    auto fail = [error](const QString &what) {
        if (error && error->isEmpty())
            *error = what;
        return false;
    };
    return inTransaction(error, [&] {
        // The month's lock comes before the first read, so that a second run waits for this one.
        const Result lock = serialise(QStringLiteral("Salary"), year, month);
        if (!lock.ok)
            return fail(lock.error);
        QString err;
        // Fills TblIDs with the list, after the lock and before the inner run reads TblIDs.
        if (!Scratch::setEmployees(employees, &err))
            return fail(err);
        return GenerateSalary(month, year, options, error);
    });
}

} // namespace Db::Procedures
