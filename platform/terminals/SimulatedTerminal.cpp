/*
 * Implements the simulated terminal: its JSON file form, its enrolled users and punches, call
 * counting and scripting, and the driver operations that hand out log records. Every public member
 * takes m_mutex, while intercept, fetch, toJson and saveLocked expect the caller to hold it
 * already; that is why EnableDevice calls saveLocked rather than save. A driver read goes
 * ReadGeneralLogData or ReadAllGLogData, which fix a cursor and an end, then repeated Get calls
 * through fetch until one answers False, then EnableDevice(m, True), which moves the mark only
 * after a new-records read ran out. Each driver call passes intercept first, so a scripted or
 * off-line answer skips the operation's effect.
 */
#include "SimulatedTerminal.h"
#include "WallClock.h"
#include "WholeFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>

namespace Terminals {

namespace {

// The stored form of a record's time; load accepts only strings of exactly 16 characters, the
// length of this pattern, so stored times carry no seconds.
constexpr const char *TimeFormat = "yyyy-MM-dd HH:mm";
// A terminal file larger than this is not a terminal of ours.
constexpr qint64 MaxFileSize = 256 * 1024 * 1024;

// A punch's wall-clock time (WallClock.h) to the minute, whatever time zone or offset it was built with.
QDateTime toMinute(const QDateTime &t)
{
    // Seconds and milliseconds are dropped, so 09:41:59 becomes 09:41; only the date and time t
    // reads are used, so its zone or offset plays no part.
    return WallClock::at(t.date(), QTime(t.time().hour(), t.time().minute()));
}

QString flag(bool b)
{
    // The text of a bool in the call log, as in "EnableDevice(101, False)".
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

bool readInt(const QJsonValue &v, qint32 *out)
{
    // Only JSON numbers count: a string such as "5", or a missing value, is refused.
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // Refuses fractions and values outside qint32: 3.5 fails because qint64(3.5) is 3 and differs
    // from 3.5, and 2147483648 fails the range test.
    if (d != double(qint64(d)) || d < -2147483648.0 || d > 2147483647.0)
        return false;
    *out = qint32(d);
    return true;
}

} // namespace

SimulatedTerminal::SimulatedTerminal(qint32 machineNumber) : m_machine(machineNumber) {}

QString SimulatedTerminal::offlineText()
{
    return QStringLiteral("The terminal does not answer (switched off).");
}

// ---------------------------------------------------------------------------------------------
// The file

QJsonObject SimulatedTerminal::toJson() const
{
    // Users and records are written in list order; the read mark is an index into logs, so that
    // order must survive a save and a load.
    QJsonArray users;
    for (const User &u : m_users)
        users.append(QJsonObject{{QStringLiteral("number"), u.number}, {QStringLiteral("name"), u.name}});
    QJsonArray logs;
    for (const Log &l : m_logs)
        logs.append(QJsonObject{{QStringLiteral("number"), l.number},
                                {QStringLiteral("time"), l.time.toString(QLatin1String(TimeFormat))},
                                {QStringLiteral("verify"), l.verifyMode}});
    // Only content, state of power and mark are stored; the read under way, the call counts and
    // the scripted answers are not, so a loaded terminal starts with no read prepared.
    QJsonObject o{{QStringLiteral("machine"), m_machine},
                  {QStringLiteral("online"), m_online},
                  {QStringLiteral("users"), users},
                  {QStringLiteral("logs"), logs},
                  {QStringLiteral("mark"), m_mark}};
    // An empty extra object is left out of the file, and load reads a missing one back as empty.
    if (!m_extra.isEmpty())
        o.insert(QStringLiteral("extra"), m_extra);
    return o;
}

std::unique_ptr<SimulatedTerminal> SimulatedTerminal::load(const QString &path, QString *error)
{
    // Every failure returns nullptr and, when error is given, puts the path before the reason.
    auto fail = [&](const QString &why) -> std::unique_ptr<SimulatedTerminal> {
        if (error)
            *error = path + QStringLiteral(": ") + why;
        return nullptr;
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(f.errorString());
    // The size is checked before readAll, so an oversized file is never read into memory.
    if (f.size() > MaxFileSize)
        return fail(QStringLiteral("the file is too large for a simulated terminal"));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(parseError.errorString());
    if (!doc.isObject())
        return fail(QStringLiteral("not a simulated terminal"));
    const QJsonObject o = doc.object();
    qint32 machine = 0;
    if (!readInt(o.value(QStringLiteral("machine")), &machine))
        return fail(QStringLiteral("no machine number"));
    auto t = std::make_unique<SimulatedTerminal>(machine);
    // A missing or non-boolean online value counts as switched on.
    t->m_online = o.value(QStringLiteral("online")).toBool(true);
    // A missing users array gives no users; an entry that is not an object has no number and fails
    // the whole load.
    for (const QJsonValue &v : o.value(QStringLiteral("users")).toArray()) {
        User u;
        if (!readInt(v.toObject().value(QStringLiteral("number")), &u.number))
            return fail(QStringLiteral("a user without a number"));
        u.name = v.toObject().value(QStringLiteral("name")).toString();
        t->m_users << u;
    }
    for (const QJsonValue &v : o.value(QStringLiteral("logs")).toArray()) {
        const QJsonObject lo = v.toObject();
        Log l;
        if (!readInt(lo.value(QStringLiteral("number")), &l.number))
            return fail(QStringLiteral("a record without a number"));
        const QString time = lo.value(QStringLiteral("time")).toString(); // "yyyy-MM-dd HH:mm"
        // A time with seconds added is 19 characters long and is refused here rather than parsed.
        l.time = time.size() == 16 ? WallClock::fromText(time) : QDateTime();
        if (!l.time.isValid())
            return fail(QStringLiteral("a record without a valid time"));
        // A missing verify mode becomes 1, the same as Log's default; a present value that is no
        // whole qint32 fails the load.
        if (!readInt(lo.value(QStringLiteral("verify")).isUndefined() ? QJsonValue(1) : lo.value(QStringLiteral("verify")),
                     &l.verifyMode))
            return fail(QStringLiteral("a record with a bad verify mode"));
        t->m_logs << l;
    }
    qint32 mark = 0;
    // The mark defaults to 0 and must lie from 0 to the record count: with 5 records, mark 5 means
    // all are read and 6 fails.
    if (!readInt(o.value(QStringLiteral("mark")).isUndefined() ? QJsonValue(0) : o.value(QStringLiteral("mark")), &mark) ||
        mark < 0 || mark > t->m_logs.size())
        return fail(QStringLiteral("the read mark lies outside the log"));
    t->m_mark = mark;
    t->m_extra = o.value(QStringLiteral("extra")).toObject();
    // The file becomes the terminal's own, so later mark moves are written back to it.
    t->m_file = path;
    return t;
}

bool SimulatedTerminal::saveLocked(const QString &path, QString *error) const
{
    // The caller holds m_mutex, so toJson sees the content and mark as one consistent state.
    return WholeFile::write(path, QJsonDocument(toJson()).toJson(QJsonDocument::Indented), error);
}

bool SimulatedTerminal::save(const QString &path, QString *error) const
{
    QMutexLocker lock(&m_mutex);
    return saveLocked(path, error);
}

void SimulatedTerminal::setFile(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    m_file = path;
}

QString SimulatedTerminal::file() const
{
    QMutexLocker lock(&m_mutex);
    return m_file;
}

// ---------------------------------------------------------------------------------------------
// Content

qint32 SimulatedTerminal::machineNumber() const
{
    QMutexLocker lock(&m_mutex);
    return m_machine;
}

bool SimulatedTerminal::enrol(qint32 number, const QString &name)
{
    QMutexLocker lock(&m_mutex);
    // Numbers from 1 upward only, each enrolled once; a new user goes at the end of the list.
    if (number <= 0)
        return false;
    for (const User &u : std::as_const(m_users))
        if (u.number == number)
            return false;
    m_users << User{number, name};
    return true;
}

bool SimulatedTerminal::punch(qint32 number, const QDateTime &time, qint32 verifyMode)
{
    QMutexLocker lock(&m_mutex);
    if (!time.date().isValid() || !time.time().isValid())
        return false;
    // Only enrolled numbers can punch; the record is appended, so it lies after the mark and
    // counts as new.
    const bool enrolled = std::any_of(m_users.cbegin(), m_users.cend(), [&](const User &u) { return u.number == number; });
    if (!enrolled)
        return false;
    m_logs << Log{number, toMinute(time), verifyMode};
    return true;
}

QList<SimulatedTerminal::User> SimulatedTerminal::users() const
{
    QMutexLocker lock(&m_mutex);
    return m_users;
}

QList<SimulatedTerminal::Log> SimulatedTerminal::logs() const
{
    QMutexLocker lock(&m_mutex);
    return m_logs;
}

int SimulatedTerminal::mark() const
{
    QMutexLocker lock(&m_mutex);
    return m_mark;
}

int SimulatedTerminal::newCount() const
{
    QMutexLocker lock(&m_mutex);
    // With 7 records and mark 4 this gives 3.
    return int(m_logs.size()) - m_mark;
}

bool SimulatedTerminal::isOnline() const
{
    QMutexLocker lock(&m_mutex);
    return m_online;
}

void SimulatedTerminal::setOnline(bool online)
{
    QMutexLocker lock(&m_mutex);
    m_online = online;
}

QJsonObject SimulatedTerminal::extra() const
{
    QMutexLocker lock(&m_mutex);
    return m_extra;
}

void SimulatedTerminal::setExtra(const QJsonObject &extra)
{
    QMutexLocker lock(&m_mutex);
    m_extra = extra;
}

// ---------------------------------------------------------------------------------------------
// Scripting

void SimulatedTerminal::scriptCall(QLatin1StringView op, int n, const Answer &answer)
{
    QMutexLocker lock(&m_mutex);
    // A second script for the same operation and call number replaces the first.
    m_script.insert({QString(op), n}, answer);
}

int SimulatedTerminal::callCount(QLatin1StringView op) const
{
    QMutexLocker lock(&m_mutex);
    // An operation never called gives 0.
    return m_counts.value(QString(op));
}

QStringList SimulatedTerminal::callLog() const
{
    QMutexLocker lock(&m_mutex);
    return m_callLog;
}

void SimulatedTerminal::resetCounts()
{
    QMutexLocker lock(&m_mutex);
    m_counts.clear();
    // Clearing the counts restarts call numbering at 1, so the scripts are cleared with them to
    // keep an old script from hitting a new call.
    m_script.clear();
    m_callLog.clear();
}

// Runs with m_mutex held by the calling operation; the call is counted and logged even when a
// scripted or off-line answer follows, so tests see every attempt.
std::optional<Answer> SimulatedTerminal::intercept(QLatin1StringView op, const QString &arguments)
{
    const QString name(op);
    const int n = ++m_counts[name];
    m_callLog << name + QLatin1Char('(') + arguments + QLatin1Char(')');
    // A scripted answer wins over the off-line one, so a switched-off terminal can still be
    // scripted to answer a given call.
    const auto scripted = m_script.constFind({name, n});
    if (scripted != m_script.cend())
        return *scripted;
    // SetIPAddress still succeeds when switched off; the address is only logged.
    if (!m_online && op != Op::SetIPAddress)
        return Answer::failed(offlineText());
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// The driver's operations

Answer SimulatedTerminal::SetIPAddress(const QString &address, qint32 port)
{
    QMutexLocker lock(&m_mutex);
    if (auto a = intercept(Op::SetIPAddress, address + QStringLiteral(", ") + QString::number(port)))
        return *a;
    return Answer::yes();
}

Answer SimulatedTerminal::EnableDevice(qint32 machineNumber, bool enable)
{
    QMutexLocker lock(&m_mutex);
    if (auto a = intercept(Op::EnableDevice, QString::number(machineNumber) + QStringLiteral(", ") + flag(enable)))
        return *a;
    // Disabling drops any prepared read, so Get calls after it answer False until a new Read call.
    if (!enable) {
        // Taken out of use: a new read begins.
        m_delivery = Delivery::None;
        m_newReadEnded = false;
        return Answer::yes();
    }
    // Only a new-records read that ran to its end moves the mark, and only to m_end as fixed when
    // the read began, so records punched meanwhile stay new. Example: mark 2 and 5 records at
    // ReadGeneralLogData, three records fetched and the fourth Get answers False, then the mark
    // becomes 5.
    if (m_newReadEnded) {
        m_mark = m_end;
        m_newReadEnded = false;
        if (!m_file.isEmpty()) {
            QString error;
            // If the write fails the mark has already moved in memory, and the call answers failed
            // with the write error.
            if (!saveLocked(m_file, &error))
                return Answer::failed(error);
        }
    }
    // The read is over either way; further Get calls answer False.
    m_delivery = Delivery::None;
    return Answer::yes();
}

Answer SimulatedTerminal::ReadGeneralLogData(qint32 machineNumber)
{
    QMutexLocker lock(&m_mutex);
    if (auto a = intercept(Op::ReadGeneralLogData, QString::number(machineNumber)))
        return *a;
    m_delivery = Delivery::New;
    // Delivers the records from the mark up to the count at this moment; the end is fixed now.
    m_cursor = m_mark;
    m_end = int(m_logs.size());
    m_newReadEnded = false;
    return Answer::yes();
}

Answer SimulatedTerminal::ReadAllGLogData(qint32 machineNumber)
{
    QMutexLocker lock(&m_mutex);
    if (auto a = intercept(Op::ReadAllGLogData, QString::number(machineNumber)))
        return *a;
    m_delivery = Delivery::All;
    // Starts at record 0 and leaves the mark alone; clearing m_newReadEnded keeps an earlier new
    // read's end from moving the mark later.
    m_cursor = 0;
    m_end = int(m_logs.size());
    m_newReadEnded = false;
    return Answer::yes();
}

Answer SimulatedTerminal::fetch(Delivery kind, LogRecord &record)
{
    // A Get of another kind than the read prepared, or one after EnableDevice, answers False
    // without touching the cursor.
    if (m_delivery != kind)
        return Answer::no(); // no read prepared: nothing to deliver
    // Running past the end of a new-records read is what lets the next EnableDevice(m, True) move
    // the mark; the end of an all-records read sets nothing.
    if (m_cursor >= m_end) {
        if (kind == Delivery::New)
            m_newReadEnded = true;
        return Answer::no();
    }
    // Both machine numbers in the record are the terminal's own, whatever number the call carried.
    const Log &l = m_logs.at(m_cursor++);
    record.tMachineNumber = m_machine;
    record.enrollNumber = l.number;
    record.eMachineNumber = m_machine;
    record.verifyMode = l.verifyMode;
    record.year = l.time.date().year();
    record.month = l.time.date().month();
    record.day = l.time.date().day();
    record.hour = l.time.time().hour();
    record.minute = l.time.time().minute();
    return Answer::yes();
}

Answer SimulatedTerminal::GetGeneralLogData(qint32 machineNumber, LogRecord &record)
{
    QMutexLocker lock(&m_mutex);
    if (auto a = intercept(Op::GetGeneralLogData, QString::number(machineNumber)))
        return *a;
    return fetch(Delivery::New, record);
}

Answer SimulatedTerminal::GetAllGLogData(qint32 machineNumber, LogRecord &record)
{
    QMutexLocker lock(&m_mutex);
    if (auto a = intercept(Op::GetAllGLogData, QString::number(machineNumber)))
        return *a;
    return fetch(Delivery::All, record);
}

} // namespace Terminals
