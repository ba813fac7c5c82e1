#pragma once

#include "DbTarget.h"

#include <QString>
#include <gtest/gtest.h>
#include <vector>

// Database tests run on both engines: a fresh SQLite file and a fresh database on the
// PostgreSQL server that HR_TEST_PG names. Without a usable server the PostgreSQL cases skip,
// saying why, or fail when HR_REQUIRE_PG is set. Each test starts from a copy of a migrated
// template that already holds user 1 (password TestDatabase::AdminPassword).
namespace TestDatabase {

inline constexpr const char *AdminPassword = "admin-secret";

std::vector<Db::Engine> engines();
std::string engineName(const testing::TestParamInfo<Db::Engine> &info);

// A fresh database for one test; made the current target. Empty when it cannot be made
// (error says why).
Db::DbTarget create(Db::Engine engine, QString *error);
// An empty database (no schema at all; an SQLite file that does not exist yet), made the
// current target, for tests that build or upgrade a schema themselves.
Db::DbTarget createEmpty(Db::Engine engine, QString *error);
void drop(const Db::DbTarget &target);
// The database as hrdb and hr-report take it on their command line.
QString commandLineTarget(const Db::DbTarget &target);

// Why PostgreSQL cannot be used in this run (HR_TEST_PG names no server, or the server does
// not answer); empty when it can.
QString postgresUnavailable();
// HR_REQUIRE_PG: a PostgreSQL that cannot be used fails the tests instead of skipping them.
bool postgresRequired();

} // namespace TestDatabase

// In a test body or SetUp: skips when PostgreSQL cannot be used, saying why, or fails when
// HR_REQUIRE_PG asks for it.
#define HR_NEED_POSTGRES()                                                                                                       \
    do {                                                                                                                         \
        const QString hrWhyNot = TestDatabase::postgresUnavailable();                                                            \
        if (!hrWhyNot.isEmpty()) {                                                                                               \
            if (TestDatabase::postgresRequired())                                                                                \
                FAIL() << qPrintable(hrWhyNot) << ", and HR_REQUIRE_PG asks for it";                                             \
            GTEST_SKIP() << qPrintable(hrWhyNot);                                                                                \
        }                                                                                                                        \
    } while (false)

// Base fixture: SetUp makes a fresh database the current target, TearDown drops it.
class DbTest : public testing::TestWithParam<Db::Engine> {
protected:
    void SetUp() override;
    void TearDown() override;
    Db::Engine engine() const { return GetParam(); }
    Db::DbTarget m_target;
};

#define HR_INSTANTIATE_ENGINES(Fixture)                                                                                          \
    INSTANTIATE_TEST_SUITE_P(Engines, Fixture, testing::ValuesIn(TestDatabase::engines()), TestDatabase::engineName)
