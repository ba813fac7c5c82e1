#include "FrmMain.h"
#include "BasReport.h"
#include "BasMain.h"
#include "BasResolution.h"
#include "BasSecurity.h"
#include "Clock.h"
#include "Display.h"
#include "Edition.h"
#include "FrmChangePassword.h"
#include "KeyboardLocks.h"
#include "ListFilters.h"
#include "ListWindow.h"
#include "EndProgram.h"
#include "Prompter.h"
#include "ShellCommands.h"
#include "StartHarnloft.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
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

FrmMain *g_current = nullptr;

std::function<void()> &programEnd()
{
    static std::function<void()> end = [] { EndProgram(0); };
    return end;
}

// Twips of the original layout to pixels at 96 dots per inch.
constexpr int px(int twips)
{
    return twips / 15;
}

const QString AllSitesText = QStringLiteral("Todos");

struct ToolDef {
    const char *key;
    QString caption;
    QString toolTip;
    QStyle::StandardPixmap image;
};

QList<ToolDef> toolDefs()
{
    if (isCorlanth())
        return {{"NEW", QStringLiteral("Novo"), QStringLiteral("Novo"), QStyle::SP_FileIcon},
                {"", {}, {}, QStyle::SP_CustomBase},
                {"EMPLOYEE", QStringLiteral("Empregados"), QStringLiteral("Employees"), QStyle::SP_DirHomeIcon},
                {"SUBISDO", QStringLiteral("Subisdo"), QString(), QStyle::SP_DialogApplyButton},
                {"FIND", QStringLiteral("Filter"), QStringLiteral("FILTRACAO"), QStyle::SP_FileDialogContentsView},
                {"PRINT", QStringLiteral("Imprimir"), QStringLiteral("Imprimir"), QStyle::SP_DialogSaveButton},
                {"REPORT", QStringLiteral("Relatorio"), QStringLiteral("Relatorios"), QStyle::SP_FileDialogDetailedView},
                {"PONTO", QStringLiteral("Filial"), QStringLiteral("Ponto"), QStyle::SP_DirIcon},
                {"TESSIP", QStringLiteral("Presencia"), QStringLiteral("Attendencia"), QStyle::SP_BrowserReload},
                {"TRANSFERE", QStringLiteral("Transferancias"), QStringLiteral("Transferancia"), QStyle::SP_ArrowRight},
                {"HISTORY", QStringLiteral("History"), QStringLiteral("History and events"), QStyle::SP_FileDialogInfoView},
                {"DESPEDIDOS", QStringLiteral("Demitidos"), QStringLiteral("Demitidos"), QStyle::SP_TrashIcon},
                {"FERIAS", QStringLiteral("Ferias"), QStringLiteral("Ferias viewer"), QStyle::SP_FileDialogListView}};
    return {{"NEW", QStringLiteral("NEW"), QStringLiteral("Novo"), QStyle::SP_FileIcon},
            {"", {}, {}, QStyle::SP_CustomBase},
            {"EMPLOYEE", QStringLiteral("Employees"), QStringLiteral("Employees"), QStyle::SP_DirHomeIcon},
            {"FIND", QStringLiteral("Filter"), QStringLiteral("FILTRACAO"), QStyle::SP_FileDialogContentsView},
            {"PRINT", QStringLiteral("Print"), QStringLiteral("Imprimir"), QStyle::SP_DialogSaveButton},
            {"REPORT", QStringLiteral("Reports"), QStringLiteral("Relatorios"), QStyle::SP_FileDialogDetailedView},
            {"PONTO", QStringLiteral("Pontos"), QStringLiteral("Ponto"), QStyle::SP_DirIcon},
            {"TESSIP", QStringLiteral("Attendencia"), QStringLiteral("Attendencia"), QStyle::SP_BrowserReload},
            {"TRANSFERE", QStringLiteral("Transferancias"), QStringLiteral("Transferancia"), QStyle::SP_ArrowRight},
            {"HISTORY", QStringLiteral("History"), QStringLiteral("History and events"), QStyle::SP_FileDialogInfoView},
            {"DESPEDIDOS", QStringLiteral("Demitidos"), QStringLiteral("Demitidos"), QStyle::SP_TrashIcon},
            {"FERIAS", QStringLiteral("Ferias viewer"), QStringLiteral("Ferias viewer"), QStyle::SP_FileDialogListView}};
}

// The shared instance's name for an upper-cased list name.
QString listName(const QString &view)
{
    for (const Cmd::Key k : {Cmd::FrmEmployee, Cmd::FrmTransferancia, Cmd::FrmHistoryViewer, Cmd::FrmDespedidosViewer,
                             Cmd::FrmAttendanceViewer, Cmd::FrmPontoSale})
        if (view.compare(QString(k), Qt::CaseInsensitive) == 0)
            return QString(k);
    return view;
}

FrmMainLogic::OperatorRights currentOperator()
{
    FrmMainLogic::OperatorRights op;
    op.userId = BasSecurity::CurrentUserID;
    op.isAdmin = BasSecurity::CurrentUserIsAdmin;
    op.hasRight = [](int n) { return BasSecurity::HasRight(n); };
    return op;
}

bool isEmployeeView()
{
    return BasMain::ActiveViewName.toUpper() == QLatin1String("FRMEMPLOYEE");
}

// Runs one step of a handler whose failures are skipped without a message.
template <typename F> void quietly(const char *what, F &&f)
{
    try {
        f();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "main window: %s: %s\n", what, e.what());
    } catch (...) {
        std::fprintf(stderr, "main window: %s failed\n", what);
    }
}

} // namespace

FrmMain::FrmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmMain"));
    g_current = this;
    setWindowTitle(appTitle());
    resize(1024, 720);

    MDI = new QMdiArea;
    MDI->setObjectName(QStringLiteral("MDI"));
    MDI->setBackground(palette().brush(QPalette::Dark));
    MDI->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MDI->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(MDI, &QMdiArea::subWindowActivated, this, &FrmMain::onSubWindowActivated);

    buildToolbar();
    buildSearchBand();
    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Pic);
    layout->addWidget(MDI, 1);
    setCentralWidget(central);
    buildStatusBar();
    buildMenus();
    registerShellCommands();
}

