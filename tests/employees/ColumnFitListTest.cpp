// The employee list shows five-digit passes, dates and amounts whole in every font size.
#include "EmployeeFixture.h"
#include "EmployeeListLogic.h"
#include "TestPrompter.h"

#include <QApplication>

using namespace EmployeeList;

namespace {

class ColumnFit : public EmployeeFixture {};
HR_INSTANTIATE_ENGINES(ColumnFit);

// The font sizes the list's menu offers (size, bold).
const QList<QVariantList> FontSizes = {{9, false}, {11, false}, {13, true}};

// The width a cell of the list needs to show whole in the list's present font.
int neededWidth(const FrmEmployee &w, const QModelIndex &i)
{
    QStyleOptionViewItem option;
    option.initFrom(w.LV);
    option.font = w.LV->font();
    option.fontMetrics = QFontMetrics(option.font);
    return w.LV->itemDelegateForIndex(i)->sizeHint(option, i).width() + 1;
}

TEST_P(ColumnFit, TheEmployeeListShowsNumbersAndDatesWholeInEveryFontSize)
{
    addEmployee(32767, "Zacarias Ferreira", 1, 2, 1, 0, QDate(2024, 12, 31), 1234567.5);
    addEmployee(10984, "Xavier Lima", 3, 3, 1, 0, QDate(2010, 10, 10), 0);
    logIn({1});
    TestPrompter p;
    FrmEmployee &w = openList();
    w.resize(1300, 600);
    w.show();
    QApplication::processEvents();
    const QList<int> ids = shownIds(w);
    ASSERT_TRUE(ids.contains(32767));
    QList<int> nameWidths;
    for (const QVariantList &size : FontSizes) {
        WindowRegistry::run(QString(Cmd::EmployeeSetFontSize), size);
        QApplication::processEvents();
        const QAbstractItemModel *model = w.LV->model();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (!isDateColumn(c) && !isMoneyColumn(c) && c != PassColumn)
                continue;
            for (int r = 0; r < model->rowCount(); ++r) {
                const QModelIndex i = model->index(r, c);
                EXPECT_GE(w.LV->columnWidth(c), neededWidth(w, i))
                    << "column " << c << " '" << qPrintable(i.data().toString()) << "' at " << size.value(0).toInt();
            }
        }
        nameWidths << w.LV->columnWidth(NameColumn);
        if (const QString dir = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !dir.isEmpty())
            w.grab().save(dir + QStringLiteral("/FrmEmployee-font%1.png").arg(size.value(0).toInt()));
    }
    // Names keep the room they had: their column grows with the letters.
    EXPECT_LT(nameWidths[0], nameWidths[1]);
    EXPECT_LT(nameWidths[1], nameWidths[2]);
}

// A company of 10,000 employees, numbered 1001 to 11000 and listed in number order: the passes of
// five digits, which come after nine thousand of four, show whole at every font size.
TEST_P(ColumnFit, TenThousandEmployeesInNumberOrderShowTheirPassesWhole)
{
    // The company's numbers only (the fixture's short ones would come first in the list).
    for (const char *table : {"PremioHistory", "BonusHistory", "Falta", "Employee"})
        exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1001 UNION ALL SELECT i + 1 FROM n WHERE i < 11000) "
                        "INSERT INTO Employee (ID, Name, PontoID, CategoryID, DepartmentID, Active, Despedido, Transport) "
                        "SELECT i, 'Funcionario ' || i, 1, 1, 1, 1, 0, 0 FROM n"));
    logIn({1});
    TestPrompter p;
    FrmEmployee &w = openList();
    w.resize(1300, 600);
    w.show();
    QApplication::processEvents();
    const QAbstractItemModel *model = w.LV->model();
    ASSERT_EQ(model->rowCount(), 10000);
    // Listed by pass, smallest first, as a click on the column's caption lists them.
    for (int click = 0; click < 2 && model->index(0, PassColumn).data().toInt() != 1001; ++click)
        w.LV_ColumnClick(PassColumn);
    ASSERT_EQ(model->index(0, PassColumn).data().toInt(), 1001);
    QApplication::processEvents();
    int widest = -1;
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->index(r, PassColumn).data().toString() == QStringLiteral("11000"))
            widest = r;
    ASSERT_GE(widest, 0);
    for (const QVariantList &size : FontSizes) {
        WindowRegistry::run(QString(Cmd::EmployeeSetFontSize), size);
        QApplication::processEvents();
        EXPECT_GE(w.LV->columnWidth(PassColumn), neededWidth(w, model->index(widest, PassColumn)))
            << "11000 at " << size.value(0).toInt();
        if (const QString dir = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !dir.isEmpty())
            w.grab().save(dir + QStringLiteral("/FrmEmployee-10000-font%1.png").arg(size.value(0).toInt()));
    }
}

} // namespace
