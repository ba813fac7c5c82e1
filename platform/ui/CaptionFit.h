#pragma once

class QWidget;

// A dialog is never narrower than its caption: when a dialog is shown, and when its caption
// changes while it is shown, it widens so that the title bar holds the whole caption (in the
// title font) beside the window's icon and the frame's buttons; message boxes too.
namespace CaptionFit {

// Watches every dialog of the application from now on. Called once by each program at start.
void install();

// The width a window needs for its caption in the title bar.
int captionWidth(const QWidget *window);

// Widens one dialog to captionWidth() when it is narrower (also what install() does).
void fit(QWidget *dialog);

} // namespace CaptionFit
