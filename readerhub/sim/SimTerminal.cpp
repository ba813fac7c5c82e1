// The simulated terminal: its fixture, what tests inspect, and the scripting of its calls.
#include "SimTerminalPrivate.h"

#include <QMutexLocker>

#include <algorithm>

namespace CorvaneSim {

namespace {

// Drops seconds and milliseconds but keeps the date: 08:15:42.5 becomes 08:15:00, so logged times
// only ever carry whole minutes.
QDateTime toMinute(const QDateTime &t)
{
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()));
}

} // namespace

// The clock starts at a fixed moment and stands still until setClock, setDeviceTime or
// setDeviceTimeTo changes it; the host clock, read only by setDeviceTime, defaults to the current
// time.
Terminal::Terminal(qint32 machineNumber) : d(std::make_unique<TerminalPrivate>())
{
    d->m_machine = machineNumber;
    d->m_clock = QDateTime(QDate(2024, 6, 20), QTime(8, 0));
    d->m_hostClock = [] { return QDateTime::currentDateTime(); };
}

// Defaulted here, where TerminalPrivate is a complete type, because destroying the unique_ptr
// needs the full type.
Terminal::~Terminal() = default;

// --- Fixture and inspection ---------------------------------------------------------------------

qint32 Terminal::machineNumber() const
{
    // Each accessor takes the one mutex the operations also take, so it never sees an operation
    // half done.
    QMutexLocker lock(&d->m_mutex);
    return d->m_machine;
}

bool Terminal::addUser(qint32 enrollNumber, qint32 privilege)
{
    QMutexLocker lock(&d->m_mutex);
    // Zero, negative and taken numbers are refused, so the index never holds a duplicate.
    if (enrollNumber <= 0 || d->m_userIndex.contains(enrollNumber))
        return false;
    User u;
    u.enrollNumber = enrollNumber;
    // A new user carries the current machine number, which setInfo(2, ...) or setMachineNumber may
    // have changed.
    u.eMachineNumber = d->m_machine;
    u.privilege = privilege;
    // The index maps the enrolment number to the position in m_users; it is inserted before the
    // append, so with two users the third gets position 2.
    d->m_userIndex.insert(enrollNumber, int(d->m_users.size()));
    d->m_users.append(u);
    return true;
}

bool Terminal::setTemplate(qint32 enrollNumber, qint32 backupNumber, const EnrollData &data)
{
    QMutexLocker lock(&d->m_mutex);
    const auto it = d->m_userIndex.constFind(enrollNumber);
    // Backup 10 is refused because the password is kept apart from templates; a template already
    // at that backup number is replaced.
    if (it == d->m_userIndex.cend() || backupNumber < 0 || backupNumber >= PasswordBackup ||
        data.size() != Terminals::EnrollDataSize)
        return false;
    d->m_users[*it].templates.insert(backupNumber, data);
    return true;
}

bool Terminal::setPassword(qint32 enrollNumber, qint32 password)
{
    QMutexLocker lock(&d->m_mutex);
    const auto it = d->m_userIndex.constFind(enrollNumber);
    if (it == d->m_userIndex.cend())
        return false;
    d->m_users[*it].password = password;
    return true;
}

QList<User> Terminal::users() const
{
    QMutexLocker lock(&d->m_mutex);
    return d->m_users;
}

std::optional<User> Terminal::user(qint32 enrollNumber) const
{
    QMutexLocker lock(&d->m_mutex);
    const auto it = d->m_userIndex.constFind(enrollNumber);
    if (it == d->m_userIndex.cend())
        return std::nullopt;
    return d->m_users.at(*it);
}

