// What happens before the program waits for something outside it, such as the next bytes of a
// file: the screen shows what was drawn, so that a slow disk never leaves a half-drawn window
// (a key wait shows the screen itself).
#pragma once

#include <functional>

namespace ventax::program {

// Sets the one hook called by before_waiting (an empty function removes it); returns the hook
// it replaces.
std::function<void()> set_before_waiting(std::function<void()> hook);

// Calls the hook, if any. Readers call it before each read of a file.
void before_waiting();

}  // namespace ventax::program