void FrmMain::registerShellCommands()
{
    // The shell's own dialogs and tools behind the menus, unless something else took their keys.
    if (!WindowRegistry::hasCommand(QString(Cmd::ChangePasswordShowDialog)))
        WindowRegistry::registerCommand(QString(Cmd::ChangePasswordShowDialog), [](const QVariantList &) {
            FrmChangePassword dialog(FrmMain::current());
            dialog.exec();
        });
    if (!WindowRegistry::hasCommand(QString(Cmd::StartHarnloft)))
        WindowRegistry::registerCommand(QString(Cmd::StartHarnloft), [](const QVariantList &) { StartHarnloft(); });
}

FrmMain::~FrmMain()
{
    if (g_current == this)
        g_current = nullptr;
}

FrmMain *FrmMain::current()
{
    return g_current;
}

FrmMain &FrmMain::shared()
{
    if (!g_current)
        new FrmMain; // lives until the program ends
    return *g_current;
}

void FrmMain::setProgramEnd(std::function<void()> end)
{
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
    for (const ToolDef &d : toolDefs()) {
        const QString key = QString::fromLatin1(d.key);
        QAction *a = nullptr;
        if (key.isEmpty()) {
            a = TB->addSeparator();
        } else if (key == QLatin1String("PONTO")) {
            m_pontoAction = new QAction(style()->standardIcon(d.image), d.caption, this);
            m_pontoAction->setObjectName(QStringLiteral("PONTO"));
            m_pontoAction->setToolTip(d.toolTip);
            connect(m_pontoAction, &QAction::triggered, this, [this] { TB_ButtonClick(QStringLiteral("PONTO")); });
            m_pontoMenu = new QMenu(this);
            m_pontoMenu->setObjectName(QStringLiteral("PONTOMenu"));
            m_pontoButton = new QToolButton;
            m_pontoButton->setObjectName(QStringLiteral("PONTOButton"));
            m_pontoButton->setDefaultAction(m_pontoAction);
            m_pontoButton->setMenu(m_pontoMenu);
            m_pontoButton->setPopupMode(QToolButton::MenuButtonPopup);
            m_pontoButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            a = TB->addWidget(m_pontoButton);
            a->setObjectName(QStringLiteral("PONTO"));
            m_keys.insert(key, a);
        } else {
            a = TB->addAction(style()->standardIcon(d.image), d.caption);
            a->setObjectName(key);
            if (!d.toolTip.isEmpty())
                a->setToolTip(d.toolTip);
            else
                a->setStatusTip(QStringLiteral("Natal e Feria"));
            connect(a, &QAction::triggered, this, [this, key] { TB_ButtonClick(key); });
            m_keys.insert(key, a);
        }
        m_positions.append(a);
    }
    connect(m_pontoMenu, &QMenu::triggered, this, [this](QAction *a) { TB_ButtonMenuClick(a); });
}

void FrmMain::buildSearchBand()
{
    // The band and the status row place their controls by hand: their widths follow the rules of
    // the frame (some wider than the frame itself, clipped at its edge) and must never hold the
    // frame at a minimum size.
    Pic = new QWidget;
    Pic->setObjectName(QStringLiteral("Pic"));
    Pic->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    Pic->installEventFilter(this);
    T1 = new QTabBar(Pic);
    T1->setObjectName(QStringLiteral("T1"));
    T1->addTab(QStringLiteral("T1"));
    T1->setFocusPolicy(Qt::NoFocus);
    TXT = new QLineEdit(Pic);
    TXT->setObjectName(QStringLiteral("TXT"));
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(9.75);
    TXT->setFont(f);
    TXT->installEventFilter(this);
    connect(TXT, &QLineEdit::returnPressed, this, [this] { ApplySearchFilter(); });
    connect(TXT, &QLineEdit::textChanged, this, [this](const QString &t) {
        // Emptying the box brings the list back to the branch filter alone.
        if (t.trimmed().isEmpty())
            ApplySearchFilter();
    });
    T2 = new QTabBar(Pic);
    T2->setObjectName(QStringLiteral("T2"));
    T2->addTab(QStringLiteral("T2"));
    T2->setShape(QTabBar::RoundedSouth);
    T2->setFocusPolicy(Qt::NoFocus);
    const int tabs = std::max(4, T1->sizeHint().height() / 2);
    Pic->setFixedHeight(tabs + TXT->sizeHint().height() + tabs);
    layoutBand();
}

void FrmMain::layoutBand()
{
    const int inner = centralWidget() ? centralWidget()->width() : width();
    const int tabs = std::max(4, T1->sizeHint().height() / 2);
    const int edit = TXT->sizeHint().height();
    T1->setGeometry(-px(30), 0, std::max(1, inner + px(60)), tabs);
    T2->setGeometry(-px(30), tabs + edit, T1->width(), tabs);
    TXT->setGeometry(px(105), tabs, std::max(1, inner - px(210)), edit);
}

void FrmMain::buildStatusBar()
{
    SB = statusBar();
    SB->setObjectName(QStringLiteral("SB"));
    SB->setSizeGripEnabled(true);
    m_panelRow = new QWidget;
    m_panelRow->setObjectName(QStringLiteral("SBPanels"));
    m_panelRow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_panelRow->installEventFilter(this);
    for (int i = 0; i < 8; ++i) {
        auto *l = new QLabel(m_panelRow);
        l->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        if (i == 3 || i == 4)
            l->setAlignment(Qt::AlignCenter);
        m_panels.append(l);
    }
    m_panelRow->setFixedHeight(m_panels.first()->sizeHint().height() + 2);
    SB->addWidget(m_panelRow, 1);
    layoutPanels();
    // The date, the time and the lock keys are a display of the status bar, kept current.
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &FrmMain::updateClock);
    m_clock->start();
    updateClock();
}

