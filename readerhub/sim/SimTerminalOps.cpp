// The simulated terminal's operations, as the simulated controls call them: each counted, each
// scriptable, none writing enrolment data or passwords anywhere but into its own answer.
#include "SimTerminalPrivate.h"

#include <QMutexLocker>

#include <algorithm>

namespace CorvaneSim {

using Terminals::DispatchError;

namespace {

// Capacities the counted status values are measured against.
constexpr qint32 TemplateCapacity = 100000;
// With TemplateCapacity, these are what status codes 7 to 9 report and what codes 10 to 12
// subtract the counted values from.
constexpr qint32 UserCapacity = 50000;
constexpr qint32 LogCapacity = 500000;

} // namespace

// Called with the mutex held by each operation. The count is raised first, so callCount includes
// scripted calls. An entry for exactly this n wins over one for 0. Example: with Connect scripted
// at n 2 as Outcome::no(-5), the first connect counts 1, finds neither key and does its work; the
// second counts 2, sets the last error to -5 and answers 0, so the caller returns false.
std::optional<qint32> Terminal::scripted(QLatin1StringView op)
{
    const int n = ++d->m_counts[op];
    // Skips building the QString key when nothing is scripted.
    if (d->m_script.isEmpty())
        return std::nullopt;
    const QString name(op);
    auto it = d->m_script.constFind({name, n});
    if (it == d->m_script.cend())
        it = d->m_script.constFind({name, 0});
    if (it == d->m_script.cend())
        return std::nullopt;
    // The throw leaves through the caller's QMutexLocker, which unlocks while unwinding.
    if (it->raise)
        throw DispatchError(it->number, it->text);
    // Outcome::yes never stores 0, so a True reaches the caller as nonzero and a count read
    // answers the scripted value.
    if (it->answerTrue)
        return it->number;
    d->m_lastError = it->number;
    return 0;
}

// Sets the code GetLastError reports and answers False; here 0 is used for nothing found and -1
// for a refused argument.
bool Terminal::fail(qint32 code)
{
    d->m_lastError = code;
    return false;
}

bool Terminal::enableDevice(bool enable)
{
    QMutexLocker lock(&d->m_mutex);
    // Every operation follows this pattern: a scripted outcome returns at once with no other
    // effect.
    if (const auto s = scripted(Op::EnableDevice))
        return *s != 0;
    d->m_enabled = enable;
    return true;
}

bool Terminal::setIPAddress(const QString &address, qint32 port)
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::SetIPAddress))
        return *s != 0;
    d->m_address = address;
    d->m_port = port;
    return true;
}

bool Terminal::setConnMode(qint32 mode)
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::SetConnMode))
        return *s != 0;
    d->m_connMode = mode;
    return true;
}

bool Terminal::getConnMode(qint32 &mode)
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::GetConnMode))
        return *s != 0;
    mode = d->m_connMode;
    return true;
}

bool Terminal::connectSerial(const QString &portName, qint32 baudRate)
{
    QMutexLocker lock(&d->m_mutex);
    // Serial and network connects share the Connect counter, so a script at n 1 hits whichever is
    // called first.
    if (const auto s = scripted(Op::Connect))
        return *s != 0;
    // A serial line needs a port and a speed; a speed of 0 is no speed.
    if (!d->m_reachable || baudRate <= 0 || !portName.startsWith(QLatin1String("COM"), Qt::CaseInsensitive) ||
        portName.mid(3).toInt() < 1)
        return fail(-1);
    // Reached only for a port of COM plus a number of at least 1, in any case; com3 at 9600 is
    // stored as serial COM3 9600.
    d->m_connection = QStringLiteral("serial %1 %2").arg(portName.toUpper()).arg(baudRate);
    return true;
}

bool Terminal::connectNetwork(const QString &address, qint32 port)
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::Connect))
        return *s != 0;
    // Nothing is connected to: the address only has to be one.
    if (!d->m_reachable || address.trimmed().isEmpty() || port <= 0 || port > 65535)
        return fail(-1);
    // Reached only with a non-blank address and a port from 1 to 65535; the address is stored
    // trimmed and nothing is opened.
    d->m_connection = QStringLiteral("network %1:%2").arg(address.trimmed()).arg(port);
    return true;
}

