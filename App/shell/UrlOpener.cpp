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

void DesktopOpener::open(const QUrl &url, Done done)
{
    const auto tell = [done](Outcome o) {
        if (done)
            done(o);
    };
    // An answer that comes while the program ends (the launcher killed as the application object
    // goes) is dropped: nothing may be shown then.
    const auto tellLate = [tell](Outcome o) {
        if (!QCoreApplication::closingDown() && QCoreApplication::instance())
            tell(o);
    };
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!launcher.isEmpty()) {
        // Nothing here waits: the window stays alive while the launcher looks for a program, and
        // its answer is taken whenever it ends. The process object goes when it has answered.
        auto *process = new QProcess(QCoreApplication::instance());
        process->setProgram(launcher);
        process->setArguments({url.toString(QUrl::FullyEncoded)});
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        // Once the program is on its way out the launcher's answer concerns no one: it is cut off
        // here, before the application object deletes the process (which kills the launcher and
        // reports it as ended).
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, process,
                         [process] { QObject::disconnect(process, nullptr, nullptr, nullptr); });
        const QString what = QStringLiteral("opening %1").arg(url.toString());
        QObject::connect(process, &QProcess::errorOccurred, process, [process, tell = tellLate, what](QProcess::ProcessError e) {
            if (e != QProcess::FailedToStart)
                return; // a crash ends in finished() too
            Log::failure(what, process->errorString());
            process->deleteLater();
            tell(Outcome::NoProgram);
        });
        QObject::connect(process, &QProcess::finished, process,
                         [process, tell = tellLate, what](int exitCode, QProcess::ExitStatus status) {
                             process->deleteLater();
                             const int code = status == QProcess::NormalExit ? exitCode : -1;
                             if (code == 0) {
                                 tell(Outcome::Opened);
                                 return;
                             }
                             Log::failure(what, QStringLiteral("xdg-open ended with %1").arg(QString::number(code)));
                             tell(code == XdgToolMissing || code == XdgActionFailed ? Outcome::NoProgram : Outcome::Failed);
                         });
        process->start();
        return;
    }
#endif
    // Qt says false when it found no program to hand the address to.
    tell(QDesktopServices::openUrl(url) ? Outcome::Opened : Outcome::NoProgram);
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
