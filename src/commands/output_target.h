// Where a command's data goes: a file, written beside its old version and put in its place in
// one step, or standard output, every write checked.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_end.h"
#include "files/descriptor_sink.h"
#include "files/directory_lock.h"
#include "files/file_system.h"

namespace ventax::commands {

// True when data for the output of this name goes to standard output and that is a terminal
// (a progress bar on the same screen would land in the middle of the data).
bool writes_to_terminal(const std::string& name);

// What an output holds, for the rule on where it may lead.
enum class OutputKind {
  catalog,   // a compressed catalog
  menu,      // a menu file
  settings,  // the settings file
  other,     // CSV, JSON Lines, a classic layout, catalog text
};

// Why `output` ("-": standard output) must not be written, as the whole failure line of
// failure_voice.h, or nothing when it may. The one rule of every command that writes, checked
// before anything is written:
// - an output that leads (links followed, names compared without regard to case) to one of
//   `inputs` is the input itself (output_is_input);
// - one that leads to the settings file or a menu file of the current directory, other than the
//   very one it names, is refused (output_is_shared), whether that file exists yet or not;
// - an output of kind `other` named, as given or where it leads, like a compressed catalog
//   (.vx), a menu file (.tl, .fm) or the settings file (VENTREL.INI), all without regard to
//   case, is refused (output_misnamed); so is a catalog, a menu file or the settings file that
//   leads to a name kept for another of these kinds (a menu file linked to LAMPS.vx). Standard
//   output is named by the shell, not here.
// A path that can't be looked at is not refused here: writing it tells why.
std::optional<std::string> output_refusal(files::FileSystem& file_system, const std::string& output,
                                          OutputKind kind, const std::vector<std::string>& inputs);

// A Stop when output_refusal refuses `output`: its line for the console, status 1.
StepEnd refuse_output(files::FileSystem& file_system, const std::string& output, OutputKind kind,
                      const std::vector<std::string>& inputs);

// refuse_output for an output of kind `other` and the one input `input`.
StepEnd refuse_output_over_input(files::FileSystem& file_system, const std::string& output,
                                 const std::string& input);

// Locks the current directory for the shared file `name` (a menu file, the settings file):
// "Waiting for another run to finish with NAME" on `console` while the user's other run holds
// it. Refused, "Can't lock NAME: another run holds it" or "Can't lock NAME: user U (process P)
// holds it", when it can't be had, and stopped when a signal came meanwhile; the caller tells it.
files::Status lock_shared_file(files::DirectoryLock& lock, std::string_view name,
                               program::Console& console);

class OutputTarget {
 public:
  // `name`: "-" for standard output, else a file named exactly so. The file is started at once;
  // started() tells whether that worked.
  OutputTarget(files::FileSystem& file_system, const std::string& name);

  bool started() const { return to_standard_output_ || file_ != nullptr; }
  // The Stop for a file that could not be started: "Can't write NAME: reason" for the console,
  // status 6.
  Stop start_failure() const;
  // "standard output", or the file's name.
  std::string name() const;
  bool to_terminal() const { return writes_to_terminal(name_); }

  files::ByteSink& sink();
  // Puts the data in place: the file is synced and renamed over the old one, standard output is
  // flushed. A failure on the way is a Stop: "Can't write NAME: reason" for the console,
  // status 6; a signal's end, with nothing said, when a signal stopped the writing.
  StepEnd commit();
  // Leaves an existing file as it was and removes the new one.
  void discard();

 private:
  std::string name_;
  bool to_standard_output_;
  files::Status start_fault_;
  std::unique_ptr<files::OutputFile> file_;
  std::unique_ptr<files::DescriptorSink> standard_output_;
};

}  // namespace ventax::commands
