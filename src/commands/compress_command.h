// The compress command: expands the tabs of a catalog source text in place, checks its line
// limits, writes the compressed catalog with the password shifted, and enters it in the main
// program's menu file. Console lines only; -c ends the program, --compress gets a status per
// file.
#pragma once

#include <string>
#include <vector>

#include "commands/compress_report.h"
#include "files/file_system.h"
#include "program/console.h"
#include "program/exit_status.h"
#include "program/program_exit.h"

namespace ventax::commands {

// Compresses `source_name` as compress_catalog does, but returns: success when the compressed
// catalog and the menu file are written, failure (its message on the console) when this file
// can't be compressed. Only an interrupt still ends the program. The script form also refuses,
// before anything changes, a source that holds a control byte (catalog::is_control_byte): a
// binary file, which -c takes as it is; and it tells a source that can't be opened, a
// compressed catalog and a source of no bytes (no records) in the one voice of
// failure_voice.h, with that voice's status (2 for a source that can't be opened). `face`
// tells how it reports (CompressReport). `also_read`: the other files the run read (an import's
// input), which no output may lead to any more than to the source.
program::ExitStatus compress_file(files::FileSystem& file_system, program::Console& console,
                                  const std::string& source_name, int tab_width, const Face& face,
                                  const std::vector<std::string>& also_read = {});

// Compresses each of `source_names` in turn as compress_file does, whatever became of the ones
// before, and returns the gravest status of those that failed (success when none did). A later file
// whose compressed catalog an earlier file of the run already wrote (the same name without regard
// to case, or the same file) is refused before anything changes for it: "Can't compress A.FRM: A.vx
// was written from A.TXT earlier in this run". The line per file done names the catalog as it is on
// disk.
program::ExitStatus compress_files(files::FileSystem& file_system, program::Console& console,
                                   const std::vector<std::string>& source_names, int tab_width,
                                   const Face& face);

// Compresses `source_name`. The end is status 0 when the compressed catalog and the menu file
// are written, 1 on failure. A source or menu file that exists but can't be read
// stops the command before anything is written ("Can't read NAME: reason"), and so does a name
// with a CR or LF that would be entered in a menu file. A pending interrupt ends it with the
// interrupt's status, never 0. The source and the compressed catalog are each replaced in one
// step: on any failure the user's files stay as they were (the source may already hold its
// tab-expanded text when a later step fails).
// `also_read` as for compress_file.
program::ProgramExit compress_catalog(files::FileSystem& file_system, program::Console& console,
                                      const std::string& source_name, int tab_width,
                                      const std::vector<std::string>& also_read = {});

}  // namespace ventax::commands
