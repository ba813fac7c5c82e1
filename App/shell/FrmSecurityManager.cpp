/*
 * A dialog in which administrators manage operators and their rights. Choosing an operator in
 * LvUser fills the three check lists and the admin box from the database. Each user click on a
 * check mark, or on the admin box, is written at once through BasData::ExecuteProcedure, and the
 * mark is put back when the write is refused or fails. m_filling is the shared guard: it is set
 * while the code itself changes items, so the itemChanged and currentItemChanged handlers ignore
 * those changes. Each helper saves and restores it, so the helpers can nest. Load must run before
 * the window is used, and ShowDialog calls it first.
 */
#include "FrmSecurityManager.h"
#include "BasData.h"
#include "BasReport.h"
#include "BasSecurity.h"
#include "Edition.h"
#include "FailureLog.h"
#include "FrameRequests.h"
#include "Prompter.h"
#include "Report.h"
#include "TextChoice.h"
#include "WaitCursor.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

using OperatorData::Grant;

namespace {

// The database ID of an operator, right, branch or report, read back by keyOf.
constexpr int KeyRole = Qt::UserRole;
// The name of the icon shown, kept so that iconKeyOf can report it.
constexpr int IconRole = Qt::UserRole + 1;
constexpr int NameRole = Qt::UserRole + 2; // an operator's stored name, shown again when an edit is refused

// The small pictures of the lists: an operator, a closed (not granted) and an open (granted) lock.
QIcon icon(const QString &key)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (key == QLatin1String("USER")) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3a, 0x6e, 0xa5));
        p.drawEllipse(QRectF(5, 1, 6, 6));
        p.drawRoundedRect(QRectF(2, 8, 12, 7), 3, 3);
        return QIcon(pm);
    }
    const bool open = key == QLatin1String("UNLOCK");
    const QColor colour = open ? QColor(0x2e, 0x8b, 0x3e) : QColor(0xb0, 0x30, 0x30);
    p.setPen(QPen(colour, 1.6));
    p.setBrush(Qt::NoBrush);
    // The shackle: closed over the body, or lifted and open on one side.
    p.drawArc(QRectF(open ? 7 : 4, 1, 8, 9), 0, 180 * 16);
    p.drawLine(QPointF(open ? 15 : 12, 5.5), QPointF(open ? 15 : 12, open ? 6.5 : 8));
    if (!open)
        p.drawLine(QPointF(4, 5.5), QPointF(4, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(2, 7.5, 11, 8), 1.5, 1.5);
    return QIcon(pm);
}

void setIcon(QTreeWidgetItem *item, const QString &key)
{
    item->setData(0, IconRole, key);
    item->setIcon(0, icon(key));
}

QString noOperatorText(Grant g)
{
    if (g == Grant::Ponto)
        return chooseText({.pelmora = "Please verify a user.", .corlanth = "Por favor, verifique um usuário."});
    return chooseText({.pelmora = "Please verify a user.", .corlanth = "Por favor, especifique um usuário."});
}

QString failedSettingText(std::optional<Grant> g)
{
    if (g == Grant::Operation)
        return chooseText({.pelmora = "Security setting faileur.", .corlanth = "Definição de segurança faileur."});
    return chooseText({.pelmora = "Security setting faileur.", .corlanth = "Falha de configuração de segurança."});
}

QString apostropheText()
{
    return chooseText({.pelmora = "Can not insert the character (')", .corlanth = "Não é possível inserir o caractere(')"});
}

} // namespace

