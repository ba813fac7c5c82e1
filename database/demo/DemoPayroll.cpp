/*
 * Generates the demonstration payroll and career rows through one Generator that loads the
 * employees, categories, branches and month names once, then runs each step in a fixed order. The
 * steps are settings, debts, bonuses and premiums, leave, salaries, sales, category changes,
 * dismissals and subsidies. Each step draws from the shared Random, so reordering steps or draws
 * changes every later row for a given seed. History entries from all steps are buffered in one
 * BulkInsert and flushed just before finish(). The first error message raised by any step is the
 * one reported. A database that already has Falta or Salary rows is left untouched.
 */
#include "DemoPayroll.h"
#include "BulkInsert.h"
#include "Db.h"
#include "GenerateSalary.h"
#include "IncomeTax.h"
#include "InstalmentPlan.h"
#include "Money.h"
#include "SubsidyProposal.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace Db::Demo {

namespace {

// Splits a column list on exactly ", ", so "ID, Name" gives two names while "ID,Name" would give
// one.
QStringList columns(const char *list)
{
    return QString::fromLatin1(list).split(QStringLiteral(", "));
}

// Snapshot of one employee row taken in loadContext(). The category is kept as a QVariant so a
// null CategoryID stays distinguishable from an id.
struct Employee {
    int id = 0;
    QString name;
    int ponto = 0;
    QVariant category;
    Money base;
    QDate start;
    bool active = false;
};

// Turns a whole number of units into Money, so the tables and amounts below read in whole Kz.
constexpr Money kz(qint64 units)
{
    return Money::fromUnits(units);
}

// Angolan-style monthly income-tax brackets (amounts in Kz): the tax of an amount in a bracket
// is its fixed part plus the percentage of what exceeds the lower bound.
const QList<PayrollRules::TaxBracket> kBrackets = {
    {kz(0), kz(100000), 0, kz(0)},
    {kz(100000), kz(150000), 13, kz(0)},
    {kz(150000), kz(200000), 16, kz(12500)},
    {kz(200000), kz(300000), 18, kz(31250)},
    {kz(300000), kz(500000), 19, kz(49250)},
    {kz(500000), kz(1000000), 20, kz(87250)},
    {kz(1000000), kz(1500000), 21, kz(187249)},
    {kz(1500000), kz(2000000), 22, kz(292249)},
    {kz(2000000), kz(2500000), 23, kz(402249)},
    {kz(2500000), kz(5000000), 24, kz(517249)},
    {kz(5000000), kz(10000000), Decimal::fromParts(245, 1), kz(1117249)},
    {kz(10000000), kz(1000000000), 25, kz(2342248)},
};

// Written to Config.Child by settings().
constexpr Money kChildAllowance = kz(2500);
// Written to SS.Percentage as a double by settings().
const Decimal kSocialSecurity = 3; // per cent

// Linear month count, so months compare across years: December 2023 gives 2023*12+12 = 24288 and
// January 2024 gives 24289.
int monthIndex(int year, int month)
{
    return year * 12 + month;
}

// Holds the state every step shares; the steps read it and categoryChanges() also updates
// employees' categories in it.
class Generator {
public:
    // Keeps a reference to the caller's Random, which must outlive the generator.
    Generator(const Options &options, Random &random) : m_today(options.today), m_r(random) {}

    bool run(QString *error)
    {
        // Stored so fail(), BulkInsert and Statement all report into the caller's string.
        m_error = error;
        // Returns success without writing anything, not even settings, when either table has rows,
        // so a second call is a harmless no-op.
        if (scalar(QStringLiteral("SELECT COUNT(*) FROM Falta")).toInt() > 0 ||
            scalar(QStringLiteral("SELECT COUNT(*) FROM Salary")).toInt() > 0)
            return true; // this database has its payroll data already
        // The && chain stops at the first failing step. Debts come before salaries so the salary
        // run finds the instalments due, and history is flushed before finish() refreshes its
        // statistics.
        return loadContext() && settings() && debts() && bonusesAndPremiums() && leave() && salaries() && sales() &&
               categoryChanges() && dismissals() && subsidies() && m_history.flush(m_error) && finish();
    }

private:
    // Keeps only the first message, so a later failure never hides the cause. It always returns
    // false, so `return fail(...)` ends a step.
    bool fail(const QString &what)
    {
        if (m_error && m_error->isEmpty())
            *m_error = what;
        return false;
    }
    // True when the result is ok; otherwise records its error and returns false.
    bool check(const Result &r) { return r.ok || fail(r.error); }

