/*
 * Shows and stores one branch's monthly sale in a list window of the main window. LoadLookups
 * fills the branch, month and year lists with nothing chosen; once all three are chosen,
 * ShowSaleData reads the salary total, the stored sale and percentage, the bonus amount and each
 * employee's share. CmdSave_Click stores a typed sale and percentage and then calls ShowSaleData
 * again. PrintData and FindData serve the main window's print key and search box for the same
 * branch and month. m_loading stops list changes from reading data while LoadLookups refills the
 * lists.
 */
#include "FrmPontoSale.h"
#include "BasData.h"
#include "BasReportRun.h"
#include "BasSecurity.h"
#include "FrmMain.h"
#include "ListFilters.h"
#include "PontoSaleLogic.h"
#include "Prompter.h"
#include "Rights.h"
#include "SalaryBrowserLogic.h"
#include "ShellCommands.h"
#include "TextChoice.h"
#include "TypedNumber.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// Places are given in twips: 15 make a pixel.
constexpr int px(int twips)
{
    // Integer division truncates: px(900) is 60 and px(5775) is 385.
    return twips / 15;
}

// Every entry point that reads or writes data checks right FinanceReports first; without it the
// operator gets a critical "permission denied" message.
bool permitted()
{
    if (BasSecurity::HasRight(Right::FinanceReports))
        return true;
    MsgBox(chooseText({.portuguese = "Nao ten autorisacao.", .english = "Permission denied."}), MsgIcon::Critical);
    return false;
}

} // namespace

FrmPontoSale::FrmPontoSale(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmPontoSale"));
    setWindowTitle(QStringLiteral("Branch monthly sale and bonus"));

    TBS = new QTabWidget(this);
    TBS->setObjectName(QStringLiteral("TBS"));
    auto *page = new QWidget(TBS);
    TBS->addTab(page, QStringLiteral("Sale"));
    // Each list keeps the name of its lookup table in the property "tag", which LoadLookups reads
    // to pick the query.
    auto combo = [page](const char *name, const char *table) {
        auto *c = new QComboBox(page);
        c->setObjectName(QString::fromLatin1(name));
        c->setProperty("tag", QString::fromLatin1(table));
        return c;
    };
    CboPonto = combo("CboPonto", "Ponto");
    CboMonth = combo("CboMonth", "Month");
    CboYear = combo("CboYear", "Year");
    // The sale and percentage boxes take typed input; the amount and the salary total are only
    // shown, so they are read-only.
    auto edit = [page](const char *name, bool readOnly) {
        auto *e = new QLineEdit(page);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    TxtSale = edit("TxtSale", false);
    TxtPercentage = edit("TxtPercentage", false);
    TxtAmount = edit("TxtAmount", true);
    TxtTotalSalary = edit("TxtTotalSalary", true);
    CmdSave = new QPushButton(QStringLiteral("Update"), page);
    CmdSave->setObjectName(QStringLiteral("CmdSave"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Ponto"), CboPonto);
    form->addRow(QStringLiteral("Month"), CboMonth);
    form->addRow(QStringLiteral("Year"), CboYear);
    form->addRow(QStringLiteral("Sale value"), TxtSale);
    form->addRow(QStringLiteral("Percentage"), TxtPercentage);
    form->addRow(QStringLiteral("Amount"), TxtAmount);
    form->addRow(QStringLiteral("Total salary"), TxtTotalSalary);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(form);
    pageLayout->addWidget(CmdSave, 0, Qt::AlignRight);
    pageLayout->addStretch();

    LV = new QTreeWidget(this);
    LV->setObjectName(QStringLiteral("LV"));
    LV->setRootIsDecorated(false);
    LV->setUniformRowHeights(true);
    LV->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LV->setHeaderLabels({QStringLiteral("Pass"), QStringLiteral("Nome"), QStringLiteral("Categoria"), QStringLiteral("Net"),
                         QStringLiteral("Bonus")});
    // Column widths in twips, in the order of the headers: px(3000) gives the name column 200
    // pixels.
    const int widths[] = {900, 3000, 1800, 1500, 1500};
    for (int c = 0; c < 5; ++c)
        LV->setColumnWidth(c, px(widths[c]));
    for (int c : {3, 4})
        LV->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);

    // Any change of branch, month or year shows that month again; while LoadLookups clears and
    // refills the lists, m_loading keeps these changes from reading data.
    for (QComboBox *c : {CboPonto, CboMonth, CboYear})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_loading)
                ShowSaleData();
        });
    connect(CmdSave, &QPushButton::clicked, this, &FrmPontoSale::CmdSave_Click);
    // The sale's tab at its full width and height beside a list that still shows its columns.
    setMinimumSize(px(6000) + 240, TBS->minimumSizeHint().height() + px(240));
    // px(6000) + 240 makes the minimum width 640 pixels; the opening size of 1000 by 520 leaves
    // the list about 590 pixels.
    resize(1000, 520);
}

