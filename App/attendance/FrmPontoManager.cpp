/*
 * Runs a modal branch manager with two lists: branches on the left and, when exactly one branch is
 * selected, its categories with their maximum and actual member counts plus a total. An m_filling
 * flag keeps the selection handler quiet while the branch list is cleared or added to in bulk.
 * Print opens a drop-down of filter entries placed over the Print button. Choosing an entry runs
 * the staffing report for the selected branches and categories, keys taken in list order, and the
 * drop-down hides again when a choice is made or it loses focus. Every close passes through done,
 * which asks the main window to reload its menus.
 */
#include "FrmPontoManager.h"
#include "BasData.h"
#include "BasMain.h"
#include "BasReportRun.h"
#include "BasSecurity.h"
#include "Edition.h"
#include "FailureLog.h"
#include "FrameRequests.h"
#include "PontoData.h"
#include "Prompter.h"
#include "TextChoice.h"
#include "WaitCursor.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

// The operation right behind the main window's "Dirigir os pontos".
constexpr Right ManageBranchesRight = Right::BranchManager;

// ColName holds the name shown and, under IdRole, the database key, in both lists.
constexpr int ColName = 0;
constexpr int ColMax = 1;
constexpr int ColActual = 2;
constexpr int IdRole = Qt::UserRole;

// Returns the keys in row order, not selection order. For example, with rows A(3), B(7) and C(9),
// selecting C and then A gives [3, 9].
QList<int> idsOf(const QList<QTreeWidgetItem *> &items, const QTreeWidget *list)
{
    // In list order, whatever order they were selected in.
    QList<int> out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = list->topLevelItem(i);
        if (items.contains(it))
            out << it->data(ColName, IdRole).toInt();
    }
    return out;
}

// Shown both for input that is not a valid maximum and for a save that failed.
QString failedMaximumText()
{
    return chooseText(
        {.pelmora = "Failed to change the max allowed members.", .corlanth = "Falha ao alterar o máximo permitido membros."});
}

} // namespace

