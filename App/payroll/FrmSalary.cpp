/*
 * The salary browser window: a month and year choice on a tab, a tree of the company, its branches
 * and their categories, and a list of salary rows backed by SalaryRowsModel. Prepare checks the
 * right, fills both boxes from queries, picks the work date's month and year without loading
 * anything, then rebuilds the tree. ShowDialog shows the window in the main window only when
 * Prepare succeeds. A node click or a month or year choice reloads the list through
 * LoadSalaryRows, which queries the rows for the current node's key and the chosen month and year.
 * Every resize lays the widgets out again from twips.
 */
#include "FrmSalary.h"
#include "BasData.h"
#include "BasDataWidgets.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "Edition.h"
#include "FrmMain.h"
#include "PayrollQueries.h"
#include "Prompter.h"
#include "Rights.h"
#include "SalaryBrowserLogic.h"
#include "SalaryRowsModel.h"
#include "TextChoice.h"
#include "WaitCursor.h"

#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QStyle>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>

namespace {

// nodeKey reads this role, and LoadSalaryRows hands that key to rowsQuery, so each node must be
// given one when it is built.
constexpr int KeyRole = Qt::UserRole + 1; // a node's key; Qt::UserRole holds its tag

// Widths and places are given in twips: 15 make a pixel.
constexpr int px(int twips)
{
    // Integer division truncates: px(1800) is 120, px(100) is 6 and px(220) is 14.
    return twips / 15;
}

// The transparent 16x16 base lets the tree's background show around each drawn picture.
QPixmap canvas()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    return p;
}

// A folder, shut or open, in a colour: the branches brown, the categories blue.
QPixmap folder(const QColor &colour, bool open)
{
    // The back tab and the body are drawn darker, and the front is drawn lighter over them: a
    // slanted shape when open, a flat rectangle when shut. The half-pixel coordinates put 1-pixel
    // lines on whole pixels.
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(160), 1));
    p.setBrush(colour.darker(115));
    p.drawRect(QRectF(1.5, 3.5, 6, 2));
    p.drawRect(QRectF(1.5, 4.5, 13, 9));
    p.setBrush(colour.lighter(125));
    if (open) {
        QPainterPath front;
        front.moveTo(3.5, 7.5);
        front.lineTo(15.5, 7.5);
        front.lineTo(13.5, 13.5);
        front.lineTo(1.5, 13.5);
        front.closeSubpath();
        p.drawPath(front);
    } else {
        p.drawRect(QRectF(1.5, 6.5, 13, 7));
    }
    return pm;
}

QPixmap drawRoot()
{
    // The company: a building with windows.
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setPen(QPen(QColor(0x1F, 0x3B, 0x5C), 1));
    p.setBrush(QColor(0x9F, 0xB8, 0xD6));
    p.drawRect(QRectF(2.5, 2.5, 11, 12));
    p.setBrush(QColor(0x1F, 0x3B, 0x5C));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(4 + col * 3.2, 4.5 + row * 3, 1.6, 1.6));
    return pm;
}

QPixmap drawBook()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x5C, 0x1F, 0x1F), 1));
    p.setBrush(QColor(0xC0, 0x45, 0x3A));
    p.drawRoundedRect(QRectF(3.5, 1.5, 10, 13), 1, 1);
    p.setPen(QPen(QColor(0xF4, 0xE9, 0xD8), 1.5));
    p.drawLine(QPointF(5, 2.5), QPointF(5, 13.5));
    p.setPen(QPen(QColor(0xF4, 0xE9, 0xD8), 1));
    p.drawLine(QPointF(7.5, 5.5), QPointF(11.5, 5.5));
    p.drawLine(QPointF(7.5, 8), QPointF(11.5, 8));
    return pm;
}

// In fillTree the shut folder is the Normal picture and the open one the Selected picture, so only
// the selected node shows an open folder.
QIcon pair(const QPixmap &normal, const QPixmap &selected)
{
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(selected, QIcon::Selected);
    return icon;
}

} // namespace

QIcon FrmSalary::ImageList1(const QString &key)
{
    // Built once, on the first call, and shared by every window.
    static const QHash<QString, QPixmap> pictures = [] {
        const QColor branch(0xC8, 0x8A, 0x2E), category(0x3A, 0x78, 0xC0);
        return QHash<QString, QPixmap>{
            {QStringLiteral("ROOT"), drawRoot()},
            {QStringLiteral("CLOSEDPONTO"), folder(branch, false)},
            {QStringLiteral("OPENPONTO"), folder(branch, true)},
            {QStringLiteral("CLOSEDBRANCH"), folder(category, false)},
            {QStringLiteral("OPENBRANCH"), folder(category, true)},
            {QStringLiteral("BOOK"), drawBook()},
        };
    }();
    // An unknown key finds a default, null pixmap and gives an empty icon.
    return QIcon(pictures.value(key));
}

