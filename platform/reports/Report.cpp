/*
 * Loads one report template, holds the rows of its data components, and prints the template over
 * those rows. Loading parses the template and makes one empty DataSet per data component. setData
 * fills a DataSet by name and sorts its rows by the template's sort text, and setTemplate carries
 * rows over by name. Printing runs layout() over the device, then paintPage() for each page,
 * shrinking the page for smaller paper and asking the progress step after each page. exportPdf,
 * pageCount and renderPage reuse these passes on a PDF writer or an image.
 */
#include "Report.h"
#include "Format.h"
#include "WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <numeric>

namespace Reports {

// Linear search ignoring case: for fields {"Name","Salary"}, "salary" gives 1, and an unknown name
// gives -1, which callers treat as a missing field.
int DataSet::indexOf(const QString &field) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Report::Report() = default;
Report::~Report() = default;

bool Report::loadFromFile(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return false;
    }
    // Paths inside the template resolve against the template file's folder; the file name is
    // recorded only after loadFromData, which clears it.
    if (!loadFromData(f.readAll(), QFileInfo(path).absolutePath(), error)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, *error);
        return false;
    }
    m_fileName = path;
    return true;
}

bool Report::loadFromData(const QByteArray &xml, const QString &baseDir, QString *error)
{
    QString why;
    std::optional<Template> t = Template::parse(xml, baseDir, &why);
    if (!t) {
        if (error)
            *error = why;
        return false;
    }
    // Only a template that parsed replaces the current one; on failure the report keeps its
    // previous template and rows.
    m_template = std::move(*t);
    // Every data component starts empty, one set per name in template order, so rows handed in for
    // the previous template are dropped.
    m_data = QList<DataSet>(m_template.dataNames.size());
    m_fileName.clear();
    m_loaded = true;
    return true;
}

void Report::setTemplate(Template t)
{
    // Built before m_template is replaced, because findData looks names up, ignoring case, in the
    // old template; a component with a new name starts empty.
    QList<DataSet> data(t.dataNames.size());
    for (int i = 0; i < t.dataNames.size(); ++i)
        if (const DataSet *old = findData(t.dataNames[i]))
            data[i] = *old;
    m_template = std::move(t);
    m_data = std::move(data);
    m_loaded = true;
}

bool Report::saveToFile(const QString &path, QString *error)
{
    if (!WholeFile::write(path, m_template.toXml(), error))
        return false;
    m_fileName = path;
    return true;
}

Element *Report::findElement(const QString &name)
{
    return m_template.findElement(name);
}

DataSet *Report::findData(const QString &name)
{
    for (int i = 0; i < m_template.dataNames.size(); ++i)
        if (m_template.dataNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return &m_data[i];
    return nullptr;
}

bool Report::hasData(const QString &name) const
{
    for (const QString &n : m_template.dataNames)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool Report::setData(const QString &name, DataSet rows)
{
    DataSet *d = findData(name);
    if (!d)
        return false;
    *d = std::move(rows);
    // The component's position in m_data is also its position in the template's sort list; a
    // missing or empty entry leaves the rows in the order given.
    const QString sort = m_template.dataSorts.value(int(d - m_data.data()));
    if (sort.isEmpty())
        return true;
    // The template's print order, stable so that equal keys keep the order they came in.
    struct Key {
        int column;
        bool descending;
    };
    QList<Key> keys;
    // The sort text is comma-separated "field [desc]" parts: "Dept, Salary desc" sorts by Dept
    // ascending, then Salary descending. Any second word but "desc" means ascending, and a field
    // the data set lacks is skipped.
    for (const QString &part : sort.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        const int c = d->indexOf(words.value(0));
        if (c >= 0)
            keys << Key{c, words.value(1).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0};
    }
    // Each row's keys are read once: Null, number, or text (dates compare as their ISO text).
    struct Value {
        int kind; // 0 Null, 1 number, 2 text
        double number;
        QString text;
    };
    // Keys are converted once per row, outside the comparator, so sorting n rows converts each
    // value once rather than about n log n times.
    QList<QList<Value>> values(d->rows.size());
    for (int r = 0; r < d->rows.size(); ++r) {
        for (const Key &k : keys) {
            const QVariant &v = d->rows[r].value(k.column);
            Value val{0, 0, QString()};
            if (v.isValid() && !v.isNull()) {
                bool num = false;
                val.number = toNumber(v, &num);
                val.kind = num ? 1 : 2;
                if (!num)
                    val.text = v.toString();
            }
            values[r] << val;
        }
    }
    QList<int> order(d->rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int i = 0; i < keys.size(); ++i) {
            const Value &x = values[a][i], &y = values[b][i];
            int cmp = 0;
            // Kinds compare before values, so Null sorts before numbers and numbers before text;
            // descending turns the whole comparison over, so Nulls end up last.
            if (x.kind != y.kind)
                cmp = x.kind < y.kind ? -1 : 1; // Null first, then numbers, then text
            else if (x.kind == 1)
                cmp = x.number < y.number ? -1 : (x.number > y.number ? 1 : 0);
            else if (x.kind == 2)
                cmp = QString::compare(x.text, y.text, Qt::CaseInsensitive);
            if (cmp != 0)
                return keys[i].descending ? cmp > 0 : cmp < 0;
        }
        // Rows equal on every key compare as not less, which stable_sort needs to keep their
        // incoming order.
        return false;
    });
    QList<QVariantList> sorted;
    sorted.reserve(order.size());
    for (int i : order)
        sorted << std::move(d->rows[i]);
    d->rows = std::move(sorted);
    return true;
}

