// The first pass: placing the bands on pages.
#include "ReportPrivate.h"

#include <algorithm>

namespace Reports {

namespace {

bool sameKey(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a == b)
        return true;
    return a.toString() == b.toString();
}

// Where each group starts and ends: a change of any outer key starts every inner group anew.
struct GroupRuns {
    int levels = 0;
    QList<int> changeLevel;        // per row: the outermost level whose group starts there (levels: none)
    QList<QList<int>> first, last; // per level and row: the first and last row of the row's group
};

GroupRuns findGroupRuns(const DataSet &ds, const QList<Group> &groups)
{
    GroupRuns g;
    const int n = int(ds.rows.size());
    g.levels = int(groups.size());
    QList<int> keyCol(g.levels);
    for (int k = 0; k < g.levels; ++k)
        keyCol[k] = ds.indexOf(groups[k].key);
    g.changeLevel = QList<int>(n, 0);
    for (int i = 0; i < n; ++i) {
        int lvl = i == 0 ? 0 : g.levels;
        for (int k = 0; i > 0 && k < g.levels; ++k) {
            const int c = keyCol[k];
            if (c >= 0 && !sameKey(ds.rows[i].value(c), ds.rows[i - 1].value(c))) {
                lvl = k;
                break;
            }
        }
        g.changeLevel[i] = lvl;
    }
    g.first = g.last = QList<QList<int>>(g.levels, QList<int>(n));
    for (int k = 0; k < g.levels; ++k) {
        int start = 0;
        for (int i = 0; i < n; ++i) {
            if (g.changeLevel[i] <= k)
                start = i;
            g.first[k][i] = start;
        }
        int end = n - 1;
        for (int i = n - 1; i >= 0; --i) {
            g.last[k][i] = end;
            if (g.changeLevel[i] <= k)
                end = i - 1;
        }
    }
    return g;
}

} // namespace

// Walks the rows once, placing headers, details, footers and the summary, and turns the page
// when a band does not fit.
struct Report::Paginator {
    const Template &t;
    const Private &ev;
    const int n;
    const GroupRuns runs;
    double bottom = 0; // where the page footer starts, in millimetres below the top margin
    Layout out;
    double y = 0;       // where the next band goes
    double bodyTop = 0; // below the headers of the current page
    int openLevels = 0; // groups open at the current row
    int currentRow = 0;

    Paginator(const Template &tpl, const Private &evaluator)
        : t(tpl), ev(evaluator), n(int(evaluator.ds.rows.size())), runs(findGroupRuns(evaluator.ds, tpl.groups))
    {
        const double bodyHeight = t.page.size.height() - t.page.margins.top() - t.page.margins.bottom();
        bottom = bodyHeight - (t.pageFooter ? t.pageFooter->height : 0.0);
    }

    PlacedBand groupBand(int level, bool footer, int row) const
    {
        PlacedBand pb;
        pb.band = footer ? &*t.groups[level].footer : &*t.groups[level].header;
        pb.scopeFirst = runs.first[level][row];
        pb.scopeLast = runs.last[level][row];
        pb.row = footer ? pb.scopeLast : pb.scopeFirst;
        pb.groupFirst = pb.scopeFirst;
        return pb;
    }

    void put(PlacedBand pb)
    {
        pb.y = y;
        pb.height = ev.bandHeight(pb);
        y += pb.height;
        out.pages.last().bands << pb;
    }

    // A new page with the report header (first page only), the page header and the headers of
    // the groups that go on.
    void newPage()
    {
        out.pages.append(Layout::Page());
        y = 0;
        const bool first = out.pages.size() == 1;
        if (first && t.reportHeader) {
            PlacedBand pb;
            pb.band = &*t.reportHeader;
            pb.row = n > 0 ? 0 : -1;
            pb.scopeLast = n - 1;
            put(pb);
        }
        if (t.pageHeader && (!first || t.pageHeader->onFirstPage)) {
            PlacedBand pb;
            pb.band = &*t.pageHeader;
            put(pb);
        }
        for (int k = 0; n > 0 && k < openLevels; ++k) {
            const Group &g = t.groups[k];
            if (g.header && g.repeatHeader)
                put(groupBand(k, false, currentRow));
        }
        bodyTop = y;
    }

