#pragma once

#include <QDate>
#include <QString>

namespace Db::Demo {

struct Options {
    int employees = 120;
    unsigned seed = 1;
    // The day the data is made for: attendance covers the two months before it. Invalid = today.
    QDate today;
    // Password of the demonstration operators; empty gives each a random one that nobody knows
    // (the administrator can set new ones).
    QString operatorPassword;
};

} // namespace Db::Demo
