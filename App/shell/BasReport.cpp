/*
 * Runs report templates against database rows and stores uploaded templates. RunReport fills a
 * temporary table and reads it back inside one transaction. It then finds the template by a
 * case-insensitive name, feeds it the rows and the logo, and opens a preview. The report object it
 * builds stays reachable through ReportObject. g_mutex guards the local folder setting and that
 * last report.
 */
#include "BasReport.h"
#include "BasData.h"
#include "BasMain.h"
#include "Clock.h"
#include "Db.h"
#include "Edition.h"
#include "Engine.h"
#include "Prompter.h"
#include "Report.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <cstdio>
#include <mutex>

namespace BasReport {

// Consulted only in the isCorlanth() edition; it is atomic, so any thread may set it.
std::atomic<bool> ReadReportsLocally{false};

namespace {

QMutex g_mutex;
QString g_localFolder;
std::shared_ptr<Reports::Report> g_last;

void note(const QString &text)
{
    std::fprintf(stderr, "report: %s\n", qPrintable(text));
}

// The save-as-PDF prompt is installed once per process, the first time a report runs.
void installSaveAsker()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Reports::setSaveFileAsker([](const QString &suggested) {
            return prompter().saveFileName(QStringLiteral("Save as PDF"), suggested, QStringLiteral("PDF (*.pdf)"));
        });
    });
}

} // namespace

QString LocalReportFolder()
{
    QMutexLocker lock(&g_mutex);
    // An empty setting means the Reports folder beside the executable, trailing slash included.
    if (!g_localFolder.isEmpty())
        return g_localFolder;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/");
}

void SetLocalReportFolder(const QString &folder)
{
    QMutexLocker lock(&g_mutex);
    g_localFolder = folder;
}

std::shared_ptr<Reports::Report> ReportObject()
{
    QMutexLocker lock(&g_mutex);
    return g_last;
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
    // The exact name is tried first. Only on a miss is the listing walked, hidden files included,
    // and the first name that is equal ignoring case wins.
    if (QFileInfo(dir.filePath(fileName)).isFile())
        return dir.filePath(fileName);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &f : files)
        if (f.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    return QString();
}

void RunReport(const QString &templ, const QString &selectList, const QString &source, const Db::SqlText &where)
{
    installSaveAsker();
    const QString failure = BasMain::LangText(QStringLiteral("Relatorio faliou.\nPor favor tenta novamente."),
                                              QStringLiteral("Requested report failed.\nPlease try again."));

    // RptTmp is a temporary table of this thread's connection: two workstations (or two
    // threads) printing at once never see each other's rows. Rebuilt and read back in one
    // transaction, in the caller's order.
    const Db::SqlText query = Db::SqlText(selectList + QStringLiteral(" FROM ") + source + QLatin1Char(' ')) + where;

    Reports::DataSet rows;
    {
        Db::Transaction tx;
        if (!tx.isActive()) {
            BasData::ShowSqlFailure(tx.error());
            MsgBox(failure, MsgIcon::Exclamation);
            return;
        }
        Db::Recordset rs;
        // fillTempTable fills RptTmp from the query and returns its rows in rs, all inside tx.
        const auto fill = [&](QString *error) { return Db::dialect().fillTempTable(QStringLiteral("RptTmp"), query, rs, error); };
        if (!BasData::ExecuteProcedure(fill, true)) {
            note(QStringLiteral("%1: the rows cannot be selected").arg(templ));
            MsgBox(failure, MsgIcon::Exclamation);
            return;
        }
        // The rows are copied out only after the commit succeeds, so a failed commit prints
        // nothing.
        if (!tx.commit()) {
            BasData::ShowSqlFailure(tx.error());
            MsgBox(failure, MsgIcon::Exclamation);
            return;
        }
        rows.fields = rs.fields();
        rows.rows = rs.rows();
    }

    // Pending events are processed only on the main thread, so the window can repaint before the
    // template loads; other threads skip this.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents();

    // The report is published as the last one before it loads, so ReportObject returns it even
    // when loading fails below.
    auto report = std::make_shared<Reports::Report>();
    {
        QMutexLocker lock(&g_mutex);
        g_last = report;
    }
    // Corlanth may read its templates from the program folder; the logo always comes from the
    // report folder.
    const QString folder = (isCorlanth() && ReadReportsLocally.load()) ? LocalReportFolder() : BasData::ReportPath;
    const QString path = FindFileNoCase(folder, templ);
    QString error;
    // A missing or unloadable template only writes a note to stderr; the operator sees no message.
    if (path.isEmpty()) {
        note(QStringLiteral("template \"%1\" is not in the folder \"%2\"").arg(templ, folder));
        return;
    }
    if (!report->loadFromFile(path, &error)) {
        note(QStringLiteral("the template cannot be loaded: %1").arg(error));
        return;
    }
    // A template without the HRDB data component still previews, with no rows.
    if (!report->setData(QStringLiteral("HRDB"), rows))
        note(QStringLiteral("%1 has no data component HRDB; it prints without rows").arg(path));
    const QString logoPath = FindFileNoCase(BasData::ReportPath, QStringLiteral("LOGO.JPG"));
    // A missing logo file and an unreadable one both leave logo null, and printing goes on either
    // way.
    const QImage logo = logoPath.isEmpty() ? QImage() : QImage(logoPath);
    if (logo.isNull())
        note(QStringLiteral("no logo LOGO.JPG in the report folder \"%1\"").arg(BasData::ReportPath));
    else if (!report->setPicture(QStringLiteral("Picture1"), logo))
        note(QStringLiteral("%1 has no picture Picture1 for the logo").arg(path));
    // The print time is taken from appClock(), not read from the system directly.
    report->setPrintDateTime(appClock().now());
    report->showPreview();
}

