/*
 * Builds and runs the program's multiple-document main window: the constructor assembles the
 * toolbar from the edition's key table, the search band, the status bar and the menus from the
 * edition's menu table, then registers commands. Menu items and toolbar keys end in command(),
 * which runs the frame's own commands first and otherwise those other subsystems registered in
 * WindowRegistry. StartApplication must follow the login: it applies the operator's rights, hides
 * menus left empty, rebuilds the group and branch menus and opens the employee list. The branch
 * state (m_pontoTag with the branch button's tooltip) and BasMain::ActiveViewName are shared by
 * the toolbar, the drop-down list and the search box. Closing asks, logs out and calls the
 * replaceable program end.
 */
#include "FrmMain.h"
#include "BasMain.h"
#include "BasReport.h"
#include "BasResolution.h"
#include "BasSecurity.h"
#include "Display.h"
#include "Edition.h"
#include "EndProgram.h"
#include "FailureLog.h"
#include "FrameRequests.h"
#include "FrmChangePassword.h"
#include "ListFilters.h"
#include "ListWindow.h"
#include "MenuTable.h"
#include "Prompter.h"
#include "QuietStep.h"
#include "ShellCommands.h"
#include "StartHarnloft.h"
#include "TextChoice.h"
#include "Toolbar.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>
#include <exception>

using FrmMainLogic::MenuEntry;

namespace {

// The one frame of the run. The constructor sets it and the destructor clears it only while it
// still points at that frame.
FrmMain *g_current = nullptr;

// A function-local static, so the default end is in place on first use whatever the order of
// static initialisation; setProgramEnd replaces it.
std::function<void()> &programEnd()
{
    static std::function<void()> end = [] { EndProgram(0); };
    return end;
}

// Shown as the branch tooltip whenever the filter is ListFilters::AllSitesTag, and added as the
// last entry of the branch drop-down list.
const QString AllSitesText = QStringLiteral("Todos");

// The shared instance's name for a list name in any case.
QString listName(const QString &view)
{
    // When Cmd::is matches the name to one of these list keys, the key's own text is returned; any
    // other name passes through unchanged.
    for (const Cmd::Key k : {Cmd::FrmEmployee, Cmd::FrmTransferancia, Cmd::FrmHistoryViewer, Cmd::FrmDespedidosViewer,
                             Cmd::FrmAttendanceViewer, Cmd::FrmPontoSale})
        if (Cmd::is(view, k))
            return QString(k);
    return view;
}

// The user ID and admin flag are read now, but hasRight asks BasSecurity at each call, so a right
// is checked as it stands when it is used.
OperatorRights currentOperator()
{
    OperatorRights op;
    op.userId = BasSecurity::CurrentUserID;
    op.isAdmin = BasSecurity::CurrentUserIsAdmin;
    op.hasRight = [](Right r) { return BasSecurity::HasRight(r); };
    return op;
}

bool isEmployeeView()
{
    return Cmd::is(BasMain::ActiveViewName, Cmd::FrmEmployee);
}

// Looks the QStyle::StandardPixmap enumerator up by its name, e.g. "SP_DialogSaveButton". An
// unknown name gives an empty icon instead of some arbitrary pixmap.
QIcon standardIcon(const QStyle *style, const char *name)
{
    bool ok = false;
    const int pixmap = QMetaEnum::fromType<QStyle::StandardPixmap>().keyToValue(name, &ok);
    return ok ? style->standardIcon(QStyle::StandardPixmap(pixmap)) : QIcon();
}

} // namespace

FrmMain::FrmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmMain"));
    // Set first, so shared() finds this frame and the commands registered below reach it through
    // current().
    g_current = this;
    setWindowTitle(appTitle());
    resize(1024, 720);

    MDI = new QMdiArea;
    MDI->setObjectName(QStringLiteral("MDI"));
    MDI->setBackground(palette().brush(QPalette::Dark));
    MDI->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MDI->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(MDI, &QMdiArea::subWindowActivated, this, &FrmMain::onSubWindowActivated);
    // Resizes of the MDI viewport reach eventFilter, which calls onAreaResized.
    MDI->viewport()->installEventFilter(this);

    buildToolbar();
    buildSearchBand();
    // The search band's Pic sits above the MDI area; the stretch factor of 1 gives all spare
    // height to the MDI area.
    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Pic);
    layout->addWidget(MDI, 1);
    setCentralWidget(central);
    reachKeysByKeyboard();
    buildStatusBar();
    buildMenus();
    registerShellCommands();
    listenToWindows();
}

