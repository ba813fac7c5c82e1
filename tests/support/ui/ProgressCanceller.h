// Cancel pressed on long work as an operator presses it, and the print previews that work opens:
// ProgressCanceller clicks the Cancel button of a progress dialog once the work has come a given
// way; PreviewWatcher looks at each preview once its pages are made, then closes it.
#pragma once

#include "Progress.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

class ProgressCanceller {
public:
    // fraction: the part of the work done before Cancel is pressed (0: at the first sight of the
    // dialog); only a dialog whose title contains `title` (any when empty). The progress of work
    // shows at once, and follows every step, while this lives (else work that ends within the
    // dialog's update interval would show only its first and last step).
    explicit ProgressCanceller(double fraction, QString title = QString()) : m_fraction(fraction), m_title(std::move(title))
    {
        Reports::WorkProgress::setDefaultShowAfterMs(0);
        Reports::WorkProgress::setUpdateEveryMs(0);
        m_poll.setInterval(0);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { look(); });
        m_poll.start();
    }
    ~ProgressCanceller()
    {
        Reports::WorkProgress::setDefaultShowAfterMs(-1);
        Reports::WorkProgress::setUpdateEveryMs(-1);
    }
    ProgressCanceller(const ProgressCanceller &) = delete;
    ProgressCanceller &operator=(const ProgressCanceller &) = delete;

    bool pressed() const { return m_pressed; }
    // How far the work had come when Cancel was pressed, of how much, and what the dialog said.
    int doneAtCancel() const { return m_done; }
    int total() const { return m_total; }
    QString label() const { return m_label; }

private:
    void look()
    {
        if (m_pressed)
            return;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            QList<QProgressDialog *> dialogs = w->findChildren<QProgressDialog *>();
            if (auto *own = qobject_cast<QProgressDialog *>(w))
                dialogs << own;
            for (QProgressDialog *p : dialogs) {
                if (!p->isVisible() || p->maximum() <= 0 || p->value() < m_fraction * p->maximum() ||
                    !p->windowTitle().contains(m_title))
                    continue;
                QPushButton *cancel = p->findChild<QPushButton *>();
                if (!cancel)
                    continue;
                m_pressed = true;
                m_done = p->value();
                m_total = p->maximum();
                m_label = p->labelText();
                m_poll.stop();
                QTest::mouseClick(cancel, Qt::LeftButton);
                return;
            }
        }
    }

    double m_fraction;
    QString m_title;
    QTimer m_poll;
    bool m_pressed = false;
    int m_done = -1, m_total = -1;
    QString m_label;
};

// While it lives: every print preview that comes up is, once its pages are made and it is the
// active modal window, looked at (its title and page count kept), handed to `step` if given,
// and closed.
class PreviewWatcher {
public:
    struct Shown {
        QString title;
        int pages = 0;
    };

    explicit PreviewWatcher(std::function<void(QPrintPreviewDialog *)> step = {}) : m_step(std::move(step))
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { look(); });
        m_poll.start();
    }
    PreviewWatcher(const PreviewWatcher &) = delete;
    PreviewWatcher &operator=(const PreviewWatcher &) = delete;

    QList<Shown> shown() const { return m_shown; }
    QStringList titles() const
    {
        QStringList t;
        for (const Shown &s : m_shown)
            t << s.title;
        return t;
    }

    static QPrintPreviewDialog *shownPreview()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QPrintPreviewDialog *>(w); d && d->isVisible())
                return d;
        return nullptr;
    }

private:
    void look()
    {
        if (m_busy)
            return;
        QPrintPreviewDialog *preview = shownPreview();
        if (!preview || QApplication::activeModalWidget() != preview)
            return;
        m_busy = true; // the step may spin event loops of its own
        Shown s{preview->windowTitle(), -1};
        if (QPrintPreviewWidget *widget = preview->findChild<QPrintPreviewWidget *>())
            s.pages = widget->pageCount();
        m_shown << s;
        if (m_step)
            m_step(preview);
        if (shownPreview() == preview)
            preview->reject();
        m_busy = false;
    }

    std::function<void(QPrintPreviewDialog *)> m_step;
    QTimer m_poll;
    QList<Shown> m_shown;
    bool m_busy = false;
};
