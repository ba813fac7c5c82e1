#pragma once

// The mouse wheel never changes a value the operator is not working on: a combo box, spin box
// or date box takes the wheel only while it has the keyboard focus. Otherwise the wheel goes on
// to the boxes' containers, so that a scrolling area scrolls under the pointer as if the box
// were not there. One filter on the application does it for every window.
//
// Installed once by each program right after its QApplication; calling it again does nothing.
// The boxes lose the focus that Qt gives them on a wheel turn (they keep the focus by click and
// Tab), so that turning the wheel over a box never makes it the focused one first.
void installWheelGuard();
// Whether the guard is installed on the running application.
bool wheelGuardInstalled();
