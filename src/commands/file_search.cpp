/*
 * Matches file names against masks, lists a directory's matching ordinary files, and filters them
 * per command. glob does the wildcard match, and mask_matches adds the ".*" rule on top of it.
 * find_matching_files uses mask_matches for each listed name. is_offered is applied separately by
 * the picker to each result.
 */
#include "commands/file_search.h"

#include <algorithm>
#include <array>

#include "catalog/catalog_names.h"
#include "text/text.h"

namespace ventax::commands {

namespace {

bool glob(std::string_view mask, std::string_view name) {
  // Iterative matching with one backtrack point for the last '*'.
  std::size_t m = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (m < mask.size() &&
        (mask[m] == '?' || text::to_lower_ascii(mask[m]) == text::to_lower_ascii(name[n]))) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = n;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

bool mask_matches(std::string_view mask, std::string_view name) {
  if (glob(mask, name)) return true;
  // For "*.*" against "README" the plain match fails for want of a dot. The name has no dot, so
  // "*" is tried and matches.
  bool any_extension = mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*";
  return any_extension && name.find('.') == std::string_view::npos &&
         glob(mask.substr(0, mask.size() - 2), name);
}

std::vector<std::string> find_matching_files(files::FileSystem& file_system,
                                             const std::string& mask) {
  const auto [prefix, pattern] = text::split_path(mask);
  std::vector<std::string> found;
  const files::DirectoryListing listing = file_system.list_directory(prefix.empty() ? "." : prefix);
  if (!listing.status.ok()) return found;
  for (const std::string& name : listing.names) {
    // Names starting with '.' are skipped, which drops hidden files as well as "." and "..".
    if (name.empty() || name[0] == '.' || !mask_matches(pattern, name)) continue;
    if (file_system.is_regular_file(prefix + name)) found.push_back(prefix + name);
  }
  std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
    int order = text::compare_ignore_case(a, b);
    // Names that are equal ignoring case are ordered by their bytes, so "a.vx" and "A.VX" always
    // come out in the same order.
    return order != 0 ? order < 0 : a < b;
  });
  return found;
}

bool is_offered(std::string_view name, PickCommand command) {
  std::string extension = text::get_extension(name);
  if (command == PickCommand::export_catalog) {
    std::string base = text::split_path(name).name;
    text::strip_extension(base);
    return text::equals_ignore_case(extension, "vx") && !catalog::is_reserved_name(base);
  }
  // Compression's own refusal is checked first; a name that passes still goes through the
  // extension exclusions.
  if (command == PickCommand::compress && catalog::reason_not_to_compress(name)) return false;
  static constexpr std::array<std::string_view, 5> excluded = {"EXE", "COM", "TL", "FM", "BAT"};
  return std::none_of(excluded.begin(), excluded.end(), [&](std::string_view skip) {
    return text::equals_ignore_case(extension, skip);
  });
}

}  // namespace ventax::commands