QString FrmPontoSale::windowName() const
{
    // The window's name in the main window is the command identifier Cmd::FrmPontoSale.
    return QString(Cmd::FrmPontoSale);
}

bool FrmPontoSale::LoadLookups()
{
    if (!permitted())
        return false;
    // m_loading is set only after the right check, so a refused opening leaves the lists untouched
    // and the flag clear.
    m_loading = true;
    // Every list reads the table its tag names; a failed read leaves that list empty.
    Recordset rs;
    // The same Recordset is reused for every read; a list whose tag has no lookup query is left
    // empty.
    for (QComboBox *c : {CboPonto, CboMonth, CboYear}) {
        c->clear();
        const std::optional<SqlText> lookup = PontoSaleLogic::lookupQuery(c->property("tag").toString());
        if (!lookup)
            continue;
        if (BasData::OpenRecordset(rs, *lookup))
            for (int r = 0; r < rs.rowCount(); ++r)
                c->addItem(rs.value(r, QStringLiteral("Name")).toString(), rs.value(r, QStringLiteral("ID")).toInt());
        // Index -1 leaves nothing chosen, so chosen() fails until the operator picks all three.
        c->setCurrentIndex(-1);
    }
    // The operator's own branches only.
    CboPonto->clear();
    if (BasData::OpenRecordset(rs, ListFilters::UserBranchesQuery(BasSecurity::CurrentUserID)))
        for (int r = 0; r < rs.rowCount(); ++r)
            CboPonto->addItem(rs.value(r, QStringLiteral("Name")).toString(), rs.value(r, QStringLiteral("ID")).toInt());
    CboPonto->setCurrentIndex(-1);
    for (QLineEdit *e : {TxtSale, TxtPercentage, TxtAmount, TxtTotalSalary})
        e->clear();
    LV->clear();
    // The flag is cleared only after every list has been refilled with nothing chosen, so the
    // refill triggers no ShowSaleData.
    m_loading = false;
    return true;
}

void FrmPontoSale::ShowDialog()
{
    if (LoadLookups())
        FrmMain::ShowInFrame(this);
}

// The outputs are written only when all three lists have a choice; callers start them at zero and
// ignore them on false.
bool FrmPontoSale::chosen(int *branch, int *year, int *month) const
{
    if (CboPonto->currentIndex() < 0 || CboYear->currentIndex() < 0 || CboMonth->currentIndex() < 0)
        return false;
    *branch = CboPonto->currentData().toInt();
    *year = CboYear->currentData().toInt();
    *month = CboMonth->currentData().toInt();
    return true;
}

