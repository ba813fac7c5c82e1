#include "ColumnFit.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeView>

#include <algorithm>

namespace ColumnFit {

bool isNumberOrDate(const QString &text)
{
    // Digits with the separators of numbers, dates and times, an optional sign, brackets or per
    // cent, and an optional currency code: "32767", "1,250,000.00 Kz", "(12.50)", ".00",
    // "12/03/2024 08:15".
    // Written out by hand: it runs over every cell of a list of thousands of rows.
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text.at(i).isSpace())
            ++i;
    };
    skipBlanks();
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+' || text.at(i) == u'('))
        ++i;
    skipBlanks();
    if (i < n && text.at(i) == u'.' && i + 1 < n && text.at(i + 1).isDigit())
        ++i; // ".00": a zero amount as the lists print it
    if (i == n || !text.at(i).isDigit())
        return false;
    while (i < n) {
        const QChar c = text.at(i);
        if (c.isDigit() || c == u'.' || c == u',' || c == u'/' || c == u':' || c == u'-' || c.isSpace())
            ++i;
        else
            break;
    }
    if (i < n && text.at(i) == u')')
        ++i;
    skipBlanks();
    if (i < n && text.at(i) == u'%')
        ++i;
    skipBlanks();
    qsizetype letters = 0;
    while (i < n && text.at(i).isLetter() && letters < 3) {
        ++i;
        ++letters;
    }
    skipBlanks();
    return i == n;
}

namespace {

const char *const FitterName = "ColumnFitter";

// The watcher attached to one view: it keeps the widths the window gave as minimums and widens
// the number and date columns whenever the rows, the font or the columns change.
class Fitter : public QObject {
public:
    explicit Fitter(QAbstractItemView *view) : QObject(view), m_view(view)
    {
        setObjectName(QLatin1String(FitterName));
        view->installEventFilter(this);
        if (QHeaderView *h = header()) {
            for (int c = 0; c < h->count(); ++c)
                m_minimum[c] = h->sectionSize(c);
            connect(h, &QHeaderView::sectionResized, this, [this](int c, int, int size) {
                if (!m_resizing)
                    m_minimum[c] = size;
            });
            connect(h, &QHeaderView::sectionCountChanged, this, [this] { schedule(); });
        }
        watchModel();
    }