    // Falls back to the number when the Month table has no row for it, e.g. 13 gives "13".
    QString monthName(int m) const { return m_monthNames.value(m, QString::number(m)); }

    bool loadContext()
    {
        // The work month is that of the day the data is made for.
        m_work = m_today.isValid() ? m_today : toDate(scalar(QStringLiteral("SELECT MAX(SvrDate) FROM Config")));
        // Fallback order: the option's date, then the latest Config.SvrDate, then the system date.
        if (!m_work.isValid())
            m_work = QDate::currentDate();
        // The salary month is the one before the work month: work date 2024-01-15 gives salary
        // year 2023, month 12. addMonths clamps the day, so March 31 becomes the end of February.
        const QDate prev = m_work.addMonths(-1);
        m_salaryYear = prev.year();
        m_salaryMonth = prev.month();

        Recordset rs;
        QString err;
        // Month names are used only in the bonus history notes.
        if (!query(QStringLiteral("SELECT ID, Name FROM Month"), rs, &err))
            return fail(err);
        for (int r = 0; r < rs.rowCount(); ++r)
            m_monthNames.insert(rs.value(r, 0).toInt(), rs.value(r, 1).toString());

        // User is quoted through the dialect because it is a reserved word in SQL; the operator
        // name appears in history notes.
        m_operator = scalar(SqlText(QStringLiteral("SELECT Name FROM ") + dialect().quote(QStringLiteral("User")) +
                                    QStringLiteral(" WHERE ID = 1")))
                         .toString();
        if (m_operator.isEmpty())
            m_operator = QStringLiteral("admin");

        // The LEFT JOIN keeps employees without a category, with base 0 from COALESCE. ORDER BY
        // e.ID fixes the row order, so the same random draws land on the same employees on every
        // run.
        if (!query(QStringLiteral("SELECT e.ID, e.Name, e.PontoID, e.CategoryID, COALESCE(c.BaseSalary, 0), e.StartDate, "
                                  "e.Active, e.Despedido "
                                  "FROM Employee e LEFT JOIN Category c ON c.ID = e.CategoryID ORDER BY e.ID"),
                   rs, &err, Numbers::Exact))
            return fail(err);
        for (int r = 0; r < rs.rowCount(); ++r) {
            Employee e;
            e.id = rs.value(r, 0).toInt();
            e.name = rs.value(r, 1).toString();
            e.ponto = rs.value(r, 2).toInt();
            e.category = rs.value(r, 3);
            e.base = Money::fromDb(rs.value(r, 4));
            e.start = toDate(rs.value(r, 5));
            // Active means the Active flag is set and Despedido is not.
            e.active = rs.value(r, 6).toInt() != 0 && rs.value(r, 7).toInt() == 0;
            m_employees << e;
        }
        // m_active lists indexes in ID order, and every per-employee step walks or picks from it.
        for (int i = 0; i < m_employees.size(); ++i)
            if (m_employees.at(i).active)
                m_active << i;

        // Ordered by ID so a drawn index always picks the same category.
        if (!query(QStringLiteral("SELECT ID, Name, BaseSalary FROM Category ORDER BY ID"), rs, &err, Numbers::Exact))
            return fail(err);
        for (int r = 0; r < rs.rowCount(); ++r)
            m_categories << Category{rs.value(r, 0).toInt(), rs.value(r, 1).toString(), Money::fromDb(rs.value(r, 2))};

        if (!query(QStringLiteral("SELECT ID FROM Ponto ORDER BY ID"), rs, &err))
            return fail(err);
        for (int r = 0; r < rs.rowCount(); ++r)
            m_branches << rs.value(r, 0).toInt();

        // The director orders bonuses, premiums, dismissals and category changes: the first
        // active employee of the head office, else the first active employee.
        const QVariant head = scalar(QStringLiteral("SELECT MIN(e.ID) FROM Employee e JOIN Ponto p ON p.ID = e.PontoID "
                                                    "WHERE p.IsHeadOffice = 1 AND e.Active = 1 AND e.Despedido = 0"));
        // With no active head-office employee, the first active employee is used; with none at
        // all, 0, which matches no id and leaves m_directorName empty.
        m_director = head.isNull() ? (m_active.isEmpty() ? 0 : m_employees.at(m_active.first()).id) : head.toInt();
        for (const Employee &e : m_employees)
            if (e.id == m_director)
                m_directorName = e.name;
        return true;
    }