// Shared commands are registered only when their key is still free, so another subsystem's earlier
// registration wins. The frame's own commands live in m_ownCommands, which command() checks before
// the registry.
void FrmMain::registerShellCommands()
{
    // The shell's own dialogs and tools behind the menus, unless something else took their keys.
    if (!WindowRegistry::hasCommand(QString(Cmd::ChangePasswordShowDialog)))
        WindowRegistry::registerCommand(QString(Cmd::ChangePasswordShowDialog), [](const QVariantList &) {
            // The dialog is parented to the frame and shown modally, so the command returns only
            // after it closes.
            FrmChangePassword dialog(FrmMain::current());
            dialog.exec();
        });
    if (!WindowRegistry::hasCommand(QString(Cmd::StartHarnloft)))
        WindowRegistry::registerCommand(QString(Cmd::StartHarnloft), [](const QVariantList &) { StartHarnloft(); });

    // The frame's own actions, run by the frame itself.
    m_ownCommands.insert(QString(Cmd::FrmMainClose), [this](const QVariantList &) { close(); });
    // These window commands reach the arrangement methods through the same path as every other
    // menu item.
    m_ownCommands.insert(QString(Cmd::FrmMainCascade), [this](const QVariantList &) { Cascade(); });
    m_ownCommands.insert(QString(Cmd::FrmMainTileVertically), [this](const QVariantList &) { TileVertically(); });
    m_ownCommands.insert(QString(Cmd::FrmMainTileHorizontally), [this](const QVariantList &) { TileHorizontally(); });
    m_ownCommands.insert(QString(Cmd::FrmMainShowPontoSale), [this](const QVariantList &) { showPontoSale(); });
    // The report runner reads the check mark at each report.
    m_ownCommands.insert(QString(Cmd::FrmMainReadReportsLocally),
                         [](const QVariantList &args) { BasReport::ReadReportsLocally = args.value(0).toBool(); });
}

FrmMain::~FrmMain()
{
    // The children that go with the frame may still deactivate a list: nothing reaches the
    // frame's members once its own part is gone.
    disconnect(&FrameRequests::instance(), nullptr, this, nullptr);
    if (g_current == this)
        g_current = nullptr;
}

FrmMain *FrmMain::current()
{
    return g_current;
}

FrmMain &FrmMain::shared()
{
    // The constructor stores itself in g_current, which is what makes returning *g_current valid;
    // the new frame has no parent.
    if (!g_current)
        new FrmMain; // lives until the program ends
    return *g_current;
}

void FrmMain::setProgramEnd(std::function<void()> end)
{
    // An empty function restores the default end, EndProgram(0).
    programEnd() = end ? std::move(end) : [] { EndProgram(0); };
}

// ---------------------------------------------------------------------------------------------
// Controls

void FrmMain::buildToolbar()
{
    TB = addToolBar(QStringLiteral("TB"));
    TB->setObjectName(QStringLiteral("TB"));
    TB->setMovable(false);
    TB->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The keys come in the edition's order. Separators become toolbar separators, the branch key
    // becomes a split button, and every other key becomes a plain action. m_positions keeps each
    // resulting action in bar order, separators included.
    for (const ToolbarKey *k : toolbarKeys(edition())) {
        QAction *a = nullptr;
        if (k->isSeparator())
            a = TB->addSeparator();
        else if (k->key == ToolKey::Ponto)
            a = addBranchButton(*k);
        else
            a = addToolKey(*k);
        m_positions.append(a);
    }
    // A branch chosen from the drop-down list reaches TB_ButtonMenuClick with the chosen action.
    connect(m_pontoMenu, &QMenu::triggered, this, [this](QAction *a) { TB_ButtonMenuClick(a); });
}

