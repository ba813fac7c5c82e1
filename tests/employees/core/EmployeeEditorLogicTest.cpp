#include "EmployeeEditorLogic.h"

#include <gtest/gtest.h>

// The employee number is a whole number as typed (the boxes of amounts read through TypedNumber).
TEST(EmployeeEditorLogic, TheEmployeeNumberIsAWholeTypedNumber)
{
    EXPECT_EQ(EmpEdit::typedNumber(QStringLiteral(" 57 ")), 57);
    EXPECT_EQ(EmpEdit::typedNumber(QStringLiteral("12.5")), 0);
}