FrmSecurityManager::FrmSecurityManager(QWidget *parent) : QDialog(parent)
{
    const bool c = isCorlanth();
    setObjectName(QStringLiteral("FrmSecurityManager"));
    setWindowTitle(c ? QStringLiteral("Gerente de Segurança do Sistema") : QStringLiteral("System security manager"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    LvUser = new QTreeWidget;
    LvUser->setObjectName(QStringLiteral("LvUser"));
    LvUser->setHeaderLabels({c ? QStringLiteral("Operadores") : QStringLiteral("Operators")});
    LvUser->setRootIsDecorated(false);
    // Operators are renamed in place by clicking an already selected name or by the edit key; the
    // grant lists are built with NoEditTriggers.
    LvUser->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    LvUser->setMinimumWidth(200);
    CmdNew = new QPushButton(QStringLiteral("Novo Operador"));
    CmdNew->setObjectName(QStringLiteral("CmdNew"));

    ChkAdmin = new QCheckBox(c ? QStringLiteral("Fazer deste utilizador como administrador do sistema.")
                               : QStringLiteral("Make this user as a system administrator"));
    ChkAdmin->setObjectName(QStringLiteral("ChkAdmin"));

    LVOption = makeGrantList("LVOption", c ? QStringLiteral("Permissão") : QStringLiteral("Permission"));
    LvPonto = makeGrantList("LvPonto", c ? QStringLiteral("Filial") : QStringLiteral("Branch"));
    LvReport = makeGrantList("LvReport", c ? QStringLiteral("Relatorio") : QStringLiteral("Report"));
    CmdResetReportNames = new QPushButton(QStringLiteral("Reset Reports Names"));
    CmdResetReportNames->setObjectName(QStringLiteral("CmdResetReportNames"));

    auto *reportPage = new QWidget;
    auto *reportLayout = new QVBoxLayout(reportPage);
    reportLayout->setContentsMargins(0, 0, 0, 0);
    reportLayout->addWidget(LvReport, 1);
    auto *resetRow = new QHBoxLayout;
    resetRow->addStretch();
    resetRow->addWidget(CmdResetReportNames);
    reportLayout->addLayout(resetRow);

    Tab = new QTabWidget;
    Tab->setObjectName(QStringLiteral("Tab"));
    Tab->addTab(LVOption, c ? QStringLiteral("Permissões") : QStringLiteral("Permissions"));
    Tab->addTab(LvPonto, c ? QStringLiteral("Filials Autorizadas") : QStringLiteral("Allowed Branches"));
    Tab->addTab(reportPage, c ? QStringLiteral("Relatorios Autorizados") : QStringLiteral("Allowed Reports"));

    auto *left = new QVBoxLayout;
    left->addWidget(LvUser, 1);
    left->addWidget(CmdNew);
    auto *right = new QVBoxLayout;
    right->addWidget(ChkAdmin);
    right->addWidget(Tab, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 2);
    layout->addLayout(right, 5);
    resize(860, 540);

    connect(LvUser, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // Ignored while filling, because clearing and refilling the list moves the current item.
        // Load then selects the first operator itself, once m_filling is false.
        if (!m_filling && item)
            LvUser_ItemClick(item);
    });
    // itemChanged also fires when code sets text or data on an item; onOperatorEdited filters
    // those changes out.
    connect(LvUser, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) { onOperatorEdited(item); });
    // The window has no default button: Enter in a list never creates an operator or resets the
    // report names.
    for (QPushButton *b : {CmdNew, CmdResetReportNames}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(CmdNew, &QPushButton::clicked, this, &FrmSecurityManager::CmdNew_Click);
    connect(ChkAdmin, &QCheckBox::clicked, this, &FrmSecurityManager::ChkAdmin_Click);
    connect(CmdResetReportNames, &QPushButton::clicked, this, &FrmSecurityManager::CmdResetReportNames_Click);
    connect(LvReport, &QTreeWidget::itemDoubleClicked, this, [this] { LvReport_DblClick(); });
    for (Grant g : {Grant::Operation, Grant::Ponto, Grant::Report})
        connect(listOf(g), &QTreeWidget::itemChanged, this, [this, g](QTreeWidgetItem *item) { onGrantClicked(g, item); });
}

QTreeWidget *FrmSecurityManager::makeGrantList(const char *name, const QString &header)
{
    auto *list = new QTreeWidget;
    list->setObjectName(QString::fromLatin1(name));
    list->setHeaderLabels({header});
    list->setRootIsDecorated(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QTreeWidget *FrmSecurityManager::listOf(Grant g) const
{
    // Grant::Report, and any other value, falls through to LvReport.
    switch (g) {
    case Grant::Operation:
        return LVOption;
    case Grant::Ponto:
        return LvPonto;
    case Grant::Report:
        break;
    }
    return LvReport;
}

FrmSecurityManager &FrmSecurityManager::shared()
{
    static QPointer<FrmSecurityManager> instance;
    if (!instance)
        instance = new FrmSecurityManager(FrameRequests::frameWindow());
    return *instance;
}

int FrmSecurityManager::keyOf(const QTreeWidgetItem *item)
{
    // A null item gives 0, which is the same value m_userId uses for "no operator".
    return item ? item->data(0, KeyRole).toInt() : 0;
}

QString FrmSecurityManager::iconKeyOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, IconRole).toString() : QString();
}

bool FrmSecurityManager::mayWrite() const
{
    // On refusal this shows the permission message and returns false; each caller then puts back
    // whatever the user changed.
    if (BasSecurity::requireAdministrator(nullptr, QStringLiteral("operators")))
        return true;
    MsgBox(BasSecurity::PermissionDeniedText(), MsgIcon::Critical);
    return false;
}

void FrmSecurityManager::ShowDialog()
{
    if (!BasSecurity::requireAdministrator(nullptr, QStringLiteral("operators"))) {
        MsgBox(BasSecurity::PermissionDeniedText(), MsgIcon::Critical);
        return;
    }
    if (!Load())
        return;
    exec();
}

bool FrmSecurityManager::Load()
{
    // The whole fill runs under m_filling so that clearing and inserting items call no handler.
    // m_userId goes back to 0 so no write can reach the operator selected before the fill.
    m_filling = true;
    m_userId = 0;
    CmdResetReportNames->setVisible(BasSecurity::CurrentUserID == 1);
    LvUser->clear();
    ChkAdmin->setChecked(false);
    Recordset rs;
    // The flag passed to operatorsQuery is whether the current operator is user 1.
    bool ok = BasData::OpenRecordset(rs, OperatorData::operatorsQuery(BasSecurity::CurrentUserID == 1));
    if (ok)
        for (int r = 0; r < rs.rowCount(); ++r)
            addOperator(rs.value(r, QStringLiteral("ID")).toInt(), rs.value(r, QStringLiteral("Name")).toString());
    for (Grant g : {Grant::Operation, Grant::Ponto, Grant::Report})
        ok = ok && fillChoices(g);
    m_filling = false;
    if (!ok)
        return false;
    // With m_filling now false, this fires currentItemChanged and so LvUser_ItemClick. On an empty
    // list nothing is selected and m_userId stays 0.
    if (QTreeWidgetItem *first = LvUser->topLevelItem(0))
        LvUser->setCurrentItem(first); // shows the first operator's rights
    return true;
}

QTreeWidgetItem *FrmSecurityManager::addOperator(int id, const QString &name)
{
    // Saves the flag instead of resetting it to false, because Load calls this while already
    // filling and CmdNew_Click calls it while not filling. The setData calls below fire
    // itemChanged.
    const bool filling = m_filling;
    m_filling = true;
    // The trimmed name is both shown and stored in NameRole, so onOperatorEdited compares an edit
    // against the trimmed name: " Ana " is shown and stored as "Ana".
    auto *item = new QTreeWidgetItem(LvUser, {name.trimmed()});
    item->setData(0, KeyRole, id);
    item->setData(0, NameRole, name.trimmed());
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    setIcon(item, QStringLiteral("USER"));
    m_filling = filling;
    return item;
}

bool FrmSecurityManager::fillChoices(Grant g)
{
    QTreeWidget *list = listOf(g);
    list->clear();
    Recordset rs;
    if (!BasData::OpenRecordset(rs, OperatorData::choicesQuery(g)))
        return false;
    // Reports show their Note as the text and keep their Name in the tooltip; LvReport_DblClick
    // reads the tooltip as the template file name.
    const QString textField = g == Grant::Report ? QStringLiteral("Note") : QStringLiteral("Name");
    for (int r = 0; r < rs.rowCount(); ++r) {
        auto *item = new QTreeWidgetItem(list, {rs.value(r, textField).toString()});
        item->setData(0, KeyRole, rs.value(r, QStringLiteral("ID")).toInt());
        // The check state carries the grant, so the item is checkable but never editable.
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        item->setCheckState(0, Qt::Unchecked);
        if (g == Grant::Report)
            item->setToolTip(0, rs.value(r, QStringLiteral("Name")).toString());
        setIcon(item, QStringLiteral("LOCK"));
    }
    return true;
}

void FrmSecurityManager::clearMarks()
{
    const bool filling = m_filling;
    // Runs under m_filling so that unchecking every item writes nothing, and the admin box is
    // cleared along with the marks.
    m_filling = true;
    for (Grant g : {Grant::Operation, Grant::Ponto, Grant::Report}) {
        QTreeWidget *list = listOf(g);
        list->clearSelection();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            setMark(list->topLevelItem(i), false);
    }
    ChkAdmin->setChecked(false);
    m_filling = filling;
}

void FrmSecurityManager::setMark(QTreeWidgetItem *item, bool granted)
{
    const bool filling = m_filling;
    // setCheckState fires itemChanged, which would reach onGrantClicked without the guard. The
    // check state and the lock icon are always changed together.
    m_filling = true;
    item->setCheckState(0, granted ? Qt::Checked : Qt::Unchecked);
    setIcon(item, granted ? QStringLiteral("UNLOCK") : QStringLiteral("LOCK"));
    m_filling = filling;
}

void FrmSecurityManager::LvUser_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // m_userId is set before any read, so if a read fails the operator stays selected with every
    // mark cleared.
    m_userId = keyOf(item);
    clearMarks();
    // Reads only: the marks set here are not written back.
    const bool filling = m_filling;
    m_filling = true;
    // The guard restores m_filling on every early return below.
    const auto restore = qScopeGuard([&] { m_filling = filling; });
    Recordset rs;
    if (!BasData::OpenRecordset(rs, OperatorData::operatorQuery(m_userId)))
        return;
    if (rs.isEmpty()) {
        MsgBox(chooseText(
                   {.pelmora = "Can not verify selected user.", .corlanth = "Não é possível verificar de usuário selecionado."}),
               MsgIcon::Exclamation);
        return;
    }
    // setChecked does not emit clicked, so showing the flag writes nothing through ChkAdmin_Click.
    ChkAdmin->setChecked(rs.value(0, QStringLiteral("IsAdmin")).toInt() != 0);
    // A failed read returns at once, so the lists after the failing one keep every mark cleared.
    for (Grant g : {Grant::Ponto, Grant::Operation, Grant::Report}) {
        Recordset grants;
        if (!BasData::OpenRecordset(grants, OperatorData::grantsQuery(g, m_userId)))
            return; // reported; the window stays open with what was read so far
        QTreeWidget *list = listOf(g);
        for (int r = 0; r < grants.rowCount(); ++r) {
            // Column 0 of each grant row is the key. It is matched against the list's keys one by
            // one, only the first match is marked, and keys not in the list are ignored.
            const int key = grants.value(r, 0).toInt();
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (keyOf(list->topLevelItem(i)) == key) {
                    setMark(list->topLevelItem(i), true);
                    break;
                }
        }
    }
}

