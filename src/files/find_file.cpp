/*
 * Finds names without regard to case, either once through FileSystem::find_ignoring_case or, for
 * many names, through NameIndex. NameIndex lists each directory once and keeps two things for it:
 * the set of exact names, and a map from each lowercased name to the first name in listing order
 * that folds to it.
 */
#include "files/find_file.h"

#include "text/text.h"

namespace ventax::files {

std::optional<std::string> existing_name_ignore_case(FileSystem& file_system,
                                                     const std::string& path) {
  return file_system.find_ignoring_case(path).path;
}

namespace {

std::string folded(std::string_view name) {
  std::string result(name);
  for (char& c : result) c = text::to_lower_ascii(c);
  return result;
}

}  // namespace

const NameIndex::Listing& NameIndex::listing(const std::string& directory) {
  // try_emplace adds an empty listing only the first time, so each directory is listed once; a
  // failed listing stays empty and is not retried.
  auto [place, added] = listings_.try_emplace(directory);
  if (added) {
    // A directory that can't be listed holds no names that could be found.
    DirectoryListing names = file_system_.list_directory(directory.empty() ? "." : directory);
    for (std::string& name : names.names) {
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
  // An exact spelling wins over a folded match, so the path is returned as written.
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