QString FrmSalary::nodeKey(const QTreeWidgetItem *node)
{
    return node ? node->data(0, KeyRole).toString() : QString();
}

FrmSalary::FrmSalary(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmSalary"));
    setWindowTitle(chooseText({.pelmora = "Salaryviewer", .corlanth = "Visualizador de Salário"}));

    TBS1 = new QTabWidget(this);
    TBS1->setObjectName(QStringLiteral("TBS1"));
    auto *page = new QWidget(TBS1);
    TBS1->addTab(page, chooseText({.pelmora = "Month", .corlanth = "Mês"}));
    CboMonth = new QComboBox(page);
    CboMonth->setObjectName(QStringLiteral("CboMonth"));
    CboYear = new QComboBox(page);
    CboYear->setObjectName(QStringLiteral("CboYear"));
    CboMonth->setGeometry(8, 8, px(1800), 24);
    // The year box starts 8 pixels right of the month box: the month box spans x 8 to 127, so the
    // year box starts at x 135.
    CboYear->setGeometry(CboMonth->geometry().right() + 8, 8, px(1200), 24);
    TBS1->resize(px(3600), 78);

    TV = new QTreeWidget(this);
    TV->setObjectName(QStringLiteral("TV"));
    TV->setHeaderHidden(true);
    TV->setColumnCount(1);

    LV = new QTreeView(this);
    LV->setObjectName(QStringLiteral("LV"));
    LV->setRootIsDecorated(false);
    LV->setUniformRowHeights(true);
    LV->setSortingEnabled(false);
    LV->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rows = new SalaryRowsModel(ImageList1(QStringLiteral("BOOK")), this);
    LV->setModel(m_rows);
    for (int c = 0; c < SalaryBrowserLogic::ColumnCount; ++c)
        LV->setColumnWidth(c, px(SalaryBrowserLogic::column(c).twips));
    LV->header()->setStretchLastSection(false);

    connect(TV, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int) { TV_NodeClick(item); });
    // activated is emitted only on the operator's choice, not on setCurrentIndex, so Prepare's own
    // choice loads no rows.
    connect(CboMonth, &QComboBox::activated, this, &FrmSalary::CboMonth_Click);
    connect(CboYear, &QComboBox::activated, this, &FrmSalary::CboYear_Click);
    // The month tab takes a third of the width: at this size it still shows both boxes.
    setMinimumSize(3 * (px(3600) + px(100)), TBS1->height() + px(220) + 160);
    resize(1100, 560);
}

bool FrmSalary::Prepare()
{
    // The right is checked before anything is read; a refusal is reported and Prepare returns
    // false, so ShowDialog shows nothing.
    if (!BasSecurity::HasRight(Right::FinanceReports)) {
        MsgBox(chooseText({.portuguese = "Nao ten autorisacao.", .english = "Permission denied."}), MsgIcon::Critical);
        return false;
    }
    // One recordset serves both the months query and the years query.
    Recordset rs;
    CboMonth->clear();
    // A failed read leaves the month box empty and the year box with its old items.
    if (!BasData::OpenRecordset(rs, PayrollQueries::months()))
        return false;
    for (int r = 0; r < rs.rowCount(); ++r)
        CboMonth->addItem(rs.value(r, QStringLiteral("Name")).toString(), rs.value(r, QStringLiteral("ID")).toInt());
    CboYear->clear();
    if (!BasData::OpenRecordset(rs, PayrollQueries::years()))
        return false;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const int year = rs.value(r, QStringLiteral("ID")).toInt();
        CboYear->addItem(QString::number(year), year);
    }
    // The program's own choice: activated() is not emitted, so nothing loads.
    const QDate work = BasMain::WorkDate;
    // An invalid work date leaves index -1, meaning no choice, and LoadSalaryRows then returns
    // without querying.
    CboMonth->setCurrentIndex(work.isValid() ? BasData::FindItemDataIndex(CboMonth, work.month()) : -1);
    CboYear->setCurrentIndex(work.isValid() ? BasData::FindItemDataIndex(CboYear, work.year()) : -1);
    return fillTree();
}