void FrmMain::layoutPanels()
{
    // Widths in twips as designed. Panel 7 takes what the others leave of the frame's width, so
    // that the operator's panel stays in view at any width (and never narrower than a sliver).
    const int inner = centralWidget() ? centralWidget()->width() : width();
    const int twips[8] = {35, 2822, 2117, 1147, 1147, 2822, 0, 4410};
    constexpr int gap = 2;
    int fixed = 0;
    for (int i = 0; i < 8; ++i)
        fixed += (i == 6 ? 0 : std::max(2, px(twips[i]))) + (i < 7 ? gap : 0);
    int x = 0;
    const int h = m_panelRow->height();
    for (int i = 0; i < 8; ++i) {
        const int w = i == 6 ? std::max(2, inner - fixed) : std::max(2, px(twips[i]));
        m_panels[i]->setGeometry(x, 0, w, h);
        x += w + gap;
    }
}

int FrmMain::panelWidth(int panel) const
{
    return panel >= 1 && panel <= m_panels.size() ? m_panels[panel - 1]->width() : 0;
}

void FrmMain::updateClock()
{
    const QDateTime now = appClock().now();
    m_panels[1]->setText(now.date().toString(QStringLiteral("dd/MM/yyyy")));
    m_panels[2]->setText(now.time().toString(QStringLiteral("HH:mm")));
    const KeyboardLocks locks = keyboardLocks();
    m_panels[3]->setText(locks.capsLock ? (*locks.capsLock ? QStringLiteral("CAPS") : QString()) : QString());
    m_panels[4]->setText(locks.numLock ? (*locks.numLock ? QStringLiteral("NUM") : QString()) : QString());
    m_panels[3]->setEnabled(locks.capsLock.value_or(false));
    m_panels[4]->setEnabled(locks.numLock.value_or(false));
}

void FrmMain::setPanelText(int panel, const QString &text)
{
    if (panel >= 1 && panel <= m_panels.size())
        m_panels[panel - 1]->setText(text);
}

QString FrmMain::panelText(int panel) const
{
    return panel >= 1 && panel <= m_panels.size() ? m_panels[panel - 1]->text() : QString();
}

void FrmMain::ShowListedCount(int rows)
{
    if (g_current)
        g_current->setPanelText(6, QString::number(rows) + QStringLiteral(" Listed"));
}

QAction *FrmMain::toolButton(const QString &key) const
{
    return m_keys.value(key);
}

QAction *FrmMain::item(const QString &name) const
{
    return m_items.value(name);
}

QStringList FrmMain::itemNames() const
{
    return m_items.keys();
}

QString FrmMain::pontoToolTip() const
{
    return m_pontoAction->toolTip();
}

QList<QAction *> FrmMain::pontoDropDown() const
{
    return m_pontoMenu->actions();
}

bool FrmMain::readReportsLocally() const
{
    return MnuReadReportsLocally && MnuReadReportsLocally->isChecked();
}

bool ReadReportsLocally()
{
    FrmMain *f = FrmMain::current();
    return f && f->readReportsLocally();
}

// ---------------------------------------------------------------------------------------------
// Menus

QMenu *FrmMain::addMenu(QMenu *parent, const QString &name, const QString &caption)
{
    QMenu *m = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    m_items.insert(name, m->menuAction());
    return m;
}

QAction *FrmMain::addItem(QMenu *parent, const QString &name, const QString &caption, std::function<void()> handler)
{
    QAction *a = parent->addAction(caption);
    a->setObjectName(name);
    if (!name.isEmpty())
        m_items.insert(name, a);
    if (!handler)
        return a;
    // The item, or the nearest menu holding it, that a right guards: checked again when chosen.
    QString guard;
    const QStringList guarded = FrmMainLogic::guardedMenus(edition());
    if (guarded.contains(name))
        guard = name;
    for (QObject *o = parent; guard.isEmpty() && o && o != this; o = o->parent())
        if (guarded.contains(o->objectName()))
            guard = o->objectName();
    connect(a, &QAction::triggered, this, [handler = std::move(handler), guard] {
        if (guard.isEmpty() || FrmMainLogic::menuAllowed(edition(), guard, currentOperator()))
            handler();
    });
    return a;
}

void FrmMain::addSeparator(QMenu *parent)
{
    parent->addSeparator();
}

void FrmMain::notReady()
{
    MsgBox(QStringLiteral("Not ready."), MsgIcon::Exclamation);
}

void FrmMain::command(const QString &key, const QVariantList &args)
{
    try {
        if (!WindowRegistry::run(key, args))
            notReady();
    } catch (const std::exception &e) {
        // A failing command reports and returns to the frame.
        std::fprintf(stderr, "main window: %s: %s\n", qPrintable(key), e.what());
        MsgBox(QString::fromLocal8Bit(e.what()), MsgIcon::Critical);
    }
}

