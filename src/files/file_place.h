// Where a path leads once every link on the way is followed: the directory it ends in and the
// name it has there, whether a file of that name exists yet or not. Two paths that lead to one
// file, or to one name of one directory compared without regard to case, reach one place.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace ventax::files {

struct FilePlace {
  dev_t directory_device = 0;
  ino_t directory_inode = 0;
  std::string name;  // the last part, as the last link on the way spells it
  bool exists = false;
  dev_t device = 0;  // the file there, when it exists
  ino_t inode = 0;
};

// The place `path` leads to, links followed (a dangling link leads to the name it holds).
// Nothing when it can't be told: a directory on the way that can't be looked at, a loop, a
// link another user planted (writing there is refused anyway).
std::optional<FilePlace> place_of(const std::string& path);

// The place of the entry `path` itself: its last link, if it is one, not followed.
std::optional<FilePlace> entry_place_of(const std::string& path);

// One file (device and inode), or one directory and names equal without regard to case.
bool same_place(const FilePlace& one, const FilePlace& other);

}  // namespace ventax::files
