#include "UrlOpener.h"
#include "FailureLog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace {

UrlOpener *g_opener = nullptr;

// xdg-open's exit codes: 3 "a required tool could not be found" (no method available for
// opening the address), 4 "the action failed" (the desktop's opener found nothing to run).
constexpr int XdgToolMissing = 3;
constexpr int XdgActionFailed = 4;

} // namespace

UrlOpener::Outcome DesktopOpener::open(const QUrl &url)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!launcher.isEmpty()) {
        auto *process = new QProcess(QCoreApplication::instance());
        process->setProgram(launcher);
        process->setArguments({url.toString(QUrl::FullyEncoded)});
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start();
        if (!process->waitForStarted(m_waitMs)) {
            Log::failure(QStringLiteral("opening %1").arg(url.toString()), process->errorString());
            delete process;
            return Outcome::NoProgram;
        }
        if (!process->waitForFinished(m_waitMs)) {
            // The program runs in the launcher's place: it is left running, and the launcher's
            // object goes when it ends.
            QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
            return Outcome::Opened;
        }
        const int code = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
        delete process;
        if (code == 0)
            return Outcome::Opened;
        Log::failure(QStringLiteral("opening %1").arg(url.toString()),
                     QStringLiteral("xdg-open ended with %1").arg(QString::number(code)));
        return code == XdgToolMissing || code == XdgActionFailed ? Outcome::NoProgram : Outcome::Failed;
    }
#endif
    // Qt says false when it found no program to hand the address to.
    return QDesktopServices::openUrl(url) ? Outcome::Opened : Outcome::NoProgram;
}

UrlOpener &urlOpener()
{
    static DesktopOpener desktop;
    return g_opener ? *g_opener : desktop;
}

void setUrlOpener(UrlOpener *opener)
{
    g_opener = opener;
}