bool Terminal::disconnect()
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::Disconnect))
        return *s != 0;
    // Succeeds even when nothing was connected.
    d->m_connection.clear();
    return true;
}

bool Terminal::setMachineNumber(qint32 machineNumber)
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::SetMachineNumber))
        return *s != 0;
    d->m_machine = machineNumber;
    return true;
}

bool Terminal::readGeneralLog(bool newOnly)
{
    return readLogCount(newOnly) > 0;
}

int Terminal::readLogCount(bool newOnly)
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::ReadGeneralLogData))
        return *s;
    // The mark is clamped to the size, so begin never passes the end.
    const int begin = newOnly ? std::min(d->m_mark, int(d->m_logs.size())) : 0;
    // The walk holds begin, end, cursor and whether to move the mark; end is fixed at the current
    // size, so records added later are not in it. Example: 5 records, mark 2, new only: a walk
    // from 2 to 5, count 3.
    d->m_logWalk = {begin, int(d->m_logs.size()), begin, newOnly};
    // An empty read sets the last error to 0 but still answers its count, 0.
    if (begin == d->m_logWalk.end)
        fail(0);
    return d->m_logWalk.end - begin;
}

bool Terminal::nextGeneralLog(GeneralLog &log)
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::GetGeneralLogData))
        return *s != 0;
    TerminalPrivate::Walk &w = d->m_logWalk;
    if (w.cursor < w.end && w.cursor < d->m_logs.size()) {
        log = d->m_logs.at(w.cursor++);
        return true;
    }
    // The mark moves only on the fetch that answers False, after all were delivered, and never
    // back: in the example the fourth fetch sets it to 5, while a read stopped after two fetches
    // leaves it at 2.
    if (w.moveMark) {
        d->m_mark = std::max(d->m_mark, w.end);
        w.moveMark = false;
    }
    return fail(0);
}

bool Terminal::generalLogAt(int index, GeneralLog &log)
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::GetGeneralLogData))
        return *s != 0;
    TerminalPrivate::Walk &w = d->m_logWalk;
    // Index 1 is the walk's first record, not the log's: with begin 2, index 1 gives the third
    // record.
    const int at = w.begin + index - 1;
    if (index >= 1 && at < w.end && at < d->m_logs.size()) {
        log = d->m_logs.at(at);
        return true;
    }
    // Only an index past the walk's length moves the mark: with a walk of 3, index 4 moves it,
    // index 0 fails without moving it.
    if (index > w.end - w.begin && w.moveMark) {
        d->m_mark = std::max(d->m_mark, w.end);
        w.moveMark = false;
    }
    return fail(0);
}

bool Terminal::readAllGeneralLog()
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::ReadAllGLogData))
        return *s != 0;
    // A separate walk over every record; the mark and the new-only walk are untouched.
    d->m_allLogWalk = {0, int(d->m_logs.size()), 0, false};
    return d->m_logs.isEmpty() ? fail(0) : true;
}

bool Terminal::nextAllGeneralLog(GeneralLog &log)
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::GetAllGLogData))
        return *s != 0;
    TerminalPrivate::Walk &w = d->m_allLogWalk;
    if (w.cursor < w.end && w.cursor < d->m_logs.size()) {
        log = d->m_logs.at(w.cursor++);
        return true;
    }
    return fail(0);
}

bool Terminal::clearGeneralLog()
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::ClearGLog))
        return *s != 0;
    d->m_logs.clear();
    // The mark and both walks are reset with the records, so no cursor or mark points past the
    // emptied list.
    d->m_mark = 0;
    d->m_logWalk = {};
    d->m_allLogWalk = {};
    return true;
}

bool Terminal::readSuperLog(bool newOnly)
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::ReadSuperLogData))
        return *s != 0;
    const int begin = newOnly ? std::min(d->m_superMark, int(d->m_superLogs.size())) : 0;
    d->m_superWalk = {begin, int(d->m_superLogs.size()), begin, newOnly};
    // As readLogCount, with its own mark, but answering only whether the walk has a record.
    return begin < d->m_superWalk.end ? true : fail(0);
}

