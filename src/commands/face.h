// How a run speaks to its user, decided once when the command line is dispatched: the
// original flags and the menu, or the long forms that scripts use. A command asks its face
// instead of carrying flags of its own.
#pragma once

#include <iosfwd>

namespace ventax::commands {

// What the run's console (the one program::Console start-up creates) carries.
enum class ConsoleUse {
  messages,  // the run's messages, on messages()
  // The command's data on standard output (--check's list of problems), or nothing of the
  // command's own (--compress, whose messages go to messages() through a console of its own).
  data,
};

class Face {
 public:
  // The original flags and the menu: console lines on standard output, the original's own
  // statuses (the export's status 1 after "Done!"), windows wherever `windows` allows them.
  static Face original(bool windows);
  // The long forms: messages on standard error, status 0 on success and one status per failure,
  // windows only where `windows` allows them (a password piped in is the answer, even in a
  // terminal); `quiet`: no progress and no notes.
  static Face script(bool windows, bool quiet, ConsoleUse console = ConsoleUse::messages);

  bool is_script() const { return script_; }
  // Whether a window may open (a password prompt, a list to pick from, the import's screens).
  bool windows() const { return windows_; }
  bool quiet() const { return quiet_; }
  // Whether statuses follow GNU conventions (0 on success, one per failure) rather than the
  // original's.
  bool gnu_statuses() const { return script_; }
  // The stream of messages: standard output for the original, standard error for scripts,
  // whose standard output holds data alone.
  std::ostream& messages() const;
  // The stream of the run's console: messages() unless the console carries data, which goes
  // to standard output.
  std::ostream& console_stream() const;

 private:
  Face(bool script, bool windows, bool quiet, ConsoleUse console)
      : script_(script), windows_(windows), quiet_(quiet), console_(console) {}

  bool script_;
  bool windows_;
  bool quiet_;
  ConsoleUse console_;
};

}  // namespace ventax::commands