void FrmMain::buildMenus()
{
    const bool c = isCorlanth();
    const auto t = [](const char *pelmora, const char *corlanth) {
        return editionText(QString::fromUtf8(pelmora), QString::fromUtf8(corlanth));
    };
    const auto cmd = [this](Cmd::Key key) { return [this, key] { command(QString(key)); }; };

    // File
    QMenu *file = addMenu(nullptr, QStringLiteral("MnuFile"), t("File", "Ficheiro"));
    if (!c)
        addItem(file, QStringLiteral("MnuServer"), QStringLiteral("Manage servers"), cmd(Cmd::StartHarnloft));
    addItem(file, QStringLiteral("MnuCompany"), t("Company informations", "Companhia"), cmd(Cmd::CompanyShowDialog));
    if (!c)
        addSeparator(file);
    addItem(file, QStringLiteral("MnuExit"), t("Exit", "Sair"), [this] { close(); });
    if (c) {
        MnuReadReportsLocally =
            addItem(file, QStringLiteral("MnuReadReportsLocally"), QStringLiteral("Ler Relatorios Localement"), {});
        MnuReadReportsLocally->setCheckable(true);
        MnuReadReportsLocally->setChecked(false);
        BasReport::ReadReportsLocally = false;
        // The report runner reads the check mark at each report.
        connect(MnuReadReportsLocally, &QAction::toggled, this, [](bool on) { BasReport::ReadReportsLocally = on; });
    }

    // The employee list's menu, popped up by the list.
    MnuEmpOption = addMenu(nullptr, QStringLiteral("MnuEmpOption"), QStringLiteral("Funcionario"));
    MnuEmpOption->menuAction()->setVisible(false);
    addItem(MnuEmpOption, QStringLiteral("MnuEmpEdit"), QStringLiteral("Editar"), cmd(Cmd::EmployeeEditEmp));
    addItem(MnuEmpOption, QStringLiteral("MnuFeria"), QStringLiteral("Ferias"), cmd(Cmd::EmployeeShowFerias));
    if (!c) {
        addItem(MnuEmpOption, QStringLiteral("MnuHistory"), QStringLiteral("History"), cmd(Cmd::EmployeeShowHistory));
        addItem(MnuEmpOption, QStringLiteral("MnuArchive"), QStringLiteral("Archive"), [] {});
    }
    QMenu *finance = addMenu(MnuEmpOption, QStringLiteral("MnuFinancia"), t("Finance", "Financas"));
    addItem(finance, QStringLiteral("MnuFalta"), QStringLiteral("Devidas"), cmd(Cmd::EmployeeManageFinance));
    addItem(finance, QStringLiteral("MnuPremio"), QStringLiteral("Premio"), cmd(Cmd::EmployeeEditPremio));
    addItem(finance, QStringLiteral("MnuBonus"), QStringLiteral("Bonus"), cmd(Cmd::EmployeeEditBonus));
    QMenu *action = addMenu(MnuEmpOption, QStringLiteral("MnuAction"), t("Take action", "Tome uma Atitude"));
    addItem(action, QStringLiteral("MnuMoveCategory"), t("Modar o categoria", "Modar a Categoria"),
            cmd(Cmd::EmployeeMoveToCategory));
    m_moveGroupMenu = addMenu(action, QStringLiteral("MnuMoveGroup"), t("Move to group", "Mover para Grupo"));
    m_movePontoMenu = addMenu(action, QStringLiteral("MnuMovePonto"), t("Move to Ponto", "Mover-se para Filial"));
    if (!c)
        addItem(action, QStringLiteral("MnuPolitine"), QStringLiteral("Change politine"), cmd(Cmd::EmployeeUpdatePolitine));
    addItem(action, QStringLiteral("MnuDespedir"), QStringLiteral("Despedir"), cmd(Cmd::EmployeeDespedir));
    QMenu *relatorios = addMenu(MnuEmpOption, QStringLiteral("MnuRelatorios"), QStringLiteral("Relatorios"));
    addItem(relatorios, QStringLiteral("MnuPass"), t("Imprimir o pass", "Imprimir o Pass"), cmd(Cmd::EmployeePrintPass));
    if (c) {
        addItem(relatorios, QStringLiteral("MnuPrintProfile"), QStringLiteral("Imprimir Perfil"), cmd(Cmd::EmployeePrintProfile));
        addItem(relatorios, QStringLiteral("MnuPrintDeclaration"), QStringLiteral("Certificado"),
                cmd(Cmd::EmployeePrintDeclaration));
    }
    addItem(MnuEmpOption, QStringLiteral("MnuAll"), t("Select all", "Selecionar Tudo"), cmd(Cmd::EmployeeSelectAll));
    if (!c)
        addItem(MnuEmpOption, QStringLiteral("Mnu_Do_Dismiss_Samulation"), QStringLiteral("Dismission Samulation"),
                cmd(Cmd::EmployeeDoDismissSamulation));

    // View
    QMenu *view = addMenu(nullptr, QStringLiteral("MnuView"), t("View", "Visao"));
    addItem(view, QStringLiteral("MnuBackGround"), t("Back ground", "Antecedentes"), [this] {
        // Only the employee list, named exactly.
        if (BasMain::ActiveViewName == QString(Cmd::FrmEmployee))
            command(QString(Cmd::EmployeeBackGround));
    });
    QMenu *font = addMenu(view, QStringLiteral("MnuFont"), t("Font size", "Tamanho da Fonte"));
    const QStringList sizes = c ? QStringList{QStringLiteral("Normal"), QStringLiteral("Médio"), QStringLiteral("Grande")}
                                : QStringList{QStringLiteral("Normal"), QStringLiteral("Medium"), QStringLiteral("Large")};
    for (int i = 0; i < 3; ++i)
        MnuFontSize << addItem(font, QString(), sizes[i], [this, i] {
            if (isEmployeeView())
                command(QString(Cmd::EmployeeSetFontSize), {9 + 2 * i, i == 2});
        });
    for (QAction *a : MnuFontSize)
        a->setObjectName(QStringLiteral("MnuFontSize"));
    if (!c) {
        QMenu *language = addMenu(view, QStringLiteral("MnuLanguageOption"), QStringLiteral("Swich language"));
        const QStringList languages{QStringLiteral("Portogues"), QStringLiteral("English")};
        for (int i = 0; i < 2; ++i) {
            MnuLanguage << addItem(language, QString(), languages[i], [this, i] { command(QString(Cmd::MnuLanguage), {i}); });
            MnuLanguage.last()->setObjectName(QStringLiteral("MnuLanguage"));
        }
    }

    // Tools
    QMenu *tools = addMenu(nullptr, QStringLiteral("MnuTools"), t("Tools", "Ferramentas"));
    addItem(tools, QStringLiteral("MnuDevice"), t("Device manager", "Gerente Dos Despositivos"), cmd(Cmd::TessipShowDialog));
    addItem(tools, QStringLiteral("MnuPolicy"), t("Policies manager", "Gerente dos Politcas"), cmd(Cmd::PolicyShowDialog));
    addItem(tools, QStringLiteral("MnuFinanceOption"), t("Salary effect", "Efeito Salario"), cmd(Cmd::FinanceEffectShowDilaog));
    addItem(tools, QStringLiteral("MnuManagePonto"), t("Dirigir os pontos", "Dirigir os Pontos (Filials)"),
            cmd(Cmd::PontoManagerShowDialog));
    if (!c)
        addItem(tools, QStringLiteral("MnuCambio"), QStringLiteral("Modify exchange rate"), cmd(Cmd::MnuCambio));
    addItem(tools, QStringLiteral("MnuAnnuleExtraTime"), QStringLiteral("Annular Horas Extar"), cmd(Cmd::MnuAnnuleExtraTime));

    // Finance
    QMenu *rptFinance = addMenu(nullptr, QStringLiteral("MnuRptFinance"), t("Finance", "Financa"));
    if (!c) {
        addItem(rptFinance, QStringLiteral("MnuSaleBonus"), QStringLiteral("Bonus of sales"), [this] {
            if (!WindowRegistry::hasListWindow(QString(Cmd::FrmPontoSale))) {
                notReady();
                return;
            }
            quietly("FrmPontoSale", [this] {
                if (ListWindow *w = WindowRegistry::listWindow(QString(Cmd::FrmPontoSale))) {
                    w->ShowDialog();
                    bringToFront(w->widget());
                }
            });
        });
        addItem(rptFinance, QStringLiteral("MnuSalaryBrowser"), QStringLiteral("Salary browser"), cmd(Cmd::SalaryShowDialog));
    }
    QMenu *printFinance = addMenu(rptFinance, QStringLiteral("MnuPrintFinanceOption"), t("Imprimir", "Impressao"));
    QMenu *emprestimo = addMenu(printFinance, QStringLiteral("MnuEmprestimo"), QStringLiteral("Emprestimo"));
    addItem(emprestimo, QStringLiteral("MnuEmprestimo_Modelo_A"), QStringLiteral("Modelo - A"), cmd(Cmd::MnuEmprestimo_Modelo_A));
    addItem(emprestimo, QStringLiteral("MnuEmprestimo_Modelo_B"), QStringLiteral("Modelo - B"), cmd(Cmd::MnuEmprestimo_Modelo_B));
    addItem(emprestimo, QStringLiteral("MnuModeloC"), QStringLiteral("Modelo - C"), cmd(Cmd::PrintEmprestimoRun));
    addItem(printFinance, QStringLiteral("MnuMapaEfectividade"), t("Mapa de efectividade", "Mapa de Efectividade"),
            cmd(Cmd::MnuMapaEfectividade));
    addItem(printFinance, QStringLiteral("MnuMapaSalario"), t("Mapa de salario", "Mapa de Salario"),
            cmd(Cmd::RptSalaryShowDialog));
    addItem(printFinance, QStringLiteral("MnuImposto"), t("Impstos", "Impostos"), cmd(Cmd::MnuImposto));
    addItem(printFinance, QStringLiteral("MnuRptStatment"), t("Salary statment", "Folha de Vencimento"),
            cmd(Cmd::MnuRptStatment));
    if (!c) {
        QMenu *analytic = addMenu(printFinance, QStringLiteral("MnuAnalyticReports"), QStringLiteral("Analytic reports"));
        addItem(analytic, QStringLiteral("MnuChartByBranch"), QStringLiteral("Chart by branch"), cmd(Cmd::MnuChartByBranch));
        addItem(analytic, QStringLiteral("MnuChartByCategorySummary"), QStringLiteral("Chart By Category (summary)"),
                cmd(Cmd::MnuChartByCategorySummary));
        QMenu *trend = addMenu(analytic, QStringLiteral("MnuEmploymentTrend"), QStringLiteral("Employment trend"));
        const QStringList options{QStringLiteral("By day"), QStringLiteral("By month"), QStringLiteral("By Year")};
        for (int i = 0; i < 3; ++i) {
            MnuEmploymentTrendOption << addItem(trend, QString(), options[i],
                                                [this, i] { command(QString(Cmd::MnuEmploymentTrendOption), {i}); });
            MnuEmploymentTrendOption.last()->setObjectName(QStringLiteral("MnuEmploymentTrendOption"));
        }
    }

    // The attendance viewer's options, shown while it is active.
    MnuAttendanceOptions = addMenu(nullptr, QStringLiteral("MnuAttendanceOptions"), t("Options", "Opcoes"));
    MnuAttendanceOptions->menuAction()->setVisible(false);
    MnuGenerateDiscount = addItem(MnuAttendanceOptions, QStringLiteral("MnuGenerateDiscount"),
                                  t("Generate discount", "Gerar Desconto"), cmd(Cmd::AttendanceGenerateDiscount));
    MnuReset = addItem(MnuAttendanceOptions, QStringLiteral("MnuReset"), t("Reset", "Reset (Repor)"), cmd(Cmd::AttendanceReset));
    MnuNormalise = addItem(MnuAttendanceOptions, QStringLiteral("MnuNormalise"), t("Normalise", "Normalize"),
                           cmd(Cmd::AttendanceNormalizeRecord));

    // Data: hidden until the attendance viewer shows it (Corlanth shows it from the start).
    MnuData = addMenu(nullptr, QStringLiteral("MnuData"), t("Data", "Dados"));
    MnuData->menuAction()->setVisible(c);
    QMenu *imprt = addMenu(MnuData, QStringLiteral("MnuImprt"), t("Import data", "Importar Dados"));
    addItem(imprt, QStringLiteral("MnuFromDevice"), t("From a fingerprint device", "A partir de um dispositivo de Fingureprint"),
            cmd(Cmd::AttendanceReadDevice));
    addItem(imprt, QStringLiteral("MnuFromFile"), t("From a data file", "A partir de um ficheiro de dados"),
            cmd(Cmd::AttendanceReadFromFile));
    if (!c)
        addSeparator(MnuData);
    addItem(MnuData, QStringLiteral("MnuSaveAs"), t("Save as", "Salvar Como"), [] {});
    addItem(MnuData, QStringLiteral("MnuBkpRecords"), t("Back up records", "Fazer Backup de Registros"), cmd(Cmd::MnuBkpRecords));
    addItem(MnuData, QStringLiteral("MnuRestoreRecords"), t("Restore records", "Restaurar Registros"),
            cmd(Cmd::MnuRestoreRecords));

    // Security
    QMenu *security = addMenu(nullptr, QStringLiteral("MnuSecurity"), t("Security", "Segurança"));
    addItem(security, QStringLiteral("MnuPassword"), t("Change my password", "Alterar minha senha"),
            cmd(Cmd::ChangePasswordShowDialog));
    addItem(security, QStringLiteral("MnuUser"), t("Users and permissions", "Gestao de usuarios"),
            cmd(Cmd::SecurityManagerShowDialog));

    // Windows (in Corlanth it also holds the help items)
    QMenu *windows = addMenu(nullptr, QStringLiteral("MnuWindows"), t("Windows", "Janelas"));
    addItem(windows, QStringLiteral("MnuCascade"), t("Cascade", "Cascata"), [this] { Cascade(); });
    addItem(windows, QStringLiteral("MnuVertical"), t("Tile windows vertically", "Janelas lado a lado verticalmente"),
            [this] { TileVertically(); });
    addItem(windows, QStringLiteral("MnuHorizontal"), t("Tile windows horizontally", "Janelas lado a lado horizontalmente"),
            [this] { TileHorizontally(); });
    addSeparator(windows);
    m_windowListMenu = addMenu(windows, QStringLiteral("MnuWindowName"), t("Windows", "Janela"));
    connect(m_windowListMenu, &QMenu::aboutToShow, this, &FrmMain::fillWindowList);
    QMenu *help = windows;
    if (!c)
        help = addMenu(nullptr, QStringLiteral("MnuHelp"), QStringLiteral("Help"));
    addItem(help, QStringLiteral("MnuTopics"), t("Help topics", "Tópicos de Ajuda"), cmd(Cmd::MnuTopics));
    addItem(help, QStringLiteral("MnuMailTo"), t("Contact the developer", "Contato Desenvolvedor"), cmd(Cmd::MnuMailTo));
    addSeparator(help);
    addItem(help, QStringLiteral("MnuAbout"), t("About product", "Sobre Produto"), cmd(Cmd::MnuAbout));

    // The dismissed list's menu, popped up by the list.
    MnuDespedimentoOption = addMenu(nullptr, QStringLiteral("MnuDespedimentoOption"), t("MnuDespedimentoOption", "Opcoes"));
    MnuDespedimentoOption->menuAction()->setVisible(false);
    addItem(MnuDespedimentoOption, QStringLiteral("MnuEditDespedimento"), t("Editar o nota", "Editar a Nota"),
            cmd(Cmd::DespedidosEditDespensa));
    if (!c)
        addItem(MnuDespedimentoOption, QStringLiteral("MnuEmpHistory2"), QStringLiteral("Historia"),
                cmd(Cmd::DespedidosShowHistory));
    addItem(MnuDespedimentoOption, QStringLiteral("MnuSendBack"), t("Send back to the work", "Enviar de volta ao trabalho"),
            cmd(Cmd::DespedidosSendBack));
    addSeparator(MnuDespedimentoOption);
    addItem(MnuDespedimentoOption, QStringLiteral("MnuPrintDespedimento"),
            t("Imprimir o nota de despedimento", "Imprimir a nota de despedimento"), cmd(Cmd::DespedidosImprimirDespensa));

    // Admin (user 1)
    QMenu *admin = addMenu(nullptr, QStringLiteral("MnuAdmin"), QStringLiteral("Admin"));
    addItem(admin, QStringLiteral("MnuSQL"), t("Direct data access", "Acesso direto aos dados"), cmd(Cmd::SqlShow));
    addItem(admin, QStringLiteral("MnuAppendReport"), t("Append report", "Anexar Relatório"), cmd(Cmd::MnuAppendReport));
    addItem(admin, QStringLiteral("MnuUpdateApplication"), t("Update application", "Aplicativo de Atualização"),
            cmd(Cmd::MnuUpdateApplication));

    // Reports (in Corlanth these items sit in Admin)
    QMenu *reports = admin;
    if (c)
        addItem(admin, QStringLiteral("MnuFinaliseSimulationSummary"), QStringLiteral("Resumo Finalização Simulacões"),
                cmd(Cmd::EmployeePrintDismissSamulationSummary));
    else
        reports = addMenu(nullptr, QStringLiteral("MnuReport"), QStringLiteral("Reports"));
    addItem(reports, QStringLiteral("MnyHolidayHistory"), t("Holidays History", "Ferias História"), cmd(Cmd::MnyHolidayHistory));
    QMenu *fullMap = addMenu(reports, QStringLiteral("MnuFullEmpMap"), t("Full Employees Map", "Funcionários Completa do Mapa"));
    addItem(fullMap, QStringLiteral("MnuPrintActiveEmp"), t("Activados", "Ativados"), cmd(Cmd::MnuPrintActiveEmp));
    addItem(fullMap, QStringLiteral("MnuPrintInactiveEmp"), t("Desactivados", "Desativados"), cmd(Cmd::MnuPrintInactiveEmp));
}

