#pragma once

class QWidget;

// Enter in a box of a window that collects input presses no button: none of the window's push
// buttons is its default button, and none becomes it on taking the focus (a button the operator
// reached by Tab is pressed with Space). Windows whose Enter means "OK" by design name that one
// button their default themselves and do not call this.
namespace EnterKeys {

// Takes the default and auto-default from every push button inside the window, those of the
// controls embedded in it included. Called once the window's buttons are made.
void pressNoButton(QWidget *window);

} // namespace EnterKeys
