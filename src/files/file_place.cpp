/*
 * Builds a FilePlace from the directory's device and inode, the last name, and the file's own
 * identity when the file exists. place_of resolves every link first, while entry_place_of uses
 * lstat on the entry as it stands.
 */
#include "files/file_place.h"

#include <sys/stat.h>

#include "files/planted_links.h"
#include "text/text.h"

namespace ventax::files {

namespace {

std::optional<FilePlace> place_in_directory(const std::string& path, bool follow) {
  const text::PathParts parts = text::split_path(path);
  // A path ending in no name, in ".", or in ".." names no entry of a directory.
  if (parts.name.empty() || parts.name == "." || parts.name == "..") return std::nullopt;
  struct stat directory {};
  if (::stat(parts.directory.empty() ? "." : parts.directory.c_str(), &directory) != 0)
    return std::nullopt;
  FilePlace place;
  place.directory_device = directory.st_dev;
  place.directory_inode = directory.st_ino;
  place.name = parts.name;
  struct stat file {};
  // A missing file still gives a place, with exists false, so a file yet to be made can be
  // compared.
  if ((follow ? ::stat(path.c_str(), &file) : ::lstat(path.c_str(), &file)) == 0) {
    place.exists = true;
    place.device = file.st_dev;
    place.inode = file.st_ino;
  }
  return place;
}

}  // namespace

std::optional<FilePlace> place_of(const std::string& path) {
  std::string resolved = path;
  if (!resolve_links(resolved).ok()) return std::nullopt;
  return place_in_directory(resolved, true);
}

std::optional<FilePlace> entry_place_of(const std::string& path) {
  return place_in_directory(path, false);
}

bool same_place(const FilePlace& one, const FilePlace& other) {
  // The same file matches first; otherwise Menu.txt and MENU.TXT in one directory match.
  if (one.exists && other.exists && one.device == other.device && one.inode == other.inode)
    return true;
  return one.directory_device == other.directory_device &&
         one.directory_inode == other.directory_inode &&
         text::equals_ignore_case(one.name, other.name);
}

}  // namespace ventax::files
