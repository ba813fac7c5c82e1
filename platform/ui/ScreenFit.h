#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Every window opens inside its screen's available area (the screen less the desktop's panels),
// title bar and frame included: a window larger than the area is made smaller (never below its
// minimum size), and one that would reach past an edge is moved in. Checked each time a window
// is shown; the frame the window manager draws around it counts.
namespace ScreenFit {

// Watches every window of the application from now on. Called once by each program at start;
// remove() takes the watcher away again (tests whose screen is smaller than an office's).
void install();
void remove();

// Fits one window now (also what install() does as each window is shown).
void fit(QWidget *window);

// Where a window of this geometry (its inside) goes, given the frame around it and its minimum
// size, to stand inside the available area.
QRect placeWithin(const QRect &inside, const QMargins &frame, const QSize &minimum, const QRect &available);

} // namespace ScreenFit
