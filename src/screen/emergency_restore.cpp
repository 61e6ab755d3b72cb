/*
 * Keeps one process-wide record of a terminal descriptor, its modes and the bytes that undo the
 * screen set-up, and on the first arming hooks SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL,
 * std::terminate and, in sanitizer builds, the sanitizer death callback. Each hook goes through
 * restore_terminal_now, which acts only while armed, and the signal and terminate hooks then hand
 * the end to whatever handled it before.
 */
#include "screen/emergency_restore.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <exception>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define VENTAX_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#define VENTAX_SANITIZED 1
#endif
#if defined(VENTAX_SANITIZED)
#include <sanitizer/common_interface_defs.h>
#endif

namespace ventax::screen {

namespace {

constexpr int fatal_signals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr std::size_t fatal_count = sizeof fatal_signals / sizeof fatal_signals[0];

struct Record {
  volatile std::sig_atomic_t armed = 0;
  int fd = -1;
  termios modes{};
  char bytes[1024] = {};
  std::size_t length = 0;
  bool installed = false;
  struct sigaction previous[fatal_count] = {};
  std::terminate_handler previous_terminate = nullptr;
};

Record record;

extern "C" void restore_then_die(int number) {
  restore_terminal_now();
  for (std::size_t k = 0; k < fatal_count; ++k) {
    // The earlier action for this signal is put back before raise, so the signal ends the process
    // as it would have; SA_NODEFER leaves it unblocked inside this handler, so it is delivered at
    // once.
    if (fatal_signals[k] == number) sigaction(number, &record.previous[k], nullptr);
  }
  raise(number);
}

void restore_then_terminate() {
  restore_terminal_now();
  // If the earlier terminate handler returns, or there was none, abort ends the process.
  if (record.previous_terminate) record.previous_terminate();
  std::abort();
}

void install_handlers() {
  if (record.installed) return;
  record.installed = true;
  struct sigaction action {};
  action.sa_handler = restore_then_die;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_NODEFER;
  for (std::size_t k = 0; k < fatal_count; ++k) {
    sigaction(fatal_signals[k], &action, &record.previous[k]);
  }
  record.previous_terminate = std::set_terminate(restore_then_terminate);
#if defined(VENTAX_SANITIZED)
  __sanitizer_set_death_callback(restore_terminal_now);
#endif
}

}  // namespace

#if defined(VENTAX_SANITIZED)
// The undefined-behaviour checker's runtime may keep a death callback of its own apart from the
// address checker's; it calls this hook at each report instead. The sanitizer builds stop at
// every report, so the terminal is given back here.
extern "C" void __ubsan_on_report() { restore_terminal_now(); }
#endif

void arm_emergency_restore(int fd, const termios& modes, std::string_view bytes) {
  // Disarmed while the record is rewritten, so a signal arriving mid-copy does not restore from a
  // half-written record.
  record.armed = 0;
  record.fd = fd;
  record.modes = modes;
  // At most 1024 bytes are kept: 1500 given keeps the first 1024.
  record.length = std::min(bytes.size(), sizeof record.bytes);
  std::memcpy(record.bytes, bytes.data(), record.length);
  install_handlers();
  record.armed = 1;
}

void disarm_emergency_restore() { record.armed = 0; }

void restore_terminal_now() {
  if (!record.armed) return;
  // Cleared before writing, so a second fatal signal during the restore does nothing and the
  // restore runs once per arming.
  record.armed = 0;
  std::size_t done = 0;
  while (done < record.length) {
    const ssize_t n = ::write(record.fd, record.bytes + done, record.length - done);
    // An error or a zero-length write stops the loop; the modes are still set.
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  tcsetattr(record.fd, TCSANOW, &record.modes);
}

}  // namespace ventax::screen
