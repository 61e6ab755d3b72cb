// Where a command's data goes: a file, written beside its old version and put in its place in
// one step, or standard output, every write checked.
#pragma once

#include <memory>
#include <string>

#include "files/descriptor_sink.h"
#include "files/file_system.h"
#include "program/console.h"

namespace ventax::commands {

// True when data for the output of this name goes to standard output and that is a terminal
// (a progress bar on the same screen would land in the middle of the data).
bool writes_to_terminal(const std::string& name);

// Ends the program before anything is written when the output of this name ("-": standard
// output, when that is a file) is the file `input` itself: the same device and inode, through
// any links or chains of links. The output_is_input failure of failure_voice.h names both,
// status 1. Returns at once when either can't be looked at.
void refuse_output_over_input(files::FileSystem& file_system, program::Console& console,
                              const std::string& output, const std::string& input);

class OutputTarget {
 public:
  // `name`: "-" for standard output, else a file named exactly so. The file is started at once;
  // started() tells whether that worked.
  OutputTarget(files::FileSystem& file_system, const std::string& name);

  bool started() const { return to_standard_output_ || file_ != nullptr; }
  // Ends the program for a file that could not be started: "Can't write NAME: reason", status 6.
  [[noreturn]] void fail_to_start(program::Console& console);
  // "standard output", or the file's name.
  std::string name() const;
  bool to_terminal() const { return writes_to_terminal(name_); }

  files::ByteSink& sink();
  // Puts the data in place: the file is synced and renamed over the old one, standard output is
  // flushed. Any failure on the way ends the program: "Can't write NAME: reason", status 6.
  void commit(program::Console& console);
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