bool UploadReport(const QString &filePath, const QString &fileName)
{
    // The upload is refused in the isCorlanth() edition before any file is read.
    if (isCorlanth()) {
        MsgBox(QStringLiteral("Não está pronto."), MsgIcon::Information);
        return false;
    }
    auto failed = [](const QString &why) {
        std::fprintf(stderr, "report: upload failed: %s\n", qPrintable(why));
        MsgBox(why, MsgIcon::Critical);
        return false;
    };
    // The last four characters are treated as the extension and cut from the note, so the name
    // needs at least four.
    if (fileName.size() < 4)
        return failed(QStringLiteral("The file name \"%1\" is too short for a report template.").arg(fileName));
    QFile f(filePath);
    if (!f.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("%1: %2").arg(filePath, f.errorString()));
    const QByteArray data = f.readAll();
    if (f.error() != QFile::NoError)
        return failed(QStringLiteral("%1: %2").arg(filePath, f.errorString()));
    // For example, "Salary.fr3" gives the note "Salary".
    const QString noteText = fileName.left(fileName.size() - 4);

    Db::Transaction tx;
    if (!tx.isActive())
        return failed(tx.error());
    QString error;
    // An existing row with this name is overwritten and keeps its ID and InitialName; otherwise a
    // new row is inserted whose InitialName is the name. The lookup and the write share one
    // transaction, so they commit together.
    const QVariant id = Db::scalar(Db::SqlText(QStringLiteral("SELECT ID FROM Reports WHERE Name = ?"), {fileName}), &error);
    // A failed lookup fills error. A missing row leaves error empty and id invalid or null, which
    // leads to the insert.
    if (!error.isEmpty())
        return failed(error);
    Db::Result r;
    if (id.isValid() && !id.isNull()) {
        r = Db::exec(Db::SqlText(QStringLiteral("UPDATE Reports SET Name = ?, Note = ?, Data = ? WHERE ID = ?"),
                                 {fileName, noteText, data, id}));
    } else {
        r = Db::insert(Db::SqlText(QStringLiteral("INSERT INTO Reports (Name, InitialName, Note, Data) VALUES (?, ?, ?, ?)"),
                                   {fileName, fileName, noteText, data}));
    }
    if (!r.ok)
        return failed(r.error);
    if (!tx.commit())
        return failed(tx.error());
    return true;
}

} // namespace BasReport