    bool settings()
    {
        // Switches the tax and social-security flags on and sets the allowance and percentage,
        // overwriting whatever Config and SS held.
        if (!check(exec(SqlText(QStringLiteral("UPDATE Config SET IRT = 'T', SS = 'T', Child = ?"), {kChildAllowance}))) ||
            !check(exec(SqlText(QStringLiteral("UPDATE SS SET Percentage = ?"), {kSocialSecurity.toDouble()}))))
            return false;
        // Existing brackets are kept; the table is filled only when it is empty.
        if (scalar(QStringLiteral("SELECT COUNT(*) FROM IRT")).toInt() > 0)
            return true;
        Statement ins;
        // From and To are quoted through the dialect because both are reserved words.
        if (!ins.prepare(QStringLiteral("INSERT INTO IRT (") + dialect().quote(QStringLiteral("From")) + QStringLiteral(", ") +
                             dialect().quote(QStringLiteral("To")) + QStringLiteral(", Percentage, Valor) VALUES (?, ?, ?, ?)"),
                         m_error))
            return false;
        for (const PayrollRules::TaxBracket &b : kBrackets)
            if (!ins.run({*b.from, *b.to, b.percentage.toDouble(), b.fixed}, m_error))
                return false;
        return true;
    }

    // Buffers one history row with UserID 1; nothing is written until run() flushes m_history.
    bool history(int employee, const QDate &date, int type, const QString &note)
    {
        return m_history.add({employee, date, type, 1, note}, m_error);
    }

    // Rows written with explicit keys move PostgreSQL's identities on; fresh statistics give the
    // views good plans at once.
    bool finish()
    {
        // Falta and Ferias are the two tables whose IDs this generator assigns itself, in debts()
        // and leave().
        if (!resyncIdentity(QStringLiteral("Falta")) || !resyncIdentity(QStringLiteral("Ferias")))
            return fail(QStringLiteral("cannot move the identities of Falta and Ferias"));
        for (const char *t : {"Falta", "FaltaDetails", "BonusHistory", "PremioHistory", "Ferias", "Salary", "Sales", "Despedidos",
                              "ModarCategoria", "Subsido", "EmployeeHistory"}) {
            const QString refresh = dialect().refreshStatistics(QString::fromLatin1(t));
            // An empty string from the dialect means there is nothing to run for that engine.
            if (!refresh.isEmpty() && !check(exec(refresh)))
                return false;
        }
        return true;
    }

    // Next free ID, or 1 on an empty table: a maximum of 41 gives 42. Callers subtract one and
    // pre-increment.
    int nextKey(const char *table)
    {
        return scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM ") + QString::fromLatin1(table)).toInt();
    }

