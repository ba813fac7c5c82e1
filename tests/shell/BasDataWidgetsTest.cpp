/*
 * Checks how FindItemDataIndex matches a value against combo box item data. When items share data,
 * the first index wins. Strings with a leading number, or a number in spaces, match by that
 * number. Null, blank or unmatched values give -1.
 */
#include "BasDataWidgets.h"

#include <QComboBox>
#include <gtest/gtest.h>

using namespace BasData;

TEST(DataAccess, FindItemDataIndex)
{
    QComboBox combo;
    EXPECT_EQ(FindItemDataIndex(&combo, 1), -1); // empty list
    combo.addItem(QStringLiteral("a"), 5);
    combo.addItem(QStringLiteral("b"), 12);
    combo.addItem(QStringLiteral("c"), 12);
    const struct {
        QVariant value;
        int index;
    } cases[] = {
        {QStringLiteral("12abc"), 1},
        {12, 1},
        {QStringLiteral(" 5 "), 0},
        {QStringLiteral(""), -1},
        {QStringLiteral("   "), -1},
        {QVariant(), -1},
        {QVariant(QMetaType(QMetaType::Int)), -1},
        {7, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindItemDataIndex(&combo, c.value), c.index) << qPrintable(c.value.toString());
}
