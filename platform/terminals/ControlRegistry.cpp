/*
 * Keeps ProgID factories in a private hash keyed by the lower-cased ProgID, with the original
 * spelling stored beside each factory for listing. loadPlugins scans a folder and reads each
 * plug-in's metadata without loading it. For each ProgID it registers a factory that loads the
 * plug-in only when create() runs. installed() builds a registry from the driver folder, which is
 * taken from the environment or from beside the library holding this code. Copies duplicate the
 * private map, so registries never share entries.
 */
#include "ControlRegistry.h"
#include "TerminalDriverPlugin.h"

#include "FailureLog.h"
#include "Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <dlfcn.h>

namespace Terminals {

namespace {

// hr-office/terminal-drivers beside the file that holds this code: the library it is linked into
// (libcorvane), so that an installation under any prefix, or moved after installing, finds its
// own drivers.
QString driverFolderBesideLibrary()
{
    Dl_info info{};
    // dladdr on a function of this file gives the path of the shared object that contains it. On
    // failure the folder is empty, so loadPlugins adds nothing unless HR_TERMINAL_DRIVERS names a
    // folder.
    if (dladdr(reinterpret_cast<const void *>(&driverFolderBesideLibrary), &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QStringLiteral("/hr-office/terminal-drivers");
}

} // namespace

class Q_DECL_HIDDEN ControlRegistryPrivate {
public:
    QHash<QString, std::pair<QString, ControlRegistry::Factory>> factories; // lower-case ProgID -> (ProgID, factory)
};

ControlRegistry::ControlRegistry() : d(std::make_unique<ControlRegistryPrivate>()) {}

ControlRegistry::ControlRegistry(const ControlRegistry &other) : d(std::make_unique<ControlRegistryPrivate>(*other.d)) {}

ControlRegistry &ControlRegistry::operator=(const ControlRegistry &other)
{
    // The self-assignment guard skips copying the map onto itself.
    if (this != &other)
        *d = *other.d;
    return *this;
}

ControlRegistry::~ControlRegistry() = default;

ControlRegistry ControlRegistry::installed()
{
    ControlRegistry registry;
    registry.loadPlugins(Settings::terminalDriverDir(driverFolderBesideLibrary()));
    return registry;
}

void ControlRegistry::add(const QString &progId, Factory factory)
{
    // insert replaces both the factory and the stored spelling. For example, adding "Foo.Bar"
    // after "foo.bar" leaves one entry listed as "Foo.Bar".
    d->factories.insert(progId.toLower(), {progId, std::move(factory)});
}

int ControlRegistry::loadPlugins(const QString &dir, QStringList *errors)
{
    if (dir.isEmpty())
        return 0;
    int added = 0;
    const QDir folder(dir);
    // Files are visited in name order. When two plug-ins name the same ProgID, the first file by
    // name keeps it, because later ones are skipped by the serves check.
    const QStringList files = folder.entryList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &name : files) {
        const QString path = folder.absoluteFilePath(name);
        if (!QLibrary::isLibrary(path))
            continue;
        // The metadata is read without loading the library.
        const QJsonObject meta = QPluginLoader(path).metaData();
        if (meta.value(QLatin1String("IID")).toString() != QLatin1String(TerminalDriverPlugin_iid)) {
            // Only a library with plug-in metadata of another IID is reported; an ordinary library
            // without metadata is skipped silently.
            if (errors && !meta.isEmpty())
                errors->append(QStringLiteral("%1: not a terminal driver plug-in").arg(name));
            continue;
        }
        const QJsonArray ids = meta.value(QLatin1String("MetaData")).toObject().value(QLatin1String("ProgIDs")).toArray();
        if (ids.isEmpty() && errors)
            errors->append(QStringLiteral("%1: names no ProgID").arg(name));
        for (const QJsonValue &id : ids) {
            const QString progId = id.toString().trimmed();
            // Unlike add, a ProgID already served keeps its existing factory, whether it came from
            // code or from an earlier file.
            if (progId.isEmpty() || serves(progId))
                continue;
            // The factory captures path and ProgID by value. Each create() makes a fresh
            // QPluginLoader for that path and asks its plug-in for a control of that ProgID.
            add(progId, [path, progId]() -> ControlPtr {
                QPluginLoader loader(path);
                auto *plugin = qobject_cast<TerminalDriverPlugin *>(loader.instance());
                if (!plugin) {
                    // The slot stays empty (calls through it raise 91); say why once per attempt.
                    Log::failure(QStringLiteral("terminal driver %1 for %2").arg(path, progId),
                                 QStringLiteral("did not load: %1").arg(loader.errorString()));
                    return nullptr;
                }
                return plugin->create(progId);
            });
            // The count is of ProgIDs, not files: a plug-in naming three new ProgIDs adds 3.
            ++added;
        }
    }
    return added;
}

bool ControlRegistry::serves(const QString &progId) const
{
    return d->factories.contains(progId.toLower());
}

QStringList ControlRegistry::progIds() const
{
    QStringList ids;
    for (const auto &entry : d->factories)
        ids.append(entry.first);
    // Hash order is unspecified, so the list is sorted, ignoring case.
    ids.sort(Qt::CaseInsensitive);
    return ids;
}

ControlPtr ControlRegistry::create(const QString &progId) const
{
    const auto it = d->factories.constFind(progId.toLower());
    // An entry holding an empty std::function is treated like an unknown ProgID.
    if (it == d->factories.cend() || !it->second)
        return nullptr;
    return it->second();
}

} // namespace Terminals
