/*
 * Builds a fixed-size control holding a panel with a close button at its corner, each placed by
 * turning the UnLoaderRules rectangles from twips into pixels. A click asks the host through
 * RequestClose and closes the window unless a handler set Cancel.
 */
#include "UnLoader.h"

#include "InnerPart.h"
#include "OleColor.h"
#include "Twips.h"

#include <QAbstractButton>
#include <QPainter>

namespace Veltrix {

namespace {

// The graphical close button: a red face with a raised edge, no text.
class CloseButton : public QAbstractButton {
public:
    explicit CloseButton(QWidget *parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("CmdClose"));
        // Tab focus only: a click presses the button without taking focus.
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect r = rect().adjusted(0, 0, -1, -1);
        p.fillRect(rect(), oleToColor(255, palette()));
        // Light top and left with shadow bottom and right look raised; the colours swap while
        // pressed.
        p.setPen(isDown() ? palette().color(QPalette::Shadow) : palette().color(QPalette::Light));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(isDown() ? palette().color(QPalette::Light) : palette().color(QPalette::Shadow));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
};

} // namespace

// The panel and its close button.
class UnLoaderPrivate {
public:
    InnerPart *Picture2 = nullptr;
    QAbstractButton *CmdClose = nullptr;
};

UnLoader::UnLoader(QWidget *parent) : UserControl(parent), d(std::make_unique<UnLoaderPrivate>())
{
    d->Picture2 = new InnerPart(QStringLiteral("Picture2"), this);
    d->CmdClose = new CloseButton(d->Picture2);
    // 300 twips is 20 pixels at 15 twips to a pixel.
    setFixedSize(twipsToPixels(FixedControlRules::Size));
    d->Picture2->setGeometry(twipsToPixels(UnLoaderRules::Panel));
    // 255 / 15 gives 17 pixels; the panel's 310 rounds to 21.
    d->CmdClose->setGeometry(twipsToPixels(UnLoaderRules::CloseButton));
    connect(d->CmdClose, &QAbstractButton::clicked, this, &UnLoader::onClose);
}

UnLoader::~UnLoader() = default;

void UnLoader::onClose()
{
    bool cancel = false;
    // Cancel is read after emit, so only a handler connected directly can change it.
    emit RequestClose(cancel);
    if (!cancel)
        window()->close();
}

} // namespace Veltrix
