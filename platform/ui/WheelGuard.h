#pragma once

// The mouse wheel never changes a value the operator is not working on. A combo box, spin box or
// date box takes the wheel only when the operator clearly means it: it has the keyboard focus
// and, inside an area that can scroll, the wheel's gesture began over it (the pointer was on it
// when the turning began, after a pause) and the pointer came onto it, or it was clicked, since
// the area last scrolled; while its list is open, the list has the wheel. Otherwise the wheel goes on to the
// box's containers, so that a scrolling area scrolls under the pointer as if the box were not
// there: scrolling that brings a focused box under a still pointer goes on scrolling, also after
// a pause. One filter on
// the application does it for every window.
//
// Installed once by each program right after its QApplication; calling it again does nothing.
// The boxes lose the focus that Qt gives them on a wheel turn (they keep the focus by click and
// Tab), so that turning the wheel over a box never makes it the focused one first.
void installWheelGuard();
// Whether the guard is installed on the running application.
bool wheelGuardInstalled();
