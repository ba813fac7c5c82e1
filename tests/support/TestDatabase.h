#pragma once

#include "DbTarget.h"

#include <gtest/gtest.h>
#include <QString>
#include <vector>

// Database tests run on both engines: a fresh SQLite file and, when HR_TEST_PG names a
// PostgreSQL server, a fresh database there. Each test starts from a copy of a migrated
// template that already holds user 1 (password TestDatabase::AdminPassword).
namespace TestDatabase {

inline constexpr const char *AdminPassword = "admin-secret";

std::vector<Db::Engine> engines();
std::string engineName(const testing::TestParamInfo<Db::Engine> &info);

// A fresh database for one test; made the current target. Empty when it cannot be made
// (error says why).
Db::DbTarget create(Db::Engine engine, QString *error);
void drop(const Db::DbTarget &target);

// Skips when PostgreSQL is not configured, unless HR_REQUIRE_PG is set.
bool postgresAvailable();

} // namespace TestDatabase

// Base fixture: SetUp makes a fresh database the current target, TearDown drops it.
class DbTest : public testing::TestWithParam<Db::Engine> {
protected:
    void SetUp() override;
    void TearDown() override;
    bool isPostgres() const { return GetParam() == Db::Engine::PostgreSQL; }
    Db::DbTarget m_target;
};

#define HR_INSTANTIATE_ENGINES(Fixture) \
    INSTANTIATE_TEST_SUITE_P(Engines, Fixture, testing::ValuesIn(TestDatabase::engines()), TestDatabase::engineName)