bool Terminal::nextSuperLog(SuperLog &log)
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::GetSuperLogData))
        return *s != 0;
    TerminalPrivate::Walk &w = d->m_superWalk;
    if (w.cursor < w.end && w.cursor < d->m_superLogs.size()) {
        log = d->m_superLogs.at(w.cursor++);
        return true;
    }
    if (w.moveMark) {
        d->m_superMark = std::max(d->m_superMark, w.end);
        w.moveMark = false;
    }
    return fail(0);
}

bool Terminal::readAllSuperLog()
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::ReadAllSLogData))
        return *s != 0;
    d->m_allSuperWalk = {0, int(d->m_superLogs.size()), 0, false};
    return d->m_superLogs.isEmpty() ? fail(0) : true;
}

bool Terminal::nextAllSuperLog(SuperLog &log)
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::GetAllSLogData))
        return *s != 0;
    TerminalPrivate::Walk &w = d->m_allSuperWalk;
    if (w.cursor < w.end && w.cursor < d->m_superLogs.size()) {
        log = d->m_superLogs.at(w.cursor++);
        return true;
    }
    return fail(0);
}

// Called with the mutex held. Users come in enrolment order, each with its templates in ascending
// backup order (QMap is ordered), then its password as backup 10: templates 3 and 0 and a password
// give entries 0, 3, 10; a user with neither gives none.
QList<UserEntry> Terminal::entriesLocked() const
{
    QList<UserEntry> entries;
    for (const User &u : d->m_users) {
        UserEntry e{u.enrollNumber, u.eMachineNumber, 0, u.privilege, u.enabled};
        for (auto it = u.templates.cbegin(); it != u.templates.cend(); ++it) {
            e.backupNumber = it.key();
            entries.append(e);
        }
        if (u.password) {
            e.backupNumber = PasswordBackup;
            entries.append(e);
        }
    }
    return entries;
}

bool Terminal::readUsers()
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::ReadAllUserID))
        return *s != 0;
    d->m_userWalk.clear();
    d->m_userWalk.reserve(d->m_users.size());
    for (const User &u : d->m_users) {
        // The lowest template backup, else 10 for a password, else 0: templates 2 and 5 give 2, a
        // password alone gives 10.
        const qint32 backup = !u.templates.isEmpty() ? u.templates.firstKey() : u.password ? PasswordBackup : 0;
        d->m_userWalk.append({u.enrollNumber, u.eMachineNumber, backup, u.privilege, u.enabled});
    }
    d->m_userCursor = 0;
    // A snapshot: changes to users are not seen until the next read.
    return d->m_userWalk.isEmpty() ? fail(0) : true;
}

bool Terminal::nextUser(UserEntry &entry)
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::GetAllUserID))
        return *s != 0;
    if (d->m_userCursor < d->m_userWalk.size()) {
        entry = d->m_userWalk.at(d->m_userCursor++);
        return true;
    }
    return fail(0);
}

int Terminal::readUserEntries()
{
    QMutexLocker lock(&d->m_mutex);
    // A scripted True answers its value as the count.
    if (const auto s = scripted(Op::ReadAllUserID))
        return *s;
    d->m_entryWalk = entriesLocked();
    d->m_entryCursor = 0;
    if (d->m_entryWalk.isEmpty())
        fail(0);
    return int(d->m_entryWalk.size());
}

bool Terminal::nextUserEntry(UserEntry &entry)
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::GetAllUserID))
        return *s != 0;
    if (d->m_entryCursor < d->m_entryWalk.size()) {
        entry = d->m_entryWalk.at(d->m_entryCursor++);
        return true;
    }
    return fail(0);
}

bool Terminal::userEntryAt(int index, UserEntry &entry)
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::GetAllUserID))
        return *s != 0;
    // Indexes the last snapshot 1-based and leaves nextUserEntry's cursor alone.
    if (index >= 1 && index <= d->m_entryWalk.size()) {
        entry = d->m_entryWalk.at(index - 1);
        return true;
    }
    return fail(0);
}

