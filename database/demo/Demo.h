#pragma once

#include "DemoOptions.h"

#include <QString>

// Deterministic demonstration data of a plausible company: the same seed and reference date give
// the same rows on either engine.
namespace Db::Demo {

// Fills a database that holds no branches and no employees yet, in one transaction.
bool generate(const Options &options, QString *error);

} // namespace Db::Demo
