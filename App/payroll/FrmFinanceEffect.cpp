/*
 * Builds the salary configuration dialog and writes each setting to the database the moment the
 * operator changes it. LoadAll reads the config, the brackets and the categories through
 * PayrollSettings and fills the four inner tabs. While it fills them, m_loading is set, so the
 * toggled, itemChanged and click handlers skip their writes. The percentage and allowance boxes
 * stay locked until they are double-clicked; Enter writes the value and locks the box again.
 * Brackets are edited in FrmIRT, which reports back through SaveComplete, and m_edited remembers
 * which row that editor was opened on.
 */
#include "FrmFinanceEffect.h"
#include "BasData.h"
#include "BasReportRun.h"
#include "BasSecurity.h"
#include "Edition.h"
#include "EnterKeys.h"
#include "FailureLog.h"
#include "FrmGlobalAlterBaseSalary.h"
#include "FrmIRT.h"
#include "PayrollSettings.h"
#include "Prompter.h"
#include "Rights.h"
#include "TextChoice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Widths are given in twips at 15 per pixel, and integer division truncates: px(3800) is 253,
// px(750) is 50 and px(0) is 0.
constexpr int px(int twips)
{
    return twips / 15;
}

// Grey marks a read-only box and its panel; white marks a box opened for editing.
const QColor kLocked(224, 224, 224);
const QColor kOpen(255, 255, 255);
// Data roles kept on items beside their display text: KeyRole on column 0 of bracket rows,
// CentsRole and IdRole on column 1 of the grid. The offsets differ so no role overwrites another.
constexpr int KeyRole = Qt::UserRole;       // a bracket row's ID
constexpr int CentsRole = Qt::UserRole + 1; // a category's base salary in cents
constexpr int IdRole = Qt::UserRole + 2;    // a category's ID

// Base colours a line edit's field and Window colours a frame, so one call serves both a box and
// its panel. autoFillBackground is needed for a frame to paint its Window colour at all.
void paint(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QString invalidInput()
{
    return chooseText({.pelmora = "Invalid input.", .corlanth = "Entrada inválida."});
}

// Edits a base salary as its plain number, whatever the column shows.
class PlainAmountDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The shown text may carry a currency code and separators, so the editor starts from the
    // stored cents instead. This lets the typed amount be read back by readAmount. Editors that
    // are not line edits use the default behaviour.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->setText(Money::fromCents(index.data(CentsRole).toLongLong()).toPlain());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
};

QRadioButton *option(const char *name, const TextChoice &text, QWidget *parent)
{
    auto *o = new QRadioButton(chooseText(text), parent);
    o->setObjectName(QString::fromLatin1(name));
    return o;
}

// ClickFocus lets a click on the panel take focus away from its box.
QFrame *panel(const char *name, QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::StyledPanel);
    f->setFocusPolicy(Qt::ClickFocus);
    return f;
}

QLineEdit *valueBox(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(Qt::AlignRight);
    box->setMinimumWidth(110);
    return box;
}

} // namespace

