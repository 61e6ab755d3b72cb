/*
 * Keeps the one hook in a function-local static; setting it swaps in the new hook, and calling
 * skips an empty one.
 */
#include "program/waiting.h"

#include <utility>

namespace ventax::program {

namespace {

std::function<void()>& hook() {
  static std::function<void()> before;
  return before;
}

}  // namespace

std::function<void()> set_before_waiting(std::function<void()> before) {
  return std::exchange(hook(), std::move(before));
}

void before_waiting() {
  if (hook()) hook()();
}

}  // namespace ventax::program
