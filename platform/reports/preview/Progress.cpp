/*
 * WorkProgress times a piece of work from its construction, and the work reports to it through
 * step (directly or through stepper) with how much is done out of how much. Until the wait has
 * passed, step only returns true. After that it creates a QProgressDialog over the starting window
 * and updates it no more often than the shared update interval; a step whose count has reached the
 * total always updates it. Cancel is checked on every step once the dialog exists, and it stays
 * cancelled. The two static setters change process-wide values that every instance reads.
 */
#include "Progress.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QProgressDialog>

namespace Reports {

namespace {
constexpr int DefaultShowAfterMs = 1000;
// Read only by the constructor, so a change applies to WorkProgress objects made afterwards.
int g_defaultShowAfterMs = DefaultShowAfterMs;
constexpr int DefaultUpdateEveryMs = 100;
// Read on every step, so a change also applies to work already running.
int g_updateEveryMs = DefaultUpdateEveryMs;
} // namespace

void WorkProgress::setDefaultShowAfterMs(int ms)
{
    g_defaultShowAfterMs = ms < 0 ? DefaultShowAfterMs : ms;
}

void WorkProgress::setUpdateEveryMs(int ms)
{
    g_updateEveryMs = ms < 0 ? DefaultUpdateEveryMs : ms;
}

WorkProgress::WorkProgress(const QString &label, const QString &unit, QWidget *window, int showAfterMs)
    : m_label(label), m_unit(unit), m_window(window ? window : QApplication::activeWindow()),
      m_showAfterMs(showAfterMs < 0 ? g_defaultShowAfterMs : showAfterMs)
{
    m_started.start();
}

WorkProgress::~WorkProgress() = default;

QProgressDialog *WorkProgress::dialog() const
{
    return m_dialog.get();
}

bool WorkProgress::step(qint64 done, qint64 total)
{
    // Once Cancel has been seen, every later step returns false without touching the dialog.
    if (m_cancelled)
        return false;
    if (!m_dialog) {
        // Work that ends before the wait has passed never creates a dialog at all.
        if (m_started.elapsed() < m_showAfterMs)
            return true;
        m_dialog = std::make_unique<QProgressDialog>(m_window);
        m_dialog->setWindowTitle(m_label);
        // With no window (none given and none active, or the window already destroyed), the dialog
        // blocks the whole application instead.
        m_dialog->setWindowModality(m_window ? Qt::WindowModal : Qt::ApplicationModal);
        m_dialog->setAutoClose(false);
        // Both are off, so that reaching the maximum neither hides nor resets the dialog; it
        // closes when the WorkProgress is destroyed.
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->setCancelButtonText(QCoreApplication::translate("Reports", "Cancel"));
        m_dialog->setMinimumWidth(360);
        // An invalid timer makes the first step after creation update the dialog at once.
        m_lastShown.invalidate();
    }
    // A few updates a second are enough to see, and keep the work's own pace.
    if (!m_lastShown.isValid() || m_lastShown.elapsed() >= g_updateEveryMs || done >= total) {
        m_lastShown.start();
        const QLocale c(QLocale::English, QLocale::UnitedStates); // 1,134 as the reports print it
        // The program's own words pass through its translators ("page of" in the edition's language).
        m_dialog->setLabelText(QCoreApplication::translate("Reports", "%1: %2 %3 of %4")
                                   .arg(m_label, QCoreApplication::translate("Reports", m_unit.toUtf8().constData()),
                                        c.toString(done), c.toString(std::max(done, total))));
        // QProgressDialog takes int, so counts are capped at 1,073,741,824; a count of
        // 3,000,000,000 done of 4,000,000,000 shows a full bar.
        m_dialog->setMaximum(int(std::min<qint64>(total, 1 << 30)));
        m_dialog->setValue(int(std::min<qint64>(done, 1 << 30)));
        if (!m_dialog->isVisible())
            m_dialog->show();
        // The work runs on the windows' thread, so this is what lets the dialog paint and a Cancel
        // click arrive during the work.
        QCoreApplication::processEvents();
    }
    if (m_dialog->wasCanceled())
        m_cancelled = true;
    return !m_cancelled;
}

} // namespace Reports
