// The file picker's directory search: ordinary files whose names match a mask with the
// wildcards '*' and '?', and the filter that decides which files a command is offered.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/file_system.h"

namespace ventax::commands {

// The commands the picker serves.
enum class PickCommand { compress = 1, export_catalog = 2, import = 3, convert = 4 };

// True when the name matches the mask: '*' any run of characters, '?' one character, letters
// in any case. A mask ending in ".*" also matches names without an extension, so "*.*"
// matches every file.
bool mask_matches(std::string_view mask, std::string_view name);

// The ordinary files (no directories, no hidden files) of the mask's directory whose names
// match its last component, sorted without regard to case. Each result carries the mask's
// directory part, so that it names the file that was found. A directory that can't be listed
// has none.
std::vector<std::string> find_matching_files(files::FileSystem& file_system,
                                             const std::string& mask);

// Export is offered only ".vx" files that are not the main program's own texts; the other
// commands are offered every file but those with the extensions EXE, COM, TL, FM and BAT, and
// compression no file it would refuse (compressed catalogs, the settings file).
bool is_offered(std::string_view name, PickCommand command);

}  // namespace ventax::commands
