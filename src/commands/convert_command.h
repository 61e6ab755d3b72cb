// The convert command: rewrites a file of old catalog text (versions 1.0 and 1.1) in place as
// current catalog source text, keeping the old text as a backup.
#pragma once

#include <string>

#include "files/file_system.h"
#include "screen/display.h"

namespace ventax::commands {

// The backup name: the name cut at the first '.' of its last component, then ".BAK".
std::string backup_name(const std::string& name);

struct ConvertResult {
  bool converted = false;
  // Why nothing was converted, for the user ("Can't read X.TXT: Permission denied"); empty
  // when the conversion was done, the file is missing, or it was left alone on purpose
  // (X.BAK).
  std::string failure;
};

// Converts the file in place, streaming it (memory stays flat whatever its size), and keeps
// the old text under the backup name, replacing an earlier backup. When anything fails
// (reading, writing, a full disk, a rename), the old text stays under its own name and an
// earlier backup stays as it was. A file whose own name is its backup name (X.BAK) is left
// alone; one already in the current format is refused ("NAME is already in the current
// format") and both files stay untouched.
ConvertResult convert_v1_text(files::FileSystem& file_system, const std::string& name);

// The command as the menu runs it on its main window: clears the window, converts the file,
// and shows why nothing was converted on the window's bottom border ("[ reason ]").
void convert_in_window(files::FileSystem& file_system, screen::Window& window,
                       const std::string& name);

}  // namespace ventax::commands
