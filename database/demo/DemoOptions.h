#pragma once

#include <QByteArray>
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
    // The company's logo, stored in its row: the picture the demonstration's report folder holds
    // as LOGO.JPG, so that the row and the file the printouts show agree. Empty: none.
    QByteArray logo;
};

} // namespace Db::Demo
