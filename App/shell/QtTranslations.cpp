#include "QtTranslations.h"
#include "Edition.h"
#include "FailureLog.h"
#include "FileDialogs.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {

// Corlanth's Portuguese for what the program says in its own words below the windows (the report
// engine's preview and progress, the file dialogs) and for the few of Qt's texts that Qt's
// Portuguese file lacks (the file dialog's kinds of entry).
class ProgramTexts final : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *source, const char *, int) const override
    {
        static const QHash<QString, QString> texts{
            {QStringLiteral("Reports|Save as PDF"), QStringLiteral("Guardar como PDF")},
            {QStringLiteral("Reports|Cancel"), QStringLiteral("Cancelar")},
            {QStringLiteral("Reports|%1: %2 %3 of %4"), QStringLiteral("%1: %2 %3 de %4")},
            {QStringLiteral("Reports|page"), QStringLiteral("página")},
            {QStringLiteral("Reports|row"), QStringLiteral("linha")},
            {QStringLiteral("FileDialogs|%1 is in use by the program and cannot be chosen."),
             QStringLiteral("%1 está a ser usado pelo programa e não pode ser escolhido.")},
            {QStringLiteral("QAbstractFileIconProvider|Folder"), QStringLiteral("Pasta")},
            {QStringLiteral("QAbstractFileIconProvider|File Folder"), QStringLiteral("Pasta")},
            {QStringLiteral("QAbstractFileIconProvider|File"), QStringLiteral("Ficheiro")},
            {QStringLiteral("QAbstractFileIconProvider|Drive"), QStringLiteral("Unidade")},
            {QStringLiteral("QAbstractFileIconProvider|Shortcut"), QStringLiteral("Atalho")},
            {QStringLiteral("QAbstractFileIconProvider|Alias"), QStringLiteral("Atalho")},
            {QStringLiteral("QAbstractFileIconProvider|Unknown"), QStringLiteral("Desconhecido")},
        };
        if (!context || !source)
            return {};
        return texts.value(QString::fromUtf8(context) + QLatin1Char('|') + QString::fromUtf8(source));
    }
};

QPointer<QTranslator> g_translator;
QPointer<QTranslator> g_programTexts;

} // namespace

void removeQtTranslations()
{
    for (QPointer<QTranslator> *t : {&g_programTexts, &g_translator}) {
        if (!*t)
            continue;
        QCoreApplication::removeTranslator(*t);
        delete t->data();
    }
    FileDialogs::setShownLocale(QLocale::system());
}

bool installQtTranslations()
{
    removeQtTranslations();
    if (edition() != Edition::Corlanth || !QCoreApplication::instance())
        return false;
    // The program's own words below the windows, and the files' dates and sizes in the dialogs.
    g_programTexts = new ProgramTexts(QCoreApplication::instance());
    QCoreApplication::installTranslator(g_programTexts);
    FileDialogs::setShownLocale(QLocale(QLocale::Portuguese, QLocale::Angola));

    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *translator = new QTranslator(QCoreApplication::instance());
    // European Portuguese when Qt ships it, else the Brazilian one: the standard texts agree.
    for (const char *name : {"qtbase_pt_PT", "qtbase_pt", "qtbase_pt_BR"}) {
        if (translator->load(QString::fromLatin1(name), folder)) {
            // Installed after the program's texts, and so asked first: where both have a text, Qt's own wins.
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
