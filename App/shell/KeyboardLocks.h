#pragma once

#include <optional>

// The caps-lock and num-lock states where the platform tells them; no value elsewhere.
struct KeyboardLocks {
    std::optional<bool> capsLock;
    std::optional<bool> numLock;
};
KeyboardLocks keyboardLocks();
