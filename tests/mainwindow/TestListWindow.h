/*
 * Test double for one of the frame's list windows. It implements ListWindow by counting what the
 * frame asks of it (activations, prints, loads) in public fields, and keeps the IDs of its view in
 * ids. Setting a filter reloads at once, and each reload reports the listed count to the frame.
 * setNeeds replaces what the window asks of the frame and then calls frameNeedsChanged.
 */
#pragma once

#include "BasData.h"
#include "FrmMain.h"
#include "ListFilters.h"
#include "ListWindow.h"

#include <QList>
#include <QWidget>

// A list window over a view with ID, Name and PontoID, as the frame's lists are.
class TestListWindow : public QWidget, public ListWindow {
public:
    TestListWindow(QString name, QString view, bool canPrint)
        : m_name(std::move(name)), m_view(std::move(view)), m_canPrint(canPrint)
    {
        setObjectName(m_name);
        setWindowTitle(m_name);
    }
    QString windowName() const override { return m_name; }
    QWidget *widget() override { return this; }
    void ShowDialog() override { FrmMain::ShowInFrame(this); }
    bool hasFilter() const override { return true; }
    Db::SqlText Filter() const override { return m_filter; }
    void setFilter(const Db::SqlText &clause) override
    {
        m_filter = clause;
        reload();
    }
    bool hasPrintData() const override { return m_canPrint; }
    void PrintData() override { ++prints; }
    void onActivated() override { ++activations; }
    FrameNeeds frameNeeds() const override { return needs; }

    // Changes what the window needs of the frame and says so.
    void setNeeds(const FrameNeeds &n)
    {
        needs = n;
        frameNeedsChanged();
    }
    void answerSearch(const QString &text) { showSearchAnswer(text); }

    void reload()
    {
        ++loads;
        ids.clear();
        Db::SqlText sql(QStringLiteral("SELECT ID FROM ") + m_view);
        // With no filter set, the UserSitesFilter clause is appended instead; a set filter
        // replaces that clause rather than adding to it.
        sql += m_filter.isEmpty() ? ListFilters::UserSitesFilter() : m_filter;
        sql += QStringLiteral(" ORDER BY ID");
        Db::Recordset rs;
        // If the open fails, ids stays empty and a count of zero is still reported.
        if (BasData::OpenRecordset(rs, sql))
            for (int r = 0; r < rs.rowCount(); ++r)
                ids << rs.value(r, 0).toInt();
        FrmMain::ShowListedCount(int(ids.size()));
    }

    QList<int> ids;
    int loads = 0;
    int prints = 0;
    int activations = 0;
    FrameNeeds needs;

private:
    QString m_name;
    QString m_view;
    bool m_canPrint;
    Db::SqlText m_filter;
};