    // Places a band, first turning the page when it does not fit (with keepWith millimetres
    // below it) and the page holds more than its headers.
    void place(const PlacedBand &pb, double keepWith = 0)
    {
        const double h = ev.bandHeight(pb);
        if (y + h + keepWith > bottom + 1e-6 && y > bodyTop + 1e-6)
            newPage();
        put(pb);
    }

    // Closes the open groups down to level downTo, innermost first, after row lastRow.
    void closeGroups(int downTo, int lastRow)
    {
        for (int k = openLevels - 1; k >= downTo; --k) {
            if (t.groups[k].footer)
                place(groupBand(k, true, lastRow));
            openLevels = k;
        }
    }

    // Opens the groups from level lvl inwards at row i.
    void openGroups(int lvl, int i)
    {
        openLevels = std::min(openLevels, lvl);
        for (int k = lvl; k < runs.levels; ++k) {
            const Group &g = t.groups[k];
            if (g.newPage && y > bodyTop + 1e-6 && k == lvl && i > 0) {
                openLevels = k;
                newPage();
            }
            if (g.header)
                place(groupBand(k, false, i), headerKeep(k));
            openLevels = k + 1;
        }
    }

    // A group header never stays alone at the foot of a page: it keeps the headers below it
    // and the first detail row with it.
    double headerKeep(int level) const
    {
        double keep = 0;
        for (int j = level + 1; j < runs.levels; ++j)
            if (t.groups[j].header)
                keep += t.groups[j].header->height;
        if (t.detail)
            keep += t.detail->height;
        return keep;
    }

    void placeDetail(int i)
    {
        PlacedBand pb;
        pb.band = &*t.detail;
        pb.row = i;
        pb.scopeFirst = 0;
        pb.scopeLast = n - 1;
        pb.groupFirst = runs.levels > 0 ? runs.first[runs.levels - 1][i] : 0;
        pb.stripe = i - pb.groupFirst;
        place(pb);
        Layout::Page &pg = out.pages.last();
        if (pg.firstRow < 0)
            pg.firstRow = i;
        pg.lastRow = i;
    }

    void placeRows()
    {
        for (int i = 0; i < n; ++i) {
            const int lvl = runs.changeLevel[i];
            if (lvl < runs.levels && i > 0)
                closeGroups(lvl, i - 1);
            currentRow = i;
            if (lvl < runs.levels)
                openGroups(lvl, i);
            if (t.detail)
                placeDetail(i);
        }
        if (n > 0)
            closeGroups(0, n - 1);
    }

    void placeSummary()
    {
        if (!t.summary)
            return;
        PlacedBand pb;
        pb.band = &*t.summary;
        pb.row = n - 1;
        pb.scopeLast = n - 1;
        place(pb);
    }

    // The page footer goes to the foot of every page it is printed on.
    void placePageFooters()
    {
        if (!t.pageFooter)
            return;
        for (int p = 0; p < out.pages.size(); ++p) {
            if ((p == 0 && !t.pageFooter->onFirstPage) || (p == out.pages.size() - 1 && p > 0 && !t.pageFooter->onLastPage))
                continue;
            PlacedBand pb;
            pb.band = &*t.pageFooter;
            pb.y = bottom;
            pb.height = t.pageFooter->height;
            out.pages[p].bands << pb;
        }
    }
};

Layout Report::layout(QPaintDevice *device) const
{
    const Private ev(*this, device);
    Paginator p(m_template, ev);
    p.newPage();
    p.placeRows();
    p.placeSummary();
    p.placePageFooters();
    p.out.totals = ev.totals;
    p.out.text = newTextCache(ev.dpiX, ev.dpiY);
    return p.out;
}

} // namespace Reports