bool Terminal::getEnrollData(qint32 enrollNumber, qint32 backupNumber, qint32 &privilege, EnrollData &data, qint32 &password)
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::GetEnrollData))
        return *s != 0;
    const auto it = d->m_userIndex.constFind(enrollNumber);
    if (it == d->m_userIndex.cend())
        return fail(0);
    const User &u = d->m_users.at(*it);
    // Backup 10 fills only privilege and password, a template only privilege and data; on False
    // nothing is written.
    if (backupNumber == PasswordBackup) {
        if (!u.password)
            return fail(0);
        privilege = u.privilege;
        password = *u.password;
        return true;
    }
    const auto t = u.templates.constFind(backupNumber);
    if (t == u.templates.cend())
        return fail(0);
    privilege = u.privilege;
    data = *t;
    return true;
}

bool Terminal::setEnrollData(qint32 enrollNumber, qint32 backupNumber, qint32 privilege, const EnrollData &data, qint32 password)
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::SetEnrollData))
        return *s != 0;
    if (enrollNumber <= 0 || backupNumber < 0 || backupNumber > PasswordBackup)
        return fail(-1);
    // Only templates are checked for size; data is ignored for backup 10, and the password for a
    // template.
    if (backupNumber < PasswordBackup && data.size() != Terminals::EnrollDataSize)
        return fail(-1);
    auto it = d->m_userIndex.constFind(enrollNumber);
    // An unknown number makes a user with the current machine number, indexed at the position it
    // is appended at.
    if (it == d->m_userIndex.cend()) {
        User u;
        u.enrollNumber = enrollNumber;
        u.eMachineNumber = d->m_machine;
        it = d->m_userIndex.insert(enrollNumber, int(d->m_users.size()));
        d->m_users.append(u);
    }
    User &u = d->m_users[*it];
    // Every store overwrites the user's privilege, whatever the backup number.
    u.privilege = privilege;
    if (backupNumber == PasswordBackup)
        u.password = password;
    else
        u.templates.insert(backupNumber, data);
    return true;
}

bool Terminal::deleteEnrollData(qint32 enrollNumber, qint32 backupNumber)
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::DeleteEnrollData))
        return *s != 0;
    const auto it = d->m_userIndex.constFind(enrollNumber);
    if (it == d->m_userIndex.cend())
        return fail(0);
    User &u = d->m_users[*it];
    bool removed = false;
    // Fixed before anything is removed: true for 12, or for a user who had no template or password
    // when the call began.
    bool removeUser = backupNumber == 12 || !u.hasEnrolment();
    // Numbers below 0 or above 12 fail with -1 before anything is removed, even for a user marked
    // for removal.
    if (backupNumber >= 0 && backupNumber < PasswordBackup)
        removed = u.templates.remove(backupNumber) > 0;
    else if (backupNumber == PasswordBackup) {
        removed = u.password.has_value();
        u.password.reset();
    } else if (backupNumber == 11) {
        removed = !u.templates.isEmpty();
        u.templates.clear();
    } else if (backupNumber != 12)
        return fail(-1);
    // Removing shifts later users down one position, so the index is rebuilt from m_users.
    if (removeUser) {
        const int index = *it;
        d->m_users.removeAt(index);
        d->m_userIndex.clear();
        for (int i = 0; i < d->m_users.size(); ++i)
            d->m_userIndex.insert(d->m_users.at(i).enrollNumber, i);
        return true;
    }
    // Deleting an absent template or password answers False with 0.
    return removed ? true : fail(0);
}

bool Terminal::enableUser(qint32 enrollNumber, bool enable)
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::EnableUser))
        return *s != 0;
    const auto it = d->m_userIndex.constFind(enrollNumber);
    if (it == d->m_userIndex.cend())
        return fail(0);
    d->m_users[*it].enabled = enable;
    return true;
}