QAction *FrmMain::addToolKey(const ToolbarKey &k)
{
    const QString key(k.key);
    // The caption is chosen for the edition. Each tip is set only when the table provides one.
    QAction *a = TB->addAction(standardIcon(style(), k.icon), chooseText(k.caption));
    a->setObjectName(key);
    if (k.toolTip)
        a->setToolTip(QString::fromUtf8(k.toolTip));
    if (k.statusTip)
        a->setStatusTip(QString::fromUtf8(k.statusTip));
    // The key is captured by value, so each action passes its own key to TB_ButtonClick.
    connect(a, &QAction::triggered, this, [this, key] { TB_ButtonClick(key); });
    m_keys.insert(key, a);
    return a;
}

// The branch button: a click refilters the employee list, its arrow drops down the branches.
QAction *FrmMain::addBranchButton(const ToolbarKey &k)
{
    const QString key(k.key);
    // The action is parented to the frame and is not placed on the bar. It becomes the tool
    // button's default action, and its tooltip carries the branch name.
    m_pontoAction = new QAction(standardIcon(style(), k.icon), chooseText(k.caption), this);
    m_pontoAction->setObjectName(key);
    m_pontoAction->setToolTip(QString::fromUtf8(k.toolTip));
    connect(m_pontoAction, &QAction::triggered, this, [this, key] { TB_ButtonClick(key); });
    m_pontoMenu = new QMenu(this);
    m_pontoMenu->setObjectName(QStringLiteral("PONTOMenu"));
    m_pontoButton = new QToolButton;
    m_pontoButton->setObjectName(QStringLiteral("PONTOButton"));
    m_pontoButton->setDefaultAction(m_pontoAction);
    m_pontoButton->setMenu(m_pontoMenu);
    // With MenuButtonPopup, the button's body triggers m_pontoAction and its arrow opens the
    // branch list.
    m_pontoButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_pontoButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // m_keys stores the widget action under the key, so toolButton("PONTO") returns that action
    // rather than m_pontoAction.
    QAction *a = TB->addWidget(m_pontoButton);
    a->setObjectName(key);
    m_keys.insert(key, a);
    return a;
}

QAction *FrmMain::toolButton(const QString &key) const
{
    // QHash::value gives nullptr for a key that was never added.
    return m_keys.value(key);
}

QAction *FrmMain::item(const QString &name) const
{
    return m_items.value(name);
}

QStringList FrmMain::itemNames() const
{
    // The names come in QHash order, not in menu order.
    return m_items.keys();
}

QString FrmMain::pontoToolTip() const
{
    // Reads back the branch name that setBranchState stores in the tooltip.
    return m_pontoAction->toolTip();
}

QList<QAction *> FrmMain::pontoDropDown() const
{
    return m_pontoMenu->actions();
}

// ---------------------------------------------------------------------------------------------
// Menus

void FrmMain::buildMenus()
{
    const Edition e = edition();
    QHash<QString, QMenu *> menus;
    // Items come in table order, so a parent menu must come before its children for the lookup by
    // name to find it. An item whose parentIn gives no name for the edition goes on the menu bar.
    for (const MenuItem *m : menuItems(e)) {
        QMenu *parent = m->parentIn(e) ? menus.value(QLatin1String(m->parentIn(e))) : nullptr;
        switch (m->kind) {
        case MenuItem::Kind::Separator:
            parent->addSeparator();
            break;
        case MenuItem::Kind::Menu:
            // Only menus enter this local map, because only menus can be parents.
            menus.insert(QLatin1String(m->name), addMenu(parent, *m));
            break;
        case MenuItem::Kind::Item:
        case MenuItem::Kind::Check:
            addItem(parent, *m);
            break;
        }
    }
    // The menus and items the frame and the list windows reach by their names.
    MnuEmpOption = menus.value(QStringLiteral("MnuEmpOption"));
    MnuDespedimentoOption = menus.value(QStringLiteral("MnuDespedimentoOption"));
    MnuData = menus.value(QStringLiteral("MnuData"));
    MnuAttendanceOptions = menus.value(QStringLiteral("MnuAttendanceOptions"));
    MnuReset = item(QStringLiteral("MnuReset"));
    MnuNormalise = item(QStringLiteral("MnuNormalise"));
    MnuGenerateDiscount = item(QStringLiteral("MnuGenerateDiscount"));
    m_moveGroupMenu = menus.value(QStringLiteral("MnuMoveGroup"));
    m_movePontoMenu = menus.value(QStringLiteral("MnuMovePonto"));
    m_windowListMenu = menus.value(QStringLiteral("MnuWindowName"));
    // The window list is refilled each time it opens, so it always matches the open children.
    connect(m_windowListMenu, &QMenu::aboutToShow, this, &FrmMain::fillWindowList);
    // Corlanth reads its report templates from the report folder at every start.
    MnuReadReportsLocally = item(QStringLiteral("MnuReadReportsLocally"));
    // The check mark and the report flag are cleared together, so the two agree at each start.
    if (MnuReadReportsLocally) {
        MnuReadReportsLocally->setChecked(false);
        BasReport::ReadReportsLocally = false;
    }
}

