#pragma once

#include "ProgressStep.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace Reports {

// The progress of work started from a window, shown in that window: once the work has run
// about a second, a small window-modal dialog there says how far it has come ("Printing: page
// 120 of 1,134") and offers Cancel; it closes when the work ends. Work that ends sooner shows
// nothing. Used on the thread of the windows.
class WorkProgress {
public:
    // window: the window that started the work (the active window when none is given); unit:
    // what is counted ("page", "row"); showAfterMs: how long the work runs before the dialog shows
    // (negative: the process's default, a second).
    explicit WorkProgress(const QString &label, const QString &unit, QWidget *window = nullptr, int showAfterMs = -1);
    ~WorkProgress();
    WorkProgress(const WorkProgress &) = delete;
    WorkProgress &operator=(const WorkProgress &) = delete;

    bool step(qint64 done, qint64 total);
    ProgressStep stepper()
    {
        return [this](qint64 done, qint64 total) { return step(done, total); };
    }
    bool cancelled() const { return m_cancelled; }
    // The dialog once shown (for tests), or nullptr.
    QProgressDialog *dialog() const;
    // Sets the default wait before the dialog shows (tests make it show at once, to cancel work
    // that ends sooner than a second); negative restores a second.
    static void setDefaultShowAfterMs(int ms);
    // Sets how often the dialog is brought up to date, at most (a few times a second, so that
    // the work keeps its pace; tests make it every step, to press Cancel at a page they choose);
    // negative restores the default.
    static void setUpdateEveryMs(int ms);

private:
    QString m_label, m_unit;
    QPointer<QWidget> m_window;
    int m_showAfterMs;
    QElapsedTimer m_started, m_lastShown;
    std::unique_ptr<QProgressDialog> m_dialog;
    bool m_cancelled = false;
};

} // namespace Reports