bool Terminal::modifyPrivilege(qint32 enrollNumber, qint32 privilege)
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::ModifyPrivilege))
        return *s != 0;
    const auto it = d->m_userIndex.constFind(enrollNumber);
    if (it == d->m_userIndex.cend())
        return fail(0);
    d->m_users[*it].privilege = privilege;
    return true;
}

// Called with the mutex held; a value from setStatus wins. Example: users with privilege 3 and two
// templates, and privilege 0 with a password, give 1, 2, 2, 1 for codes 1 to 4 and 99998 for code
// 10.
qint32 Terminal::statusLocked(qint32 code) const
{
    const auto set = d->m_status.constFind(code);
    if (set != d->m_status.cend())
        return *set;
    qint32 admins = 0, templates = 0, passwords = 0;
    for (const User &u : d->m_users) {
        // Any privilege above 0 counts as administrator.
        admins += u.privilege > 0;
        templates += qint32(u.templates.size());
        passwords += u.password.has_value();
    }
    switch (code) {
    case 1:
        return admins;
    case 2:
        return qint32(d->m_users.size());
    case 3:
        return templates;
    case 4:
        return passwords;
    case 5:
        return qint32(d->m_superLogs.size());
    case 6:
        return qint32(d->m_logs.size());
    case 7:
        return TemplateCapacity;
    case 8:
        return UserCapacity;
    case 9:
        return LogCapacity;
    case 10:
        return TemplateCapacity - templates;
    case 11:
        return UserCapacity - qint32(d->m_users.size());
    case 12:
        return LogCapacity - qint32(d->m_logs.size());
    default:
        return -1;
    }
}

bool Terminal::getDeviceStatus(qint32 code, qint32 &value)
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::GetDeviceStatus))
        return *s != 0;
    // Codes outside 1 to 12 pass only when setStatus gave them a value.
    if (!d->m_status.contains(code) && (code < 1 || code > 12))
        return fail(-1);
    value = statusLocked(code);
    return true;
}

bool Terminal::getDeviceInfo(qint32 code, qint32 &value)
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::GetDeviceInfo))
        return *s != 0;
    // As info(): code 2 is the machine number and unset codes read 0; any code answers True.
    value = code == 2 ? d->m_machine : d->m_info.value(code, 0);
    return true;
}

bool Terminal::setDeviceInfo(qint32 code, qint32 value)
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::SetDeviceInfo))
        return *s != 0;
    // As setInfo, code 2 renumbers the machine for later users and punches.
    if (code == 2)
        d->m_machine = value;
    else
        d->m_info.insert(code, value);
    return true;
}

bool Terminal::getDeviceTime(QDateTime &time)
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::GetDeviceTime))
        return *s != 0;
    time = d->m_clock;
    return true;
}

bool Terminal::setDeviceTime()
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::SetDeviceTime))
        return *s != 0;
    // Takes the host clock's value as it stands, seconds included.
    d->m_clock = d->m_hostClock();
    return true;
}

bool Terminal::setDeviceTimeTo(const QDateTime &time)
{
    QMutexLocker lock(&d->m_mutex);
    // Shares the SetDeviceTime counter and scripts with setDeviceTime.
    if (const auto s = scripted(Op::SetDeviceTime))
        return *s != 0;
    // Unlike setClock, an invalid time is refused with -1 and the clock kept.
    if (!time.isValid())
        return fail(-1);
    d->m_clock = time;
    return true;
}

void Terminal::powerOnAll()
{
    QMutexLocker lock(&d->m_mutex);
    // Any scripted outcome, even True, skips powering on, as the call has no answer to carry it.
    if (scripted(Op::PowerOnAllDevice))
        return;
    d->m_powered = true;
}

bool Terminal::powerOff()
{
    QMutexLocker lock(&d->m_mutex);
    if (const auto s = scripted(Op::PowerOffDevice))
        return *s != 0;
    d->m_powered = false;
    return true;
}

qint32 Terminal::getLastError()
{
    QMutexLocker lock(&d->m_mutex);
    // The outcome is dropped, but a raise still throws and a False first stores its code, so
    // Outcome::no(7) makes this return 7.
    scripted(Op::GetLastError);
    return d->m_lastError;
}

} // namespace CorvaneSim