    // Loans for some employees and shortages of product or cash for a few, each with its plan.
    bool debts()
    {
        // IDs are assigned here rather than by the database, so each detail row can name its
        // header before anything is written.
        BulkInsert header(QStringLiteral("Falta"), columns("ID, EmployeeID, FaltaTypeID, Valor, Date, Note, UserID, NoterID, "
                                                           "Periodo, DiscountStartMonthID"));
        BulkInsert detail(QStringLiteral("FaltaDetails"), columns("FaltaID, Seq, DueMonthID, DueYearID, Paid, Valor"));
        QList<QVariantList> details; // written once their headers are
        int id = nextKey("Falta") - 1;
        const int salaryIndex = monthIndex(m_salaryYear, m_salaryMonth);
        // Maps Falta types 1 to 3 to history types; index 0 is never used.
        const int historyOfType[] = {0, 11, 9, 10};
        for (int i : m_active) {
            const Employee &e = m_employees.at(i);
            int type = 0;
            // Loan (type 1) with 6% chance; otherwise a shortage of type 2 or 3 with 3%, about
            // 0.94 × 3% ≈ 2.8% overall.
            if (m_r.percentChance(6))
                type = 1;
            else if (m_r.percentChance(3))
                type = m_r.range(2, 3);
            if (type == 0)
                continue;
            // Loans run from 20,000 to 400,000 Kz in steps of 1,000; shortages from 2,000 to
            // 30,000 in steps of 500.
            const Money amount = type == 1 ? kz(m_r.range(20, 400) * 1000) : kz(m_r.range(4, 60) * 500);
            const int periods = type == 1 ? m_r.range(3, 12) : m_r.range(1, 3);
            // The start month is 0 to 6 months back, with a day from 1 to 10. When that lands
            // after the work date, for example day 8 against work date 2024-05-04, it becomes
            // 2024-05-01.
            const QDate start = m_work.addMonths(-m_r.range(0, 6));
            QDate date(start.year(), start.month(), m_r.range(1, 10));
            if (date > m_work)
                date = QDate(m_work.year(), m_work.month(), 1);
            const QString note = type == 1 ? QStringLiteral("Empréstimo pessoal") : QStringLiteral("Diferença no inventário");
            ++id;
            if (!header.add({id, e.id, type, amount, date, note, 1, m_director, periods, start.month()}, m_error))
                return false;
            // The plan starts at the start month in the debt date's year, which is the start's
            // year since the clamp keeps the month.
            const auto plan = PayrollRules::instalmentPlan(amount, periods, start.month(), date.year());
            for (int k = 0; k < plan.size(); ++k) {
                const PayrollRules::Instalment &due = plan.at(k);
                // Instalments of months before the salary month were paid by earlier runs.
                const int paid = monthIndex(due.year, due.month) < salaryIndex ? 1 : 0;
                details << QVariantList{id, k + 1, due.month, due.year, paid, due.amount};
            }
            if (!history(e.id, date, historyOfType[type], QStringLiteral("nova lancamento") + QString::number(id)))
                return false;
        }
        // Headers are flushed first so every detail's FaltaID already exists when the details are
        // written.
        if (!header.flush(m_error))
            return false;
        for (const QVariantList &row : std::as_const(details))
            if (!detail.add(row, m_error))
                return false;
        return detail.flush(m_error);
    }

    bool bonusesAndPremiums()
    {
        BulkInsert bonus(QStringLiteral("BonusHistory"),
                         columns("EmployeeID, Date, Value, Note, OrderOf, UserID, StartMonthID, StartYearID, "
                                 "EndMonthID, EndYearID"));
        BulkInsert premio(QStringLiteral("PremioHistory"), columns("EmployeeID, Date, Value, Note, Active, OrderOf, UserID"));
        // Text appended to each history note, quoting the director's name.
        const QString order = QStringLiteral("' A ORDEM DE  '") + m_directorName + QStringLiteral("'");
        for (int i : m_active) {
            const Employee &e = m_employees.at(i);
            // The director does not order a bonus or premium for himself.
            if (e.id == m_director)
                continue;
            // A 10% chance of a bonus of 5,000 to 50,000 Kz, starting 0 to 5 months back and
            // lasting 0 to 5 more months, so it may end after the work month.
            if (m_r.percentChance(10)) {
                const Money value = kz(m_r.range(10, 100) * 500);
                const QDate from = m_work.addMonths(-m_r.range(0, 5));
                const QDate to = from.addMonths(m_r.range(0, 5));
                const QDate date(from.year(), from.month(), 1);
                if (!bonus.add({e.id, date, value, QStringLiteral("Bónus de desempenho"), m_director, 1, from.month(),
                                from.year(), to.month(), to.year()},
                               m_error) ||
                    !history(e.id, date, 4,
                             value.toPlain() + QStringLiteral(" $ BONUS DE ") + monthName(from.month()) + QLatin1Char('/') +
                                 QString::number(from.year()) + QStringLiteral(" ATE ") + monthName(to.month()) +
                                 QLatin1Char('/') + QString::number(to.year()) + QStringLiteral(", Operador '") + m_operator +
                                 order))
                    return false;
            }
            // An independent 10% chance of a premium of 5,000 to 40,000 Kz dated up to 120 days
            // back; 80% of premiums are active.
            if (m_r.percentChance(10)) {
                const Money value = kz(m_r.range(10, 80) * 500);
                const bool active = m_r.percentChance(80);
                const QDate date = m_work.addDays(-m_r.range(0, 120));
                if (!premio.add({e.id, date, value, QStringLiteral("Prémio de assiduidade"), active ? 1 : 0, m_director, 1},
                                m_error) ||
                    !history(e.id, date, 4,
                             QStringLiteral("MODAR O PREMIO DE 0 PARA ") + value.toPlain() + QStringLiteral(" , Operador '") +
                                 m_operator + order))
                    return false;
                // Active premiums get a second history row recording the activation.
                if (active && !history(e.id, date, 4, QStringLiteral(" ACTIVAR O PREMIO , Operador '") + m_operator + order))
                    return false;
            }
        }
        return bonus.flush(m_error) && premio.flush(m_error);
    }