QMenu *FrmMain::addMenu(QMenu *parent, const MenuItem &m)
{
    const QString caption = chooseText(m.caption);
    QMenu *menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    menu->setObjectName(QLatin1String(m.name));
    menu->menuAction()->setObjectName(QLatin1String(m.name));
    // The menu's own action goes into m_items, so item() finds menus as well as items.
    m_items.insert(QLatin1String(m.name), menu->menuAction());
    // A menu that a window shows while it needs it starts hidden.
    if (!includes(m.shownIn, edition()))
        menu->menuAction()->setVisible(false);
    return menu;
}

QAction *FrmMain::addItem(QMenu *parent, const MenuItem &m)
{
    const QString name = QLatin1String(m.name);
    QAction *a = parent->addAction(chooseText(m.caption));
    a->setObjectName(name);
    // Items of a control array share one name. They are kept in order in their member list instead
    // of in m_items, and an array name not matched here goes into neither.
    if (!m.isArrayElement())
        m_items.insert(name, a);
    else if (name == QLatin1String("MnuFontSize"))
        MnuFontSize << a;
    else if (name == QLatin1String("MnuLanguage"))
        MnuLanguage << a;
    else if (name == QLatin1String("MnuEmploymentTrendOption"))
        MnuEmploymentTrendOption << a;
    // A check item sends its new state as the only argument. It is not guarded by a right and does
    // not wait for the employee list.
    if (m.kind == MenuItem::Kind::Check) {
        a->setCheckable(true);
        connect(a, &QAction::toggled, this, [this, key = QString(m.command)](bool on) { command(key, {on}); });
        return a;
    }
    // The item, or the nearest menu holding it, that a right guards is checked again when chosen.
    const QString guard = menuGuard(edition(), name);
    // The table entry is captured by address, so its flags, command and arguments are read at each
    // trigger.
    connect(a, &QAction::triggered, this, [this, item = &m, guard] {
        // The right is checked again at trigger time, so an item reached while its right is
        // missing does nothing.
        if (!guard.isEmpty() && !FrmMainLogic::menuAllowed(edition(), guard, currentOperator()))
            return;
        if (item->onlyForEmployeeList && !isEmployeeView())
            return;
        if (!item->command.isEmpty())
            command(QString(item->command), item->args);
    });
    return a;
}

void FrmMain::notReady()
{
    MsgBox(QStringLiteral("Not ready."), MsgIcon::Exclamation);
}

