// The main of every test executable with windows: an offscreen application, a fixed locale, the
// database's own functions on every SQLite connection and the fitting of list columns and dialog
// widths (as the programs have them), GoogleTest.
#include "CaptionFit.h"
#include "ColumnFit.h"
#include "NumericLocale.h"
#include "ServerObjects.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale::c());
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // What is written to files never follows the office's locale: LC_NUMERIC stays "C" (NumericLocale.h).
    NumericLocale::keepC();
    Db::ServerObjects::install();
    ColumnFit::install();
    CaptionFit::install();
    return RUN_ALL_TESTS();
}
