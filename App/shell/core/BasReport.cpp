#include "BasReport.h"
#include "Admin.h"
#include "BasData.h"
#include "BasMain.h"
#include "Db.h"
#include "Edition.h"
#include "FailureLog.h"
#include "Prompter.h"
#include "TextChoice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace BasReport {

std::atomic<bool> ReadReportsLocally{false};

namespace {

QMutex g_mutex;
QString g_localFolder;

void note(const QString &text)
{
    Log::failure(QStringLiteral("report"), text);
}

} // namespace

QString LocalReportFolder()
{
    QMutexLocker lock(&g_mutex);
    if (!g_localFolder.isEmpty())
        return g_localFolder;
    return LocalReportFolderOf(QCoreApplication::applicationDirPath());
}

QString LocalReportFolderOf(const QString &programFolder)
{
    const QDir dir(programFolder);
    const QString beside = dir.filePath(QStringLiteral("Reports"));
    if (QFileInfo(beside).isDir())
        return beside + QLatin1Char('/');
    // Installed programs keep the report folder under the data folder of the installation.
    const QString installed = QDir::cleanPath(dir.filePath(QStringLiteral(HR_REPORTS_FROM_PROGRAMS)));
    if (QFileInfo(installed).isDir())
        return installed + QLatin1Char('/');
    return beside + QLatin1Char('/');
}

void SetLocalReportFolder(const QString &folder)
{
    QMutexLocker lock(&g_mutex);
    g_localFolder = folder;
}

QString FindFileNoCase(const QString &folder, const QString &fileName)
{
    if (folder.isEmpty() || fileName.isEmpty())
        return QString();
    const QDir dir(folder);
    if (!dir.exists())
        return QString();
    // A name is a name: nothing that walks out of the folder.
    if (fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return QString();
    if (QFileInfo(dir.filePath(fileName)).isFile())
        return dir.filePath(fileName);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &f : files)
        if (f.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    return QString();
}

bool SelectReportRows(const QString &templ, const QString &selectList, const QString &source, const Db::SqlText &where,
                      Db::Recordset &rows)
{
    const QString failure = chooseText({.portuguese = "Relatorio faliou.\nPor favor tenta novamente.",
                                        .english = "Requested report failed.\nPlease try again."});

    // RptTmp is a temporary table of this thread's connection: two workstations (or two
    // threads) printing at once never see each other's rows. Rebuilt and read back in one
    // transaction, in the caller's order.
    const Db::SqlText query = Db::SqlText(selectList + QStringLiteral(" FROM ") + source + QLatin1Char(' ')) + where;

    Db::Recordset rs;
    const auto fill = [&](QString *error) { return Db::dialect().fillTempTable(QStringLiteral("RptTmp"), query, rs, error); };
    // ExecuteProcedure runs the fill in its own transaction and shows its failures (the fill's,
    // the transaction's begin and commit).
    if (!BasData::ExecuteProcedure(fill, true)) {
        note(QStringLiteral("%1: the rows cannot be selected").arg(templ));
        MsgBox(failure, MsgIcon::Exclamation);
        return false;
    }
    rows = std::move(rs);
    return true;
}

bool ReadExportRows(const Db::SqlText &sql, Db::Recordset &rows, QString *error)
{
    return Db::query(sql, rows, error);
}

bool UploadReport(const QString &filePath, const QString &fileName)
{
    if (isCorlanth()) {
        MsgBox(QStringLiteral("Não está pronto."), MsgIcon::Information);
        return false;
    }
    auto failed = [](const QString &why) {
        Log::failure(QStringLiteral("report"), QStringLiteral("upload failed: %1").arg(why));
        MsgBox(why, MsgIcon::Critical);
        return false;
    };
    if (fileName.size() < 4)
        return failed(QStringLiteral("The file name \"%1\" is too short for a report template.").arg(fileName));
    QFile f(filePath);
    if (!f.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("%1: %2").arg(filePath, f.errorString()));
    const QByteArray data = f.readAll();
    if (f.error() != QFile::NoError)
        return failed(QStringLiteral("%1: %2").arg(filePath, f.errorString()));
    QString error;
    const bool stored = Db::inTransaction(&error, [&] { return Db::Admin::storeReportTemplate(fileName, data, &error); });
    return stored || failed(error);
}

} // namespace BasReport