// ---------------------------------------------------------------------------------------------
// Start, rights and dynamic menus

void FrmMain::StartApplication()
{
    // Every step runs even when an earlier one failed.
    if (isCorlanth())
        quietly("currency code", [] { FrmMainLogic::upgradeCurrencyCode(); });
    quietly("rights", [this] { ApplySecurity(); });
    quietly("tabs", [this] {
        T1->setTabText(0, QString());
        T2->setTabText(0, QString());
    });
    setWindowTitle(QStringLiteral("HUMAN RESOURCES MANAGEMENT SYSTEM"));
    setPanelText(8, QStringLiteral("Operator: ") + BasSecurity::CurrentUserName.trimmed());
    setBranchState(ListFilters::AllSitesTag, AllSitesText);
    BasMain::ActiveViewName = QString(Cmd::FrmEmployee);
    // The employee list opens, and with it the frame; until that window exists the frame opens
    // empty.
    m_keys.value(QStringLiteral("NEW"))->setEnabled(false);
    quietly("employee list", [this] { openList(QString(Cmd::FrmEmployee), true); });
    if (isCorlanth()) {
        QHash<QString, bool> visible;
        FrmMainLogic::corlanthAfterStart(visible);
        applyToolbarVisibility(visible);
    }
    if (!isVisible())
        showMaximized();
}

