/*
 * Lists, for a period and a minute threshold, the days whose analysed signs lie close together,
 * and lets the operator delete the extra records of those days. OK runs the analysis supplied by
 * setAnalysis, then fills LV from the duplicate query; each row keeps its employee ID and date in
 * hidden roles. Clicking a row lists that employee's records for that day in Lst, each entry
 * keeping its record ID and time text. Double-clicking an entry deletes the record, then styles
 * the matching sign of the row that m_listed remembers. setPeriod or ShowDialog must set m_first
 * and m_last before OK, because the query reads them.
 */
#include "FrmNormalize.h"
#include "AttendanceAnalysis.h"
#include "BasData.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Prompter.h"
#include "TextChoice.h"
#include "WallClock.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// A text of the analysis result: NULL shows as empty text.
QString text(const QVariant &v)
{
    // Without this, a missing sign would not stay as a blank cell.
    return v.isNull() ? QString() : v.toString();
}

} // namespace

FrmNormalize::FrmNormalize(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmNormalize"));
    setWindowTitle(QStringLiteral("Attendance normalizer"));
    // Because the dialog is modal and ShowDialog uses exec(), the caller waits until the window
    // closes.
    setModal(true);
    resize(900, 520);

    LblNote =
        new QLabel(QStringLiteral("This tool will help you to view and eliminate dupplicate signs. Please be carful!"), this);
    LblNote->setObjectName(QStringLiteral("LblNote"));
    LblNote->setWordWrap(true);
    LblNote->setStyleSheet(QStringLiteral("color: #8B0000;"));
    TXT = new QLineEdit(this);
    TXT->setObjectName(QStringLiteral("TXT"));
    TXT->setMaximumWidth(70);
    CmdOK = new QPushButton(QStringLiteral("OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setDefault(true);
    CmdCancel = new QPushButton(QStringLiteral("Close"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));

    LV = new QTreeWidget(this);
    LV->setObjectName(QStringLiteral("LV"));
    LV->setRootIsDecorated(false);
    LV->setHeaderLabels({QStringLiteral("Pass"), QStringLiteral("Nome"), QStringLiteral("Ponto"), QStringLiteral("Data"),
                         QStringLiteral("Sign1"), QStringLiteral("Sign2"), QStringLiteral("Sign3"), QStringLiteral("Sign4")});
    // These widths follow the eight header labels in order; the loop bound of 8 must change with
    // them.
    const int widths[] = {45, 160, 95, 80, 50, 50, 50, 50};
    for (int i = 0; i < 8; ++i)
        LV->setColumnWidth(i, widths[i]);
    Lst = new QListWidget(this);
    Lst->setObjectName(QStringLiteral("Lst"));
    Lst->setFixedWidth(190);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Find within (min.)"), this));
    top->addWidget(TXT);
    top->addWidget(CmdOK);
    top->addStretch(1);
    top->addWidget(CmdCancel);
    auto *lists = new QHBoxLayout;
    lists->addWidget(LV, 1);
    lists->addWidget(Lst);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblNote);
    layout->addLayout(top);
    layout->addLayout(lists, 1);

    connect(CmdOK, &QPushButton::clicked, this, &FrmNormalize::CmdOK_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmNormalize::CmdCancel_Click);
    // The lambda drops the column argument of itemClicked and passes only the item.
    connect(LV, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LV_Click(item); });
    connect(Lst, &QListWidget::itemDoubleClicked, this, &FrmNormalize::Lst_DblClick);
}

void FrmNormalize::setPeriod(const QDate &D1, const QDate &D2)
{
    m_first = D1;
    m_last = D2;
}

void FrmNormalize::ShowDialog(const QDate &D1, const QDate &D2)
{
    setPeriod(D1, D2);
    exec();
}

void FrmNormalize::CmdCancel_Click()
{
    close();
}

