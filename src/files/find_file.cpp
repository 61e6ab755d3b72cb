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

namespace {

std::string folded(std::string_view name) {
  std::string result(name);
  for (char& c : result) c = text::to_lower_ascii(c);
  return result;
}

}  // namespace

const NameIndex::Listing& NameIndex::listing(const std::string& directory) {
  auto [place, added] = listings_.try_emplace(directory);
  if (added) {
    auto names = file_system_.list_directory(directory.empty() ? "." : directory);
    for (std::string& name : names.value_or(std::vector<std::string>{})) {
      place->second.folded.try_emplace(folded(name), name);
      place->second.exact.insert(std::move(name));
    }
  }
  return place->second;
}

std::optional<std::string> NameIndex::find(const std::string& path) {
  const text::PathParts parts = text::split_path(path);
  if (parts.name.empty()) return std::nullopt;
  const Listing& names = listing(parts.directory);
  if (names.exact.contains(parts.name)) return path;
  auto found = names.folded.find(folded(parts.name));
  if (found == names.folded.end()) return std::nullopt;
  return parts.directory + found->second;
}

bool NameIndex::regular_file_exists(const std::string& path) {
  auto found = find(path);
  return found && file_system_.is_regular_file(*found);
}

}  // namespace ventax::files