void FrmMain::applyToolbarVisibility(const QHash<QString, bool> &visible)
{
    for (auto it = visible.cbegin(); it != visible.cend(); ++it)
        if (QAction *a = m_keys.value(it.key()))
            a->setVisible(it.value());
}

void FrmMain::ApplySecurity()
{
    const FrmMainLogic::RightsState s = FrmMainLogic::rightsStep(edition(), currentOperator());
    applyToolbarVisibility(s.toolbarVisible);
    for (auto it = s.menuVisible.cbegin(); it != s.menuVisible.cend(); ++it)
        if (QAction *a = item(it.key()))
            a->setVisible(it.value());
    for (auto it = s.menuEnabled.cbegin(); it != s.menuEnabled.cend(); ++it)
        if (QAction *a = item(it.key()))
            a->setEnabled(it.value());
    LoadMenus();
}

void FrmMain::rebuildArray(QList<QAction *> &array, QMenu *menu, const QString &name, bool readOk, const QList<MenuEntry> &rows,
                           const std::function<void(QAction *)> &onTrigger)
{
    // Element 0 stays; the others go.
    while (array.size() > 1)
        delete array.takeLast();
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
    const auto moveToGroup = [this](QAction *a) {
        const QString tag = a->data().toString();
        if (!tag.isEmpty())
            command(QString(Cmd::EmployeeMoveToGroup), {tag.toInt(), a->text()});
    };
    const auto moveToPonto = [this](QAction *a) {
        const QString tag = a->data().toString();
        if (tag.isEmpty())
            return;
        if (isCorlanth())
            command(QString(Cmd::EmployeeMoveToPonto), {tag.toInt(), a->text()});
        else
            command(QString(Cmd::EmployeeMoveToPonto), {m_pontoTag, pontoToolTip(), tag.toInt(), a->text()});
    };
    QList<MenuEntry> groups;
    bool ok = false;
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
    m_pontoTag = tag;
    m_pontoAction->setToolTip(toolTip);
}