bool FrmSalary::fillTree()
{
    TV->clear();
    // The root carries only the ROOT key; unlike the other nodes it has no tag number.
    auto *root = new QTreeWidgetItem(TV, {QStringLiteral("Salary Browser")});
    root->setData(0, KeyRole, QStringLiteral("ROOT"));
    root->setIcon(0, ImageList1(QStringLiteral("ROOT")));
    Recordset branches;
    // On a failed branch read the tree keeps only the root, and Prepare reports false.
    if (!BasData::OpenRecordset(branches, SalaryBrowserLogic::branchesQuery()))
        return false;
    // Each icon is built once per fill and shared by all nodes of its level.
    const QIcon branchIcon =
        pair(ImageList1(QStringLiteral("CLOSEDPONTO")).pixmap(16), ImageList1(QStringLiteral("OPENPONTO")).pixmap(16));
    const QIcon categoryIcon =
        pair(ImageList1(QStringLiteral("CLOSEDBRANCH")).pixmap(16), ImageList1(QStringLiteral("OPENBRANCH")).pixmap(16));
    for (int r = 0; r < branches.rowCount(); ++r) {
        const int id = branches.value(r, QStringLiteral("ID")).toInt();
        auto *branch = new QTreeWidgetItem(root, {branches.value(r, QStringLiteral("Name")).toString()});
        branch->setData(0, KeyRole, SalaryBrowserLogic::branchKey(id));
        branch->setData(0, Qt::UserRole, id);
        branch->setIcon(0, branchIcon);
    }
    root->setExpanded(true);
    // The categories a branch has salaries of, in any month and year; they stay collapsed.
    for (int b = 0; b < root->childCount(); ++b) {
        QTreeWidgetItem *branch = root->child(b);
        Recordset rs;
        if (!BasData::OpenRecordset(rs, SalaryBrowserLogic::categoriesQuery(branch->data(0, Qt::UserRole).toInt())))
            return false;
        for (int r = 0; r < rs.rowCount(); ++r) {
            const int id = rs.value(r, QStringLiteral("ID")).toInt();
            auto *category = new QTreeWidgetItem(branch, {rs.value(r, QStringLiteral("Name")).toString()});
            // A category's key is built from its own ID and its branch's key, so it names both
            // (C5P3 under P3).
            category->setData(0, KeyRole, SalaryBrowserLogic::categoryKey(id, nodeKey(branch)));
            category->setData(0, Qt::UserRole, id);
            category->setIcon(0, categoryIcon);
        }
    }
    return true;
}

void FrmSalary::ShowDialog()
{
    if (Prepare())
        FrmMain::ShowInFrame(this);
}

void FrmSalary::TV_NodeClick(QTreeWidgetItem *Node)
{
    // The clicked node is made current first, because LoadSalaryRows reads the key of the current
    // item.
    if (Node)
        TV->setCurrentItem(Node);
    LoadSalaryRows();
}

void FrmSalary::CboMonth_Click()
{
    if (CboMonth->currentIndex() >= 0)
        LoadSalaryRows();
}

void FrmSalary::CboYear_Click()
{
    if (CboYear->currentIndex() >= 0)
        LoadSalaryRows();
}

void FrmSalary::LoadSalaryRows()
{
    // A month or year without a choice has no salaries to show.
    if (CboMonth->currentIndex() < 0 || CboYear->currentIndex() < 0)
        return;
    // No node selected: the root.
    const QString key = nodeKey(TV->currentItem());
    Recordset rs;
    {
        // The wait cursor lives only for the query; its scope closes before the model takes the
        // rows.
        WaitCursor wait;
        if (!BasData::OpenRecordset(
                rs, SalaryBrowserLogic::rowsQuery(key, CboMonth->currentData().toInt(), CboYear->currentData().toInt()),
                Db::Numbers::Exact))
            return; // the data layer has shown why; the list keeps its rows
    }
    // The recordset is moved into the model, replacing the rows of the last load.
    m_rows->setRows(std::move(rs));
}

void FrmSalary::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The base handling runs first, so width() and height() already hold the new size.
    Form_Resize();
}

void FrmSalary::Form_Resize()
{
    // The places are given in twips of the inner width and height; a window too small for them
    // keeps what fits.
    const int W = width() * 15, H = height() * 15;
    TBS1->setGeometry(px(100), px(100), std::max(1, px(W / 3 - 100)), TBS1->height());
    // The year box takes what the tab has left after the month box and px(340) = 22 pixels: 360 −
    // 120 − 22 = 218, never less than 40.
    CboYear->resize(std::max(40, TBS1->width() - CboMonth->width() - px(340)), CboYear->height());
    const int tvTop = TBS1->y() + TBS1->height() + px(60);
    TV->setGeometry(px(100), tvTop, TBS1->width(), std::max(1, px(H) - TBS1->height() - px(220)));
    LV->setGeometry(TV->x() + TV->width() + px(50), px(90), std::max(1, px(W / 3 * 2 - 140)), std::max(1, px(H - 160)));
}
