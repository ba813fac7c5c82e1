#pragma once

#include "SimTerminal.h"

#include <QHash>
#include <QMap>
#include <QMutex>

// The simulated terminal's state, private to the library.
namespace CorvaneSim {

class Q_DECL_HIDDEN TerminalPrivate {
public:
    mutable QMutex m_mutex;
    qint32 m_machine = 1;
    QList<User> m_users;
    QHash<qint32, int> m_userIndex; // enroll number -> index in m_users

    QList<GeneralLog> m_logs;
    int m_mark = 0;
    QList<SuperLog> m_superLogs;
    int m_superMark = 0;

    QDateTime m_clock;
    std::function<QDateTime()> m_hostClock;
    QHash<qint32, qint32> m_status;
    QHash<qint32, qint32> m_info;

    bool m_enabled = true;
    bool m_powered = true;
    bool m_reachable = true;
    QString m_connection;
    qint32 m_lastError = 0;
    qint32 m_connMode = 0;
    QString m_address;
    qint32 m_port = 0;

    // The walks under way: the range taken, the cursor, and whether a new-records read moves the
    // mark at its end.
    struct Walk {
        int begin = 0;
        int end = 0;
        int cursor = 0;
        bool moveMark = false;
    };
    Walk m_logWalk;
    Walk m_allLogWalk;
    Walk m_superWalk;
    Walk m_allSuperWalk;
    QList<UserEntry> m_userWalk;
    int m_userCursor = 0;
    QList<UserEntry> m_entryWalk;
    int m_entryCursor = 0;

    QHash<QLatin1StringView, int> m_counts; // keys: the Op:: names (static storage)
    QMap<std::pair<QString, int>, Outcome> m_script;
};

} // namespace CorvaneSim
