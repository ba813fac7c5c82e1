/*
 * Sets up a database's administration: the first operator as administrator with every branch, the
 * report folder recorded in Config, a report folder copied file by file, and the folder's .fr3 and
 * .fr4 templates stored by name in Reports. createAdministrator and registerReportTemplates run
 * their writes through one inTransaction call each. Each function reports a failure through its
 * optional error string, which it writes only when the pointer is not null.
 */
#include "Admin.h"
#include "Db.h"
#include "Passwords.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Db::Admin {

// The administrator is recognised by the User row with ID 1 alone; it counts as present when
// scalar yields a valid value for that row.
bool hasAdministrator()
{
    return scalar(QStringLiteral("SELECT ID FROM ") + dialect().quote(QStringLiteral("User")) + QStringLiteral(" WHERE ID = 1"))
        .isValid();
}

// Checks run in order (password length, an existing administrator, then the hash), so a short
// password is refused before the database is read. Inside the transaction the first failing step
// skips the rest and its error is reported.
bool createAdministrator(const QString &password, QString *error)
{
    if (!Passwords::longEnough(password)) {
        if (error)
            *error = QStringLiteral("The administrator's password must have at least %1 characters.").arg(Passwords::MinLength);
        return false;
    }
    if (hasAdministrator()) {
        if (error)
            *error = QStringLiteral("The administrator exists already.");
        return false;
    }
    const QString h = Passwords::hash(password);
    if (h.isEmpty()) {
        if (error)
            *error = QStringLiteral("The password could not be hashed.");
        return false;
    }
    return inTransaction(error, [&] {
        Result r = exec(SqlText(QStringLiteral("INSERT INTO ") + dialect().quote(QStringLiteral("User")) +
                                    QStringLiteral(" (ID, Name, Pass, IsAdmin, LanguageID, Active, AtPC, PCIP) "
                                                   "VALUES (1, ?, ?, 1, 1, 0, '', '')"),
                                {QStringLiteral("admin"), h}));
        // Inserting the explicit ID 1 does not move the table's automatic numbering; resyncing
        // puts it past 1, so that the next operator inserted without an ID does not clash with the
        // administrator.
        if (r.ok && !resyncIdentity(QStringLiteral("User")))
            r = Result{false, 0, {}, QStringLiteral("Cannot move the operator numbering past 1.")};
        if (r.ok) {
            // The administrator sees every branch there is.
            r = exec(QStringLiteral("INSERT INTO User_Ponto (UserID, PontoID) SELECT 1, ID FROM Ponto"));
        }
        if (!r.ok && error)
            *error = r.error;
        return r.ok;
    });
}

bool ensureReportPath(const QString &folder, QString *error)
{
    // Asked first, so that a database that has its folder is not written (a read-only file stays usable).
    QString readError;
    const QVariant missing =
        scalar(QStringLiteral("SELECT COUNT(*) FROM Config WHERE RptPath IS NULL OR RptPath = ''"), &readError);
    if (!missing.isValid()) {
        if (error)
            *error = readError;
        return false;
    }
    if (missing.toInt() == 0)
        return true;
    // Only blank RptPath rows are filled, so a folder that is already set is kept.
    const Result r =
        exec(SqlText(QStringLiteral("UPDATE Config SET RptPath = ? WHERE RptPath IS NULL OR RptPath = ''"), {folder}));
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

// For example, a SQLite file /data/hr.db with dataDir /d gives "/d/hr-reports/"; completeBaseName
// drops only the last suffix. The trailing slash lets callers append file names directly.
QString demoReportFolder(const DbTarget &target, const QString &dataDir)
{
    const QString name = target.engine == Engine::SQLite ? QFileInfo(target.path).completeBaseName() : target.dbname;
    return QDir(dataDir).filePath(name + QStringLiteral("-reports")) + QLatin1Char('/');
}

bool copyReportFolder(const QString &from, const QString &to, QString *error)
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const QDir source(from);
    if (!source.exists())
        return fail(QStringLiteral("The report folder %1 does not exist.").arg(from));
    if (!QDir().mkpath(to))
        return fail(QStringLiteral("The report folder %1 cannot be made.").arg(to));
    const QDir target(to);
    // Only plain files at the top of the source are listed, not subfolders. A file already present
    // in the destination is skipped, so a second call copies only what is new. The first file that
    // cannot be read or written stops the loop, and the files copied before it stay.
    for (const QString &name : source.entryList(QDir::Files)) {
        const QString copy = target.filePath(name);
        if (QFileInfo::exists(copy))
            continue;
        QFile file(source.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("%1 cannot be copied to %2: %3").arg(file.fileName(), to, file.errorString()));
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return fail(QStringLiteral("%1 cannot be copied to %2: %3").arg(file.fileName(), to, file.errorString()));
        QString why;
        if (!WholeFile::write(copy, bytes, &why))
            return fail(QStringLiteral("%1 cannot be copied to %2: %3").arg(file.fileName(), to, why));
        // The copy keeps the source's permissions plus owner read and write, so a read-only
        // template gives a copy its owner can change.
        QFile::setPermissions(copy, file.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return true;
}

bool setReportPath(const QString &folder, QString *error)
{
    // No WHERE clause: every Config row gets the folder, even one that already has one, unlike
    // ensureReportPath.
    const Result r = exec(SqlText(QStringLiteral("UPDATE Config SET RptPath = ?"), {folder}));
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

bool storeReportTemplate(const QString &fileName, const QByteArray &data, QString *error)
{
    // The note is the name without its last four characters, so "Salary.fr3" gives "Salary".
    const QString note = fileName.left(fileName.size() - 4);
    QString readError;
    const QVariant id = scalar(SqlText(QStringLiteral("SELECT ID FROM Reports WHERE Name = ?"), {fileName}), &readError);
    // The read error is tested rather than id, because a name with no row gives an invalid id
    // without any error.
    if (!readError.isEmpty()) {
        if (error)
            *error = readError;
        return false;
    }
    // A template already stored under the same Name is rewritten in place and keeps its
    // InitialName; a new one gets InitialName equal to its name.
    const Result r =
        id.isValid() && !id.isNull()
            ? exec(SqlText(QStringLiteral("UPDATE Reports SET Name = ?, Note = ?, Data = ? WHERE ID = ?"),
                           {fileName, note, data, id}))
            : insert(SqlText(QStringLiteral("INSERT INTO Reports (Name, InitialName, Note, Data) VALUES (?, ?, ?, ?)"),
                             {fileName, fileName, note, data}));
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

bool isReportTemplate(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".fr3"), Qt::CaseInsensitive) ||
           fileName.endsWith(QLatin1String(".fr4"), Qt::CaseInsensitive);
}

bool registerReportTemplates(const QString &folder, int *stored, QString *error)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        if (error)
            *error = QStringLiteral("The report folder %1 does not exist.").arg(folder);
        return false;
    }
    // Every template is read into memory before anything is stored, so an unreadable file fails
    // the call with nothing written. The files are then stored in name order in one transaction.
    // *stored is set only on success, to 0 for a folder without templates.
    QList<std::pair<QString, QByteArray>> templates;
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        if (!isReportTemplate(name))
            continue;
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
            return false;
        }
        QByteArray data = file.readAll();
        if (file.error() != QFile::NoError) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
            return false;
        }
        templates.append({name, std::move(data)});
    }
    const bool ok = inTransaction(error, [&] {
        for (const auto &[name, data] : templates)
            if (!storeReportTemplate(name, data, error))
                return false;
        return true;
    });
    if (ok && stored)
        *stored = int(templates.size());
    return ok;
}

} // namespace Db::Admin