// Both lists allow extended selection so the report can cover several branches and categories. A
// sort indicator on column -1 shows no column as sorted at first.
FrmPontoManager::FrmPontoManager(QWidget *parent) : QDialog(parent)
{
    const bool c = isCorlanth();
    setObjectName(QStringLiteral("FrmPontoManager"));
    setWindowTitle(c ? QStringLiteral("Gerente dos Filials") : QStringLiteral("Bransh manager"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    LvPonto = new QTreeWidget;
    LvPonto->setObjectName(QStringLiteral("LvPonto"));
    LvPonto->setHeaderLabels({QStringLiteral("Ponto")});
    LvPonto->setRootIsDecorated(false);
    LvPonto->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LvPonto->setMinimumWidth(200);

    LvDetail = new QTreeWidget;
    LvDetail->setObjectName(QStringLiteral("LvDetail"));
    LvDetail->setHeaderLabels({QStringLiteral("Categoria"), QStringLiteral("Max"), QStringLiteral("Actual")});
    LvDetail->setRootIsDecorated(false);
    LvDetail->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LvDetail->setColumnWidth(ColName, 220);
    LvDetail->setColumnWidth(ColMax, 70);
    LvDetail->setColumnWidth(ColActual, 70);
    LvDetail->setMinimumWidth(380);
    LvDetail->header()->setSectionsClickable(true);
    LvDetail->header()->setSortIndicatorShown(true);
    LvDetail->header()->setSortIndicator(-1, Qt::AscendingOrder);

    TxtTotal = new QLineEdit;
    TxtTotal->setObjectName(QStringLiteral("TxtTotal"));
    TxtTotal->setReadOnly(true);

    CmdNew = new QPushButton(c ? QStringLiteral("Inserir Novo Filial") : QStringLiteral("Insert ponto nova"));
    CmdNew->setObjectName(QStringLiteral("CmdNew"));
    CmdPrint = new QPushButton(QStringLiteral("Print"));
    CmdPrint->setObjectName(QStringLiteral("CmdPrint"));
    CmdPrint->setMinimumWidth(110);

    auto *lists = new QHBoxLayout;
    lists->addWidget(LvPonto, 2);
    lists->addWidget(LvDetail, 3);
    auto *pageLayout = new QVBoxLayout;
    pageLayout->addLayout(lists, 1);
    pageLayout->addWidget(TxtTotal);
    auto *page = new QWidget;
    page->setLayout(pageLayout);
    Tab = new QTabWidget;
    Tab->setObjectName(QStringLiteral("Tab"));
    Tab->addTab(page, c ? QStringLiteral("Lista dos Pontos (Filials)") : QStringLiteral("Lista das pontos"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdNew);
    buttons->addStretch();
    buttons->addWidget(CmdPrint);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Tab);
    layout->addLayout(buttons);
    resize(680, 440);

    // The filter list lies over the Print button and shows only while a filter is being chosen.
    CboFilter = new QComboBox(this);
    // The combo is parented to the dialog, outside any layout, so placeFilter can set its geometry
    // freely. The event filter watches it for focus loss.
    CboFilter->setObjectName(QStringLiteral("CboFilter"));
    CboFilter->hide();
    CboFilter->installEventFilter(this);

    connect(CmdNew, &QPushButton::clicked, this, &FrmPontoManager::CmdNew_Click);
    connect(CmdPrint, &QPushButton::clicked, this, &FrmPontoManager::CmdPrint_Click);
    connect(CboFilter, &QComboBox::activated, this, &FrmPontoManager::CboFilter_Click);
    // itemSelectionChanged is used rather than a click signal, so keyboard moves and
    // setCurrentItem in Load and CmdNew_Click also refresh the categories.
    connect(LvPonto, &QTreeWidget::itemSelectionChanged, this, &FrmPontoManager::LvPonto_ItemClick);
    connect(LvPonto, &QTreeWidget::itemDoubleClicked, this, [this] { LvPonto_DblClick(); });
    connect(LvDetail, &QTreeWidget::itemDoubleClicked, this, [this] { LvDetail_DblClick(); });
    connect(LvDetail->header(), &QHeaderView::sectionClicked, this, &FrmPontoManager::LvDetail_ColumnClick);
}

// QPointer lets a deleted dialog be replaced on the next call. The frame window is the parent.
FrmPontoManager &FrmPontoManager::shared()
{
    static QPointer<FrmPontoManager> instance;
    if (!instance)
        instance = new FrmPontoManager(FrameRequests::frameWindow());
    return *instance;
}

// Without the right, returns before anything is read or shown.
void FrmPontoManager::ShowDialog()
{
    if (!BasSecurity::requireRight(ManageBranchesRight, nullptr, QStringLiteral("branch manager")))
        return;
    Load();
    exec();
}

// m_filling is set while the lists are cleared and refilled, so those changes do not each trigger
// LvPonto_ItemClick. It is cleared before setCurrentItem, so that selection loads the categories
// once. With no branches, every list stays empty.
void FrmPontoManager::Load()
{
    m_filling = true;
    LvPonto->clear();
    LvDetail->clear();
    TxtTotal->clear();
    Recordset rs;
    // A list that cannot be read stays empty, after the data layer's message.
    if (BasData::OpenRecordset(rs, PontoData::branchesQuery()))
        for (int r = 0; r < rs.rowCount(); ++r)
            addPontoItem(rs.value(r, QStringLiteral("ID")).toInt(), rs.value(r, QStringLiteral("Name")).toString());
    m_filling = false;
    if (QTreeWidgetItem *first = LvPonto->topLevelItem(0))
        LvPonto->setCurrentItem(first); // selects it and shows its categories
}

// Appends the branch and stores its key on the name column.
QTreeWidgetItem *FrmPontoManager::addPontoItem(int id, const QString &name)
{
    auto *item = new QTreeWidgetItem(LvPonto, {name});
    item->setData(ColName, IdRole, id);
    return item;
}

// Both keys lists come from idsOf, so the report receives them in list order.
QList<int> FrmPontoManager::selectedPontoIds() const
{
    return idsOf(LvPonto->selectedItems(), LvPonto);
}

QList<int> FrmPontoManager::selectedCategoryIds() const
{
    return idsOf(LvDetail->selectedItems(), LvDetail);
}

// With exactly one branch, rebuilds the categories. Otherwise it only blanks the numbers, so the
// category rows and their selection remain for a multi-branch report. A null actual count adds 0,
// so actual counts of 4, null and 6 give a total of 10, summed as qint32.
void FrmPontoManager::LvPonto_ItemClick()
{
    if (m_filling)
        return;
    const QList<QTreeWidgetItem *> selected = LvPonto->selectedItems();
    if (selected.size() != 1) {
        // Several branches (or none): the names stay for choosing the report's categories.
        for (int i = 0; i < LvDetail->topLevelItemCount(); ++i) {
            LvDetail->topLevelItem(i)->setText(ColMax, QString());
            LvDetail->topLevelItem(i)->setText(ColActual, QString());
        }
        TxtTotal->clear();
        return;
    }
    LvDetail->clear();
    TxtTotal->clear();
    const int ponto = selected.first()->data(ColName, IdRole).toInt();
    Recordset rs;
    if (!BasData::OpenRecordset(rs, PontoData::categoriesQuery(ponto)))
        return;
    qint32 total = 0;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QVariant max = rs.value(r, QStringLiteral("test"));
        const QVariant actual = rs.value(r, QStringLiteral("ActualMembers"));
        auto *item = new QTreeWidgetItem(LvDetail, {rs.value(r, QStringLiteral("Name")).toString(),
                                                    max.isNull() ? QString() : QString::number(max.toLongLong()),
                                                    actual.isNull() ? QString() : QString::number(actual.toLongLong())});
        item->setData(ColName, IdRole, rs.value(r, QStringLiteral("ID")).toInt());
        item->setTextAlignment(ColMax, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(ColActual, Qt::AlignRight | Qt::AlignVCenter);
        total += qint32(actual.toLongLong());
    }
    TxtTotal->setText(PontoData::totalText(total, BasMain::CurrentLanguageID));
}

// Cancel or an empty name does nothing. Any failure from addBranch is logged with the real error
// but shown as "already exists". m_filling wraps clearSelection so the categories are not blanked,
// and setCurrentItem then selects the new branch and loads its categories.
void FrmPontoManager::CmdNew_Click()
{
    const std::optional<QString> answer = prompter().input(QStringLiteral("Enter the new branch name:"), QString(), QString());
    if (!answer || answer->isEmpty())
        return;
    QString error;
    const std::optional<int> id = PontoData::addBranch(*answer, &error);
    if (!id) {
        Log::failure(QStringLiteral("branch manager"), QStringLiteral("new branch: %1").arg(error));
        MsgBox(chooseText({.pelmora = "It appear that the specified ponto already exists.",
                           .corlanth = "Parecer que o Ponto especificado já existe."}),
               MsgIcon::Information);
        return;
    }
    m_filling = true;
    QTreeWidgetItem *item = addPontoItem(*id, *answer);
    LvPonto->clearSelection();
    m_filling = false;
    LvPonto->setCurrentItem(item);
    LvPonto->setFocus();
}

// With extended selection the current item can be unselected after a Ctrl-click, so both
// conditions are required. The name changes only after the rename succeeds.
void FrmPontoManager::LvPonto_DblClick()
{
    QTreeWidgetItem *item = LvPonto->currentItem();
    if (!item || !item->isSelected())
        return;
    const std::optional<QString> answer =
        prompter().input(QStringLiteral("Please type the correct name:"), QString(), item->text(ColName));
    if (!answer || answer->isEmpty())
        return;
    const int pontoId = item->data(ColName, IdRole).toInt();
    if (!BasData::ExecuteProcedure([&](QString *error) { return PontoData::renameBranch(pontoId, *answer, error); }, false)) {
        MsgBox(chooseText({.pelmora = "Rename ponto failed.", .corlanth = "Renomeie Filial falhou."}), MsgIcon::Critical);
        return;
    }
    item->setText(ColName, *answer);
}

// The prompt is pre-filled with the current maximum. Input rejected by parseMaximum keeps the old
// value, and 0 needs a Yes confirmation. A failed save is logged, shown as a SQL failure, and
// followed by the generic message. Only the Max cell is updated, with no reread.
void FrmPontoManager::LvDetail_DblClick()
{
    QTreeWidgetItem *category = LvDetail->currentItem();
    QTreeWidgetItem *ponto = LvPonto->currentItem();
    if (!category || !category->isSelected() || !ponto)
        return;
    const std::optional<QString> answer =
        prompter().input(QStringLiteral("Please enter the max members allowed of ") + category->text(ColName) +
                             QStringLiteral(" for ") + ponto->text(ColName),
                         QString(), category->text(ColMax));
    if (!answer || answer->isEmpty())
        return;
    const std::optional<int> max = PontoData::parseMaximum(*answer);
    if (!max) {
        // Not a whole number from 0 up: the old maximum stays.
        MsgBox(failedMaximumText(), MsgIcon::Information);
        return;
    }
    if (*max == 0 && MsgBox(chooseText({.pelmora = "Are you sure that you want to set the member cout to '0' ?",
                                        .corlanth = "Tem certeza que você deseja definir o cout membro para '0' ?"}),
                            MsgIcon::Exclamation, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    QString error;
    if (!PontoData::setMaximum(ponto->data(ColName, IdRole).toInt(), category->data(ColName, IdRole).toInt(), *max, &error)) {
        Log::failure(QStringLiteral("branch manager"), QStringLiteral("maximum: %1").arg(error));
        BasData::ShowSqlFailure(error);
        MsgBox(failedMaximumText(), MsgIcon::Information);
        return;
    }
    category->setText(ColMax, QString::number(*max));
}

// The order flips on every header click, whichever column is clicked. Starting from Descending,
// the first click sorts Ascending. m_sortColumn records the last column clicked.
void FrmPontoManager::LvDetail_ColumnClick(int column)
{
    m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortColumn = column;
    LvDetail->sortItems(column, m_sortOrder);
    LvDetail->header()->setSortIndicator(column, m_sortOrder);
}

// Aligns the combo's right edge with the Print button and makes it at least as wide as the button,
// after mapping the button's position from its parent into dialog coordinates. For example, a
// button at x=560 and 110 wide with a combo hint of 200 gives x=470 and a width of 200.
void FrmPontoManager::placeFilter()
{
    const QRect button = CmdPrint->geometry();
    const QPoint topLeft = CmdPrint->parentWidget()->mapTo(this, button.topLeft());
    const int width = std::max(button.width(), CboFilter->sizeHint().width());
    CboFilter->setGeometry(topLeft.x() + button.width() - width, topLeft.y(), width, button.height());
}

// Keeps the combo over the button whenever the dialog changes size.
void FrmPontoManager::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeFilter();
}

// Print stays disabled until CboFilter_Validate runs. An index of -1 leaves nothing preselected,
// so activated fires for any entry chosen. The list is refilled and its popup opened straight
// away.
void FrmPontoManager::CmdPrint_Click()
{
    CmdPrint->setEnabled(false);
    CboFilter->clear();
    CboFilter->addItems(PontoData::filterEntries());
    CboFilter->setCurrentIndex(-1);
    placeFilter();
    CboFilter->show();
    CboFilter->raise();
    CboFilter->setFocus();
    CboFilter->showPopup();
}

// The chosen index is passed as the report filter. The wait cursor is used only outside the
// Corlanth edition. Whatever the outcome, the combo is hidden afterwards.
void FrmPontoManager::CboFilter_Click(int index)
{
    const QList<int> pontos = selectedPontoIds();
    const QList<int> categories = selectedCategoryIds();
    if (pontos.isEmpty()) {
        MsgBox(chooseText({.pelmora = "Select at least one branch.", .corlanth = "Selecione pelo menos um Filial."}),
               MsgIcon::Information);
    } else if (categories.isEmpty()) {
        MsgBox(chooseText({.pelmora = "Select at least one category.", .corlanth = "Selecione pelo menos uma categoria."}),
               MsgIcon::Information);
    } else {
        std::optional<WaitCursor> wait;
        if (!isCorlanth())
            wait.emplace();
        BasReport::RunReport(QStringLiteral("Ponto details.fr4"), PontoData::printReport(pontos, categories, index));
    }
    CboFilter_Validate();
}

// Called from both the choice and the focus-loss path. When the combo is already hidden, the only
// effect is to enable Print again.
void FrmPontoManager::CboFilter_Validate()
{
    CmdPrint->setEnabled(true);
    if (CboFilter->isVisible()) {
        CboFilter->hidePopup();
        CboFilter->hide();
        CmdPrint->setFocus();
    }
}

// Opening the drop-down itself moves focus, so a focus loss for that reason, or while the
// drop-down view is visible, is ignored. The event is never consumed.
bool FrmPontoManager::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the list (not for its own drop-down) ends the choice.
    if (watched == CboFilter && event->type() == QEvent::FocusOut && CboFilter->isVisible() &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason && !CboFilter->view()->isVisible())
        CboFilter_Validate();
    return QDialog::eventFilter(watched, event);
}

// Every way of closing reaches Form_Unload after the dialog finishes.
void FrmPontoManager::done(int result)
{
    QDialog::done(result);
    Form_Unload();
}

void FrmPontoManager::Form_Unload()
{
    // New and renamed branches show at once in the branch filter and the move menus.
    FrameRequests::reloadMenus();
}
