#include "AttendanceViewerLogic.h"

#include <gtest/gtest.h>

using namespace AttendanceViewerLogic;

TEST(AttendanceViewerLogicTest, RecordQueryBindsTheIntervalUpToTheNextMidnight)
{
    const Db::SqlText sql = recordQuery({12, 40}, QDate(2011, 9, 1), QDate(2011, 9, 30));
    EXPECT_TRUE(sql.text.contains(QStringLiteral("EmployeeID IN (12,40)")));
    EXPECT_TRUE(sql.text.contains(QStringLiteral("Time >= ? AND Time < ?")));
    EXPECT_EQ(sql.params, (QVariantList{QDate(2011, 9, 1), QDate(2011, 10, 1)}));
}
