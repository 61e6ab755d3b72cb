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

  std::size_t slash = path.rfind('/');
  std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  std::string prefix = slash == std::string::npos ? "" : directory;
  std::string wanted = path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (wanted.empty()) return std::nullopt;

  std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(directory.c_str()), ::closedir);
  if (!listing) return std::nullopt;
  while (const dirent* entry = ::readdir(listing.get())) {
    if (text::equals_ignore_case(entry->d_name, wanted)) return prefix + entry->d_name;
  }
  return std::nullopt;
}

bool regular_file_exists_ignore_case(const std::string& path) {
  auto found = existing_name_ignore_case(path);
  return found && is_regular_file(*found);
}

}  // namespace ventax::files