bool Report::setPicture(const QString &name, const QImage &image)
{
    Element *e = findElement(name);
    if (!e || e->kind != ElementKind::Picture)
        return false;
    e->image = image;
    return true;
}

const DataSet &Report::rows() const
{
    static const DataSet none;
    // A template with no data component gets a static empty set, so the returned reference stays
    // valid.
    return m_data.isEmpty() ? none : m_data.first();
}

int Report::print(QPagedPaintDevice *device) const
{
    return printOn(device, {});
}

int Report::printOn(QPagedPaintDevice *device, const std::function<void()> &withdraw) const
{
    // Reset for each run (mutable, since printing is const); a failed begin() leaves it false, so
    // 0 with cancelled() false means the device could not be painted.
    m_cancelled = false;
    const Layout l = layout(device);
    QPainter painter;
    if (!painter.begin(device))
        return 0;
    // A layout with no pages paints nothing but still counts as one page, so only a failure or a
    // cancel returns 0.
    const int pages = std::max<int>(1, int(l.pages.size()));
    // A printer whose paper is smaller than the template's page gets the page shrunk to fit.
    const QSizeF paper = device->pageLayout().fullRectPoints().size() * (25.4 / 72.0);
    const QSizeF want = m_template.page.size;
    double scale = 1;
    if (!paper.isEmpty() && (paper.width() < want.width() - 1 || paper.height() < want.height() - 1))
        scale = std::min(paper.width() / want.width(), paper.height() / want.height());
    for (int i = 0; i < l.pages.size(); ++i) {
        if (i > 0)
            device->newPage();
        // Saving and restoring around each page keeps the scale from compounding from page to
        // page.
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, device, l, i);
        painter.restore();
        // Asked after each finished page with (pages done, total); the pages painted before a
        // cancel have already gone to the device.
        if (m_progress && !m_progress(i + 1, l.pages.size())) {
            m_cancelled = true;
            // A print job is withdrawn where the platform can (print(QPrinter *)).
            if (withdraw)
                withdraw();
            break;
        }
    }
    painter.end();
    return m_cancelled ? 0 : pages;
}

namespace {
QPageLayout pageLayoutOf(const PageSetup &ps)
{
    // QPageSize takes the shorter side as width and the orientation carries the rest: a 297 x 210
    // mm template becomes 210 x 297 mm, Landscape.
    const double w = std::min(ps.size.width(), ps.size.height());
    const double h = std::max(ps.size.width(), ps.size.height());
    const bool landscape = ps.size.width() > ps.size.height();
    return QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}
} // namespace

bool Report::exportPdf(const QString &path, QString *error, int *pages) const
{
    // Written into a temporary beside the file as the pages are made, and put in place whole, so
    // that a failure (a full disk) or a cancel leaves the older file as it was and no cut PDF
    // under the name, and a PDF of thousands of pages is never held in memory.
    WholeFile::Stream file;
    if (!file.begin(path)) {
        if (error)
            *error = file.error();
        return false;
    }
    {
        // The writer lives only in this block, so it is gone before the stream is committed.
        QPdfWriter w(&file);
        // The same 600 dpi that pageCount() measures at, so both lay text out alike and agree on
        // the page count.
        w.setResolution(600);
        w.setPageLayout(pageLayoutOf(m_template.page));
        // Without a template title, the template file's base name is used; it is empty when the
        // template came from data rather than a file.
        w.setTitle(m_template.title.isEmpty() ? QFileInfo(m_fileName).completeBaseName() : m_template.title);
        w.setCreator(QStringLiteral("HR office reports"));
        const int n = print(&w);
        if (pages)
            *pages = n;
        // The reason is chosen in this order: a cancel, then the stream's own error (a full disk),
        // then a general failure.
        if (n == 0) {
            // A cancelled export leaves no file, and an older one under the name stays whole.
            if (error)
                *error = m_cancelled               ? QStringLiteral("%1: the export was cancelled").arg(path)
                         : !file.error().isEmpty() ? file.error()
                                                   : QStringLiteral("%1: the PDF cannot be written").arg(path);
            return false;
        }
    }
    return file.commit(error);
}

int Report::pageCount() const
{
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(qRound(600 / 0.0254));
    probe.setDotsPerMeterY(qRound(600 / 0.0254));
    return std::max<int>(1, int(layout(&probe).pages.size()));
}

QImage Report::renderPage(int page, int dpi) const
{
    const PageSetup &ps = m_template.page;
    // Millimetres to pixels: a 210 mm width at 96 dpi is round(210 x 96 / 25.4) = 794 px, and dots
    // per metre are dpi / 0.0254, 3780 at 96 dpi.
    QImage img(qRound(ps.size.width() * dpi / 25.4), qRound(ps.size.height() * dpi / 25.4), QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    // Each call lays the whole report out again before painting its one page.
    const Layout l = layout(&img);
    // A page outside the layout comes back as a blank white image of full size.
    if (page < 0 || page >= l.pages.size())
        return img;
    QPainter p(&img);
    paintPage(p, &img, l, page);
    return img;
}

} // namespace Reports
