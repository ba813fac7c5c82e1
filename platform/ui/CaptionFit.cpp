#include "CaptionFit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>

#include <algorithm>

namespace CaptionFit {

int captionWidth(const QWidget *window)
{
    // Window managers draw captions in their own title font, often bold: measure in the larger of
    // the system's title font and the application's title-bar font, in bold.
    QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    QFont bar = QApplication::font("QMdiSubWindowTitleBar");
    if (bar.pointSizeF() > title.pointSizeF())
        title = bar;
    title.setBold(true);
    const QFontMetrics metrics(title);
    const int text = metrics.horizontalAdvance(window->windowTitle());
    // Room for the window's icon and three frame buttons, each about as wide as the bar is high,
    // and for the frame's edges.
    const int barHeight =
        std::max(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window), metrics.height() + 8);
    return text + 4 * barHeight + 2 * metrics.averageCharWidth() + 16;
}

namespace {

// A message box sizes itself as it is shown, to its layout's minimum width (and to a caption in a
// smaller font than the window manager's): its button row, which spans the whole box, is given
// the width, so that the box makes itself wide enough.
void fitMessageBox(QMessageBox *box, int wanted)
{
    QLayout *layout = box->layout();
    auto *buttons = box->findChild<QDialogButtonBox *>();
    if (!layout || !buttons)
        return;
    const QMargins m = layout->contentsMargins();
    buttons->setMinimumWidth(std::max(buttons->minimumWidth(), wanted - m.left() - m.right()));
    if (box->isVisible() && box->width() < wanted) {
        // Shown already (a caption changed): it does not size itself again.
        layout->activate();
        const int height =
            layout->hasHeightForWidth() ? layout->totalHeightForWidth(wanted) : layout->totalMinimumSize().height();
        box->setFixedSize(wanted, std::max(height, box->height()));
    }
}

} // namespace

void fit(QWidget *dialog)
{
    if (!dialog || !dialog->isWindow() || dialog->windowTitle().isEmpty())
        return;
    const int wanted = captionWidth(dialog);
    if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
        fitMessageBox(box, wanted);
        return;
    }
    if (dialog->width() >= wanted)
        return;
    if (QLayout *layout = dialog->layout()) {
        if (auto *box = qobject_cast<QBoxLayout *>(layout);
            box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop)) {
            // A strut keeps the layout itself at least this wide, whatever its size constraint.
            const QMargins m = box->contentsMargins();
            box->addStrut(wanted - m.left() - m.right());
            box->activate();
        } else if (layout->sizeConstraint() == QLayout::SetFixedSize) {
            // The layout would put the old width back: keep its height and fix the wider width.
            layout->activate();
            const QSize hint = layout->totalSizeHint();
            layout->setSizeConstraint(QLayout::SetDefaultConstraint);
            dialog->setFixedSize(std::max(wanted, hint.width()), hint.height());
        }
    }
    if (dialog->maximumWidth() < wanted)
        dialog->setMaximumWidth(wanted);
    dialog->setMinimumWidth(std::max(dialog->minimumWidth(), wanted));
    if (dialog->width() < wanted)
        dialog->resize(wanted, dialog->height());
}

namespace {

class Watcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::WindowTitleChange) && watched->isWidgetType())
            if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isWindow())
                if (type == QEvent::Show || dialog->isVisible())
                    fit(dialog);
        return false;
    }
};

} // namespace

void install()
{
    static QPointer<Watcher> watcher;
    if (watcher || !qApp)
        return;
    watcher = new Watcher(qApp);
    qApp->installEventFilter(watcher);
}

} // namespace CaptionFit
