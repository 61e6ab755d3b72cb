#include "files/find_file.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "text/text.h"

namespace ventax::files {

bool is_regular_file(const std::string& path) {
  struct stat status {};
  return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<std::string> existing_name_ignore_case(const std::string& path) {
  if (path.empty()) return std::nullopt;
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0) return path;

  const text::PathParts parts = text::split_path(path);
  if (parts.name.empty()) return std::nullopt;

  std::unique_ptr<DIR, int (*)(DIR*)> listing(
      ::opendir(parts.directory.empty() ? "." : parts.directory.c_str()), ::closedir);
  if (!listing) return std::nullopt;
  while (const dirent* entry = ::readdir(listing.get())) {
    if (text::equals_ignore_case(entry->d_name, parts.name)) return parts.directory + entry->d_name;
  }
  return std::nullopt;
}

bool regular_file_exists_ignore_case(const std::string& path) {
  auto found = existing_name_ignore_case(path);
  return found && is_regular_file(*found);
}

}  // namespace ventax::files