QList<qint32> Terminal::userNumbers() const
{
    QMutexLocker lock(&d->m_mutex);
    // Hash keys come in no set order, hence the sort.
    QList<qint32> numbers = d->m_userIndex.keys();
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void Terminal::addLog(const GeneralLog &log)
{
    QMutexLocker lock(&d->m_mutex);
    // The seconds are dropped on a copy; the record goes after every existing one, past the mark,
    // so it reads as new.
    GeneralLog l = log;
    l.time = toMinute(l.time);
    d->m_logs.append(l);
}

void Terminal::punch(qint32 enrollNumber, const QDateTime &time, qint32 verifyMode, qint32 inOutMode)
{
    // The record is built before addLog locks; machineNumber() releases the mutex on return, so
    // one thread never takes the lock twice.
    GeneralLog l;
    l.tMachineNumber = machineNumber();
    l.eMachineNumber = l.tMachineNumber;
    l.enrollNumber = enrollNumber;
    l.verifyMode = verifyMode;
    l.inOutMode = inOutMode;
    l.time = time;
    addLog(l);
}

QList<GeneralLog> Terminal::logs() const
{
    QMutexLocker lock(&d->m_mutex);
    return d->m_logs;
}

int Terminal::mark() const
{
    QMutexLocker lock(&d->m_mutex);
    return d->m_mark;
}

void Terminal::addSuperLog(const SuperLog &log)
{
    QMutexLocker lock(&d->m_mutex);
    SuperLog l = log;
    l.time = toMinute(l.time);
    d->m_superLogs.append(l);
}

QList<SuperLog> Terminal::superLogs() const
{
    QMutexLocker lock(&d->m_mutex);
    return d->m_superLogs;
}

QDateTime Terminal::clock() const
{
    QMutexLocker lock(&d->m_mutex);
    return d->m_clock;
}

void Terminal::setClock(const QDateTime &time)
{
    QMutexLocker lock(&d->m_mutex);
    // No validity check here, unlike setDeviceTimeTo, so an invalid time can be given.
    d->m_clock = time;
}

void Terminal::setHostClock(std::function<QDateTime()> now)
{
    QMutexLocker lock(&d->m_mutex);
    d->m_hostClock = std::move(now);
}

void Terminal::setStatus(qint32 code, qint32 value)
{
    QMutexLocker lock(&d->m_mutex);
    // A set value overrides the counted one and makes getDeviceStatus accept that code even
    // outside 1 to 12.
    d->m_status.insert(code, value);
}

void Terminal::setInfo(qint32 code, qint32 value)
{
    QMutexLocker lock(&d->m_mutex);
    // Code 2 is stored as the machine number itself, so it changes what new users, punches and
    // getDeviceInfo(2) see.
    if (code == 2)
        d->m_machine = value;
    else
        d->m_info.insert(code, value);
}

qint32 Terminal::info(qint32 code) const
{
    QMutexLocker lock(&d->m_mutex);
    return code == 2 ? d->m_machine : d->m_info.value(code, 0);
}

bool Terminal::isDeviceEnabled() const
{
    QMutexLocker lock(&d->m_mutex);
    return d->m_enabled;
}

bool Terminal::isPoweredOn() const
{
    QMutexLocker lock(&d->m_mutex);
    return d->m_powered;
}

bool Terminal::isConnected() const
{
    QMutexLocker lock(&d->m_mutex);
    // Connected means a connection string is held; disconnect clears it.
    return !d->m_connection.isEmpty();
}

QString Terminal::connection() const
{
    QMutexLocker lock(&d->m_mutex);
    return d->m_connection;
}

qint32 Terminal::lastError() const
{
    QMutexLocker lock(&d->m_mutex);
    return d->m_lastError;
}

qint32 Terminal::connMode() const
{
    QMutexLocker lock(&d->m_mutex);
    return d->m_connMode;
}

QString Terminal::address() const
{
    QMutexLocker lock(&d->m_mutex);
    return d->m_address;
}

qint32 Terminal::port() const
{
    QMutexLocker lock(&d->m_mutex);
    return d->m_port;
}

void Terminal::setReachable(bool reachable)
{
    QMutexLocker lock(&d->m_mutex);
    // Only the two connect operations read this flag.
    d->m_reachable = reachable;
}

void Terminal::scriptCall(QLatin1StringView op, int n, const Outcome &outcome)
{
    QMutexLocker lock(&d->m_mutex);
    // A second script for the same name and n replaces the first; n 0 is the fallback for every
    // call.
    d->m_script.insert({QString(op), n}, outcome);
}

int Terminal::callCount(QLatin1StringView op) const
{
    QMutexLocker lock(&d->m_mutex);
    return d->m_counts.value(op, 0);
}

void Terminal::resetCounts()
{
    QMutexLocker lock(&d->m_mutex);
    // Clearing both restarts numbering at 1, so a script set afterwards counts from the next call.
    d->m_counts.clear();
    d->m_script.clear();
}

} // namespace CorvaneSim