void FrmMain::command(const QString &key, const QVariantList &args)
{
    // An own command shadows any registry command with the same key.
    if (const auto own = m_ownCommands.constFind(key); own != m_ownCommands.cend()) {
        own.value()(args);
        return;
    }
    try {
        // run returns false when nothing is registered for the key, which shows "Not ready.".
        if (!WindowRegistry::run(key, args))
            notReady();
    } catch (const std::exception &e) {
        // A failing command reports and returns to the frame.
        Log::failure(QStringLiteral("main window"), key + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
        MsgBox(QString::fromLocal8Bit(e.what()), MsgIcon::Critical);
    }
}

// ---------------------------------------------------------------------------------------------
// Start, rights and dynamic menus

void FrmMain::StartApplication()
{
    // Every step runs even when an earlier one failed.
    if (isCorlanth())
        quietly("currency code", [] { FrmMainLogic::upgradeCurrencyCode(); });
    // Rights are applied before the employee list opens, so the keys and menus it shows already
    // respect them.
    quietly("rights", [this] { ApplySecurity(); });
    quietly("tabs", [this] {
        T1->setTabText(0, QString());
        T2->setTabText(0, QString());
    });
    setWindowTitle(QStringLiteral("HUMAN RESOURCES MANAGEMENT SYSTEM"));
    // Panel 8 shows the operator name with surrounding spaces removed.
    setPanelText(8, QStringLiteral("Operator: ") + BasSecurity::CurrentUserName.trimmed());
    setBranchState(ListFilters::AllSitesTag, AllSitesText);
    // Set before the list opens, so the steps that follow treat the employee list as the active
    // view.
    BasMain::ActiveViewName = QString(Cmd::FrmEmployee);
    // The employee list opens, and with it the frame; until that window exists the frame opens
    // empty.
    m_keys.value(ToolKey::New)->setEnabled(false);
    // The true flag keeps a missing employee list from showing "Not ready.".
    quietly("employee list", [this] { openList(QString(Cmd::FrmEmployee), true); });
    // Only the key visibility is set here, from the state computed after the list opened.
    applyStates({.keysShown = FrmMainLogic::afterListOpened(edition(), currentOperator())});
    // The employee list may already have shown the frame; otherwise the frame is shown maximised
    // here.
    if (!isVisible())
        showMaximized();
    // Terminal reads that did not finish (the program ended before their rows were stored).
    quietly("unfinished reads", [] { WindowRegistry::run(QString(Cmd::AttendanceStoreUnfinishedReads)); });
}

void FrmMain::ApplySecurity()
{
    // The order matters. The rights hide keys and items first, hideEmptyMenus then sees what
    // remains, and LoadMenus fills the dynamic menus last.
    const FrmMainLogic::RightsState s = FrmMainLogic::rightsStep(edition(), currentOperator());
    applyStates({.keysShown = s.toolbarVisible, .menusShown = s.menuVisible, .menusEnabled = s.menuEnabled});
    hideEmptyMenus();
    LoadMenus();
}

// Whether a menu shows any item; a submenu whose items are all hidden is hidden with them. A
// menu without any item at all is filled when it opens (the window list) and counts as shown.
static bool showsAnItem(QMenu *menu)
{
    // A submenu with no visible item is hidden and disabled as a side effect. For example, a
    // submenu whose two items the rights both hid returns false, and its action disappears from
    // the parent. A menu of only separators also returns false.
    const QList<QAction *> actions = menu->actions();
    if (actions.isEmpty())
        return true;
    bool any = false;
    for (QAction *a : actions) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        if (a->menu() && !showsAnItem(a->menu())) {
            a->setVisible(false);
            a->setEnabled(false);
            continue;
        }
        any = true;
    }
    return any;
}

void FrmMain::hideEmptyMenus()
{
    // No operator meets an empty menu: a menu of the menu bar whose items the rights all hid is
    // hidden too. Menus already hidden (the context menus, those a window shows while it is
    // active) are left to their windows.
    for (QAction *top : menuBar()->actions())
        if (top->isVisible() && top->menu() && !showsAnItem(top->menu())) {
            top->setVisible(false);
            top->setEnabled(false);
        }
}

