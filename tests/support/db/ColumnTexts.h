#pragma once

// What a query reads, as the tests compare it: one column of its rows as texts.
#include "Db.h"

#include <QStringList>
#include <gtest/gtest.h>

// The values of the named column (the first when none is named) of the rows that sql reads, as
// texts, in the rows' order. A query that fails fails the test, saying why, and gives no rows.
inline QStringList columnTexts(const Db::SqlText &sql, const char *name = nullptr)
{
    Db::Recordset rs;
    QString error;
    EXPECT_TRUE(Db::query(sql, rs, &error)) << qPrintable(sql.text) << ": " << qPrintable(error);
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << (name ? rs.value(r, QString::fromLatin1(name)) : rs.value(r, 0)).toString();
    return out;
}
