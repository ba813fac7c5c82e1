#pragma once

#include "Engine.h"
#include "Report.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

// Stands in for the preview and the designer while it lives: records what would have been
// shown instead of opening a window.
class RecordingEngine : public Reports::Engine {
public:
    struct Shown {
        QString templatePath;
        QString title;
        Reports::DataSet rows;
        bool hasData = false; // the template has the data component HRDB
        bool hasLogo = false; // its picture Picture1 holds an image
    };

    RecordingEngine() { Reports::setEngine(this); }
    ~RecordingEngine() override { Reports::setEngine(nullptr); }

    void preview(Reports::Report &r) override
    {
        Shown s;
        s.templatePath = r.fileName();
        s.title = r.reportTemplate().title;
        s.hasData = r.hasData(QStringLiteral("HRDB"));
        if (s.hasData)
            s.rows = *r.findData(QStringLiteral("HRDB"));
        const Reports::Element *logo = r.findElement(QStringLiteral("Picture1"));
        s.hasLogo = logo && !logo->image.isNull();
        QMutexLocker lock(&m_mutex);
        m_previews << s;
    }
    void design(Reports::Report &r) override
    {
        QMutexLocker lock(&m_mutex);
        m_designed << r.fileName();
    }

    QList<Shown> previews() const
    {
        QMutexLocker lock(&m_mutex);
        return m_previews;
    }
    QStringList designed() const
    {
        QMutexLocker lock(&m_mutex);
        return m_designed;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_previews.clear();
        m_designed.clear();
    }

private:
    mutable QMutex m_mutex;
    QList<Shown> m_previews;
    QStringList m_designed;
};
