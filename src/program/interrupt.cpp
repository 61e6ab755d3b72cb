#include "program/interrupt.h"

#include <csignal>

#include "program/program_exit.h"

namespace ventax::program {

namespace {

volatile std::sig_atomic_t received_signal = 0;

extern "C" void record_signal(int number) { received_signal = number; }

void catch_signal(int number) {
  struct sigaction action {};
  action.sa_handler = record_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(number, &action, nullptr);
}

int status_for(int number) { return number == SIGINT ? 2 : 128 + number; }

}  // namespace

void install_signal_handlers() {
  catch_signal(SIGINT);
  catch_signal(SIGTERM);
  catch_signal(SIGHUP);
  catch_signal(SIGQUIT);
  // A file-size limit or a closed output pipe makes the write fail instead of killing the
  // program, so that temporary files are removed and the user's files stay whole.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
}

int pending_signal() { return received_signal; }

void clear_pending_signal() { received_signal = 0; }

void check_interrupt() {
  int number = received_signal;
  if (number == 0) return;
  received_signal = 0;
  error_exit(static_cast<ExitStatus>(status_for(number)));
}

ProgramExit interrupt_end() {
  const int number = received_signal;
  received_signal = 0;
  return {status_for(number == 0 ? SIGINT : number), true};
}

ProgramExit with_pending_signal(ProgramExit exit) {
  int number = received_signal;
  if (exit.status != 0 || number == 0) return exit;
  received_signal = 0;
  return {status_for(number), true};
}

}  // namespace ventax::program