void FrmSecurityManager::onGrantClicked(Grant g, QTreeWidgetItem *item)
{
    QTreeWidget *list = listOf(g);
    // Only the operator's own click in the list counts; the window's marks are never written.
    if (m_filling || !list->hasFocus())
        return;
    // The check state has already changed when itemChanged fires, so `granted` is the new state
    // and every rollback below sets !granted.
    const bool granted = item->checkState(0) == Qt::Checked;
    // Refused when the window's right is gone, when no operator is selected, or when someone other
    // than user 1 changes user 1's rights. Only the no-operator case seen by an administrator gets
    // its own message.
    if (!mayWrite() || m_userId == 0 || (m_userId == 1 && BasSecurity::CurrentUserID != 1)) {
        if (m_userId == 0 && BasSecurity::CurrentUserIsAdmin)
            MsgBox(noOperatorText(g), MsgIcon::Information);
        setMark(item, !granted);
        return;
    }
    // The clicked entry becomes the only selected and current item of its list.
    list->clearSelection();
    list->setCurrentItem(item);
    item->setSelected(true);
    const int key = keyOf(item);
    if (BasData::ExecuteProcedure([&](QString *error) { return OperatorData::grant(g, m_userId, key, granted, error); },
                                  true)) {
        setMark(item, granted);
        return;
    }
    // The log line names the change, the entry's key and the operator.
    Log::failure(QStringLiteral("operators"), QStringLiteral("%1 of %2 for operator %3 failed")
                                                  .arg(granted ? QStringLiteral("grant") : QStringLiteral("withdrawal"))
                                                  .arg(keyOf(item))
                                                  .arg(m_userId));
    MsgBox(failedSettingText(g), MsgIcon::Critical);
    // After a failed branch or report change the focus moves to the operator list; after a failed
    // operation right it stays where it is.
    if (g != Grant::Operation)
        LvUser->setFocus();
    setMark(item, !granted);
}

