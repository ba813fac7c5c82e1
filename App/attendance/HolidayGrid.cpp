/*
 * Shows table Holiday in a two-column grid and writes each edit straight back through
 * ScheduleData. Rows are built with m_filling set, so the itemChanged signal raised by each change
 * the code makes is ignored, and onItemChanged handles only the operator's edits. It inserts the
 * '*' row's holiday once that row has a date and updates the other rows. Each stored row keeps its
 * key under IdRole and its last stored values under SavedRole, which restoreRow puts back when an
 * update fails.
 */
#include "HolidayGrid.h"
#include "BasData.h"
#include "Clock.h"
#include "Db.h"
#include "FailureLog.h"
#include "Prompter.h"
#include "ScheduleData.h"
#include "WallClock.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace {

constexpr int DateColumn = 0;
constexpr int NoteColumn = 1;
// IdRole on the date item holds the holiday key, 0 for the '*' row. SavedRole lets a failed update
// fall back to the stored date and note.
constexpr int IdRole = Qt::UserRole;
constexpr int SavedRole = Qt::UserRole + 1; // the value last stored in the table

// The date column: shows the day in its display form and edits with a date picker.
class DateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        // Only a real QDate gets the shown form. The '*' row's date item holds no value and falls
        // through to the default text, which is empty.
        if (value.metaType().id() == QMetaType::QDate)
            return WallClock::shownDate(value.toDate());
        return QStyledItemDelegate::displayText(value, locale);
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *e = new QDateEdit(parent);
        e->setDisplayFormat(WallClock::dateFormat());
        e->setCalendarPopup(true);
        return e;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QDate d = index.data(Qt::EditRole).toDate();
        // An empty date, as on the '*' row, opens the picker at today's date from appClock rather
        // than at an invalid one.
        static_cast<QDateEdit *>(editor)->setDate(d.isValid() ? d : appClock().today());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QDateEdit *>(editor)->date(), Qt::EditRole);
    }
};

} // namespace

HolidayGrid::HolidayGrid(QWidget *parent) : QTableWidget(0, 2, parent)
{
    setObjectName(QStringLiteral("DGHoliday"));
    setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Notas")});
    // 1000 and 4000 twips
    setColumnWidth(DateColumn, 90);
    setColumnWidth(NoteColumn, 267);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegateForColumn(DateColumn, new DateDelegate(this));
    connect(this, &QTableWidget::itemChanged, this, &HolidayGrid::onItemChanged);
}

bool HolidayGrid::Load()
{
    // Set while rows are built, so that the itemChanged raised by each setItem writes nothing
    // back.
    m_filling = true;
    setRowCount(0);
    Recordset rs;
    const bool ok = BasData::OpenRecordset(rs, ScheduleData::holidaysQuery());
    if (ok)
        for (int r = 0; r < rs.rowCount(); ++r)
            appendRow(rs.value(r, QStringLiteral("ID")).toInt(), Db::toDate(rs.value(r, QStringLiteral("Data"))),
                      rs.value(r, QStringLiteral("Notas")).toString());
    // The '*' row is added even when the read failed, so a failed Load leaves just that row.
    appendNewRow();
    m_filling = false;
    return ok;
}

void HolidayGrid::appendRow(int id, const QDate &date, const QString &note)
{
    const int row = rowCount();
    insertRow(row);
    auto *d = new QTableWidgetItem;
    d->setData(Qt::EditRole, date);
    d->setData(IdRole, id);
    d->setData(SavedRole, date);
    auto *n = new QTableWidgetItem(note);
    n->setData(SavedRole, note);
    setItem(row, DateColumn, d);
    setItem(row, NoteColumn, n);
    setVerticalHeaderItem(row, new QTableWidgetItem(QString()));
}

void HolidayGrid::appendNewRow()
{
    const int row = rowCount();
    insertRow(row);
    auto *d = new QTableWidgetItem;
    d->setData(IdRole, 0);
    setItem(row, DateColumn, d);
    setItem(row, NoteColumn, new QTableWidgetItem(QString()));
    setVerticalHeaderItem(row, new QTableWidgetItem(QStringLiteral("*")));
}

int HolidayGrid::rowId(int row) const
{
    const QTableWidgetItem *d = item(row, DateColumn);
    return d ? d->data(IdRole).toInt() : 0;
}

void HolidayGrid::restoreRow(int row)
{
    // The previous flag is put back rather than cleared, so a call made while the grid is already
    // filling keeps it set.
    const bool was = m_filling;
    m_filling = true;
    if (QTableWidgetItem *d = item(row, DateColumn))
        d->setData(Qt::EditRole, d->data(SavedRole));
    if (QTableWidgetItem *n = item(row, NoteColumn))
        n->setText(n->data(SavedRole).toString());
    m_filling = was;
}

void HolidayGrid::onItemChanged(QTableWidgetItem *changed)
{
    if (m_filling || !changed)
        return;
    const int row = changed->row();
    QTableWidgetItem *d = item(row, DateColumn);
    QTableWidgetItem *n = item(row, NoteColumn);
    if (!d || !n)
        return;
    const QDate date = d->data(Qt::EditRole).toDate();
    const QString note = n->text();
    const int id = rowId(row);
    QString error;
    // Key 0 marks the '*' row: an edit there inserts a holiday instead of updating one.
    if (id == 0) {
        // The new row is stored once it has a date; a note typed first waits for it.
        if (!date.isValid())
            return;
        const std::optional<int> newId = ScheduleData::addHoliday(date, note, &error);
        if (!newId) {
            Log::failure(QStringLiteral("holidays"), error);
            MsgBox(error, MsgIcon::Critical);
            return;
        }
        // After the insert the row becomes a stored one. It takes the new key and the saved
        // values, loses its '*' mark, and a fresh '*' row is appended below it. The flag keeps
        // these changes from coming back here.
        m_filling = true;
        d->setData(IdRole, *newId);
        d->setData(SavedRole, date);
        n->setData(SavedRole, note);
        verticalHeaderItem(row)->setText(QString());
        appendNewRow();
        m_filling = false;
        return;
    }
    // A failed update puts back the last stored date and note, so the grid goes on showing what
    // the table holds.
    if (!ScheduleData::updateHoliday(id, date, note, &error)) {
        Log::failure(QStringLiteral("holidays"), error);
        MsgBox(error, MsgIcon::Critical);
        restoreRow(row);
        return;
    }
    // After a good update the saved values follow, so a later failure falls back to this state.
    m_filling = true;
    d->setData(SavedRole, date);
    n->setData(SavedRole, note);
    m_filling = false;
}

bool HolidayGrid::deleteRow(int row)
{
    const int id = rowId(row);
    // Out-of-range rows and the '*' row, whose key is 0, are refused before any question is asked.
    if (row < 0 || row >= newRow() || id == 0)
        return false;
    if (MsgBox(QStringLiteral("Delete this record?"), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return false;
    QString error;
    if (!ScheduleData::deleteHoliday(id, &error)) {
        Log::failure(QStringLiteral("holidays"), error);
        MsgBox(error, MsgIcon::Critical);
        return false;
    }
    m_filling = true;
    removeRow(row);
    m_filling = false;
    return true;
}

void HolidayGrid::keyPressEvent(QKeyEvent *event)
{
    // Del deletes only outside an editor, so while a cell is being edited the key still removes
    // text in that cell.
    if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        deleteRow(currentRow());
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}