void FrmMain::TB_ButtonClick(const QString &key)
{
    // Every click leaves NEW disabled until the employee list is active again.
    m_keys.value(QStringLiteral("NEW"))->setEnabled(false);
    const bool c = isCorlanth();
    // A key that a right hides does nothing without that right, however it is reached.
    if (!FrmMainLogic::keyAllowed(edition(), key, currentOperator()))
        return;
    quietly(qPrintable(key), [&] {
        if (key == QLatin1String("NEW")) {
            command(QString(Cmd::EmployeeAddNew));
        } else if (!c && key == QLatin1String("HISTORY")) {
            openList(QString(Cmd::FrmHistoryViewer), false);
        } else if (!c && key == QLatin1String("FIND")) {
            if (!isEmployeeView())
                return;
            if (!WindowRegistry::hasClauseDialog(QString(Cmd::EmpFilterGetFilter))) {
                notReady();
                return;
            }
            const Db::SqlText clause = WindowRegistry::runClauseDialog(QString(Cmd::EmpFilterGetFilter));
            if (ListWindow *w = WindowRegistry::existingListWindow(QString(Cmd::FrmEmployee)); w && w->hasFilter())
                w->setFilter(clause);
        } else if (c && key == QLatin1String("SUBISDO")) {
            command(QString(Cmd::SubsidoViewerRun));
        } else if (key == QLatin1String("FERIAS")) {
            MsgBox(editionText(QStringLiteral("NOT READY!"), QStringLiteral("NÃO ESTÁ PRONTO!")), MsgIcon::Exclamation);
        } else if (key == QLatin1String("TESSIP")) {
            openAttendance();
        } else if (key == QLatin1String("PONTO")) {
            // The button itself (not its arrow) refilters the employee list only.
            if (!isEmployeeView())
                return;
            if (ListWindow *w = WindowRegistry::existingListWindow(QString(Cmd::FrmEmployee)); w && w->hasFilter())
                w->setFilter(FrmMainLogic::branchButtonFilter(m_pontoTag));
        } else if (key == QLatin1String("PRINT")) {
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
        } else if (key == QLatin1String("DESPEDIDOS")) {
            openList(QString(Cmd::FrmDespedidosViewer), false);
        } else if (key == QLatin1String("TRANSFERE")) {
            openList(QString(Cmd::FrmTransferancia), false);
        } else if (key == QLatin1String("EMPLOYEE")) {
            openList(QString(Cmd::FrmEmployee), false);
        }
    });
}

bool FrmMain::openList(const QString &name, bool quietWhenMissing)
{
    if (!WindowRegistry::hasListWindow(name)) {
        if (!quietWhenMissing)
            notReady();
        return false;
    }
    setBranchState(ListFilters::AllSitesTag, AllSitesText);
    BasMain::ActiveViewName = name;
    ListWindow *w = WindowRegistry::listWindow(name);
    if (!w)
        return false;
    if (w->hasFilter())
        w->setFilter(Db::SqlText());
    w->ShowDialog();
    bringToFront(w->widget());
    return true;
}