void FrmSecurityManager::ChkAdmin_Click()
{
    // clicked fires only on a user click, after the box has already flipped, so `admin` is the new
    // value. setBack blocks the box's signals while it restores the old state.
    const bool admin = ChkAdmin->isChecked();
    const auto setBack = [&] {
        const QSignalBlocker block(ChkAdmin);
        ChkAdmin->setChecked(!admin);
    };
    if (!mayWrite()) {
        setBack();
        return;
    }
    if (m_userId == 0) {
        MsgBox(noOperatorText(Grant::Operation), MsgIcon::Information);
        setBack();
        return;
    }
    // On success the box keeps the state the user clicked.
    if (BasData::ExecuteProcedure([&](QString *error) { return OperatorData::setAdmin(m_userId, admin, error); }, false))
        return;
    Log::failure(QStringLiteral("operators"),
                 QStringLiteral("the administrator flag of operator %1 was not written").arg(QString::number(m_userId)));
    MsgBox(failedSettingText(std::nullopt), MsgIcon::Critical);
    setBack();
}

void FrmSecurityManager::CmdNew_Click()
{
    if (!mayWrite())
        return;
    const std::optional<QString> typed =
        prompter().input(QStringLiteral("Enter the new operator's name:"), appTitle(), QString());
    // Cancelling the prompt or typing only blanks ends silently.
    if (!typed || typed->trimmed().isEmpty())
        return;
    // The untrimmed name goes to the apostrophe check and to createOperator; the list and the
    // default password use the trimmed name.
    const QString name = *typed;
    if (OperatorData::hasApostrophe(name)) {
        MsgBox(apostropheText(), MsgIcon::Information);
        return;
    }
    const QString question = isCorlanth() ? QStringLiteral("Tem certeza que você deseja adicionar ") + name +
                                                QStringLiteral("Como o acesso do operador novo sistema?")
                                          : QStringLiteral("Are you sure that you want to add ") + name +
                                                QStringLiteral(" as  Access new system operator?");
    if (MsgBox(question, MsgIcon::Exclamation, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    QString error;
    const std::optional<int> id = OperatorData::createOperator(name, &error);
    // A refused creation shows the returned error, then the message about an existing name.
    if (!id) {
        Log::failure(QStringLiteral("operators"), QStringLiteral("a new operator was refused: %1").arg(error));
        MsgBox(error, MsgIcon::Critical);
        MsgBox(chooseText({.pelmora = "It appears that the requested user name already exists in the system.\nReqquest declined.",
                           .corlanth = "Parece que o nome do usuário solicitado já existia no sistema.\nPedido recusado."}),
               MsgIcon::Exclamation);
        return;
    }
    const QString trimmed = name.trimmed();
    // Adding the item under the saved m_filling and making it current selects the new operator,
    // whose empty rights then fill the lists.
    QTreeWidgetItem *item = addOperator(*id, trimmed);
    LvUser->setCurrentItem(item);
    LvUser_ItemClick(item);
    // The default password is derived by OperatorData from the trimmed name.
    MsgBox(chooseText({.pelmora = "The def. password is ", .corlanth = "A senha padrão é "}) +
           OperatorData::defaultPassword(trimmed));
}

void FrmSecurityManager::onOperatorEdited(QTreeWidgetItem *item)
{
    // Programmatic changes are ignored, and so is any itemChanged that leaves the text equal to
    // the stored name, such as an icon change.
    if (m_filling || !item)
        return;
    const QString stored = item->data(0, NameRole).toString();
    const QString typed = item->text(0);
    if (typed == stored)
        return;
    // Restores the stored name under m_filling, so the restore does not call this handler again.
    const auto cancel = [&] {
        const bool filling = m_filling;
        m_filling = true;
        item->setText(0, stored);
        m_filling = filling;
    };
    const int id = keyOf(item);
    // A blank name, or someone other than user 1 renaming user 1, is put back without a message of
    // its own; mayWrite shows its own message.
    if (!mayWrite() || (id == 1 && BasSecurity::CurrentUserID != 1) || typed.trimmed().isEmpty()) {
        cancel();
        return;
    }
    if (OperatorData::hasApostrophe(typed)) {
        MsgBox(apostropheText(), MsgIcon::Exclamation);
        cancel();
        return;
    }
    if (MsgBox(chooseText({.pelmora = "Modify operator's name?", .corlanth = "Modificar o nome de operador?"}), MsgIcon::Question,
               MsgButtons::YesNo) != MsgAnswer::Yes) {
        cancel();
        return;
    }
    // The typed text goes to rename as it stands; the list and NameRole get its trimmed form.
    if (BasData::ExecuteProcedure([&](QString *error) { return OperatorData::rename(id, typed, error); }, false)) {
        const bool filling = m_filling;
        m_filling = true;
        item->setText(0, typed.trimmed());
        item->setData(0, NameRole, typed.trimmed());
        m_filling = filling;
        MsgBox(chooseText(
                   {.pelmora = "Operator's name changed successfully.", .corlanth = "Nome do operador alterado com sucesso."}),
               MsgIcon::Information);
        return;
    }
    Log::failure(QStringLiteral("operators"), QStringLiteral("operator %1 was not renamed").arg(QString::number(id)));
    MsgBox(chooseText({.pelmora = "Failed to change operator's name.", .corlanth = "Falha ao alterar o nome do operador."}),
           MsgIcon::Exclamation);
    MsgBox(chooseText({.pelmora = "It appears that the requested user name already exists in the system.\nReqquest declined.",
                       .corlanth = "Afigura-se que o nome de utilizador solicitado já existe no sistema.\nReqquest declined."}),
           MsgIcon::Exclamation);
    // After a failed rename the list shows the stored name again.
    cancel();
}

void FrmSecurityManager::CmdResetReportNames_Click()
{
    // The button is hidden from everyone but user 1, but the slot is public, so both the write
    // right and user 1 are checked here.
    if (!mayWrite())
        return;
    if (BasSecurity::CurrentUserID != 1) {
        MsgBox(BasSecurity::PermissionDeniedText(), MsgIcon::Critical);
        return;
    }
    if (BasData::ExecuteProcedure([](QString *error) { return OperatorData::resetReportNames(error); }, true)) {
        MsgBox(chooseText({.pelmora = "Reset operation succeeded.", .corlanth = "Operação de reposição sucedido."}),
               MsgIcon::Information);
        return;
    }
    MsgBox(chooseText({.pelmora = "Failed to reset names.\nPlease contact the system administrator.",
                       .corlanth = "Falha ao redefinir nomes..\nEntre em contato com o administrador do sistema."}),
           MsgIcon::Exclamation);
}

void FrmSecurityManager::LvReport_DblClick()
{
    QTreeWidgetItem *item = LvReport->currentItem();
    // Acts only when the current report is also selected.
    if (!item || !item->isSelected())
        return;
    if (!mayWrite())
        return;
    std::optional<WaitCursor> wait;
    // The wait cursor is shown only outside the Corlanth edition, and it is reset before any
    // message box or the designer appears.
    if (!isCorlanth())
        wait.emplace();
    const QString name = item->toolTip(0);
    // The tooltip holds the report's Name, which is looked up in BasData::ReportPath ignoring
    // case. An empty path means no file matched.
    const QString path = BasReport::FindFileNoCase(BasData::ReportPath, name);
    Reports::Report report;
    QString error;
    if (path.isEmpty())
        error = QStringLiteral("The template \"%1\" is not in the report folder \"%2\".").arg(name, BasData::ReportPath);
    else if (!report.loadFromFile(path, &error))
        error = QStringLiteral("The template \"%1\" cannot be opened: %2").arg(path, error);
    if (!error.isEmpty()) {
        wait.reset();
        Log::failure(QStringLiteral("operators"), error);
        MsgBox(error, MsgIcon::Exclamation);
        return;
    }
    wait.reset();
    report.design();
}
