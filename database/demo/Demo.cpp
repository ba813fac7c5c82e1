/*
 * Fills an empty database with a demonstration company: branches, lookups, schedules, holidays,
 * terminals, employees with families, two months of terminal records, operators and, through
 * generatePayroll, the payroll. generate() refuses a database that already holds employees or
 * branches, then works inside one transaction. There it takes foreign keys off the busiest tables
 * where the dialect asks for it, runs Generator, then generatePayroll with the same Random, and
 * puts the keys back. Generator::run calls its steps in a fixed order, and later steps read what
 * earlier ones kept in members: categories, weekly schedules, holidays, terminals per branch and
 * the employee list. Each step stops at its first failure and leaves the reason in the caller's
 * error string.
 */
#include "Demo.h"
#include "BulkInsert.h"
#include "Db.h"
#include "DemoPayroll.h"
#include "Money.h"
#include "Passwords.h"
#include "Random.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <vector>

namespace Db::Demo {

namespace {

// The ISO form in which every date column here is written.
QString isoDate(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// "HH:mm:00" of every minute of a day, built once: the attendance rows need millions of them.
const QStringList &minuteTexts()
{
    // Built on the first call only, as a function-local static; index m is minute m of the day (0
    // to 1439), so attendance() looks times up instead of formatting them.
    static const QStringList texts = [] {
        QStringList t;
        for (int m = 0; m < 24 * 60; ++m)
            t << QStringLiteral("%1:%2:00").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
        return t;
    }();
    return texts;
}

// Minutes from midnight as schedule text, e.g. 510 gives 8 and 30, "08:30".
QString hhmm(int minutes)
{
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// A null QVariant of type QString, written wherever a column gets NULL.
QVariant nullValue()
{
    return QVariant(QMetaType(QMetaType::QString));
}

// Money::fromUnits under a short name, for the many amounts in the tables below.
constexpr Money kz(qint64 units)
{
    return Money::fromUnits(units);
}

// One day of a weekly schedule, in minutes from midnight.
struct Day {
    // 0 is a day off, 1 one in/out pair (in1, out1), 2 a second pair (in2, out2) as well; the
    // unused times stay 0.
    int periods = 0;
    int in1 = 0, out1 = 0, in2 = 0, out2 = 0;
    // Due hours of the day, e.g. the office day 08:00-12:00 and 14:00-18:00 gives 240/60 + 240/60
    // = 8.0; a day off gives 0.
    double hours() const { return (periods >= 1 ? out1 - in1 : 0) / 60.0 + (periods == 2 ? out2 - in2 : 0) / 60.0; }
};
using Week = std::array<Day, 8>; // index 1 = Sunday ... 7 = Saturday

// The generator's own copy of each employee row it inserted, read by families, spouses, staffing,
// attendance and transfer instead of querying the table back.
struct Employee {
    int id = 0;
    int ponto = 0;
    int category = 0;
    int group = 0;
    bool active = true;
    bool female = false;
    int married = 0; // 1 when the marital state is "married"
    QDate start;
    QDate birth;
    int lateness = 0; // per mille of days the employee comes late
    QString surname;  // the last name, which the children carry
};

// Name pools for personName and for the children in families(); surnames double as the children's
// last names.
const std::array<const char *, 40> kMaleNames = {
    "António", "João",   "Manuel",  "José",     "Francisco", "Pedro",    "Domingos",  "Paulo",   "Carlos",  "Miguel",
    "Mateus",  "Afonso", "Joaquim", "Fernando", "Alberto",   "Adão",     "Luís",      "Mário",   "Eduardo", "Rui",
    "Nelson",  "Edson",  "Osvaldo", "Lourenço", "Sebastião", "Bernardo", "Silvestre", "Armando", "Jorge",   "Ricardo",
    "Isaac",   "Daniel", "Gaspar",  "Tomás",    "Simão",     "Filipe",   "Hélder",    "Valter",  "Celso",   "Mauro"};
const std::array<const char *, 40> kFemaleNames = {
    "Maria",     "Ana",      "Isabel", "Teresa",   "Joana",     "Luísa",   "Rosa",     "Helena",   "Marta",   "Catarina",
    "Esperança", "Filomena", "Graça",  "Madalena", "Conceição", "Paula",   "Sara",     "Inês",     "Beatriz", "Rita",
    "Eunice",    "Lúcia",    "Fátima", "Celeste",  "Albertina", "Josefa",  "Domingas", "Vitória",  "Carla",   "Sónia",
    "Neusa",     "Yolanda",  "Suzana", "Laurinda", "Margarida", "Antónia", "Judite",   "Cristina", "Mariana", "Elsa"};
const std::array<const char *, 40> kSurnames = {
    "Santos",   "Silva",   "Domingos",  "Fernandes", "Pereira", "Costa",  "Neto",      "Sebastião", "Gomes",    "Lopes",
    "Mendes",   "Cardoso", "Francisco", "Manuel",    "António", "João",   "Kiala",     "Mbala",     "Kapenda",  "Tchissola",
    "Chipenda", "Lukamba", "Bento",     "Cassoma",   "Vunge",   "Ngola",  "Quissanga", "Matias",    "Miranda",  "Baptista",
    "Tavares",  "Correia", "Sousa",     "Almeida",   "Cahama",  "Samuel", "Paulino",   "Katumbela", "Mussungo", "Figueiredo"};
const std::array<const char *, 12> kStreets = {
    "Rua da Missão",        "Avenida 4 de Fevereiro", "Rua Rainha Ginga",           "Avenida Deolinda Rodrigues",
    "Rua Amílcar Cabral",   "Rua Direita do Cazenga", "Avenida Comandante Valódia", "Rua dos Coqueiros",
    "Rua Major Kanhangulo", "Avenida Ho Chi Minh",    "Rua Kwamme Nkrumah",         "Estrada de Catete"};

// First name, a second first name 40 % of the time, a surname, and a second surname 60 % of the
// time; the last word is always a surname, which employees() keeps as Employee::surname.
QString personName(Random &r, bool female)
{
    QString n = QString::fromUtf8(female ? r.pick(kFemaleNames) : r.pick(kMaleNames));
    if (r.chance(400))
        n += QLatin1Char(' ') + QString::fromUtf8(female ? r.pick(kFemaleNames) : r.pick(kMaleNames));
    n += QLatin1Char(' ') + QString::fromUtf8(r.pick(kSurnames));
    if (r.chance(600))
        n += QLatin1Char(' ') + QString::fromUtf8(r.pick(kSurnames));
    return n;
}

// The operators' stored passwords, each hashed on its own so that each has its own random
// salt: two operators with the same password do not show it by equal hashes. Without a password
// each gets a random one that nobody knows. An empty list when hashing fails.
QStringList operatorHashes(const QString &password, int operators)
{
    QStringList hashes;
    for (int i = 0; i < operators; ++i) {
        // Without a password the text hashed is two random 64-bit values in base 36, drawn from
        // the system generator rather than the seeded Random.
        const QString hash = password.isEmpty() ? Passwords::hash(QString::number(QRandomGenerator::system()->generate64(), 36) +
                                                                  QString::number(QRandomGenerator::system()->generate64(), 36))
                                                : Passwords::hash(password);
        // One failed hash drops the whole list, so operators() sees a count that is not
        // OperatorCount and stops.
        if (hash.isEmpty())
            return {};
        hashes << hash;
    }
    return hashes;
}

// Must equal the number of entries in operators()'s table, which a static_assert there checks.
constexpr int OperatorCount = 3;

// Holds the state the steps share; one instance serves one run() and the Random it is given keeps
// being drawn from by generatePayroll afterwards.
class Generator {
public:
    Generator(const Options &o, Random &random) : m_opt(o), m_r(random)
    {
        // m_first is 61 days back: at most 30 days of the current month plus 31 of the previous
        // one, so the whole previous month always lies inside the generated span that attendance()
        // counts.
        m_today = o.today.isValid() ? o.today : QDate::currentDate();
        m_first = m_today.addDays(-61);
        // A password hash is deliberately slow; the operators' are made beside the rows.
        m_hashes = std::async(std::launch::async, operatorHashes, o.operatorPassword, OperatorCount);
    }

    // The && chain stops at the first failing step, and the order matters: lookups fills m_cats
    // for employees, groups and holidays fill m_weeks and m_holidays for attendance, terminals
    // fills m_terminals. If a step fails before operators(), the std::async future still waits for
    // the hashing thread when the Generator is destroyed.
    bool run(QString *error)
    {
        m_error = error;
        return company() && lookups() && branches() && groups() && holidays() && terminals() && employees() && families() &&
               spouses() && staffing() && attendance() && transfer() && operators();
    }

private:
    // Copies the reason out and returns false, so that a check reads as r.ok || fail(r).
    bool fail(const Result &r)
    {
        if (m_error)
            *m_error = r.error;
        return false;
    }
    bool exec(const SqlText &sql)
    {
        const Result r = Db::exec(sql);
        return r.ok || fail(r);
    }
    // IDs are 1 to n in list order, so the position of a name in each list is its ID; the identity
    // is resynchronised because the IDs were written explicitly.
    bool names(const char *table, const std::vector<const char *> &list)
    {
        BulkInsert ins(QString::fromLatin1(table), {QStringLiteral("ID"), QStringLiteral("Name")}, 50);
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!ins.add({int(i) + 1, QString::fromUtf8(list[i])}, m_error))
                return false;
        return ins.flush(m_error) && resyncIdentity(QString::fromLatin1(table));
    }

    // Updates the existing company row 1; without that row nothing changes and the step still
    // succeeds. No logo writes a NULL typed as bytes.
    bool company()
    {
        const QVariant logo = m_opt.logo.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(m_opt.logo);
        return exec(SqlText(
            QStringLiteral("UPDATE Company SET Name = ?, Suffix = ?, Tel1 = ?, EMail = ?, Address = ?, Logo = ? WHERE ID = 1"),
            {QStringLiteral("Comercial Kalunga"), QStringLiteral("Lda"), QStringLiteral("+244 222 330 100"),
             QStringLiteral("rh@kalunga.example"), QString::fromUtf8("Avenida 4 de Fevereiro, 120, Luanda"), logo}));
    }

    // employees() draws these IDs from fixed ranges that match the list lengths: 8 departments
    // (Cat::department), 7 nationalities, 10 provinces and villages, 6 education levels, 14
    // professions (professionOf) and 7 banks; a list and its range change together.
    bool lookups()
    {
        m_departments = {"Administração", "Recursos Humanos", "Finanças",   "Logística",
                         "Vendas",        "Produção",         "Manutenção", "Segurança"};
        return names("Department", m_departments) &&
               names("Nationality",
                     {"Angolana", "Portuguesa", "Brasileira", "Moçambicana", "Cabo-verdiana", "Congolesa", "São-tomense"}) &&
               names("Porovincia",
                     {"Luanda", "Benguela", "Huambo", "Huíla", "Cabinda", "Malanje", "Uíge", "Namibe", "Bié", "Cuanza Sul"}) &&
               names("Village",
                     {"Luanda", "Viana", "Cacuaco", "Lobito", "Benguela", "Huambo", "Lubango", "Cabinda", "Malanje", "Sumbe"}) &&
               names("EducationStatus",
                     {"Ensino primário", "Ensino secundário", "Ensino médio", "Bacharelato", "Licenciatura", "Mestrado"}) &&
               names("Profession", {"Gestor", "Economista", "Contabilista", "Jurista", "Engenheiro", "Técnico de informática",
                                    "Electricista", "Mecânico", "Motorista", "Vendedor", "Fiel de armazém", "Segurança",
                                    "Auxiliar de limpeza", "Secretária"}) &&
               names("Banco", {"BAI", "BFA", "BIC", "Millennium Atlântico", "BPC", "Standard Bank", "Banco Sol"}) && categories();
    }

    // Category IDs are positions plus one, which pickCategory, professionOf and e.category - 1
    // rely on. The weights sum to 100; group is a Schedule group 1 to 3 and department an ID from
    // m_departments.
    bool categories()
    {
        m_cats = {{"Director", kz(950000), 1, 1, 1},        {"Gerente", kz(620000), 3, 1, 1},
                  {"Chefe de secção", kz(410000), 6, 1, 2}, {"Técnico superior", kz(360000), 8, 1, 3},
                  {"Técnico médio", kz(240000), 12, 1, 4},  {"Contabilista", kz(300000), 5, 1, 3},
                  {"Administrativo", kz(160000), 12, 1, 2}, {"Vendedor", kz(130000), 15, 2, 5},
                  {"Operador", kz(120000), 18, 2, 6},       {"Motorista", kz(115000), 7, 2, 4},
                  {"Segurança", kz(105000), 8, 3, 8},       {"Auxiliar de limpeza", kz(85000), 5, 2, 7}};
        BulkInsert ins(QStringLiteral("Category"), {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("BaseSalary")},
                       50);
        for (std::size_t i = 0; i < m_cats.size(); ++i)
            if (!ins.add({int(i) + 1, QString::fromUtf8(m_cats[i].name), m_cats[i].base}, m_error))
                return false;
        return ins.flush(m_error) && resyncIdentity(QStringLiteral("Category"));
    }

    // Branch 1 is the only head office. User 1 is given every branch, but only when that user
    // already exists, hence the EXISTS rather than a plain insert.
    bool branches()
    {
        const char *names[] = {"Sede", "Filial Norte", "Filial Sul", "Filial Leste"};
        for (int i = 0; i < 4; ++i)
            if (!exec(SqlText(QStringLiteral("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (?, ?, ?)"),
                              {i + 1, QString::fromUtf8(names[i]), i == 0 ? 1 : 0})))
                return false;
        return resyncIdentity(QStringLiteral("Ponto")) &&
               exec(QStringLiteral(
                        "INSERT INTO User_Ponto (UserID, PontoID) SELECT 1, ID FROM Ponto WHERE EXISTS (SELECT 1 FROM ") +
                    dialect().quote(QStringLiteral("User")) + QStringLiteral(" WHERE ID = 1)"));
    }

    // m_weeks[g][d] is group g on day d with 1 = Sunday; m_weeks[0] stays all days off, and
    // Schedule gets 3 groups x 7 days = 21 rows with IDs 1 to 21, NULL for the times a day does
    // not use.
    bool groups()
    {
        const Day off;
        const Day two{2, 8 * 60, 12 * 60, 14 * 60, 18 * 60};
        const Day morning{1, 8 * 60, 12 * 60, 0, 0};
        const Day shift{1, 7 * 60, 15 * 60, 0, 0};
        const Day guard{1, 6 * 60, 18 * 60, 0, 0};
        m_weeks.resize(4);
        m_weeks[1] = {off, off, two, two, two, two, two, morning};         // office: Mon-Fri, Saturday morning
        m_weeks[2] = {off, off, shift, shift, shift, shift, shift, shift}; // shop floor and shops: Mon-Sat
        m_weeks[3] = {off, guard, guard, off, guard, guard, off, guard};   // security: long shifts, rotating rest
        const char *names[] = {"", "Horário normal", "Turno contínuo", "Segurança 12 horas"};
        BulkInsert sched(QStringLiteral("Schedule"),
                         {QStringLiteral("ID"), QStringLiteral("GroupID"), QStringLiteral("DayID"), QStringLiteral("In1"),
                          QStringLiteral("Out1"), QStringLiteral("In2"), QStringLiteral("Out2"), QStringLiteral("Periodo"),
                          QStringLiteral("WorkingTimes")},
                         21);
        int id = 0;
        for (int g = 1; g <= 3; ++g) {
            if (!exec(SqlText(QStringLiteral("INSERT INTO ") + dialect().quote(QStringLiteral("Group")) +
                                  QStringLiteral(" (ID, Name) VALUES (?, ?)"),
                              {g, QString::fromUtf8(names[g])})))
                return false;
            for (int d = 1; d <= 7; ++d) {
                const Day &s = m_weeks[g][d];
                const QVariant n = nullValue();
                if (!sched.add({++id, g, d, s.periods ? QVariant(hhmm(s.in1)) : n, s.periods ? QVariant(hhmm(s.out1)) : n,
                                s.periods == 2 ? QVariant(hhmm(s.in2)) : n, s.periods == 2 ? QVariant(hhmm(s.out2)) : n,
                                s.periods, s.hours()},
                               m_error))
                    return false;
            }
        }
        return sched.flush(m_error) && resyncIdentity(QStringLiteral("group")) && resyncIdentity(QStringLiteral("Schedule"));
    }

    // Each fixed-date holiday is written for every year from m_first's year to next year, 10 rows
    // a year; m_holidays keeps the dates so attendance() writes no records on them.
    bool holidays()
    {
        struct H {
            int month, day;
            const char *note;
        };
        const H list[] = {{1, 1, "Dia do Ano Novo"},
                          {2, 4, "Dia do Início da Luta Armada"},
                          {3, 8, "Dia Internacional da Mulher"},
                          {3, 23, "Dia da Libertação da África Austral"},
                          {4, 4, "Dia da Paz e da Reconciliação"},
                          {5, 1, "Dia Internacional do Trabalhador"},
                          {9, 17, "Dia do Fundador da Nação"},
                          {11, 2, "Dia dos Finados"},
                          {11, 11, "Dia da Independência Nacional"},
                          {12, 25, "Dia de Natal e da Família"}};
        BulkInsert ins(QStringLiteral("Holiday"), {QStringLiteral("Date"), QStringLiteral("Note")}, 50);
        for (int y = m_first.year(); y <= m_today.year() + 1; ++y)
            for (const H &h : list) {
                const QDate d(y, h.month, h.day);
                m_holidays.insert(d);
                if (!ins.add({isoDate(d), QString::fromUtf8(h.note)}, m_error))
                    return false;
            }
        return ins.flush(m_error);
    }

    // m_terminals maps a branch to its terminal IDs: branch 1 gets 101 and 102, branches 2 to 4
    // get 103 to 105.
    bool terminals()
    {
        // Two terminals at the head office, one at each other branch. Their addresses name the
        // simulated terminals that hr-terminal-sim demo fills (sim:maquina-101 ...).
        const int ponto[] = {1, 1, 2, 3, 4};
        for (int i = 0; i < 5; ++i) {
            const int id = 101 + i;
            m_terminals[ponto[i]] << id;
            if (!exec(SqlText(QStringLiteral("INSERT INTO Maquina (ID, PontoID, IP, Note) VALUES (?, ?, ?, ?)"),
                              {id, ponto[i], QStringLiteral("sim:maquina-%1").arg(id),
                               i == 1 ? QStringLiteral("Portaria do armazém") : QStringLiteral("Entrada principal")})))
                return false;
        }
        return true;
    }

    // Weighted draw over the category weights: with x = 5, subtracting 1, 3 and 6 gives 4, 1 and
    // -5, so category 3 is chosen. The last line is reached only if no weight brings x to zero.
    int pickCategory()
    {
        int total = 0;
        for (const auto &c : m_cats)
            total += c.weight;
        int x = m_r.range(1, total);
        for (std::size_t i = 0; i < m_cats.size(); ++i) {
            x -= m_cats[i].weight;
            if (x <= 0)
                return int(i) + 1;
        }
        return int(m_cats.size());
    }

    // The row built below must list its values in exactly the order of cols, 39 of them.
    bool employees()
    {
        const QStringList cols = {"ID",
                                  "Name",
                                  "PontoID",
                                  "DepartmentID",
                                  "CategoryID",
                                  "StatusID",
                                  "GroupID",
                                  "Bilhete",
                                  "Tel1",
                                  "Tel2",
                                  "Address",
                                  "Active",
                                  "Despedido",
                                  "NationalityID",
                                  "OriginalStateID",
                                  "VillageID",
                                  "GenderID",
                                  "EstadoCivilID",
                                  "ParentID",
                                  "EducationStatusID",
                                  "ProfessionID",
                                  "BancoID",
                                  "NoConta",
                                  "Taxable",
                                  "English",
                                  "Frensh",
                                  "Transport",
                                  "OtherBonus",
                                  "ExtraTime",
                                  "BirthDate",
                                  "ApplicationDate",
                                  "StartDate",
                                  "Politine",
                                  "FixedNote",
                                  "VarNote",
                                  "ApresentatorID",
                                  "RelationshipName",
                                  "applyirt",
                                  "applyss"};
        BulkInsert ins(QStringLiteral("Employee"), cols, 40);
        // At least one employee even when the option is zero or negative.
        const int n = std::max(1, m_opt.employees);
        // Profession ID by category ID; index 0 is unused.
        const int professionOf[] = {0, 1, 1, 2, 5, 6, 3, 14, 10, 8, 9, 12, 13};
        for (int i = 0; i < n; ++i) {
            Employee e;
            e.id = 1001 + i;
            // The first four employees open the four branches; then 40 % at the head office.
            e.ponto = i < 4 ? i + 1 : (m_r.chance(400) ? 1 : m_r.range(2, 4));
            // The first employee is always category 1, so the company has a head.
            e.category = i == 0 ? 1 : pickCategory();
            const auto &cat = m_cats[std::size_t(e.category - 1)];
            e.group = cat.group;
            e.female = m_r.chance(430);
            // Born between 19 and 60 years of 365 days before today.
            e.birth = m_today.addDays(-m_r.range(19 * 365, 60 * 365));
            // Start lies no earlier than 18 years after birth or the first day of 2003, whichever
            // is later, but the lower bound never passes 90 days before today, so the range stays
            // valid: someone aged 19 years (6935 days) draws from 6570 to 6905 days after birth,
            // starting between 365 and 30 days ago.
            const int minStart = std::max(18 * 365, int(e.birth.daysTo(QDate(2003, 1, 1))));
            const int ageDays = int(e.birth.daysTo(m_today));
            e.start = e.birth.addDays(m_r.range(std::min(minStart, ageDays - 90), ageDays - 30));
            e.active = !m_r.chance(25);
            const int profile = m_r.range(0, 99);
            // 70 % of staff are late on 3 % of days, 22 % on 15 %, and 8 % on 40 %.
            e.lateness = profile < 70 ? 30 : profile < 92 ? 150 : 400;
            // 45 % get state 2 (married), three quarters of the rest state 1, the others 3 to 5.
            const int estado = m_r.chance(450) ? 2 : m_r.chance(750) ? 1 : m_r.range(3, 5);
            e.married = estado == 2;
            // 13 % have no bank, and their BancoID and NoConta are NULL.
            const bool bank = !m_r.chance(130);
            const QVariant n0 = nullValue();
            // No transport allowance from a base of 300000 up; below it 10000 to 30000 in steps of
            // 5000.
            const Money transport = cat.base >= kz(300000) ? Money() : kz(5000 * m_r.range(2, 6));
            const QString name = personName(m_r, e.female);
            // The last word of the name, i.e. the last surname drawn.
            e.surname = name.section(QLatin1Char(' '), -1);
            // ApresentatorID is only set from the twelfth employee on, to an earlier employee's ID
            // between 1001 and 1000 + i. StartDate is NULL for 1.5 % of rows even though e.start
            // drives everything else. The spouse's name in RelationshipName is cleared by
            // spouses() for couples that both work here.
            QVariantList row = {
                e.id,
                name,
                e.ponto,
                cat.department,
                e.category,
                m_r.chance(800) ? 1 : m_r.range(2, 4),
                e.group,
                QStringLiteral("00%1%2%3")
                    .arg(m_r.digits(7), e.female ? QStringLiteral("LA") : QStringLiteral("BE"), m_r.digits(3)),
                QStringLiteral("+244 9%1 %2 %3").arg(m_r.digits(2), m_r.digits(3), m_r.digits(3)),
                m_r.chance(300) ? QVariant(QStringLiteral("+244 222 %1 %2").arg(m_r.digits(3), m_r.digits(3))) : n0,
                QStringLiteral("%1, %2").arg(QString::fromUtf8(m_r.pick(kStreets))).arg(m_r.range(1, 480)),
                e.active ? 1 : 0,
                0,
                m_r.chance(900) ? 1 : m_r.range(2, 7),
                m_r.range(1, 10),
                m_r.range(1, 10),
                e.female ? 2 : 1,
                estado,
                1,
                m_r.range(1, 6),
                professionOf[e.category],
                bank ? QVariant(m_r.range(1, 7)) : n0,
                bank ? QVariant(QStringLiteral("%1.%2.%3").arg(m_r.digits(4), m_r.digits(4), m_r.digits(3))) : n0,
                m_r.chance(920) ? QVariant(1) : n0,
                m_r.chance(250) ? 1 : 0,
                m_r.chance(120) ? 1 : 0,
                transport,
                m_r.chance(150) ? kz(2500 * m_r.range(1, 8)) : Money(),
                m_r.chance(100) ? m_r.range(1, 12) : 0,
                isoDate(e.birth),
                isoDate(e.start.addDays(-m_r.range(10, 60))),
                m_r.chance(15) ? n0 : QVariant(isoDate(e.start)),
                isoDate(e.start.addDays(180 + 365 * m_r.range(0, 3))),
                m_r.chance(60) ? QVariant(QString::fromUtf8("Carta de condução profissional")) : n0,
                m_r.chance(40) ? QVariant(QString::fromUtf8("Aguarda actualização do bilhete")) : n0,
                i > 10 && m_r.chance(80) ? QVariant(1001 + m_r.range(0, i - 1)) : n0,
                e.married ? QVariant(personName(m_r, !e.female)) : n0,
                m_r.chance(950) ? QVariant(1) : n0,
                m_r.chance(970) ? QVariant(1) : n0,
            };
            if (!ins.add(row, m_error))
                return false;
            // Only employees whose rows were added enter m_emps, which later steps walk.
            m_emps.push_back(e);
        }
        return ins.flush(m_error);
    }

    // Employees under 22 and 35 % of the others have no children; the rest have 1 to 2, or up to 5
    // when older than 35.
    bool families()
    {
        BulkInsert ins(QStringLiteral("Filhos"),
                       {QStringLiteral("EmployeeID"), QStringLiteral("Name"), QStringLiteral("BirthDate"), QStringLiteral("Sick"),
                        QStringLiteral("Studying"), QStringLiteral("Working"), QStringLiteral("Beneficiary"),
                        QStringLiteral("Note")},
                       100);
        for (const Employee &e : m_emps) {
            const int age = int(e.birth.daysTo(m_today) / 365);
            if (age < 22 || m_r.chance(350))
                continue;
            const int children = m_r.range(1, age > 35 ? 5 : 2);
            QSet<QString> seen;
            for (int c = 0; c < children; ++c) {
                const bool girl = m_r.chance(500);
                QString name = QString::fromUtf8(girl ? m_r.pick(kFemaleNames) : m_r.pick(kMaleNames));
                if (m_r.chance(500))
                    name += QLatin1Char(' ') + QString::fromUtf8(m_r.pick(kSurnames));
                // Names are upper case and end in the parent's surname; a name already given in
                // the same family is skipped, so a family can end up with fewer children than
                // drawn.
                name = (name + QLatin1Char(' ') + e.surname).toUpper();
                if (seen.contains(name))
                    continue;
                seen.insert(name);
                // A child is born at least 20 years after the parent and no later than 30 days
                // ago; the max keeps the range non-empty when the parent is barely over 20.
                const QDate birth =
                    e.birth.addDays(m_r.range(20 * 365, std::max(20 * 365 + 1, int(e.birth.daysTo(m_today)) - 30)));
                const int childAge = int(birth.daysTo(m_today) / 365);
                // Studying from 6 to 24 years with 85 %, working only for adults not studying (60
                // %); a child counts as beneficiary when under 18 or studying.
                const bool studying = childAge >= 6 && childAge <= 24 && m_r.chance(850);
                const bool working = childAge >= 18 && !studying && m_r.chance(600);
                if (!ins.add({e.id, name, isoDate(birth), m_r.chance(30) ? 1 : 0, studying ? 1 : 0, working ? 1 : 0,
                              childAge < 18 || studying ? 1 : 0, QString()},
                             m_error))
                    return false;
            }
        }
        return ins.flush(m_error);
    }

    // The number of couples is the smallest of married men, married women and one per 25 employees
    // plus one, e.g. 100 employees give at most 5 couples.
    bool spouses()
    {
        // A few married couples work for the company: each names the other.
        std::vector<const Employee *> men, women;
        for (const Employee &e : m_emps)
            if (e.married)
                (e.female ? women : men).push_back(&e);
        const std::size_t couples = std::min({men.size(), women.size(), m_emps.size() / 25 + 1});
        Statement q;
        if (!q.prepare(QStringLiteral("UPDATE Employee SET RelationShipID = ?, RelationshipName = NULL WHERE ID = ?"), m_error))
            return false;
        // men[i] is paired with women[i]; both directions are written, each as (partner ID, own
        // ID) to match the placeholders, with one prepared statement for all.
        for (std::size_t i = 0; i < couples; ++i)
            for (auto [a, b] : {std::pair{men[i], women[i]}, std::pair{women[i], men[i]}})
                if (!q.run({b->id, a->id}, m_error))
                    return false;
        return true;
    }

    bool staffing()
    {
        // Active employees per (branch, category), the base of each limit.
        QHash<QPair<int, int>, int> actual;
        for (const Employee &e : m_emps)
            if (e.active)
                ++actual[{e.ponto, e.category}];
        BulkInsert ins(QStringLiteral("Ponto_Category"),
                       {QStringLiteral("PontoID"), QStringLiteral("CategoryID"), QStringLiteral("MaxAllowed")}, 50);
        for (int p = 1; p <= 4; ++p)
            for (int c = 1; c <= int(m_cats.size()); ++c) {
                // A quarter of the pairs get no limit row.
                if (m_r.chance(250))
                    continue; // no limit set for this pair
                const int a = actual.value({p, c});
                // The limit varies around the real count and is never below 1: with a = 10 the
                // draw is -3 to 4, giving 7 to 14; with a = 0 it is -1 to 2, giving 1 or 2.
                const int max = std::max(1, a + m_r.range(-(a / 5) - 1, a / 5 + 2));
                if (!ins.add({p, c, max}, m_error))
                    return false;
            }
        return ins.flush(m_error);
    }

    // Two months of terminal records up to yesterday, with late arrivals, missed and doubled
    // signs, whole days of absence and a few manual records. Each employee's previous month also
    // gets an absence value: the hours done less the hours due, counted from the generated times.
    bool attendance()
    {
        // The rows get their keys here, in the order the identity would have given them, so that
        // the engine need not draw on it for each row.
        int nextId = scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM Attendance")).toInt() + 1;
        // Every row takes its ID from nextId, which rises by one per row, doubled reads included.
        BulkInsert ins(QStringLiteral("Attendance"),
                       {QStringLiteral("ID"), QStringLiteral("EmployeeID"), QStringLiteral("MaquinaID"), QStringLiteral("Time"),
                        QStringLiteral("UserID")},
                       250,
                       {QStringLiteral("int"), QStringLiteral("int"), QStringLiteral("int"), QStringLiteral("datetime"),
                        QStringLiteral("int")});
        // One copy stream carries every punch, so the engine stores them while the next are made;
        // the absence values wait until it is closed.
        ins.keepCopyOpen();
        // One row per active employee who had a working day in the previous month, inserted only
        // after the punches.
        std::vector<QVariantList> absences;
        // Where the engine updates the indexes row by row, they are cheaper made once over the
        // finished table of a new database (the employee key is off already: ForeignKeysAfterLoad).
        const bool keysAfter = dialect().buildsKeysAfterBulkLoad();
        // The unique index and primary key are dropped only where the dialect builds keys after a
        // bulk load, and the final return recreates them under the same names.
        if (keysAfter && !(exec(QStringLiteral("DROP INDEX UX_Attendance_EmployeeTime")) &&
                           exec(QStringLiteral("ALTER TABLE Attendance DROP CONSTRAINT attendance_pkey"))))
            return false;
        // The first day of the month before today's; its days make up the absence value.
        const QDate prevMonth = QDate(m_today.year(), m_today.month(), 1).addMonths(-1);
        // Typed records have no terminal, so MaquinaID is NULL.
        const QVariant manual = nullValue();
        for (const Employee &e : m_emps) {
            if (!e.active)
                continue;
            const QList<int> terms = m_terminals.value(e.ponto);
            // 0 means the branch has no terminal, and then every record of that employee is typed.
            const int terminal = terms.isEmpty() ? 0 : terms.at(m_r.range(0, int(terms.size()) - 1));
            // 4 % of employees get five sick days starting within the first 51 days of the span.
            const QDate sickFrom = m_r.chance(40) ? m_first.addDays(m_r.range(0, 50)) : QDate();
            double balance = 0;
            bool inPrev = false;
            // From m_first up to yesterday; days before the start date and holidays are skipped
            // without touching the balance.
            for (QDate d = m_first; d < m_today; d = d.addDays(1)) {
                if (d < e.start || m_holidays.contains(d))
                    continue;
                const QString day = isoDate(d) + QLatin1Char(' ');
                // Qt counts Monday 1 to Sunday 7, so % 7 + 1 maps Sunday 7 to 1 and Saturday 6 to
                // 7, the Week's own order.
                const Day &s = m_weeks[e.group][d.dayOfWeek() % 7 + 1];
                if (s.periods == 0)
                    continue;
                const bool counted = d.year() == prevMonth.year() && d.month() == prevMonth.month();
                // Set once the employee has any scheduled working day in that month, absent ones
                // included.
                inPrev = inPrev || counted;
                const bool sick = sickFrom.isValid() && d >= sickFrom && d < sickFrom.addDays(5);
                // A sick day or a random 2.5 % absence writes nothing, and its whole due time
                // counts against the balance.
                if (sick || m_r.chance(25)) {
                    if (counted)
                        balance -= s.hours();
                    continue;
                }
                // Even entries are arrivals and odd ones departures. An arrival is 3 to 55 minutes
                // late with the employee's lateness, otherwise up to 10 early; a departure is 10
                // to 60 early 3 % of the time, otherwise up to 8 late.
                std::array<int, 4> sign{};
                const int count = s.periods * 2;
                const int planned[4] = {s.in1, s.out1, s.in2, s.out2};
                for (int k = 0; k < count; ++k) {
                    if (k % 2 == 0)
                        sign[k] = planned[k] + (m_r.chance(e.lateness) ? m_r.range(3, 55) : -m_r.range(0, 10));
                    else
                        sign[k] = planned[k] + (m_r.chance(30) ? -m_r.range(10, 60) : m_r.range(0, 8));
                }
                // 1.5 % of days lose one record, and the pair it belonged to counts no hours: with
                // two periods and missing = 1 only entries 2 and 3 count.
                const int missing = m_r.chance(15) ? m_r.range(0, count - 1) : -1;
                double done = 0;
                // Hours done come from the generated times, e.g. in at 485 and out at 723 gives
                // 238 / 60 = 3.97.
                for (int k = 0; k + 1 < count; k += 2)
                    if (k != missing && k + 1 != missing)
                        done += (sign[k + 1] - sign[k]) / 60.0;
                // Each counted day adds done less due, e.g. 7.9 of 8 hours adds -0.1.
                if (counted)
                    balance += done - s.hours();
                for (int k = 0; k < count; ++k) {
                    if (k == missing)
                        continue;
                    // 1 % of records, or all of them without a terminal, are typed by user 2;
                    // terminal records carry user 4. Both users are inserted later by operators().
                    const bool typed = terminal == 0 || m_r.chance(10);
                    const QVariant machine = typed ? manual : QVariant(terminal);
                    const int user = typed ? 2 : 4;
                    // clamp keeps the index inside the 1440 minute texts whatever the offsets did.
                    if (!ins.add({nextId++, e.id, machine, day + minuteTexts().at(std::clamp(sign[k], 0, 1439)), user}, m_error))
                        return false;
                    // Only terminal records get a second read, 1 to 3 minutes later; it changes no
                    // balance.
                    if (!typed && m_r.chance(10)) // the finger was read twice
                        if (!ins.add({nextId++, e.id, machine,
                                      day + minuteTexts().at(std::clamp(sign[k] + m_r.range(1, 3), 0, 1439)), user},
                                     m_error))
                            return false;
                }
            }
            if (inPrev)
                absences.push_back({e.id, prevMonth.month(), prevMonth.year(), std::round(balance * 100) / 100});
        }
        if (!ins.flush(m_error))
            return false;
        BulkInsert abs(
            QStringLiteral("Absence"),
            {QStringLiteral("EmployeeID"), QStringLiteral("MonthID"), QStringLiteral("YearID"), QStringLiteral("Valor")}, 200);
        for (const QVariantList &row : absences)
            if (!abs.add(row, m_error))
                return false;
        if (!abs.flush(m_error))
            return false;
        // An empty statement means the dialect needs no reset; otherwise the identity moves past
        // the explicit IDs.
        const SqlText identity = dialect().resetIdentity(QStringLiteral("Attendance"), QStringLiteral("ID"));
        if (!identity.text.isEmpty() && !exec(identity))
            return false;
        return !keysAfter || (exec(QStringLiteral("ALTER TABLE Attendance ADD CONSTRAINT attendance_pkey PRIMARY KEY (ID)")) &&
                              exec(QStringLiteral(
                                  "CREATE UNIQUE INDEX UX_Attendance_EmployeeTime ON Attendance (EmployeeID, Time, MaquinaID)")));
    }

    // Runs after attendance(), so the moved employee's records all stay on branch 2's terminals,
    // and m_emps keeps the old branch. 1002 is excluded because it is the employee who opened
    // branch 2.
    bool transfer()
    {
        // One employee of Filial Norte moved to the head office three weeks ago.
        const Employee *moved = nullptr;
        for (const Employee &e : m_emps)
            if (e.ponto == 2 && e.active && e.id != 1002) {
                moved = &e;
                break;
            }
        // No suitable employee means no transfer, and the step still succeeds.
        if (!moved)
            return true;
        const QDate when = m_today.addDays(-21);
        return exec(SqlText(QStringLiteral("UPDATE Employee SET PontoID = 1 WHERE ID = ?"), {moved->id})) &&
               exec(SqlText(QStringLiteral("INSERT INTO Transferancia (EmpID, Date, FromPontoID, ToPontoID) VALUES (?, ?, 2, 1)"),
                            {moved->id, when})) &&
               exec(SqlText(
                   QStringLiteral(
                       "INSERT INTO EmployeeHistory (EmployeeID, Date, HistoryTypeID, UserID, Note) VALUES (?, ?, 5, 1, ?)"),
                   {moved->id, when, QStringLiteral("TRASNFERANCIA DE Filial Norte PARA Sede")}));
    }

    // Inserts users 2 to 4 with the hashes made since the constructor, their branches and rights,
    // then gives user 1 every operation it lacks.
    bool operators()
    {
        struct Op {
            int id;
            const char *name;
            int language;
            std::vector<int> branches;
            std::vector<int> rights;
        };
        // Personnel office of the head office, finance for every branch, attendance clerk of the north.
        const Op ops[] = {
            {2, "rh.sede", 1, {1}, {1, 2, 4, 7, 9, 13, 14, 24, 25, 30, 31, 32, 33, 34, 39}},
            {3, "financas", 0, {1, 2, 3, 4}, {3, 11, 12, 17, 19, 22, 37, 38, 40}},
            {4, "ponto.norte", 0, {2, 3}, {5, 20, 21, 23, 24, 25, 26}},
        };
        static_assert(std::size(ops) == OperatorCount);
        // Waits for the hashing thread if it has not finished; hash i belongs to ops[i].
        const QStringList hashes = m_hashes.get();
        if (hashes.size() != OperatorCount) {
            if (m_error)
                *m_error = QStringLiteral("Cannot hash a password.");
            return false;
        }
        const QString user = dialect().quote(QStringLiteral("User"));
        for (std::size_t i = 0; i < std::size(ops); ++i) {
            const Op &op = ops[i];
            const QString &hash = hashes[qsizetype(i)];
            if (!exec(SqlText(
                    QStringLiteral("INSERT INTO ") + user +
                        QStringLiteral(
                            " (ID, Name, Pass, IsAdmin, LanguageID, Active, AtPC, PCIP) VALUES (?, ?, ?, 0, ?, 0, '', '')"),
                    {op.id, QString::fromLatin1(op.name), hash, op.language})))
                return false;
            for (int b : op.branches)
                if (!exec(SqlText(QStringLiteral("INSERT INTO User_Ponto (UserID, PontoID) VALUES (?, ?)"), {op.id, b})))
                    return false;
            for (int r : op.rights)
                if (!exec(SqlText(QStringLiteral("INSERT INTO User_Operation (UserID, OperationID) VALUES (?, ?)"), {op.id, r})))
                    return false;
        }
        // The built-in administrator of the demonstration holds every right, so that every window can be tried.
        if (!exec(SqlText(QStringLiteral("INSERT INTO User_Operation (UserID, OperationID) SELECT 1, ID FROM Operations "
                                         "WHERE EXISTS (SELECT 1 FROM ") +
                          user +
                          QStringLiteral(
                              " WHERE ID = 1) "
                              "AND NOT EXISTS (SELECT 1 FROM User_Operation WHERE UserID = 1 AND OperationID = Operations.ID)"))))
            return false;
        // The identity is resynchronised because the user IDs were written explicitly.
        return resyncIdentity(QStringLiteral("User"));
    }

    struct Cat {
        const char *name;
        Money base;
        int weight; // share of the staff, per cent
        int group;  // usual work-time group
        int department;
    };

    // A reference, so the Options must outlive the Generator.
    const Options &m_opt;
    Random &m_r;
    QString *m_error = nullptr;
    QDate m_today;
    QDate m_first;
    std::vector<const char *> m_departments;
    std::vector<Cat> m_cats;
    std::vector<Week> m_weeks;
    QSet<QDate> m_holidays;
    QHash<int, QList<int>> m_terminals;
    std::vector<Employee> m_emps;
    std::future<QStringList> m_hashes;
};

// Where the engine checks each row's foreign keys one by one (Dialect::buildsKeysAfterBulkLoad),
// the tables the demonstration fills most lose theirs for the load and get them back, as they
// stood, before the transaction commits: one check over the finished table instead of one per row.
class ForeignKeysAfterLoad {
public:
    // Does nothing where the dialect does not build keys after a bulk load. Otherwise each row of
    // the dialect's statements for a table has one to run now in column 0 and one to keep for
    // putBack in column 1. On a failure midway the statements already run stay recorded in
    // m_restore.
    bool takeOff(const QStringList &tables, QString *error)
    {
        if (!dialect().buildsKeysAfterBulkLoad())
            return true;
        for (const QString &table : tables) {
            Recordset rs;
            if (!query(dialect().foreignKeyStatements(table), rs, error))
                return false;
            for (int r = 0; r < rs.rowCount(); ++r) {
                if (!run(rs.value(r, 0).toString(), error))
                    return false;
                m_restore << rs.value(r, 1).toString();
            }
        }
        return true;
    }
    bool putBack(QString *error)
    {
        // Runs the kept statements in the order they were collected, then clears them, so a second
        // call does nothing.
        for (const QString &statement : std::as_const(m_restore))
            if (!run(statement, error))
                return false;
        m_restore.clear();
        return true;
    }

private:
    static bool run(const QString &statement, QString *error)
    {
        const Result r = exec(statement);
        if (!r.ok && error)
            *error = r.error;
        return r.ok;
    }

    QStringList m_restore;
};

} // namespace

bool generate(const Options &options, QString *error)
{
    // Tens of thousands of attendance rows per hundred employees.
    for (const QString &setting : dialect().bulkLoadSettings())
        Db::exec(setting);
    return inTransaction(error, [&] {
        // Checked inside the transaction, so the rows it sees are the ones the load builds on.
        if (scalar(QStringLiteral("SELECT COUNT(*) FROM Employee")).toInt() > 0 ||
            scalar(QStringLiteral("SELECT COUNT(*) FROM Ponto")).toInt() > 0) {
            if (error)
                *error = QStringLiteral(
                    "The database already holds branches or employees; demonstration data goes into a new database.");
            return false;
        }
        ForeignKeysAfterLoad keys;
        if (!keys.takeOff({QStringLiteral("Employee"), QStringLiteral("Filhos"), QStringLiteral("Attendance"),
                           QStringLiteral("Absence"), QStringLiteral("Salary"), QStringLiteral("Falta"),
                           QStringLiteral("FaltaDetails"), QStringLiteral("BonusHistory"), QStringLiteral("PremioHistory"),
                           QStringLiteral("EmployeeHistory"), QStringLiteral("Ferias"), QStringLiteral("Subsido")},
                          error))
            return false;
        // Seeded from the options; Generator draws first and generatePayroll continues the same
        // sequence, so changing what the generator draws shifts the payroll too.
        Random random(options.seed);
        Generator gen(options, random);
        return gen.run(error) && generatePayroll(options, random, error) && keys.putBack(error);
    });
}

} // namespace Db::Demo