void FrmMain::openAttendance()
{
    const QString name(Cmd::FrmAttendanceViewer);
    if (!WindowRegistry::hasListWindow(name)) {
        notReady();
        return;
    }
    BasMain::ActiveViewName = name;
    if (ListWindow *w = WindowRegistry::listWindow(name)) {
        w->ShowDialog();
        bringToFront(w->widget());
    }
}

void FrmMain::TB_ButtonMenuClick(QAction *dropDownItem)
{
    if (!dropDownItem)
        return;
    setBranchState(dropDownItem->data().toInt(), dropDownItem->text());
    const std::optional<Db::SqlText> clause = FrmMainLogic::branchChoiceFilter(edition(), BasMain::ActiveViewName, m_pontoTag);
    if (!clause)
        return; // the next search and branch click use the new state
    if (ListWindow *w = WindowRegistry::existingListWindow(listName(BasMain::ActiveViewName)); w && w->hasFilter())
        w->setFilter(*clause);
}

void FrmMain::ApplySearchFilter()
{
    // A failure ends the search without a message; the list reports its own reading failures.
    quietly("search", [this] {
        const QString text = TXT->text();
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
    if (watched == TXT && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, TXT, [t = TXT] { t->selectAll(); });
    else if (watched == Pic && event->type() == QEvent::Resize)
        layoutBand();
    else if (watched == m_panelRow && event->type() == QEvent::Resize)
        layoutPanels();
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Child windows

void FrmMain::ShowChild(QWidget *widget)
{
    if (!widget)
        return;
    if (!isVisible()) {
        showMaximized();
        if (centralWidget()->layout())
            centralWidget()->layout()->activate();
    }
    QMdiSubWindow *sub = nullptr;
    for (QMdiSubWindow *s : MDI->subWindowList())
        if (s->widget() == widget)
            sub = s;
    if (!sub) {
        sub = MDI->addSubWindow(widget);
        // List windows stay loaded until the program ends: closing one only hides it.
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        sub->setWindowIcon(windowIcon());
        // A window opens at its own size, and never smaller than most of the frame's area.
        const QSize area = MDI->viewport()->size();
        sub->resize(sub->sizeHint().expandedTo(QSize(area.width() * 3 / 4, area.height() * 3 / 4)).boundedTo(area));
    }
    widget->show();
    sub->show();
    MDI->setActiveSubWindow(sub);
    sub->raise();
}

void FrmMain::ShowInFrame(QWidget *widget)
{
    shared().ShowChild(widget);
}

void FrmMain::bringToFront(QWidget *widget)
{
    for (QMdiSubWindow *s : MDI->subWindowList())
        if (s->widget() == widget) {
            MDI->setActiveSubWindow(s);
            s->raise();
        }
}

void FrmMain::onSubWindowActivated(QMdiSubWindow *sub)
{
    if (sub == m_activeSub)
        return;
    if (m_activeSub) {
        if (ListWindow *old = WindowRegistry::listWindowOf(m_activeSub->widget()))
            quietly("deactivate", [old] { old->Deactivated(); });
    }
    m_activeSub = sub;
    if (!sub)
        return;
    // Only list windows take part: another child (the salary browser) leaves the active list as it was.
    if (ListWindow *w = WindowRegistry::listWindowOf(sub->widget())) {
        BasMain::ActiveViewName = w->windowName();
        quietly("activate", [w] { w->Activated(); });
    }
}

void FrmMain::fillWindowList()
{
    m_windowListMenu->clear();
    for (QMdiSubWindow *s : MDI->subWindowList()) {
        if (!s->isVisible())
            continue;
        QAction *a = m_windowListMenu->addAction(s->windowTitle().isEmpty() ? s->widget()->objectName() : s->windowTitle());
        a->setCheckable(true);
        a->setChecked(s == MDI->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, s] {
            MDI->setActiveSubWindow(s);
            s->raise();
        });
    }
}

void FrmMain::Cascade()
{
    MDI->cascadeSubWindows();
}

void FrmMain::arrange(bool sideBySide)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *s : MDI->subWindowList(QMdiArea::StackingOrder))
        if (s->isVisible() && !s->isMinimized())
            windows << s;
    const QList<QRect> rects =
        FrmMainLogic::tileRects(MDI->viewport()->rect(), int(windows.size()),
                                sideBySide ? FrmMainLogic::TileMode::SideBySide : FrmMainLogic::TileMode::Stacked);
    for (int i = 0; i < windows.size(); ++i) {
        if (windows[i]->isMaximized())
            windows[i]->showNormal();
        windows[i]->setGeometry(rects[i]);
    }
}

void FrmMain::TileVertically()
{
    arrange(true);
}

void FrmMain::TileHorizontally()
{
    arrange(false);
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
        const QSize screen = BasResolution::display().screenSize();
        if (screen != m_checkedScreen) {
            m_checkedScreen = screen;
            quietly("screen mode", [] { BasResolution::EnsureScreenResolution(); });
        }
    }
    layoutBand();
    layoutPanels();
}

void FrmMain::closeEvent(QCloseEvent *event)
{
    if (m_ending) {
        event->accept();
        return;
    }
    if (MsgBox(editionText(QStringLiteral("Exit the application ?"), QStringLiteral("Sair da aplicação ?")), MsgIcon::Question,
               MsgButtons::YesNo) != MsgAnswer::Yes) {
        event->ignore();
        return;
    }
    if (!BasSecurity::Logout()) {
        MsgBox(editionText(QStringLiteral("Security error:\nCan not exit  the aplication.\nPlease try again."),
                           QStringLiteral("Erro de segurança:\nNão é possível sair da aplicação.\nPor favor, tente novamente.")),
               MsgIcon::Critical);
        event->ignore();
        return;
    }
    m_ending = true;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this)
            w->hide();
    event->accept();
    programEnd()();
}