// Element 0 survives every rebuild together with its connection; only later elements are deleted
// and recreated. Each element's data is the row's ID as a string. An empty string marks "no
// entry", and the trigger handlers ignore it.
void FrmMain::rebuildArray(QList<QAction *> &array, QMenu *menu, const QString &name, bool readOk, const QList<MenuEntry> &rows,
                           const std::function<void(QAction *)> &onTrigger)
{
    // Element 0 stays; the others go.
    while (array.size() > 1)
        delete array.takeLast();
    // On first use, element 0 is created hidden and empty, with the handler passed to this call.
    if (array.isEmpty()) {
        QAction *first = menu->addAction(QString());
        first->setObjectName(name);
        first->setData(QString());
        first->setVisible(false);
        if (onTrigger)
            connect(first, &QAction::triggered, this, [onTrigger, first] { onTrigger(first); });
        array << first;
    }
    if (!readOk)
        return; // a failed read leaves element 0 as it was
    QAction *first = array.first();
    // An empty element 0 (no group, or no branch of the operator) is hidden.
    first->setText(rows.isEmpty() ? QString() : rows.first().name);
    first->setData(rows.isEmpty() ? QVariant(QString()) : QVariant(QString::number(rows.first().id)));
    first->setVisible(!rows.isEmpty());
    for (int i = 1; i < rows.size(); ++i) {
        QAction *a = menu->addAction(rows[i].name);
        a->setObjectName(name);
        a->setData(QString::number(rows[i].id));
        if (onTrigger)
            connect(a, &QAction::triggered, this, [onTrigger, a] { onTrigger(a); });
        array << a;
    }
}

void FrmMain::LoadMenus()
{
    // Moves the active employee to the chosen group, passing its ID and name. An entry with empty
    // data does nothing.
    const auto moveToGroup = [this](QAction *a) {
        const QString tag = a->data().toString();
        if (!tag.isEmpty())
            command(QString(Cmd::EmployeeMoveToGroup), {tag.toInt(), a->text()});
    };
    const auto moveToPonto = [this](QAction *a) {
        const QString tag = a->data().toString();
        if (tag.isEmpty())
            return;
        // Corlanth passes only the target branch. The other edition also passes the current branch
        // filter's tag and name before the target.
        if (isCorlanth())
            command(QString(Cmd::EmployeeMoveToPonto), {tag.toInt(), a->text()});
        else
            command(QString(Cmd::EmployeeMoveToPonto), {m_pontoTag, pontoToolTip(), tag.toInt(), a->text()});
    };
    QList<MenuEntry> groups;
    bool ok = false;
    // ok stays false when the quiet step fails, and rebuildArray then keeps element 0 as it was.
    quietly("groups", [&] { ok = FrmMainLogic::readGroups(groups); });
    rebuildArray(MnuGroup, m_moveGroupMenu, QStringLiteral("MnuGroup"), ok, groups, moveToGroup);

    m_pontoMenu->clear();
    QList<MenuEntry> branches;
    ok = false;
    quietly("branches", [&] { ok = FrmMainLogic::readBranches(BasSecurity::CurrentUserID, branches); });
    if (ok)
        for (const MenuEntry &b : branches)
            m_pontoMenu->addAction(b.name)->setData(b.id);
    rebuildArray(MnuPonto, m_movePontoMenu, QStringLiteral("MnuPonto"), ok, branches, moveToPonto);
    m_pontoMenu->addAction(AllSitesText)->setData(ListFilters::AllSitesTag);
}

// ---------------------------------------------------------------------------------------------
// Toolbar, branch filter and search box

void FrmMain::setBranchState(int tag, const QString &toolTip)
{
    // The tag and the tooltip are the one branch state that the search, the branch button and the
    // move to a branch all read.
    m_pontoTag = tag;
    m_pontoAction->setToolTip(toolTip);
}