    // Fits every column now.
    void fitAll()
    {
        m_pending = false;
        watchModel();
        QAbstractItemModel *model = m_view ? m_view->model() : nullptr;
        QHeaderView *h = header();
        if (!model || !h)
            return;
        const int rows = model->rowCount(m_view->rootIndex());
        m_kind.clear();
        for (int c = 0; c < model->columnCount(m_view->rootIndex()); ++c)
            fitColumn(c, 0, rows - 1, true);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view) {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::FontChange:
            case QEvent::StyleChange:
                schedule();
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    enum Kind { Empty, Number, Text };

    QHeaderView *header() const
    {
        if (auto *tree = qobject_cast<QTreeView *>(m_view.data()))
            return tree->header();
        if (auto *table = qobject_cast<QTableView *>(m_view.data()))
            return table->horizontalHeader();
        return nullptr;
    }

    void watchModel()
    {
        QAbstractItemModel *model = m_view ? m_view->model() : nullptr;
        if (model == m_model)
            return;
        if (m_model)
            disconnect(m_model, nullptr, this, nullptr);
        m_model = model;
        m_kind.clear();
        if (!model)
            return;
        // New rows are fitted at once, so that whoever looks at the list next sees them whole.
        connect(model, &QAbstractItemModel::modelReset, this, [this] { fitAll(); });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { fitAll(); });
        connect(model, &QAbstractItemModel::columnsInserted, this, [this] { schedule(); });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent, int first, int last) {
            if (parent == m_view->rootIndex())
                grow(first, last, 0, m_model->columnCount(parent) - 1);
        });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                    if (topLeft.parent() == m_view->rootIndex())
                        grow(topLeft.row(), bottomRight.row(), topLeft.column(), bottomRight.column());
                });
    }

    void schedule()
    {
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(
            this, [this] { fitAll(); }, Qt::QueuedConnection);
    }

    // Rows first..last changed in columns from..to: a number column only widens for them; a
    // column that was empty so far learns its kind from them.
    void grow(int first, int last, int from, int to)
    {
        if (!m_view || !header())
            return;
        for (int c = from; c <= to; ++c) {
            const Kind kind = m_kind.value(c, Empty);
            if (kind != Text)
                fitColumn(c, first, last, false);
        }
    }

    QString shownText(const QModelIndex &index) const
    {
        const QVariant value = index.data(Qt::DisplayRole);
        if (!value.isValid())
            return {};
        if (auto *d = qobject_cast<QStyledItemDelegate *>(m_view->itemDelegateForIndex(index)))
            return d->displayText(value, m_view->locale());
        return value.toString();
    }

    // The width the item at index needs in the view's font (text, check box, icon and margins).
    int neededWidth(const QModelIndex &index) const
    {
        QStyleOptionViewItem option;
        option.initFrom(m_view);
        option.state |= QStyle::State_Enabled;
        option.font = m_view->font();
        option.fontMetrics = QFontMetrics(option.font);
        const int icon = m_view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, m_view);
        option.decorationSize = m_view->iconSize().isValid() ? m_view->iconSize() : QSize(icon, icon);
        option.decorationPosition = QStyleOptionViewItem::Left;
        option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option.textElideMode = Qt::ElideNone;
        option.widget = m_view;
        int width = 0;
        if (QAbstractItemDelegate *d = m_view->itemDelegateForIndex(index))
            width = d->sizeHint(option, index).width();
        if (index.column() == 0)
            if (auto *tree = qobject_cast<QTreeView *>(m_view.data()); tree && tree->rootIsDecorated())
                width += tree->indentation();
        if (auto *table = qobject_cast<QTableView *>(m_view.data()); table && table->showGrid())
            width += 1;
        // A little air so that the widest value does not touch the next column.
        return width + option.fontMetrics.horizontalAdvance(QLatin1Char('0')) / 2 + 2;
    }

    void fitColumn(int column, int first, int last, bool full)
    {
        QHeaderView *h = header();
        if (column >= h->count() || h->isSectionHidden(column))
            return;
        const QHeaderView::ResizeMode mode = h->sectionResizeMode(column);
        if (mode != QHeaderView::Interactive && mode != QHeaderView::Fixed)
            return;
        if (h->stretchLastSection() && column == h->logicalIndex(h->count() - 1))
            return; // the stretched last column takes the rest of the width anyway
        Kind kind = full ? Empty : m_kind.value(column, Empty);
        // Not every value is measured: values of one shape (the same characters, any digit for
        // any digit) are as wide as each other in the fonts of the lists, whose digits are all
        // equally wide, so one value of each shape is enough. Over every row: in a list in number
        // order the widest values come last.
        QHash<QString, QModelIndex> shapes;
        const QModelIndex root = m_view->rootIndex();
        for (int r = first; r <= last; ++r) {
            const QModelIndex index = m_model->index(r, column, root);
            const QString text = shownText(index);
            if (text.isEmpty())
                continue;
            if (!isNumberOrDate(text)) {
                kind = Text;
                break;
            }
            kind = Number;
            QString shape = text;
            for (QChar &c : shape)
                if (c.isDigit())
                    c = u'0';
            if (!shapes.contains(shape))
                shapes.insert(shape, index);
        }
        m_kind[column] = kind;
        const int minimum = m_minimum.value(column, h->sectionSize(column));
        int wanted = minimum;
        if (kind == Number) {
            for (const QModelIndex &index : std::as_const(shapes))
                wanted = std::max(wanted, neededWidth(index));
            // Its caption shows whole too.
            wanted = std::max(wanted, h->sectionSizeHint(column));
            if (!full)
                wanted = std::max(wanted, h->sectionSize(column));
        }
        if (wanted != h->sectionSize(column)) {
            m_resizing = true;
            h->resizeSection(column, wanted);
            m_resizing = false;
        }
    }

    QPointer<QAbstractItemView> m_view;
    QPointer<QAbstractItemModel> m_model;
    QHash<int, int> m_minimum;
    QHash<int, Kind> m_kind;
    bool m_pending = false;
    bool m_resizing = false;
};

Fitter *fitterOf(QAbstractItemView *view)
{
    if (auto *f = view->findChild<Fitter *>(QLatin1String(FitterName), Qt::FindDirectChildrenOnly))
        return f;
    if (!qobject_cast<QTreeView *>(view) && !qobject_cast<QTableView *>(view))
        return nullptr;
    return new Fitter(view);
}

// Attaches a watcher to every list or table when it is first shown.
class Installer : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            if (auto *view = qobject_cast<QAbstractItemView *>(watched))
                if (!view->findChild<Fitter *>(QLatin1String(FitterName), Qt::FindDirectChildrenOnly))
                    if (Fitter *f = fitterOf(view))
                        f->fitAll();
        return false;
    }
};

} // namespace

void install()
{
    static QPointer<Installer> installer;
    if (installer || !qApp)
        return;
    installer = new Installer(qApp);
    qApp->installEventFilter(installer);
}

void fit(QAbstractItemView *view)
{
    if (Fitter *f = fitterOf(view))
        f->fitAll();
}

} // namespace ColumnFit
