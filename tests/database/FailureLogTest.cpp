/*
 * Checks how Log::failureText joins a context and a message into one text: the context, a colon
 * and the message, each later line of the message indented by two spaces, one closing newline even
 * when the message already ends in one, and no prefix at all when the context is empty.
 */
#include "FailureLog.h"

#include <gtest/gtest.h>

TEST(FailureLogTest, OneFailureIsOneContextAndItsMessage)
{
    struct Case {
        const char *context;
        const char *message;
        const char *line;
    };
    const Case cases[] = {
        {"hr-report", "the query failed", "hr-report: the query failed\n"},
        {"database", "statement failed: no such table\nin: SELECT 1",
         "database: statement failed: no such table\n  in: SELECT 1\n"},
        // An engine's text often ends in a newline, and its lines keep their own indentation.
        {"database", "ERROR:  syntax error\nLINE 1: SELEC 1\n        ^\n",
         "database: ERROR:  syntax error\n  LINE 1: SELEC 1\n          ^\n"},
        {"", "a message without a context", "a message without a context\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Log::failureText(QString::fromUtf8(c.context), QString::fromUtf8(c.message)), QString::fromUtf8(c.line))
            << c.message;
}
