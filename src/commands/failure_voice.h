// One voice for the failures of the long-form commands: one line, in the form GNU tools write
// ("VENTAX: NAME: reason"), one wording and one status for each kind of failure, whatever the
// command. The names are shown by the quoting rule of text/quote.h. The original flags keep
// their own messages and never use this.
//
//   kind                 line (after "VENTAX: NAME: ")                            status
//   missing              No such file or directory                                2
//   not_regular          not a regular file                                       2
//   unreadable           the system's reason ("Permission denied")                2
//   compressed_catalog   a compressed catalog, not a text; 'ventax --expand       1
//                        NAME' gives its text
//   no_records           no records; nothing written                              1
//   no_password          protected by a password, and standard input gave none;   3
//                        give it there: echo PASSWORD | ventax COMMAND NAME
//   output_is_input      the output is the input OTHER itself; nothing written    1
//   output_is_shared     the output is the settings file VENTREL.INI; nothing     1
//                        written (or "the menu file ventrel.tl")
//   output_misnamed      named like a compressed catalog, which this output is    1
//                        not; nothing written (or "a menu file", "the settings
//                        file")
//   usage                (no NAME) the fault, then "Try 'ventax --help' for more  1
//                        information."
#pragma once

#include <string>
#include <string_view>

#include "files/file_system.h"
#include "program/console.h"
#include "program/exit_status.h"

namespace ventax::commands {

enum class Failure {
  missing,
  not_regular,
  unreadable,
  compressed_catalog,
  no_records,
  no_password,
  output_is_input,
  output_is_shared,
  output_misnamed,
  usage,
};

// The status a failure of this kind ends the command with.
program::ExitStatus failure_status(Failure kind);

// The failure a file fault is: missing, not_regular, or unreadable for any other.
Failure failure_of(const files::Status& fault);

// The whole line, line end included. `name` is the file the failure is about (for usage, the
// fault itself, shown as given); `detail` is what the wording needs beyond it: the reason of an
// unreadable file, the command of no_password ("--expand"), the input of output_is_input, the
// file of output_is_shared ("menu file ventrel.tl"), what output_misnamed looks like ("a
// compressed catalog").
std::string failure_line(Failure kind, std::string_view name, std::string_view detail = {});

// The line for a file fault: "VENTAX: NAME: No such file or directory" ...
std::string fault_line(std::string_view name, const files::Status& fault);

// Says the failure on `messages` and ends the program with its status.
[[noreturn]] void fail(program::Console& messages, Failure kind, std::string_view name,
                       std::string_view detail = {});
[[noreturn]] void fail(program::Console& messages, std::string_view name,
                       const files::Status& fault);

// True for a name whose extension is that of a compressed catalog ("vx", in any case).
bool names_compressed_catalog(std::string_view name);

}  // namespace ventax::commands
