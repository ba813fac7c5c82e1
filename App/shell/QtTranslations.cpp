#include "QtTranslations.h"
#include "Edition.h"
#include "FailureLog.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {

QPointer<QTranslator> g_translator;

} // namespace

void removeQtTranslations()
{
    if (!g_translator)
        return;
    QCoreApplication::removeTranslator(g_translator);
    delete g_translator;
}

bool installQtTranslations()
{
    removeQtTranslations();
    if (edition() != Edition::Corlanth || !QCoreApplication::instance())
        return false;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *translator = new QTranslator(QCoreApplication::instance());
    // European Portuguese when Qt ships it, else the Brazilian one: the standard texts agree.
    for (const char *name : {"qtbase_pt_PT", "qtbase_pt", "qtbase_pt_BR"}) {
        if (translator->load(QString::fromLatin1(name), folder)) {
            QCoreApplication::installTranslator(translator);
            g_translator = translator;
            return true;
        }
    }
    Log::failure(
        QStringLiteral("translations"),
        QStringLiteral("Qt's Portuguese translations (qtbase_pt*.qm) are not in %1: Qt's own texts stay English").arg(folder));
    delete translator;
    return false;
}
