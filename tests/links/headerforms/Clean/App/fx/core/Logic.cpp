// A core that includes only what runs without a screen: the check must pass it.
#include "Prompter.h"
#include <QString>
#include <QtCore/QDate>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QSqlDatabase>

int value() { return 1; }
