// The main of every test executable without windows: a QtCore application, a fixed locale, the
// database's own functions on every SQLite connection (as the programs have them), GoogleTest.
#include "NumericLocale.h"
#include "ServerObjects.h"

#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QLocale::setDefault(QLocale::c());
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    // What is written to files never follows the office's locale: LC_NUMERIC stays "C" (NumericLocale.h).
    NumericLocale::keepC();
    Db::ServerObjects::install();
    return RUN_ALL_TESTS();
}