void FrmMain::TB_ButtonClick(const QString &key)
{
    // Every click leaves NEW disabled until the employee list is active again.
    m_keys.value(ToolKey::New)->setEnabled(false);
    const bool c = isCorlanth();
    // A key that a right hides does nothing without that right, however it is reached.
    if (!FrmMainLogic::keyAllowed(edition(), key, currentOperator()))
        return;
    quietly(qPrintable(key), [&] {
        if (key == ToolKey::New) {
            command(QString(Cmd::EmployeeAddNew));
        } else if (!c && key == ToolKey::History) {
            openList(QString(Cmd::FrmHistoryViewer), false);
        } else if (!c && key == ToolKey::Find) {
            // Find works only while the employee list is the active view, and it needs the filter
            // dialog to be registered.
            if (!isEmployeeView())
                return;
            if (!WindowRegistry::hasClauseDialog(QString(Cmd::EmpFilterGetFilter))) {
                notReady();
                return;
            }
            // The clause is applied only when the employee list already exists; this does not open
            // it.
            const Db::SqlText clause = WindowRegistry::runClauseDialog(QString(Cmd::EmpFilterGetFilter));
            if (ListWindow *w = WindowRegistry::existingListWindow(QString(Cmd::FrmEmployee)); w && w->hasFilter())
                w->setFilter(clause);
        } else if (c && key == ToolKey::Subisdo) {
            command(QString(Cmd::SubsidoViewerRun));
        } else if (key == ToolKey::Ferias) {
            MsgBox(chooseText({.pelmora = "NOT READY!", .corlanth = "NÃO ESTÁ PRONTO!"}), MsgIcon::Exclamation);
        } else if (key == ToolKey::Tessip) {
            openAttendance();
        } else if (key == ToolKey::Ponto) {
            // The button itself (not its arrow) refilters the employee list only.
            if (!isEmployeeView())
                return;
            // The filter is built from the stored branch tag; the drop-down list is what changes
            // that tag.
            if (ListWindow *w = WindowRegistry::existingListWindow(QString(Cmd::FrmEmployee)); w && w->hasFilter())
                w->setFilter(FrmMainLogic::branchButtonFilter(m_pontoTag));
        } else if (key == ToolKey::Print) {
            // Print acts on whatever list is the active view, and any failure while printing shows
            // "Not ready.".
            ListWindow *w = WindowRegistry::existingListWindow(BasMain::ActiveViewName);
            if (!w)
                return;
            if (!w->hasPrintData()) {
                notReady();
                return;
            }
            try {
                w->PrintData();
            } catch (...) {
                notReady();
            }
        } else if (key == ToolKey::Despedidos) {
            openList(QString(Cmd::FrmDespedidosViewer), false);
        } else if (key == ToolKey::Transfere) {
            openList(QString(Cmd::FrmTransferancia), false);
        } else if (key == ToolKey::Employee) {
            openList(QString(Cmd::FrmEmployee), false);
        }
    });
}

bool FrmMain::openList(const QString &name, bool quietWhenMissing)
{
    // A list that is not registered shows "Not ready." unless quietWhenMissing is set, and returns
    // false.
    if (!WindowRegistry::hasListWindow(name)) {
        if (!quietWhenMissing)
            notReady();
        return false;
    }
    // Opening a list resets the branch to all sites and clears its filter, so it opens showing
    // every row.
    setBranchState(ListFilters::AllSitesTag, AllSitesText);
    BasMain::ActiveViewName = name;
    ListWindow *w = WindowRegistry::listWindow(name);
    if (!w)
        return false;
    // An empty SqlText clears the list's filter.
    if (w->hasFilter())
        w->setFilter(Db::SqlText());
    showFromKey(w);
    return true;
}

// Pelmora's "Bonus of sales": the branch sales list, brought to the front without becoming the
// list the toolbar and the search box act on.
void FrmMain::showPontoSale()
{
    if (!WindowRegistry::hasListWindow(QString(Cmd::FrmPontoSale))) {
        notReady();
        return;
    }
    quietly("FrmPontoSale", [this] {
        if (ListWindow *w = WindowRegistry::listWindow(QString(Cmd::FrmPontoSale))) {
            // The active view name is left untouched, so the toolbar and search box keep acting on
            // the previous list.
            w->ShowDialog();
            bringToFront(w->widget());
        }
    });
}

void FrmMain::openAttendance()
{
    const QString name(Cmd::FrmAttendanceViewer);
    if (!WindowRegistry::hasListWindow(name)) {
        notReady();
        return;
    }
    // Unlike openList, the branch state and the list's filter are left as they were.
    BasMain::ActiveViewName = name;
    if (ListWindow *w = WindowRegistry::listWindow(name))
        showFromKey(w);
}

