// The employee list shows five-digit passes, dates and amounts whole in every font size.
#include "EmployeeFixture.h"
#include "EmployeeListLogic.h"
#include "TestPrompter.h"

#include <QApplication>

using namespace EmployeeList;

namespace {

class ColumnFit : public EmployeeFixture {};
HR_INSTANTIATE_ENGINES(ColumnFit);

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
    for (const QList<QVariant> &size : QList<QList<QVariant>>{{9, false}, {11, false}, {13, true}}) {
        WindowRegistry::run(QString(Cmd::EmployeeSetFontSize), size);
        QApplication::processEvents();
        QStyleOptionViewItem option;
        option.initFrom(w.LV);
        option.font = w.LV->font();
        option.fontMetrics = QFontMetrics(option.font);
        const QAbstractItemModel *model = w.LV->model();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (!isDateColumn(c) && !isMoneyColumn(c) && c != PassColumn)
                continue;
            for (int r = 0; r < model->rowCount(); ++r) {
                const QModelIndex i = model->index(r, c);
                EXPECT_GE(w.LV->columnWidth(c), w.LV->itemDelegateForIndex(i)->sizeHint(option, i).width() + 1)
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

} // namespace
