// Number and date columns of every list fit their widest value in the list's font; a dialog is as
// wide as its caption.
#include "ColumnFit.h"
#include "CaptionFit.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Pass (checkable, with an icon), name, start date and amount: the shapes of the program's lists.
QStandardItemModel *staffModel(QObject *parent)
{
    auto *m = new QStandardItemModel(0, 4, parent);
    QPixmap icon(16, 16);
    icon.fill(Qt::blue);
    const QList<std::tuple<int, QString, QString, QString>> rows{
        {7, "Ana Silva", "01/03/2019", "180,000.00"},
        {32767, "Bruno Costa de Almeida Fernandes", "15/07/2021", "1,250,000.00"},
        {10984, "Carla Neto", "", "(12,500.50)"},
    };
    for (const auto &[id, name, date, amount] : rows) {
        auto *pass = new QStandardItem(QString::number(id));
        pass->setCheckable(true);
        pass->setIcon(QIcon(icon));
        m->appendRow({pass, new QStandardItem(name), new QStandardItem(date), new QStandardItem(amount)});
    }
    return m;
}

// Whether every value of a column shows whole: the delegate's own width for it fits the column.
void expectWhole(QTreeView &view, int column)
{
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.fontMetrics = QFontMetrics(view.font());
    option.decorationSize = QSize(16, 16);
    option.widget = &view;
    for (int r = 0; r < view.model()->rowCount(); ++r) {
        const QModelIndex i = view.model()->index(r, column);
        EXPECT_GE(view.columnWidth(column), view.itemDelegateForIndex(i)->sizeHint(option, i).width())
            << "column " << column << " row " << r << " font " << view.font().pointSize();
    }
}

TEST(ColumnFit, NumbersAndDatesAreShownWhole)
{
    const QList<std::pair<QString, bool>> cases{
        {"32767", true},
        {"1,250,000.00", true},
        {"1,250,000.00 Kz", true},
        {"(12.50)", true},
        {"-7", true},
        {"12/03/2024", true},
        {"12/03/2024 08:15", true},
        {"45 %", true},
        {"Ana", false},
        {"", false},
        {"12 Rua Direita", false},
        {"R2-D2", false},
        {"Página 1 de 3", false},
        {".00", true},
    };
    for (const auto &[text, number] : cases)
        EXPECT_EQ(ColumnFit::isNumberOrDate(text), number) << qPrintable(text);
}

TEST(ColumnFit, ListsWidenNumberAndDateColumnsInTheirFontAndKeepTheirWidthsAsMinimums)
{
    QTreeView view;
    view.setRootIsDecorated(false);
    view.setModel(staffModel(&view));
    view.header()->setStretchLastSection(false);
    for (int c = 0; c < 4; ++c)
        view.setColumnWidth(c, 20);
    view.setColumnWidth(1, 60);
    view.resize(900, 300);
    view.show();
    QApplication::processEvents();
    for (int c : {0, 2, 3})
        expectWhole(view, c);
    EXPECT_EQ(view.columnWidth(1), 60); // a name keeps the width it was given

    // A larger, bold font (View › Font size › Large) widens them again.
    const int normal = view.columnWidth(0);
    QFont large = view.font();
    large.setPointSize(13);
    large.setBold(true);
    view.setFont(large);
    QApplication::processEvents();
    EXPECT_GT(view.columnWidth(0), normal);
    for (int c : {0, 2, 3})
        expectWhole(view, c);

    // A longer amount edited into a row widens its column at once; a wider width the window
    // gives stays, and back in the small font the columns shrink to their minimums.
    auto *model = static_cast<QStandardItemModel *>(view.model());
    model->setData(model->index(0, 3), QStringLiteral("1,234,567,890.00"));
    expectWhole(view, 3);
    view.setColumnWidth(2, 400);
    view.setFont(QFont());
    QApplication::processEvents();
    EXPECT_EQ(view.columnWidth(2), 400);
    EXPECT_LT(view.columnWidth(0), normal + 1);
    expectWhole(view, 0);

    // New rows after a reset fit before anyone looks.
    model->clear();
    model->setColumnCount(4);
    model->appendRow({new QStandardItem(QStringLiteral("12")), new QStandardItem(QStringLiteral("x")),
                      new QStandardItem(QString()), new QStandardItem(QStringLiteral("99,999,999,999.99"))});
    expectWhole(view, 3);
}

TEST(ColumnFit, TablesToo)
{
    QTableView view;
    view.setModel(staffModel(&view));
    for (int c = 0; c < 4; ++c)
        view.setColumnWidth(c, 15);
    const int name = view.columnWidth(1); // the header's smallest section
    view.show();
    QApplication::processEvents();
    const QFontMetrics fm(view.font());
    EXPECT_GT(view.columnWidth(0), fm.horizontalAdvance(QStringLiteral("32767")) + 16);
    EXPECT_GT(view.columnWidth(2), fm.horizontalAdvance(QStringLiteral("15/07/2021")));
    EXPECT_EQ(view.columnWidth(1), name);
}

