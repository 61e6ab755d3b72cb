// File names are matched without regard to case, as the main program's users expect: a file
// written as LAMPS.VX is found when asked for as lamps.vx.
#pragma once

#include <optional>
#include <string>

namespace ventax::files {

// The path of an existing directory entry whose last component equals that of `path` without
// regard to case (the directory part is taken as written). An exact match is preferred;
// otherwise the first match in directory order. nullopt when there is none.
std::optional<std::string> existing_name_ignore_case(const std::string& path);

// True when `path` (its last component in any case) names an ordinary file, following links.
bool regular_file_exists_ignore_case(const std::string& path);

// True when `path` names an ordinary file, following links.
bool is_regular_file(const std::string& path);

}  // namespace ventax::files
