#pragma once

namespace BasResolution {

// The screen-mode check of the start-up (for every operator but user 1) and of the main
// window's resize: a screen narrower than 1024 and lower than 768 pixels is offered the mode
// 1024 x 768. False when the operator cancelled the question: the program then ends.
bool EnsureScreenResolution();

} // namespace BasResolution