    bool leave()
    {
        BulkInsert ins(QStringLiteral("Ferias"),
                       columns("ID, EmployeeID, FeriaTypeID, FromDate, ToDate, Days, Note, UserID, Done"));
        int id = nextKey("Ferias") - 1;
        const int historyOfType[] = {0, 16, 15, 14};
        for (int i : m_active) {
            const Employee &e = m_employees.at(i);
            // About 8% of active employees get one leave row.
            if (!m_r.percentChance(8))
                continue;
            const int roll = m_r.range(1, 100);
            // Rolls 1–50 give type 2, 51–75 type 3, 76–97 type 1, and 98–100 type 4 or 5 at
            // random, so types 4 and 5 are rare.
            const int type = roll <= 50 ? 2 : roll <= 75 ? 3 : roll <= 97 ? 1 : m_r.range(4, 5);
            // Types 4 and 5 always last one day.
            const int days = type == 2 ? m_r.range(5, 22) : type == 3 ? m_r.range(1, 10) : type == 1 ? m_r.range(1, 3) : 1;
            const QDate from = m_work.addDays(-m_r.range(0, 90));
            const QDate to = from.addDays(days - 1);
            // Leave that ended before the work date is done 90% of the time; leave still running
            // or ahead is done 30% of the time.
            const bool done = to < m_work ? m_r.percentChance(90) : m_r.percentChance(30);
            // Indexed by type, so entry 0 is never used.
            static const char *notes[] = {
                "", "Assuntos familiares", "Férias anuais", "Baixa médica", "Declaração para o banco", "Certificado de trabalho"};
            ++id;
            // Each leave runs from 08:00 on its first day to 18:00 on its last.
            if (!ins.add({id, e.id, type, QDateTime(from, QTime(8, 0)), QDateTime(to, QTime(18, 0)), days,
                          QString::fromUtf8(notes[type]), 1, done ? 1 : 0},
                         m_error))
                return false;
            // Only types 1 to 3 have a history type; historyOfType has four entries, so this check
            // keeps types 4 and 5 out of it.
            if (type <= 3 &&
                !history(e.id, from, historyOfType[type], QStringLiteral("NOVA LANCAMENTO DE FERIA ") + QString::number(id)))
                return false;
        }
        return ins.flush(m_error);
    }

    // The salaries of the month before the work month, run by the salary run for every active
    // employee who had started by then; it deducts the instalments due that month and marks them
    // paid.
    bool salaries()
    {
        // Last day of the salary month: February 2024 gives 2024-02-29.
        const QDate monthEnd = QDate(m_salaryYear, m_salaryMonth, 1).addMonths(1).addDays(-1);
        QList<int> ids;
        for (int i : m_active) {
            const Employee &e = m_employees.at(i);
            // Employees with no start date are paid too.
            if (!e.start.isValid() || e.start <= monthEnd)
                ids << e.id;
        }
        Procedures::SalaryRunOptions run;
        run.userId = 1;
        // Stamped 09:00 on the first day of the work month.
        run.generatedAt = QDateTime(monthEnd.addDays(1), QTime(9, 0));
        QString err;
        return Procedures::GenerateSalary(ids, m_salaryMonth, m_salaryYear, run, &err) || fail(err);
    }

