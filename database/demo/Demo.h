#pragma once

#include <QDate>
#include <QString>

// Deterministic demonstration data of a plausible company: the same seed and reference date give
// the same rows on either engine.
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

// Fills a database that holds no branches and no employees yet, in one transaction.
bool generate(const Options &options, QString *error);

} // namespace Db::Demo
