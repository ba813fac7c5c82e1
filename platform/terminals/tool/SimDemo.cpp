/*
 * Fills the simulated terminals named in the Maquina table with enrolments and one day of punches,
 * drawn from each branch's employees and schedules. fillTerminals first groups every sim: terminal
 * by branch. For each branch it then queries the active employees with that day's schedule.
 * Terminal by terminal, it loads or creates the JSON file, enrols everyone, and adds the day's
 * punches unless demoDays already lists the day. scatter makes the minutes early or late
 * repeatable for a person and day, and plannedTimes turns a schedule row into the times to sign.
 */
#include "SimDemo.h"
#include "Db.h"
#include "OpenTerminal.h"
#include "SimulatedTerminal.h"
#include "WallClock.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QMap>
#include <QTime>

namespace SimDemo {

namespace {

struct Person {
    int id = 0;
    QString name;
    QList<QTime> times; // the day's planned signs
};

// A small, fixed scatter of minutes for a person, a day and a sign: the same demonstration every
// time it is made for the same day.
int scatter(int id, const QDate &day, int k, int low, int high)
{
    // Mixes the id, the Julian day and the sign index with multiplies and xor-shifts in 32-bit
    // unsigned arithmetic, where overflow wraps by definition. The modulo maps the hash onto
    // low..high inclusive; for -12 and 18 that is one of 31 shifts. high must not be below low.
    quint32 h = quint32(id) * 2654435761u ^ quint32(day.toJulianDay()) * 40503u ^ quint32(k + 1) * 97u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return low + int(h % quint32(high - low + 1));
}

// Takes Periodo in/out pairs from In1, Out1, In2 and Out2, at most four times in all. Only the
// first five characters are read as HH:mm, so "08:00:00" gives 08:00. A missing or unreadable time
// drops the whole list, so that person gets no punches. A row without a schedule has Periodo 0 and
// yields none.
QList<QTime> plannedTimes(const Db::Recordset &rs, int row)
{
    QList<QTime> out;
    const int periods = rs.value(row, QStringLiteral("Periodo")).toInt();
    const QStringList names = {QStringLiteral("In1"), QStringLiteral("Out1"), QStringLiteral("In2"), QStringLiteral("Out2")};
    for (int k = 0; k < 2 * periods && k < names.size(); ++k) {
        const QTime t = QTime::fromString(rs.value(row, names.at(k)).toString().left(5), QStringLiteral("HH:mm"));
        if (!t.isValid())
            return {};
        out << t;
    }
    return out;
}

} // namespace

bool fillTerminals(const QString &simDir, const QDate &day, Result *result, QString *error)
{
    Result r;
    Db::Recordset terminals;
    if (!Db::query(Db::SqlText(QStringLiteral("SELECT ID, PontoID, IP FROM Maquina ORDER BY ID")), terminals, error))
        return false;
    // The sim: terminals of each branch, in machine-number order.
    QMap<int, QList<std::pair<int, QString>>> byBranch;
    for (int i = 0; i < terminals.rowCount(); ++i) {
        const QString address = terminals.value(i, QStringLiteral("IP")).toString();
        if (!Terminals::isSimulatorAddress(address))
            continue;
        const QString name = Terminals::simulatorName(address);
        // A bad name stops the run before any file is written, since every file is written only
        // after this loop.
        if (!Terminals::isValidSimulatorName(name)) {
            if (error)
                *error = QStringLiteral("terminal %1: \"%2\" is no simulated terminal's name")
                             .arg(terminals.value(i, QStringLiteral("ID")).toInt())
                             .arg(name);
            return false;
        }
        // Column 0 is ID, the machine number given to a terminal whose file is newly made.
        byBranch[terminals.value(i, QStringLiteral("PontoID")).toInt()] << std::pair{terminals.value(i, 0).toInt(), name};
        ++r.terminals;
    }
    // The folder is made only when at least one sim: terminal exists, so a database without any
    // writes nothing to disk.
    if (r.terminals > 0 && !QDir().mkpath(simDir)) {
        if (error)
            *error = QStringLiteral("cannot make the folder %1").arg(simDir);
        return false;
    }
    // Qt numbers Monday 1 to Sunday 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday gives 6 % 7 + 1
    // = 7.
    const int dayId = day.dayOfWeek() % 7 + 1; // 1 Sunday ... 7 Saturday
    const QString dayKey = day.toString(Qt::ISODate);
    for (auto it = byBranch.cbegin(); it != byBranch.cend(); ++it) {
        Db::Recordset people;
        const Db::SqlText sql(QStringLiteral("SELECT e.ID, e.Name, s.Periodo, s.In1, s.Out1, s.In2, s.Out2 FROM Employee e "
                                             "LEFT JOIN Schedule s ON s.GroupID = e.GroupID AND s.DayID = ? "
                                             "WHERE e.PontoID = ? AND e.Active = 1 AND e.Despedido = 0 ORDER BY e.ID"),
                              {dayId, it.key()});
        if (!Db::query(sql, people, error))
            return false;
        const QList<std::pair<int, QString>> &here = it.value();
        for (int t = 0; t < here.size(); ++t) {
            const auto &[machine, name] = here.at(t);
            const QString path = Terminals::simulatorFile(simDir, name);
            std::unique_ptr<Terminals::SimulatedTerminal> terminal;
            // An existing file keeps its own machine number and records; only a missing file is
            // made from the Maquina ID.
            if (QFileInfo::exists(path)) {
                terminal = Terminals::SimulatedTerminal::load(path, error);
                if (!terminal)
                    return false;
            } else {
                terminal = std::make_unique<Terminals::SimulatedTerminal>(machine);
            }
            // enrol answers false for a number already enrolled, so only new enrolments are
            // counted, and a rerun adds none.
            for (int p = 0; p < people.rowCount(); ++p)
                if (terminal->enrol(people.value(p, QStringLiteral("ID")).toInt(),
                                    people.value(p, QStringLiteral("Name")).toString()))
                    ++r.enrolled;
            QJsonObject extra = terminal->extra();
            QJsonArray days = extra.value(QStringLiteral("demoDays")).toArray();
            // demoDays in the terminal's extra JSON lists the ISO dates already filled. A listed
            // day gets no punches again, even after new people are enrolled.
            if (!days.contains(dayKey)) {
                // Each person signs at one terminal of the branch.
                QList<std::pair<QDateTime, int>> signs;
                // People are dealt out in turn. With two terminals, terminal 0 takes rows 0, 2, 4…
                // and terminal 1 takes rows 1, 3, 5….
                for (int p = t; p < people.rowCount(); p += int(here.size())) {
                    const int id = people.value(p, QStringLiteral("ID")).toInt();
                    const QList<QTime> planned = plannedTimes(people, p);
                    for (int k = 0; k < planned.size(); ++k) {
                        // An even k is an arrival, shifted from -12 to +18 minutes; an odd k is a
                        // departure, shifted from -3 to +14.
                        const int shift = k % 2 == 0 ? scatter(id, day, k, -12, 18) : scatter(id, day, k, -3, 14);
                        QTime when = planned.at(k).addSecs(shift * 60);
                        // addSecs wraps past midnight, so a negative shift that lands later, or a
                        // positive one that lands earlier, has wrapped. For example, 23:55 plus 10
                        // minutes gives 00:05, which is earlier, so 23:55 is kept.
                        if ((shift < 0 && when > planned.at(k)) || (shift > 0 && when < planned.at(k)))
                            when = planned.at(k); // no sign crosses midnight
                        signs << std::pair{WallClock::at(day, when), id};
                    }
                }
                // The terminal's log runs in time order, as people come and go.
                std::stable_sort(signs.begin(), signs.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
                for (const auto &[when, id] : signs)
                    if (terminal->punch(id, when))
                        ++r.punches;
                days.append(dayKey);
                extra.insert(QStringLiteral("demoDays"), days);
                terminal->setExtra(extra);
            }
            // Every terminal is saved, even one whose day was filled before, so its new enrolments
            // are kept.
            if (!terminal->save(path, error))
                return false;
        }
    }
    // result is written only when the whole run succeeds. Files saved before a failure stay on
    // disk.
    if (result)
        *result = r;
    return true;
}

} // namespace SimDemo
