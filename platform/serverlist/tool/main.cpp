// hr-serverlist: the workstation's server list from the command line.
//   hr-serverlist list
//   hr-serverlist ensure-default IP NAME
// The file is the one the HR programs read (HR_SERVER_LIST, else local.dat in the user's
// configuration folder for the system); --file PATH names another.
#include "FailureLog.h"
#include "NumericLocale.h"
#include "ServerList.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

const char *usageText()
{
    return "usage: hr-serverlist [--file PATH] list\n"
           "       hr-serverlist [--file PATH] ensure-default IP NAME\n"
           "       hr-serverlist --help\n"
           "IP is the server and the catalog joined by \"-\" (sqlite-FILE or HOST[:PORT]-DATABASE).\n"
           "Only a server list (or a new or empty file) is written; any other file is refused.\n";
}

int usage()
{
    std::fputs(usageText(), stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // What is written to files never follows the office's locale: LC_NUMERIC stays "C" (NumericLocale.h).
    NumericLocale::keepC();
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    QString path = ServerList::filePath(ServerList::Location::UserConfig);
    if (args.size() >= 2 && args[0] == QLatin1String("--file")) {
        path = args[1];
        args = args.mid(2);
    }
    if (args.isEmpty())
        return usage();
    ServerList::Store store(path);
    QString error;
    if (args[0] == QLatin1String("list") && args.size() == 1) {
        const auto entries = store.list(&error);
        if (!entries) {
            Log::failure(QStringLiteral("hr-serverlist"), error);
            return 1;
        }
        for (const auto &e : *entries)
            std::printf("%d\t%s\t%s%s\n", e.id, qPrintable(e.ip), qPrintable(e.name), e.isDefault ? "\t(default)" : "");
        return 0;
    }
    if (args[0] == QLatin1String("ensure-default") && args.size() == 3) {
        if (!ServerList::splitAddress(args[1])) {
            Log::failure(QStringLiteral("hr-serverlist"),
                         QStringLiteral("the address \"%1\" holds no \"-\" between the server and the catalog").arg(args[1]));
            return 1;
        }
        const auto id = store.ensureDefault(args[1], args[2], &error);
        if (!id) {
            Log::failure(QStringLiteral("hr-serverlist"), error);
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
        return 0;
    }
    return usage();
}