    // Each branch's sales of the salary month and of the month before, with the bonus share.
    bool sales()
    {
        BulkInsert ins(QStringLiteral("Sales"), columns("PontoID, YearID, MonthID, Value, Percentage"));
        // Each sales row takes one of these five percentages at random.
        const Decimal percentages[] = {1, Decimal::fromParts(15, 1), 2, Decimal::fromParts(25, 1), 3};
        for (int branch : m_branches) {
            for (int back = 1; back <= 2; ++back) {
                const QDate d = m_work.addMonths(-back);
                // From 5,000,000 to 50,000,000 Kz. back = 1 is the salary month and back = 2 the
                // month before it.
                const Money value = kz(m_r.range(5000, 50000) * 1000);
                if (!ins.add({branch, d.year(), d.month(), value, percentages[m_r.range(0, 4)].toDouble()}, m_error))
                    return false;
            }
        }
        return ins.flush(m_error);
    }

    bool categoryChanges()
    {
        // A change needs at least two categories to move between and someone to move.
        if (m_categories.size() < 2 || m_active.isEmpty())
            return true;
        Statement ins, move;
        if (!ins.prepare(
                QStringLiteral("INSERT INTO ModarCategoria (Date, EmployeeID, PontoID, FromCategoryID, ToCategoryID, OrderOf, "
                               "Note) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                m_error) ||
            !move.prepare(QStringLiteral("UPDATE Employee SET CategoryID = ? WHERE ID = ?"), m_error))
            return false;
        // One change per hundred active employees, at least one: 120 gives 1, 250 gives 2.
        const int count = std::max(1, int(m_active.size()) / 100);
        // The cap of 20 tries per change ends the loop even when every pick is skipped, for
        // example when the director is the only active employee.
        for (int made = 0, tries = 0; made < count && tries < 20 * count; ++tries) {
            Employee &e = m_employees[m_active.at(m_r.range(0, int(m_active.size()) - 1))];
            if (e.id == m_director)
                continue;
            const Category &to = m_categories.at(m_r.range(0, int(m_categories.size()) - 1));
            // Skips a draw that would move an employee to the category they already hold.
            if (e.category.isValid() && !e.category.isNull() && e.category.toInt() == to.id)
                continue;
            QString fromName;
            for (const Category &c : m_categories)
                if (!e.category.isNull() && c.id == e.category.toInt())
                    fromName = c.name;
            // The day is drawn from 1 to the work date's day, so the change is never after the
            // work date.
            const QDate date(m_work.year(), m_work.month(), m_r.range(1, m_work.day()));
            // The category name is padded or cut to 30 characters, followed by its base salary.
            const QString item = to.name.leftJustified(30, QLatin1Char(' '), true) + to.base.toPlain();
            if (!ins.run({date, e.id, e.ponto, e.category.isNull() ? QVariant() : e.category, to.id, m_director,
                          QStringLiteral("Promoção por mérito")},
                         m_error) ||
                !move.run({to.id, e.id}, m_error) ||
                !history(e.id, date, 6,
                         QStringLiteral("MODAR O CATEGORIA DE ") + e.name + QStringLiteral(" : ") + fromName +
                             QStringLiteral(" para ") + item))
                return false;
            // Updated in memory too, so a later pick of the same employee starts from the new
            // category.
            e.category = to.id;
            ++made;
        }
        return true;
    }

    bool dismissals()
    {
        Statement ins, mark;
        if (!ins.prepare(QStringLiteral(
                             "INSERT INTO Despedidos (EmployeeID, Date, ByAdminID, Law, Note, UserID) VALUES (?, ?, ?, ?, ?, 1)"),
                         m_error) ||
            !mark.prepare(QStringLiteral("UPDATE Employee SET Despedido = 1, Active = 0 WHERE ID = ?"), m_error))
            return false;
        // One dismissal per 250 active employees, at least one; the done set keeps anyone from
        // being dismissed twice.
        const int count = std::max(1, int(m_active.size()) / 250);
        QSet<int> done;
        for (int tries = 0; done.size() < count && tries < 20 * count; ++tries) {
            const Employee &e = m_employees.at(m_active.at(m_r.range(0, int(m_active.size()) - 1)));
            if (e.id == m_director || done.contains(e.id))
                continue;
            done.insert(e.id);
            const QDate date(m_work.year(), m_work.month(), m_r.range(1, m_work.day()));
            // The article number is drawn from 198 to 215.
            const QString law = QStringLiteral("Lei Geral do Trabalho, Capítulo VI, Artigo %1.º").arg(m_r.range(198, 215));
            const QString note = QStringLiteral("Faltas injustificadas repetidas.");
            // The Despedidos row, the Employee flags and the history note, whose lines are joined
            // with CRLF, are written together for each dismissal.
            if (!ins.run({e.id, date, m_director, law, note}, m_error) || !mark.run({e.id}, m_error) ||
                !history(e.id, date, 19,
                         QStringLiteral("Despedir o funcionario:\r\n") + law + QStringLiteral("\r\n") + note +
                             QStringLiteral("\r\n") + m_directorName))
                return false;
        }
        return true;
    }

    // Holiday subsidies of the work month and Christmas subsidies of last December, with the
    // amount the subsidy editor proposes: months of service times the base salary / 12.
    bool subsidies()
    {
        BulkInsert ins(QStringLiteral("Subsido"), columns("EmpID, MonthID, YearID, Amount, Type"));
        // At least two subsidies, so both kinds appear. Even counts give holiday subsidies of the
        // work month; odd counts give Christmas subsidies of the previous December.
        const int count = std::max(2, int(m_active.size()) / 50);
        for (int made = 0, tries = 0; made < count && tries < 20 * count; ++tries) {
            const Employee &e = m_employees.at(m_active.at(m_r.range(0, int(m_active.size()) - 1)));
            // The proposal needs a start date and a positive base salary.
            if (!e.start.isValid() || e.base <= Money())
                continue;
            const bool christmas = made % 2 == 1;
            const QDate first = christmas ? QDate(m_work.year() - 1, 12, 1) : QDate(m_work.year(), m_work.month(), 1);
            const Money amount = PayrollRules::subsidyProposal(e.base, e.start, first);
            // Skips proposals under 1 Kz, for example when the employee started after the subsidy
            // month.
            if (amount < kz(1))
                continue;
            if (!ins.add(
                    {e.id, first.month(), first.year(), amount, christmas ? QStringLiteral("NATAL") : QStringLiteral("FERIA")},
                    m_error))
                return false;
            ++made;
        }
        return ins.flush(m_error);
    }

    // One Category row; base is its BaseSalary, shown in category-change history notes.
    struct Category {
        int id;
        QString name;
        Money base;
    };

    QDate m_today;
    Random &m_r;
    QString *m_error = nullptr;
    // Work month date: options.today, or the fallback chosen in loadContext().
    QDate m_work;
    // Month and year of the salary run, the month before m_work.
    int m_salaryYear = 0, m_salaryMonth = 0;
    QHash<int, QString> m_monthNames;
    QString m_operator;
    QList<Employee> m_employees;
    QList<int> m_active; // indexes into m_employees
    QList<Category> m_categories;
    QList<int> m_branches;
    int m_director = 0;
    QString m_directorName;
    // Buffers every step's history rows; run() flushes it once, after subsidies.
    BulkInsert m_history{QStringLiteral("EmployeeHistory"), columns("EmployeeID, Date, HistoryTypeID, UserID, Note")};
};

} // namespace

// Collects the message locally, so the caller's string is touched only on failure and may be null.
bool generatePayroll(const Options &options, Random &random, QString *error)
{
    QString err;
    Generator g(options, random);
    if (g.run(&err))
        return true;
    if (error)
        *error = err;
    return false;
}

} // namespace Db::Demo
