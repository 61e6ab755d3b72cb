/*
 * Wraps another FileSystem and keeps the first listing taken of each directory, answering
 * list_directory and case-insensitive lookups from it. Each Listing holds the names in order, an
 * exact set and a map from each lowercased name to the first name with that folding. add and
 * take_out keep these three in step after this wrapper's own creations, links, renames and
 * removals succeed. They change only directories already listed. All other calls pass straight
 * through.
 */
#include "files/listing_cache.h"

#include <algorithm>

#include "text/text.h"

namespace ventax::files {

namespace {

std::string folded(std::string_view name) {
  std::string result(name);
  for (char& c : result) c = text::to_lower_ascii(c);
  return result;
}

}  // namespace

ListingCache::Listing& ListingCache::listing_of(const std::string& directory) {
  auto [place, added] = listings_.try_emplace(directory);
  Listing& listing = place->second;
  if (added) {
    // The empty key stands for the current directory; list_directory maps "." to "" as well, so
    // both spellings share one entry.
    DirectoryListing listed = wrapped_.list_directory(directory.empty() ? "." : directory);
    listing.status = listed.status;
    listing.names = std::move(listed.names);
    listing.exact.reserve(listing.names.size());
    for (const std::string& name : listing.names) {
      listing.exact.insert(name);
      listing.folded.try_emplace(folded(name), name);
    }
  }
  return listing;
}

void ListingCache::add(const std::string& path) {
  const text::PathParts parts = text::split_path(path);
  auto found = listings_.find(parts.directory);
  // A directory not yet listed is left alone; its first listing will include the name.
  if (found == listings_.end() || parts.name.empty()) return;
  Listing& listing = found->second;
  // A name already present is not added again, so names holds no duplicates.
  if (!listing.exact.insert(parts.name).second) return;
  listing.names.push_back(parts.name);
  listing.folded.try_emplace(folded(parts.name), parts.name);
}

void ListingCache::take_out(const std::string& path) {
  const text::PathParts parts = text::split_path(path);
  auto found = listings_.find(parts.directory);
  if (found == listings_.end() || found->second.exact.erase(parts.name) == 0) return;
  Listing& listing = found->second;
  std::erase(listing.names, parts.name);
  const std::string key = folded(parts.name);
  listing.folded.erase(key);
  // Another name of the same folding, if any, now answers for it.
  for (const std::string& name : listing.names) {
    if (folded(name) == key) {
      listing.folded.emplace(key, name);
      break;
    }
  }
}

FoundName ListingCache::find_ignoring_case(const std::string& path) {
  if (path.empty()) return {};
  // A status call finds a name spelled as it exists, even one created since the listing, before
  // the cached listing is consulted.
  if (wrapped_.status(path).kind) return {path, {}};
  const text::PathParts parts = text::split_path(path);
  if (parts.name.empty()) return {};
  const Listing& listing = listing_of(parts.directory);
  // A failed listing is reported rather than taken as an absent name.
  if (!listing.status.ok()) return {std::nullopt, listing.status};
  if (listing.exact.contains(parts.name)) return {path, {}};  // a link to nothing
  const auto found = listing.folded.find(folded(parts.name));
  if (found == listing.folded.end()) return {};
  return {parts.directory + found->second, {}};
}

StartedFile ListingCache::start_replacing(const std::string& path) {
  StartedFile started = wrapped_.start_replacing(path);
  // The target's name is added as soon as the replacement starts, so that later lookups find it.
  if (started.file) add(path);
  return started;
}

LinkedFile ListingCache::link_aside(const std::string& path, const std::string& prefix) {
  LinkedFile linked = wrapped_.link_aside(path, prefix);
  if (!linked.name.empty()) add(linked.name);
  return linked;
}

Status ListingCache::rename_file(const std::string& from, const std::string& to) {
  Status renamed = wrapped_.rename_file(from, to);
  if (renamed.ok()) {
    take_out(from);
    add(to);
  }
  return renamed;
}

Status ListingCache::remove_file(const std::string& path) {
  Status removed = wrapped_.remove_file(path);
  if (removed.ok()) take_out(path);
  return removed;
}

DirectoryListing ListingCache::list_directory(const std::string& directory) {
  const std::string key = directory == "." ? "" : directory;
  const Listing& listing = listing_of(key);
  return {listing.names, listing.status};
}

}  // namespace ventax::files
