// File names are matched without regard to case, as the main program's users expect: a file
// written as LAMPS.VX is found when asked for as lamps.vx.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "files/file_system.h"

namespace ventax::files {

// The path of an existing directory entry whose last component equals that of `path` without
// regard to case (the directory part is taken as written). An exact match is preferred;
// otherwise the first match in directory order. nullopt when there is none or the directory
// can't be read; a caller that must tell those apart asks FileSystem::find_ignoring_case.
std::optional<std::string> existing_name_ignore_case(FileSystem& file_system,
                                                     const std::string& path);

// Answers "is there an ordinary file of this name, in any case" for many names at a time with
// one listing per directory (through the file system), so that checking every entry of a long
// menu costs one lookup each, not a directory scan each.
class NameIndex {
 public:
  explicit NameIndex(FileSystem& file_system) : file_system_(file_system) {}

  // As existing_name_ignore_case, from the directory's listing taken at the first question.
  std::optional<std::string> find(const std::string& path);
  // True when find(path) names an ordinary file, following links.
  bool regular_file_exists(const std::string& path);

 private:
  struct Listing {
    std::unordered_set<std::string> exact;
    std::unordered_map<std::string, std::string> folded;  // first name in directory order
  };
  const Listing& listing(const std::string& directory);

  FileSystem& file_system_;
  std::map<std::string, Listing> listings_;
};

}  // namespace ventax::files
