#pragma once

#include "Settings.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

class QSqlQuery;

// The workstation's server-list file: a small SQLite file with the one table Harnloft
// (ID, IP, Name, Def). Harnloft writes it; the login of the HR programs reads it. Each entry's
// IP holds the database server and the catalog joined by "-".
namespace ServerList {

// The environment variable that names the file in place of the usual place (tests, and offices
// that keep one list per machine).
inline constexpr const char *PathVariable = Settings::ServerListVariable;

// The file's name in its folder.
inline constexpr const char *FileName = "local.dat";
// SQLite's application_id of a server-list file ("HRSL"), set when the file is first written.
inline constexpr qint32 ApplicationId = 0x4852534c;

enum class Location {
    UserConfig,    // the user's configuration folder for the system (Pelmora and Harnloft)
    ProgramFolder, // the running program's own folder (Corlanth)
};

// Where the file is for a program: HR_SERVER_LIST when set, otherwise local.dat at the location.
QString filePath(Location location);

struct Entry {
    int id = 0;
    QString ip;
    QString name;
    bool isDefault = false;
};

// The server and the catalog of an entry's address.
struct Address {
    QString server;
    QString catalog;
};

// Splits an entry's address at its first "-": the text before it is the server, all that
// follows it (further "-" included) is the catalog. No value when the address holds no "-".
std::optional<Address> splitAddress(const QString &ip);

// Access to one server-list file. Every call opens the file on a connection of its own (never
// the connection of the HR database) and closes it before it returns. On failure the calls
// give false (or no value) with error set to a text that names the file and says what is wrong
// in the administrator's words.
//
// An empty file (0 bytes, or SQLite without any table) is an empty list; it gets its table with
// the first write, in the one transaction of that write. A file that is no server list (another
// program's SQLite file, the HR database, anything else) is refused by every call before anything
// is written to it; every write refuses a file without write permission (for anyone, root too).
class Store {
public:
    explicit Store(QString path);

    const QString &path() const { return m_path; }
    bool exists() const;

    // Creates the file (and its folder) with an empty table when it is missing; adds the table
    // to an empty file. True when the file is ready for use.
    bool create(QString *error);

    // Every entry, the default entry first, the others in the order they were added.
    std::optional<QList<Entry>> list(QString *error) const;
    // One entry; an empty value with an empty error when there is no such entry.
    std::optional<Entry> find(int id, QString *error) const;

    // Adds an entry (never the default); its new ID, or no value on failure.
    std::optional<int> add(const QString &ip, const QString &name, QString *error);

    enum class Outcome { Done, NotFound, Failed };
    // Changes an entry's address and description; Def stays as it is.
    Outcome update(int id, const QString &ip, const QString &name, QString *error);
    // Deletes an entry.
    Outcome remove(int id, QString *error);
    // Makes the entry the only default, in one transaction: on any failure, or when the entry
    // is gone, the file keeps its previous default.
    Outcome setDefault(int id, QString *error);

    // Adds the entry when no entry has this address and makes it the default (used to register
    // a database from a script); creates the file when it is missing.
    std::optional<int> ensureDefault(const QString &ip, const QString &name, QString *error);

private:
    // One write, whole or not at all: in one transaction the file is claimed as a server list
    // (refused when it is none; marked when unmarked), its table made when missing and `work` run;
    // committed only when work answers Done, else rolled back. createFile: a missing file is made.
    Outcome write(const std::function<Outcome(QSqlQuery &, QString *)> &work, QString *error, bool createFile = false);
    // Runs one statement that writes a single entry; NotFound when it touched no row.
    Outcome writeOne(const QString &sql, const QVariantList &params, QString *error);
    QString m_path;
};

} // namespace ServerList
