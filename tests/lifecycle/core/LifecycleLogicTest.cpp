// The leave rules and the category list's texts, without a database.
#include "LifecycleLogic.h"
#include "LeaveLogic.h"

#include <QDateTime>
#include <QVariant>
#include <gtest/gtest.h>

// From 10 March each count yields from plus whole days less one: "5" gives 14 March, and "2.5"
// drops its fraction to 2, giving 11 March. Blank, zero, "abc" and "0.5" all give 9 March, the day
// before from. "  30 dias" reads 30 and gives 8 April, "1 0" reads 10, "3,5" reads 3 and "22."
// reads 22.
TEST(LeaveLogicTest, ToDateIsFromPlusTheWholeDaysLessOne)
{
    const QDate from(2025, 3, 10);
    const struct {
        const char *days;
        QDate to;
    } cases[] = {
        {"5", QDate(2025, 3, 14)},   {"2.5", QDate(2025, 3, 11)},      {"", QDate(2025, 3, 9)},     {"0", QDate(2025, 3, 9)},
        {"abc", QDate(2025, 3, 9)},  {"  30 dias", QDate(2025, 4, 8)}, {"1", QDate(2025, 3, 10)},   {"0.5", QDate(2025, 3, 9)},
        {"22.", QDate(2025, 3, 31)}, {"3,5", QDate(2025, 3, 12)},      {"1 0", QDate(2025, 3, 19)}, {"+2.5", QDate(2025, 3, 11)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Leave::toDateFor(from, QString::fromUtf8(c.days)), c.to) << '"' << c.days << '"';
}

// Types 1 to 3 map to a history type and a template. Types 4 and 5 have a template but history
// type 0, and types 6 and 0 get neither.
TEST(LeaveLogicTest, TypesMapToHistoryAndTemplates)
{
    const struct {
        int type;
        int history;
        const char *templ;
    } cases[] = {
        {1, 16, "Despensa.fr3"},
        {2, 15, "Guia de feria.fr3"},
        {3, 14, "Guia medica.fr3"},
        {4, 0, "DECLARACAO.fr3"},
        {5, 0, "CERTIFICADO DE TRABALHO.fr3"},
        {6, 0, ""},
        {0, 0, ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Leave::historyTypeFor(c.type), c.history) << c.type;
        EXPECT_EQ(Leave::templateFor(c.type), QString::fromUtf8(c.templ)) << c.type;
    }
    // The seconds are dropped and the day comes first, so 08:00:42 on 10 March prints as
    // 10/03/2025 08:00.
    EXPECT_EQ(Leave::dateTimeText(QDateTime(QDate(2025, 3, 10), QTime(8, 0, 42))), QStringLiteral("10/03/2025 08:00"));
}

// The name is cut or padded with blanks to 30 characters, then the salary follows with no trailing
// zeros. A long name keeps "...Pr" as its thirtieth character before 185000.5. A null base prints
// 0, and the text "450000.00" prints 450000.
TEST(FrmChangeCategoryText, ItemTextPadsOrCutsTheNameAndWritesTheSalaryPlainly)
{
    struct Case {
        const char *name;
        QVariant base;
        const char *text;
    };
    const Case cases[] = {
        {"Técnico de Recursos Humanos Principal", QVariant(185000.50), "Técnico de Recursos Humanos Pr185000.5"},
        {"Caixa", QVariant(2000), "Caixa                         2000"},
        {"Estagiario", QVariant(), "Estagiario                    0"},
        {"Gerente", QVariant(QStringLiteral("450000.00")), "Gerente                       450000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Lifecycle::categoryItemText(QString::fromUtf8(c.name), c.base), QString::fromUtf8(c.text)) << c.name;
}