void FrmMain::TB_ButtonMenuClick(QAction *dropDownItem)
{
    if (!dropDownItem)
        return;
    setBranchState(dropDownItem->data().toInt(), dropDownItem->text());
    const std::optional<Db::SqlText> clause = FrmMainLogic::branchChoiceFilter(edition(), BasMain::ActiveViewName, m_pontoTag);
    // When branchChoiceFilter gives no clause, only the stored state changes.
    if (!clause)
        return; // the next search and branch click use the new state
    // listName gives the key's own spelling, so the registry lookup finds the shared instance.
    if (ListWindow *w = WindowRegistry::existingListWindow(listName(BasMain::ActiveViewName)); w && w->hasFilter())
        w->setFilter(*clause);
}

void FrmMain::ApplySearchFilter()
{
    // A failure ends the search without a message; the list reports its own reading failures.
    quietly("search", [this] {
        const QString text = TXT->text();
        // The plan decides between finding text in the list and filtering the list by a clause;
        // any other kind does nothing. Find looks the list up through listName, while Filter uses
        // the active view name as it stands.
        const FrmMainLogic::SearchPlan plan = FrmMainLogic::planSearch(edition(), BasMain::ActiveViewName, text, m_pontoTag);
        if (plan.kind == FrmMainLogic::SearchKind::Find) {
            if (ListWindow *w = WindowRegistry::existingListWindow(listName(BasMain::ActiveViewName)); w && w->hasFindData())
                w->FindData(text);
        } else if (plan.kind == FrmMainLogic::SearchKind::Filter) {
            if (ListWindow *w = WindowRegistry::existingListWindow(BasMain::ActiveViewName); w && w->hasFilter())
                w->setFilter(plan.clause);
        }
    });
}

bool FrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // A key press on a toolbar key button is consumed when toolKeyPressed handles it.
    if (event->type() == QEvent::KeyPress)
        for (const auto &[action, button] : m_keyButtons)
            if (watched == button && toolKeyPressed(button, static_cast<QKeyEvent *>(event)))
                return true;
    if (watched == TXT && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, TXT, [t = TXT] { t->selectAll(); });
    else if (watched == Pic && event->type() == QEvent::Resize)
        layoutBand();
    else if (watched == m_panelRow && event->type() == QEvent::Resize)
        layoutPanels();
    else if (watched == MDI->viewport() && event->type() == QEvent::Resize)
        onAreaResized();
    // Every event is still passed on after the handling above.
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Resizing and exit

void FrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Every step's failure is ignored. The screen-mode check runs when the frame is first shown
    // and again whenever the screen has changed since it last ran, not at every step of a resize
    // (the question would otherwise come back for each pixel the operator drags).
    if (isVisible()) {
        // m_checkedScreen starts as an invalid QSize, so the first resize while visible always
        // runs the check.
        const QSize screen = BasResolution::display().screenSize();
        if (screen != m_checkedScreen) {
            m_checkedScreen = screen;
            quietly("screen mode", [] { BasResolution::EnsureScreenResolution(); });
        }
    }
    // The band and the status panels are laid out on every resize, visible or not.
    layoutBand();
    layoutPanels();
}

void FrmMain::closeEvent(QCloseEvent *event)
{
    // Once the logout has succeeded, a later close is accepted without asking again.
    if (m_ending) {
        event->accept();
        return;
    }
    // Any answer other than Yes keeps the frame open.
    if (MsgBox(chooseText({.pelmora = "Exit the application ?", .corlanth = "Sair da aplicação ?"}), MsgIcon::Question,
               MsgButtons::YesNo) != MsgAnswer::Yes) {
        event->ignore();
        return;
    }
    // A failed logout keeps the frame open, and the operator may try again.
    if (!BasSecurity::Logout()) {
        MsgBox(chooseText({.pelmora = "Security error:\nCan not exit  the aplication.\nPlease try again.",
                           .corlanth = "Erro de segurança:\nNão é possível sair da aplicação.\nPor favor, tente novamente."}),
               MsgIcon::Critical);
        event->ignore();
        return;
    }
    // Set before the other windows are hidden and the program ends, so a close that comes back
    // through here passes straight through.
    m_ending = true;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this)
            w->hide();
    event->accept();
    // The end runs after the event is accepted.
    programEnd()();
}