FrmFinanceEffect::FrmFinanceEffect(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFinanceEffect"));
    setWindowTitle(chooseText({.pelmora = "Salary configuration", .corlanth = "Configuração Salário"}));
    setModal(true);

    SSTabOuter = new QTabWidget(this);
    auto *outerPage = new QWidget(SSTabOuter);
    SSTabOuter->addTab(outerPage, chooseText({.pelmora = "Salary Effects", .corlanth = "Efeitos Salariais"}));
    SSTab = new QTabWidget(outerPage);
    auto *outerLayout = new QVBoxLayout(outerPage);
    outerLayout->addWidget(SSTab);

    const TextChoice fromBase{.pelmora = "Discontar de base de salario", .corlanth = "Desconto do Salário Base"};
    const TextChoice fromTotal{.pelmora = "Discontar de total de salario", .corlanth = "Desconto do Salário Total"};

    // "Base": the categories and their base salaries.
    auto *base = new QWidget(SSTab);
    // Column 0 holds the category name and column 1 the base salary; the cell in column 1 also
    // carries the category id and the cents.
    DGBase = new QTableWidget(0, 2, base);
    DGBase->setObjectName(QStringLiteral("DGBase"));
    DGBase->setHorizontalHeaderLabels({QStringLiteral("Categoria"), QStringLiteral("Basico")});
    DGBase->setColumnWidth(0, px(3800));
    DGBase->setColumnWidth(1, 170); // wide enough for "1,250,000.00 Kz"
    DGBase->horizontalHeader()->setStretchLastSection(true);
    DGBase->verticalHeader()->setDefaultSectionSize(22);
    DGBase->setSelectionBehavior(QAbstractItemView::SelectItems);
    DGBase->setItemDelegateForColumn(1, new PlainAmountDelegate(DGBase));
    // AnyKeyPressed starts an edit as soon as the operator types on a cell, and
    // PlainAmountDelegate fills that editor.
    DGBase->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    CmdPrintCat = new QPushButton(QStringLiteral("Print"), base);
    CmdPrintCat->setObjectName(QStringLiteral("CmdPrintCat"));
    BaseButtons = new QHBoxLayout;
    BaseButtons->addWidget(CmdPrintCat);
    // Only the Corlanth edition gets this button. Otherwise the pointer stays nullptr, which is
    // what the connect further down checks.
    if (edition() == Edition::Corlanth) {
        CboGlobalSalaryAlteration = new QPushButton(QStringLiteral("Globalmente alterar salario"), base);
        CboGlobalSalaryAlteration->setObjectName(QStringLiteral("CboGlobalSalaryAlteration"));
        BaseButtons->addWidget(CboGlobalSalaryAlteration);
    }
    BaseButtons->addStretch();
    auto *baseLayout = new QVBoxLayout(base);
    baseLayout->addWidget(DGBase, 1);
    baseLayout->addLayout(BaseButtons);
    SSTab->addTab(base, QStringLiteral("Base"));

    // "S. S.": the social-security base and percentage.
    auto *ss = new QWidget(SSTab);
    OptSSFromBase = option("OptSSFromBase", fromBase, ss);
    OptSSFromTotal = option("OptSSFromTotal", fromTotal, ss);
    // Each tab's pair of options forms its own exclusive group.
    auto *ssGroup = new QButtonGroup(ss);
    ssGroup->addButton(OptSSFromBase);
    ssGroup->addButton(OptSSFromTotal);
    Picture1 = panel("Picture1", ss);
    TxtSSPercentage = valueBox("TxtSSPercentage", Picture1);
    auto *ssRow = new QHBoxLayout(Picture1);
    ssRow->addWidget(new QLabel(
        chooseText({.pelmora = "Percentagem de seguro social", .corlanth = "Percentagem de Seguro Social"}), Picture1));
    ssRow->addWidget(TxtSSPercentage);
    ssRow->addWidget(new QLabel(QStringLiteral("%"), Picture1));
    ssRow->addStretch();
    auto *ssLayout = new QVBoxLayout(ss);
    ssLayout->addWidget(OptSSFromBase);
    ssLayout->addWidget(OptSSFromTotal);
    ssLayout->addWidget(Picture1);
    ssLayout->addStretch();
    SSTab->addTab(ss, QStringLiteral("S. S."));

    // "I. R. T.": the income-tax base and the brackets.
    auto *irt = new QWidget(SSTab);
    OptIRTFromBase = option("OptIRTFromBase", fromBase, irt);
    OptIRTFromTotal = option("OptIRTFromTotal", fromTotal, irt);
    auto *irtGroup = new QButtonGroup(irt);
    irtGroup->addButton(OptIRTFromBase);
    irtGroup->addButton(OptIRTFromTotal);
    LV = new QTreeWidget(irt);
    LV->setObjectName(QStringLiteral("LV"));
    LV->setRootIsDecorated(false);
    LV->setIndentation(0);
    LV->setUniformRowHeights(true);
    LV->setAllColumnsShowFocus(true);
    LV->setSelectionMode(QAbstractItemView::SingleSelection);
    // Column 0 is hidden and only holds the bracket id. Columns 2, 5 and 6 show the fixed words
    // "to", "%" and "+".
    LV->setHeaderLabels({QString(), QStringLiteral("From"), QStringLiteral("Coma"), QStringLiteral("To"),
                         QStringLiteral("Percent"), QStringLiteral("Coma"), QStringLiteral("Plus"), QStringLiteral("Valor")});
    // The widths of the office's list, widened where amounts of hundreds of thousands and the headers must fit.
    const QList<int> widths{0, 1300, 750, 1300, 1000, 750, 650, 1200};
    // For example, the "From" column is px(1300) = 86 pixels wide and the hidden first column is
    // 0.
    for (int c = 0; c < widths.size(); ++c)
        LV->setColumnWidth(c, px(widths[c]));
    LV->setColumnHidden(0, true);
    LV->header()->setStretchLastSection(false);
    const QList<Qt::Alignment> headerAlign{Qt::AlignLeft,  Qt::AlignRight, Qt::AlignHCenter, Qt::AlignRight,
                                           Qt::AlignRight, Qt::AlignLeft,  Qt::AlignRight,   Qt::AlignRight};
    for (int c = 0; c < headerAlign.size(); ++c)
        LV->headerItem()->setTextAlignment(c, headerAlign[c] | Qt::AlignVCenter);
    // The filter catches Delete on the list to remove a bracket.
    LV->installEventFilter(this);
    CmdNewIRT = new QPushButton(QStringLiteral("+"), irt);
    CmdNewIRT->setObjectName(QStringLiteral("CmdNewIRT"));
    CmdNewIRT->setFixedWidth(40);
    auto *irtOptions = new QVBoxLayout;
    irtOptions->addWidget(OptIRTFromBase);
    irtOptions->addWidget(OptIRTFromTotal);
    auto *irtTop = new QHBoxLayout;
    irtTop->addLayout(irtOptions);
    irtTop->addStretch();
    irtTop->addWidget(CmdNewIRT, 0, Qt::AlignBottom);
    auto *irtLayout = new QVBoxLayout(irt);
    irtLayout->addLayout(irtTop);
    irtLayout->addWidget(LV, 1);
    SSTab->addTab(irt, QStringLiteral("I. R. T."));

    // "Bono": the family allowance per child.
    auto *bono = new QWidget(SSTab);
    ChkBono = new QCheckBox(chooseText({.pelmora = "Allow employees to benifit from bono de familia",
                                        .corlanth = "Permitir que os funcionários beneficiam de bono famíliar"}),
                            bono);
    ChkBono->setObjectName(QStringLiteral("ChkBono"));
    Picture5 = panel("Picture5", bono);
    TxtBono = valueBox("TxtBono", Picture5);
    auto *bonoRow = new QHBoxLayout(Picture5);
    bonoRow->addWidget(new QLabel(QStringLiteral("Valor/Filho"), Picture5));
    bonoRow->addWidget(TxtBono);
    bonoRow->addStretch();
    auto *bonoLayout = new QVBoxLayout(bono);
    bonoLayout->addWidget(ChkBono);
    bonoLayout->addWidget(Picture5);
    bonoLayout->addStretch();
    SSTab->addTab(bono, QStringLiteral("Bono"));

    CmdOK = new QPushButton(QStringLiteral("OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTabOuter, 1);
    layout->addLayout(buttons);
    resize(620, 440);

    // The filter catches double-clicks on these boxes to unlock them.
    for (QLineEdit *box : {TxtSSPercentage, TxtBono})
        box->installEventFilter(this);
    // Enter writes the box's value through enterBox, which names the panel to recolour with it.
    connect(TxtSSPercentage, &QLineEdit::returnPressed, this, [this] { enterBox(TxtSSPercentage, Picture1); });
    connect(TxtBono, &QLineEdit::returnPressed, this, [this] { enterBox(TxtBono, Picture5); });
    // Switching options emits toggled on both buttons, for the one going off and the one going on.
    // Only the one that becomes checked writes, so each choice is written once.
    for (QRadioButton *o : {OptSSFromBase, OptSSFromTotal, OptIRTFromBase, OptIRTFromTotal})
        connect(o, &QRadioButton::toggled, this, [this, o](bool on) {
            if (on)
                optionChosen(o);
        });
    // clicked, unlike toggled, is not emitted by setChecked, so LoadAll's setChecked never calls
    // ChkBono_Click.
    connect(ChkBono, &QCheckBox::clicked, this, &FrmFinanceEffect::ChkBono_Click);
    connect(CmdNewIRT, &QPushButton::clicked, this, &FrmFinanceEffect::CmdNewIRT_Click);
    connect(LV, &QTreeWidget::itemDoubleClicked, this, &FrmFinanceEffect::LV_DblClick);
    connect(CmdPrintCat, &QPushButton::clicked, this, &FrmFinanceEffect::CmdPrintCat_Click);
    if (CboGlobalSalaryAlteration)
        connect(CboGlobalSalaryAlteration, &QPushButton::clicked, this, &FrmFinanceEffect::CboGlobalSalaryAlteration_Click);
    // itemChanged also fires for every setText and setItem done in code. DGBase_Changed filters
    // those out with m_loading.
    connect(DGBase, &QTableWidget::itemChanged, this, &FrmFinanceEffect::DGBase_Changed);
    connect(CmdOK, &QPushButton::clicked, this, &QDialog::accept);
    // Enter in a box or a list presses no button: each is pressed on purpose.
    EnterKeys::pressNoButton(this);
}

bool FrmFinanceEffect::Prepare()
{
    // The right that is required depends on the edition.
    const Right right = edition() == Edition::Corlanth ? Right::MoneyAndSalaryEffect : Right::DebtsAndSalaryEffect;
    if (!BasSecurity::HasRight(right)) {
        MsgBox(chooseText({.pelmora = "Permission denied.", .corlanth = "Acesso negado"}), MsgIcon::Critical);
        return false;
    }
    return LoadAll();
}

void FrmFinanceEffect::ShowDilaog()
{
    if (!Prepare())
        return;
    // Each opening starts on the "Base" tab.
    SSTab->setCurrentIndex(0);
    exec();
}

bool FrmFinanceEffect::LoadAll()
{
    // Filling the widgets must not write anything back. The scope guard clears the flag on every
    // return path, including the failed reads.
    m_loading = true;
    const auto done = qScopeGuard([this] { m_loading = false; });
    // LV->clear below deletes every bracket row, so a remembered row would point at freed memory.
    m_edited = nullptr;
    QString error;
    PayrollSettings::Config config;
    QList<PayrollSettings::Bracket> brackets;
    const bool corlanth = edition() == Edition::Corlanth;
    // Both reads must succeed. If either fails, the error is logged and shown, and the window does
    // not open.
    if (!PayrollSettings::readConfig(config, &error) || !PayrollSettings::readBrackets(brackets, &error)) {
        Log::failure(QStringLiteral("payroll settings"), error);
        MsgBox(error, MsgIcon::Exclamation);
        return false;
    }
    // Outside Corlanth the currency code is empty.
    m_currency = corlanth ? PayrollSettings::currencyCode() : QString();

    (config.ssFromBase ? OptSSFromBase : OptSSFromTotal)->setChecked(true);
    (config.irtFromBase ? OptIRTFromBase : OptIRTFromTotal)->setChecked(true);
    // The check box is checked exactly when the stored child amount is not zero.
    ChkBono->setChecked(!config.child.isZero());
    TxtBono->setText(config.bonoText);
    TxtSSPercentage->setText(config.ssPercentage);
    // Both boxes start locked at every opening, whatever state they were left in.
    lockBox(TxtBono, Picture5);
    lockBox(TxtSSPercentage, Picture1);

    LV->clear();
    for (const PayrollSettings::Bracket &b : brackets)
        fillBracketRow(new QTreeWidgetItem(LV), b.id, b.from, b.to, b.percentage, b.valor);
    // The whole load succeeds only if the category grid loads too.
    return LoadBaseGrid();
}

bool FrmFinanceEffect::LoadBaseGrid()
{
    // This runs both inside LoadAll, where the flag is already true, and on its own after the
    // global change. So it restores the previous value instead of clearing it.
    const bool wasLoading = m_loading;
    m_loading = true;
    const auto done = qScopeGuard([this, wasLoading] { m_loading = wasLoading; });
    QString error;
    QList<PayrollSettings::Category> categories;
    if (!PayrollSettings::readCategories(categories, &error)) {
        Log::failure(QStringLiteral("payroll settings"), error);
        MsgBox(error, MsgIcon::Exclamation);
        return false;
    }
    const bool corlanth = edition() == Edition::Corlanth;
    // Setting the count to 0 first drops the old items, so every row gets fresh items and fresh
    // roles.
    DGBase->setRowCount(0);
    DGBase->setRowCount(int(categories.size()));
    for (int r = 0; r < categories.size(); ++r) {
        auto *name = new QTableWidgetItem(categories[r].name);
        // Only the base salary column can be edited.
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        DGBase->setItem(r, 0, name);
        auto *basico = new QTableWidgetItem;
        // DGBase_Changed compares with these cents and writes to this id; the display text is
        // never parsed back.
        basico->setData(IdRole, categories[r].id);
        basico->setData(CentsRole, categories[r].baseSalary.cents());
        basico->setText(PayrollSettings::baseSalaryText(categories[r].baseSalary, corlanth, m_currency));
        basico->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        DGBase->setItem(r, 1, basico);
    }
    return true;
}

void FrmFinanceEffect::CboGlobalSalaryAlteration_Click()
{
    if (!ObjGlobalAlter)
        ObjGlobalAlter = new FrmGlobalAlterBaseSalary(this);
    ObjGlobalAlter->ShowDialog();
    // The grid is reloaded even if nothing was applied, because the dialog reports no result.
    LoadBaseGrid();
}

QString FrmFinanceEffect::BasicoText(int row) const
{
    const QTableWidgetItem *item = DGBase->item(row, 1);
    return item ? item->text() : QString();
}

void FrmFinanceEffect::DGBase_Changed(QTableWidgetItem *item)
{
    // Changes made while loading, and changes to the name column, are ignored.
    if (m_loading || !item || item->column() != 1)
        return;
    // The setText calls below emit itemChanged again; the flag stops that from re-entering this
    // handler.
    m_loading = true;
    const auto done = qScopeGuard([this] { m_loading = false; });
    const bool corlanth = edition() == Edition::Corlanth;
    // The previous amount comes from the stored cents, because the cell's text has already been
    // replaced by what was typed.
    const Money before = Money::fromCents(item->data(CentsRole).toLongLong());
    const std::optional<Money> typed = PayrollSettings::readAmount(item->text());
    // Unreadable or negative input, such as "-5", is refused: the cell shows the previous amount
    // again and nothing is written.
    if (!typed || typed->isNegative()) {
        item->setText(PayrollSettings::baseSalaryText(before, corlanth, m_currency));
        MsgBox(invalidInput(), MsgIcon::Critical);
        return;
    }
    const int categoryId = item->data(IdRole).toInt();
    // A value equal to the stored one writes nothing but is still reformatted below. If the write
    // fails, the old text comes back and the stored cents stay unchanged.
    if (*typed != before && !BasData::ExecuteProcedure(
                                [&](QString *error) { return PayrollSettings::setBaseSalary(categoryId, *typed, error); }, false)) {
        item->setText(PayrollSettings::baseSalaryText(before, corlanth, m_currency));
        return;
    }
    // The stored cents change only after a successful write, so the next edit compares against the
    // saved amount.
    item->setData(CentsRole, typed->cents());
    item->setText(PayrollSettings::baseSalaryText(*typed, corlanth, m_currency));
}

void FrmFinanceEffect::optionChosen(QRadioButton *o)
{
    // The toggles caused by LoadAll's setChecked are not written.
    if (m_loading)
        return;
    // The IRT pair writes the IRT flag; any other option is one of the S. S. pair and writes that
    // flag. The value written is whether the base option is the one chosen.
    if (o == OptIRTFromBase || o == OptIRTFromTotal)
        BasData::ExecuteProcedure([&](QString *error) { return PayrollSettings::setIrtFromBase(o == OptIRTFromBase, error); },
                                  false);
    else
        BasData::ExecuteProcedure([&](QString *error) { return PayrollSettings::setSsFromBase(o == OptSSFromBase, error); },
                                  false);
}

void FrmFinanceEffect::ChkBono_Click()
{
    if (m_loading)
        return;
    // Checking the box writes a fixed allowance of 2 units and shows "2". Unchecking it clears the
    // box and writes a default Money, which the next load reads as unchecked.
    if (ChkBono->isChecked()) {
        TxtBono->setText(QStringLiteral("2"));
        BasData::ExecuteProcedure([](QString *error) { return PayrollSettings::setChild(Money::fromUnits(2), error); }, false);
    } else {
        TxtBono->clear();
        BasData::ExecuteProcedure([](QString *error) { return PayrollSettings::setChild(Money(), error); }, false);
    }
}

void FrmFinanceEffect::openBox(QLineEdit *box, QFrame *panel)
{
    box->setReadOnly(false);
    paint(box, kOpen);
    paint(panel, kOpen);
    // Focus goes to the box so the operator can type at once and press Enter.
    box->setFocus();
}

void FrmFinanceEffect::lockBox(QLineEdit *box, QFrame *panel)
{
    box->setReadOnly(true);
    paint(box, kLocked);
    paint(panel, kLocked);
}

void FrmFinanceEffect::enterBox(QLineEdit *box, QFrame *panel)
{
    // A locked box is ignored; Enter only writes after a double-click has opened it.
    if (box->isReadOnly())
        return; // a locked box is opened by a double-click first
    bool written = false;
    // The allowance is read as an amount and the S. S. percentage as a decimal. Either one is
    // refused if unreadable or negative, and the box stays open.
    if (box == TxtBono) {
        const std::optional<Money> v = PayrollSettings::readAmount(box->text());
        if (!v || v->isNegative()) {
            MsgBox(invalidInput(), MsgIcon::Critical);
            return;
        }
        written = BasData::ExecuteProcedure([&](QString *error) { return PayrollSettings::setChild(*v, error); }, false);
    } else {
        const std::optional<Decimal> v = PayrollSettings::readNumber(box->text());
        if (!v || *v < Decimal(0)) {
            MsgBox(invalidInput(), MsgIcon::Critical);
            return;
        }
        written = BasData::ExecuteProcedure([&](QString *error) { return PayrollSettings::setSsPercentage(*v, error); }, false);
    }
    if (!written)
        return; // the box stays open for another try
    // The box is locked only after a successful write. Focus then moves to the panel so the box no
    // longer holds it.
    lockBox(box, panel);
    panel->setFocus();
}

bool FrmFinanceEffect::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click opens the box but is not consumed, so the line edit still handles it as
    // usual.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == TxtBono)
            openBox(TxtBono, Picture5);
        else if (watched == TxtSSPercentage)
            openBox(TxtSSPercentage, Picture1);
    }
    // Delete on the list is consumed even when nothing is selected, so it never reaches the list
    // itself.
    if (watched == LV && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        DeleteBracket();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FrmFinanceEffect::DeleteBracket()
{
    const QList<QTreeWidgetItem *> selected = LV->selectedItems();
    if (selected.isEmpty())
        return;
    // The list allows a single selection, so the first selected item is the row to delete.
    QTreeWidgetItem *item = selected.first();
    const int id = item->data(0, KeyRole).toInt();
    if (MsgBox(chooseText({.pelmora = "Are you sure that you want to delete this salary rule ?",
                           .corlanth = "Tem certeza que você deseja excluir esta regra salário ?"}),
               MsgIcon::Exclamation, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    // The row leaves the list only after the database delete succeeds; if it fails, the row stays.
    if (!BasData::ExecuteProcedure([id](QString *error) { return PayrollSettings::deleteBracket(id, error); }, true)) {
        MsgBox(chooseText({.pelmora = "Delete operation failed.", .corlanth = "Excluir operação falhou."}), MsgIcon::Critical);
        return;
    }
    // Without this, a later SaveComplete from the editor would fill the freed row.
    if (m_edited == item)
        m_edited = nullptr;
    delete item;
}

void FrmFinanceEffect::openEditor(bool isNew, QTreeWidgetItem *item)
{
    // The editor is created and connected once. QPointer becomes null if it is destroyed, and then
    // a new one is made.
    if (!ObjIrt) {
        ObjIrt = new FrmIRT(this);
        connect(ObjIrt, &FrmIRT::SaveComplete, this, &FrmFinanceEffect::ObjIrt_SaveComplete);
    }
    // m_edited is null for a new bracket; ObjIrt_SaveComplete then appends a row instead.
    m_edited = item;
    ObjIrt->setIsNew(isNew);
    // The record id is set only for an existing row. For a new bracket the editor keeps whatever
    // id it held before.
    if (item)
        ObjIrt->setRecordID(item->data(0, KeyRole).toInt());
    ObjIrt->ShowDialog();
}

void FrmFinanceEffect::CmdNewIRT_Click()
{
    openEditor(true, nullptr);
}

void FrmFinanceEffect::LV_DblClick()
{
    const QList<QTreeWidgetItem *> selected = LV->selectedItems();
    if (!selected.isEmpty())
        openEditor(false, selected.first());
}

void FrmFinanceEffect::fillBracketRow(QTreeWidgetItem *item, int id, const Money &from, const Money &to, Decimal percentage,
                                      const Money &valor)
{
    // The id goes into the hidden column 0, whose text stays empty.
    item->setData(0, KeyRole, id);
    item->setText(0, QString());
    const QStringList texts{QString(),           from.toPlain(),      QStringLiteral("to"), to.toPlain(), percentage.toString(),
                            QStringLiteral("%"), QStringLiteral("+"), valor.toPlain()};
    const QList<Qt::Alignment> align{Qt::AlignLeft,  Qt::AlignRight, Qt::AlignHCenter, Qt::AlignRight,
                                     Qt::AlignRight, Qt::AlignLeft,  Qt::AlignRight,   Qt::AlignRight};
    // Column 0 is skipped because it is hidden and has no text.
    for (int c = 1; c < texts.size(); ++c) {
        item->setText(c, texts[c]);
        item->setTextAlignment(c, align[c] | Qt::AlignVCenter);
    }
    // The bounds are blue and the percentage red; the added value is orange, and the percentage
    // and added value are bold.
    const QColor blue(0, 0, 255), red(255, 0, 0), orange(192, 64, 0);
    item->setForeground(1, blue);
    item->setForeground(3, blue);
    item->setForeground(4, red);
    item->setForeground(7, orange);
    for (int c : {4, 7}) {
        QFont f = item->font(c);
        f.setBold(true);
        item->setFont(c, f);
    }
}

void FrmFinanceEffect::ObjIrt_SaveComplete(int IrtID, Money FromValor, Money ToValor, Decimal Percentage, Money AdditionalValor,
                                           bool IsNewRecord)
{
    // A new record appends a row. An edit refills the remembered row, and nothing happens when
    // that row has since been deleted or the list reloaded.
    QTreeWidgetItem *item = IsNewRecord ? new QTreeWidgetItem(LV) : m_edited;
    if (!item)
        return;
    fillBracketRow(item, IrtID, FromValor, ToValor, Percentage, AdditionalValor);
    // The saved row is selected and focused, so it can be seen and Delete acts on it.
    LV->setCurrentItem(item);
    LV->setFocus();
}

void FrmFinanceEffect::CmdPrintCat_Click()
{
    // Prints the category report from the template, query, source and condition supplied by
    // PayrollSettings.
    BasReport::RunReport(QString::fromLatin1(PayrollSettings::CategoryTemplate),
                         QString::fromLatin1(PayrollSettings::CategorySelect),
                         QString::fromLatin1(PayrollSettings::CategorySource), PayrollSettings::categoryCondition());
}
