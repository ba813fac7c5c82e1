#pragma once

#include "TerminalDriver.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <memory>
#include <optional>

namespace Terminals {

// A terminal without hardware, for tests, the demonstration and the simulator tool: the users
// enrolled on it, its log queue and a read mark (the records before the mark have been read).
//
// - ReadGeneralLogData / GetGeneralLogData deliver the records after the mark; ReadAllGLogData /
//   GetAllGLogData deliver all of them and leave the mark alone.
// - The mark moves only when the terminal is given back (EnableDevice(m, True)) after a fetch of
//   new records that ended with False: a read broken off before its end leaves the records new.
// - Scriptable: switched off (every call but SetIPAddress fails), or the n-th call of an
//   operation answers what the test says (False, or failed) and has no effect. Every call is
//   counted by operation.
//
// All members may be called from any thread (a simulator server serves it on its own thread
// while a test scripts it). A terminal that has a file (setFile) writes itself there whenever its
// mark moves.
class SimulatedTerminal : public TerminalDriver {
public:
    struct User {
        qint32 number = 0;
        QString name;
        bool operator==(const User &) const = default;
    };
    struct Log {
        qint32 number = 0;
        QDateTime time; // its wall-clock time (WallClock.h), to the minute
        qint32 verifyMode = 1;
        bool operator==(const Log &) const = default;
    };

    explicit SimulatedTerminal(qint32 machineNumber = 1);

    // The terminal kept in a file (JSON); nullptr when the file cannot be read or is not a
    // terminal (error says why). The file becomes the terminal's file.
    static std::unique_ptr<SimulatedTerminal> load(const QString &path, QString *error);
    // Writes the terminal to a file at once (a temporary file, then renamed).
    bool save(const QString &path, QString *error) const;
    void setFile(const QString &path);
    QString file() const;

    qint32 machineNumber() const;

    // Enrols a person (false when the number is enrolled already or is not positive).
    bool enrol(qint32 number, const QString &name);
    // A person signs at a moment: the date and time it reads, kept as a wall-clock value whatever
    // its zone or offset (seconds dropped); false when the number is not enrolled.
    bool punch(qint32 number, const QDateTime &time, qint32 verifyMode = 1);
    QList<User> users() const;
    QList<Log> logs() const;
    int mark() const;
    int newCount() const; // records after the mark

    bool isOnline() const;
    void setOnline(bool online);

    // The n-th call (counted from 1 since the terminal was made or its counts were reset) of an
    // operation answers `answer` and does nothing else.
    void scriptCall(QLatin1StringView op, int n, const Answer &answer);
    int callCount(QLatin1StringView op) const;
    // The calls in order, as "EnableDevice(101, False)" (tests).
    QStringList callLog() const;
    void resetCounts(); // also forgets the scripted answers

    // Values a tool keeps with the terminal (the demonstration's days, say); stored in the file.
    QJsonObject extra() const;
    void setExtra(const QJsonObject &extra);

    // TerminalDriver
    Answer SetIPAddress(const QString &address, qint32 port) override;
    Answer EnableDevice(qint32 machineNumber, bool enable) override;
    Answer ReadGeneralLogData(qint32 machineNumber) override;
    Answer ReadAllGLogData(qint32 machineNumber) override;
    Answer GetGeneralLogData(qint32 machineNumber, LogRecord &record) override;
    Answer GetAllGLogData(qint32 machineNumber, LogRecord &record) override;

    // The text of the failure of every call to a switched-off terminal.
    static QString offlineText();

private:
    enum class Delivery { None, New, All };

    // Counts the call; the scripted or off-line answer when there is one.
    std::optional<Answer> intercept(QLatin1StringView op, const QString &arguments);
    Answer fetch(Delivery kind, LogRecord &record);
    QJsonObject toJson() const;
    bool saveLocked(const QString &path, QString *error) const;

    mutable QMutex m_mutex;
    qint32 m_machine;
    QList<User> m_users;
    QList<Log> m_logs;
    int m_mark = 0;
    bool m_online = true;
    QString m_file;
    QJsonObject m_extra;

    // The read under way.
    Delivery m_delivery = Delivery::None;
    int m_cursor = 0;
    int m_end = 0;
    bool m_newReadEnded = false;

    QHash<QString, int> m_counts;
    QMap<std::pair<QString, int>, Answer> m_script;
    QStringList m_callLog;
};

} // namespace Terminals
