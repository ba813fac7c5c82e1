#pragma once

#include <QString>

// Deterministic demonstration data of a plausible company.
namespace Db::Demo {

struct Options {
    int employees = 120;
    unsigned seed = 1;
};

bool generate(const Options &options, QString *error);

} // namespace Db::Demo