void FrmNormalize::CmdOK_Click()
{
    const int minutes = AttendanceAnalysis::threshold(TXT->text());
    // The analysis runs before the query, so the search reads the result of the viewer's latest
    // analysis.
    if (m_analysis)
        m_analysis();
    // Lst and m_listed are cleared before LV->clear() deletes the rows, so m_listed never points
    // at a deleted item.
    Lst->clear();
    m_listed = nullptr;
    Recordset rs;
    const bool read = BasData::OpenRecordset(rs, AttendanceAnalysis::duplicateQuery(m_first, m_last, minutes));
    // LV is emptied even when the read fails, and the "no duplicates" message then appears.
    LV->clear();
    if (read) {
        QList<QTreeWidgetItem *> items;
        for (int r = 0; r < rs.rowCount(); ++r) {
            QStringList cells{text(rs.value(r, QStringLiteral("EmployeeID"))), text(rs.value(r, QStringLiteral("Name"))),
                              text(rs.value(r, QStringLiteral("Ponto"))),
                              WallClock::shownDate(Db::toDate(rs.value(r, QStringLiteral("Date"))))};
            // The four signs fill columns 4 to 7, that is FirstSignColumn to FirstSignColumn + 3,
            // in the order In1, Out1, In2, Out2.
            for (const char *sign : {"In1", "Out1", "In2", "Out2"})
                cells << text(rs.value(r, QString::fromLatin1(sign)));
            auto *item = new QTreeWidgetItem(cells);
            // The hidden employee ID (column 0) and date (column 3) are what LV_Click reads back,
            // so the shown, formatted date is never parsed again.
            item->setData(0, Qt::UserRole, rs.value(r, QStringLiteral("EmployeeID")).toInt());
            item->setData(3, Qt::UserRole, Db::toDate(rs.value(r, QStringLiteral("Date"))));
            items << item;
        }
        LV->addTopLevelItems(items);
    }
    if (LV->topLevelItemCount() == 0)
        MsgBox(chooseText({.pelmora = "No dupplicate signs found.", .corlanth = "Sem sinais duplicados encontrados."}));
}

void FrmNormalize::LV_Click(QTreeWidgetItem *item)
{
    // Lst is cleared and m_listed is set even for a null item, which leaves an empty list tied to
    // no row.
    Lst->clear();
    m_listed = item;
    if (!item)
        return;
    Recordset rs;
    if (!BasData::OpenRecordset(
            rs, AttendanceAnalysis::dayRecordsQuery(item->data(0, Qt::UserRole).toInt(), item->data(3, Qt::UserRole).toDate())))
        return;
    for (int r = 0; r < rs.rowCount(); ++r) {
        // The day query is read by position: column 0 is the record ID and column 1 is its date
        // and time.
        const QDateTime t = Db::toDateTime(rs.value(r, 1));
        // The record's own time of day goes with the entry: a record at midnight is marked too.
        auto *entry = new QListWidgetItem(WallClock::shownPunch(t), Lst);
        entry->setData(IdRole, rs.value(r, 0).toInt());
        entry->setData(TimeRole, WallClock::shownTime(t.time()));
    }
}

void FrmNormalize::Lst_DblClick(QListWidgetItem *item)
{
    if (!item)
        return;
    // The right is checked again at deletion, not only when the window opens.
    if (!BasSecurity::requireRight(Right::NormaliseAttendance, nullptr, QStringLiteral("normalisation")))
        return;
    if (MsgBox(chooseText({.pelmora = "Delete this record?", .corlanth = "Excluir este registro?"}), MsgIcon::Question,
               MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    const int recordId = item->data(IdRole).toInt();
    // When the delete fails, the entry stays in Lst and the row is not marked.
    if (!BasData::ExecuteProcedure([recordId](QString *error) { return AttendanceAnalysis::deleteRecord(recordId, error); },
                                   false)) {
        MsgBox(chooseText(
                   {.pelmora = "Failed to delete the selected record'", .corlanth = "Falha ao excluir o registro selecionado"}),
               MsgIcon::Critical);
        return;
    }
    if (m_listed) {
        QStringList signs;
        for (int c = FirstSignColumn; c < FirstSignColumn + 4; ++c)
            signs << m_listed->text(c);
        // markedSign compares the entry's "HH:mm" with the row's four sign texts. A negative
        // answer marks nothing; an answer of 1, for example, styles column 5 (Sign2).
        const int marked = AttendanceAnalysis::markedSign(signs, item->data(TimeRole).toString());
        if (marked >= 0) {
            QFont bold = m_listed->font(FirstSignColumn + marked);
            bold.setBold(true);
            m_listed->setFont(FirstSignColumn + marked, bold);
            m_listed->setForeground(FirstSignColumn + marked, QColor(255, 0, 0));
        }
    }
    // Deleting the item also removes the entry from Lst.
    delete item;
}