void FrmPontoSale::ShowSaleData()
{
    // The list is cleared first, so with an incomplete choice it stays empty; the text boxes keep
    // what they last showed.
    LV->clear();
    int branch = 0, year = 0, month = 0;
    if (!chosen(&branch, &year, &month))
        return;
    Recordset rs;
    // Exact numbers are asked for, so money values reach Money::fromDb without rounding through
    // floating point.
    if (!BasData::OpenRecordset(rs, PontoSaleLogic::totalSalaryQuery(branch, year, month), Db::Numbers::Exact))
        return;
    TxtTotalSalary->setText(Money::fromDb(rs.value(0, QStringLiteral("Total"))).toPlain());

    if (!BasData::OpenRecordset(rs, PontoSaleLogic::saleQuery(branch, year, month), Db::Numbers::Exact))
        return;
    // A month with no stored sale shows empty sale, percentage and amount boxes, but still lists
    // its shares below.
    if (rs.isEmpty()) {
        TxtSale->clear();
        TxtPercentage->clear();
        TxtAmount->clear();
    } else {
        const Money value = Money::fromDb(rs.value(0, QStringLiteral("Value")));
        // The percentage column is read as a double and turned into a Decimal before it is shown
        // with a trailing " %".
        const Decimal percentage = Decimal::fromDouble(rs.value(0, QStringLiteral("Percentage")).toDouble());
        TxtSale->setText(value.toPlain());
        TxtPercentage->setText(percentage.toString() + QStringLiteral(" %"));
        TxtAmount->setText(PontoSaleLogic::bonusAmount(value, percentage).toPlain());
    }

    if (!BasData::OpenRecordset(rs, PontoSaleLogic::bonusRows(branch, year, month), Db::Numbers::Exact))
        return;
    // withSharedBonus works out each employee's share of the bonus in the application, so the list
    // and the printout show the same shares.
    rs = PontoSaleLogic::withSharedBonus(rs);
    QList<QTreeWidgetItem *> items;
    for (int r = 0; r < rs.rowCount(); ++r) {
        auto *item = new QTreeWidgetItem(QStringList{
            rs.value(r, QStringLiteral("EmployeeID")).toString(), rs.value(r, QStringLiteral("Name")).toString(),
            rs.value(r, QStringLiteral("Category")).toString(), SalaryBrowserLogic::money(rs.value(r, QStringLiteral("NetUSD"))),
            SalaryBrowserLogic::money(rs.value(r, QStringLiteral("Bonus")))});
        for (int c : {3, 4})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    // The rows are built first and added in one call rather than one at a time.
    LV->addTopLevelItems(items);
}

void FrmPontoSale::CmdSave_Click()
{
    int branch = 0, year = 0, month = 0;
    // Without a full choice the click does nothing, even before the right is checked.
    if (!chosen(&branch, &year, &month) || !permitted())
        return;
    const std::optional<Money> sale = TypedNumber::checkedAmount(TxtSale->text());
    const std::optional<Decimal> percentage = PontoSaleLogic::typedPercentage(TxtPercentage->text());
    // Either value that fails to parse stops the save with the common invalid-input message.
    if (!sale || !percentage) {
        MsgBox(TypedNumber::invalidInputText(), MsgIcon::Information);
        return;
    }
    if (!BasData::ExecuteProcedure(
            [&](QString *error) { return PontoSaleLogic::storeSale(branch, year, month, *sale, *percentage, error); }, true)) {
        MsgBox(QStringLiteral("Failed to update data."), MsgIcon::Exclamation);
        return;
    }
    // After a stored sale the whole month is read again, so the amount and the shares reflect what
    // was written.
    ShowSaleData();
}

void FrmPontoSale::PrintData()
{
    int branch = 0, year = 0, month = 0;
    if (!chosen(&branch, &year, &month) || !permitted())
        return;
    // The shares are computed here, as the list shows them: the view's own add up only nearly.
    const QString templ = QStringLiteral("Bonus of monthly sale.FR3");
    // The report's select list, source and where clause come from PontoSaleLogic for the chosen
    // branch and month.
    const BasReport::ReportQuery q = PontoSaleLogic::bonusReport(branch, year, month);
    Recordset rows;
    if (!BasReport::SelectReportRows(templ, q.selectList, q.source, q.where, rows))
        return;
    // The shares are added to the rows read by the report, then the template previews them.
    BasReport::PreviewRows(templ, PontoSaleLogic::withSharedBonus(rows));
}

void FrmPontoSale::FindData(const QString &StrData)
{
    // Earlier marks are removed first, so only the rows that match the latest search stay
    // selected.
    LV->clearSelection();
    QList<QStringList> rows;
    for (int i = 0; i < LV->topLevelItemCount(); ++i)
        rows << QStringList{LV->topLevelItem(i)->text(0), LV->topLevelItem(i)->text(1)};
    const QList<int> hits = PontoSaleLogic::findRows(rows, StrData);
    for (int i : hits)
        LV->topLevelItem(i)->setSelected(true);
    // When nothing matches, nothing is selected and no answer is shown.
    if (hits.isEmpty())
        return;
    showSearchAnswer(PontoSaleLogic::foundText(int(hits.size()), StrData));
}

void FrmPontoSale::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Places in twips of the inner size; errors while resizing are ignored (sizes stay positive).
    const int W = width() * 15, H = height() * 15;
    // The tab keeps a fixed 385-pixel width at (8, 8); its height follows the window, and max(1,
    // ...) keeps it positive in a very small window.
    TBS->setGeometry(px(120), px(120), px(5775), std::max(1, px(H - 200)));
    // The list starts at x = 400 and takes the rest of the width: with W 15000, (15000 - 6100) /
    // 15 gives 593 pixels.
    LV->setGeometry(px(6000), px(120), std::max(1, px(W - 6100)), std::max(1, px(H - 200)));
}
