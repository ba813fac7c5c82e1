// The program side of the PunchSafety tests: reads one terminal through the reading dialog, or
// imports one record file, as an operator would, and stops for good at one point of it, where
// the test kills it.
//   punch_safety_child --db DATABASE --stop fetching|given-back|writing|committed
//                      (--read MACHINE | --import FILE)
// Prints "stopped POINT" when it stops there, and "finished" when it ran through (the point was
// never reached). The data and simulator folders come from HR_DATA_DIR and HR_TERMINAL_SIM_DIR.
#include "BasSecurity.h"
#include "Db.h"
#include "FrmReader.h"
#include "NumericLocale.h"
#include "PunchStage.h"
#include "RecordImport.h"
#include "ServerObjects.h"
#include "Settings.h"
#include "TestLogin.h"
#include "TestPrompter.h"

#include <QApplication>
#include <QThread>
#include <QTreeWidget>
#include <cstdio>

int main(int argc, char **argv)
{
    Settings::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    // What is written to files never follows the office's locale: LC_NUMERIC stays "C" (NumericLocale.h).
    NumericLocale::keepC();
    Db::ServerObjects::install();
    QString database, stop, importFile;
    int machine = 0;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--db"))
            database = args[i + 1];
        else if (args[i] == QLatin1String("--stop"))
            stop = args[i + 1];
        else if (args[i] == QLatin1String("--read"))
            machine = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--import"))
            importFile = args[i + 1];
    }
    if (database.isEmpty() || (machine == 0 && importFile.isEmpty())) {
        std::fprintf(stderr, "usage: punch_safety_child --db DATABASE --stop POINT (--read MACHINE | --import FILE)\n");
        return 2;
    }
    Db::setTarget(Db::DbTarget::parse(database, Settings::defaultDbUser()));
    PunchStage::setHook([stop](PunchStage::Point point) {
        if (stop != QLatin1String(PunchStage::name(point)))
            return;
        std::printf("stopped %s\n", PunchStage::name(point));
        std::fflush(stdout);
        for (;;)
            QThread::sleep(60);
    });

    TestPrompter prompter; // every message answered at once
    TestLogin::logIn({.id = 7, .name = QStringLiteral("Operator Seven"), .rights = {5, 23}});
    if (!importFile.isEmpty()) {
        RecordImport::importFile(importFile);
    } else {
        FrmReader reader;
        if (!reader.Load())
            return 1;
        for (int i = 0; i < reader.LV->topLevelItemCount(); ++i)
            if (reader.LV->topLevelItem(i)->data(0, Qt::UserRole).toInt() == machine)
                reader.LV->setCurrentItem(reader.LV->topLevelItem(i));
        reader.Reading();
    }
    for (const QString &text : prompter.texts())
        std::fprintf(stderr, "punch_safety_child: %s\n", qPrintable(text));
    std::printf("finished\n");
    return 0;
}