// A list of 10,000 employees in number order: the five-digit passes come last, after thousands
// of four-digit ones, and the column still holds them whole; a column of short numbers holds its
// caption whole; and the whole fit stays quick.
TEST(ColumnFit, TenThousandRowsInNumberOrderAndCaptionsShowWhole)
{
    auto *model = new QStandardItemModel(0, 3);
    model->setHorizontalHeaderLabels({QStringLiteral("Pass"), QStringLiteral("Nome"), QStringLiteral("Trasnport")});
    for (int id = 1000; id < 11001; ++id) {
        auto *pass = new QStandardItem(QString::number(id));
        pass->setCheckable(true);
        model->appendRow(
            {pass, new QStandardItem(QStringLiteral("Funcionário %1").arg(id)), new QStandardItem(QStringLiteral("0"))});
    }
    QTreeView view;
    view.setRootIsDecorated(false);
    view.header()->setStretchLastSection(false);
    view.setModel(model);
    model->setParent(&view);
    for (int c = 0; c < 3; ++c)
        view.setColumnWidth(c, 10);
    const int name = view.columnWidth(1); // the header's smallest section
    view.resize(900, 400);
    QElapsedTimer t;
    t.start();
    view.show();
    QApplication::processEvents();
    const qint64 fitMs = t.elapsed();

    for (int pointSize : {9, 11, 13}) {
        QFont font = view.font();
        font.setPointSize(pointSize);
        font.setBold(pointSize == 13);
        view.setFont(font);
        QApplication::processEvents();
        SCOPED_TRACE(pointSize);
        // The widest pass, 11000, and the last rows whole; the caption of the short numbers too.
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.font = view.font();
        option.fontMetrics = QFontMetrics(view.font());
        option.widget = &view;
        for (int r : {0, 8999, 9000, 10000}) {
            const QModelIndex i = model->index(r, 0);
            EXPECT_GE(view.columnWidth(0), view.itemDelegateForIndex(i)->sizeHint(option, i).width())
                << qPrintable(i.data().toString());
        }
        EXPECT_GE(view.columnWidth(2), view.header()->sectionSizeHint(2)) << "Trasnport";
        EXPECT_GT(view.columnWidth(2), QFontMetrics(view.header()->font()).horizontalAdvance(QStringLiteral("Trasnport")));
        EXPECT_EQ(view.columnWidth(1), name); // names keep the width the window gave
    }
    EXPECT_LT(fitMs, 2000) << "ms to show 10,000 rows";
    // Appended rows that are wider widen the column at once.
    const int before = view.columnWidth(0);
    model->appendRow({new QStandardItem(QStringLiteral("1234567")), new QStandardItem(QStringLiteral("x")),
                      new QStandardItem(QStringLiteral("1"))});
    EXPECT_GT(view.columnWidth(0), before);
}

TEST(CaptionFit, DialogsAreAtLeastAsWideAsTheirCaption)
{
    // A dialog with a vertical layout, one with a fixed-size grid, and one without a layout.
    QDialog boxed;
    auto *v = new QVBoxLayout(&boxed);
    v->addWidget(new QLabel(QStringLiteral("OK?")));
    v->setSizeConstraint(QLayout::SetFixedSize);
    boxed.setWindowTitle(QStringLiteral("Pelmora - Branch monthly sale and finance effect"));

    QDialog grid;
    auto *g = new QGridLayout(&grid);
    g->addWidget(new QLabel(QStringLiteral("x")), 0, 0);
    g->setSizeConstraint(QLayout::SetFixedSize);
    grid.setWindowTitle(QStringLiteral("Pelmora - Operators and security"));

    QDialog bare;
    bare.setFixedSize(60, 40);
    bare.setWindowTitle(QStringLiteral("Pelmora"));

    for (QDialog *d : {&boxed, &grid, &bare}) {
        d->show();
        QApplication::processEvents();
        EXPECT_GE(d->width(), CaptionFit::captionWidth(d)) << qPrintable(d->windowTitle());
        EXPECT_GT(CaptionFit::captionWidth(d), QFontMetrics(d->font()).horizontalAdvance(d->windowTitle()));
    }
    // A longer caption while shown widens it again.
    bare.setWindowTitle(QStringLiteral("Pelmora - A caption much longer than the first one"));
    QApplication::processEvents();
    EXPECT_GE(bare.width(), CaptionFit::captionWidth(&bare));
}

// A message box with a short text and a long caption is as wide as its caption, shown as the
// prompter shows it and when its caption changes while it is shown.
TEST(CaptionFit, MessageBoxesAreAsWideAsTheirCaptionToo)
{
    CaptionFit::install();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Pelmora - System security"), QStringLiteral("Login failed."),
                    QMessageBox::Ok);
    box.show();
    QApplication::processEvents();
    EXPECT_GE(box.width(), CaptionFit::captionWidth(&box));
    box.setWindowTitle(QStringLiteral("Pelmora - Branch monthly sale and finance effect"));
    QApplication::processEvents();
    EXPECT_GE(box.width(), CaptionFit::captionWidth(&box));
    box.close();

    // A long text keeps the box's own wrapping; the caption only ever widens it.
    QMessageBox wide(QMessageBox::Information, QStringLiteral("Corlanth"), QString(40, QLatin1Char('x')), QMessageBox::Ok);
    wide.show();
    QApplication::processEvents();
    EXPECT_GE(wide.width(), QFontMetrics(wide.font()).horizontalAdvance(QString(40, QLatin1Char('x'))));
}

} // namespace
