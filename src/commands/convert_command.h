// The convert command: rewrites a file of old catalog text (versions 1.0 and 1.1) in place as
// current catalog source text, keeping the old text as a backup.
#pragma once

#include <optional>
#include <string>

#include "files/file_system.h"
#include "program/program_exit.h"
#include "screen/display.h"

namespace ventax::commands {

// The backup name: the name cut at the first '.' of its last component, then ".BAK".
std::string backup_name(const std::string& name);

struct ConvertResult {
  bool converted = false;
  // Why nothing was converted: its message is for the user ("Can't read X.TXT: Permission
  // denied"); ok when the conversion was done, the file is missing, or it was left alone on
  // purpose (X.BAK); stopped when a signal came while the old text was read.
  files::Status status;
};

// Converts the file in place, streaming it (memory stays flat whatever its size), and keeps
// the old text under the backup name, replacing an earlier backup. When anything fails
// (reading, writing, a full disk, a rename), the old text stays under its own name and an
// earlier backup stays as it was. A file whose own name is its backup name (X.BAK) is left
// alone; one already in the current format is refused ("NAME is already in the current
// format") and both files stay untouched.
ConvertResult convert_v1_text(files::FileSystem& file_system, const std::string& name);

// The command as the menu runs it on its main window: clears the window, converts the file,
// and shows why nothing was converted on the window's bottom border ("[ reason ]"). Returns the
// end of the program when a signal stopped the conversion, else nothing (the menu goes on).
std::optional<program::ProgramExit> convert_in_window(files::FileSystem& file_system,
                                                      screen::Window& window,
                                                      const std::string& name);

}  // namespace ventax::commands
