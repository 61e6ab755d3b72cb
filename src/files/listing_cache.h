// A file system that lists each directory once: for a run that looks up many names without
// regard to case in one large directory (a compression of many texts), where every lookup of a
// name that isn't there as written would otherwise read the whole directory again.
//
// The first listing of a directory is kept for the wrapper's life and answers later listings and
// lookups; names the run itself creates (start_replacing, rename_file) are added to it and names
// it removes are taken out. A name spelled exactly as it exists is always found by a status
// call; a name that another process creates in the meantime in another case is not. Everything
// else goes to the wrapped file system unchanged.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "files/file_system.h"

namespace ventax::files {

class ListingCache final : public FileSystem {
 public:
  explicit ListingCache(FileSystem& wrapped) : wrapped_(wrapped) {}

  OpenedFile open_for_reading(const std::string& path) override {
    return wrapped_.open_for_reading(path);
  }
  StartedFile start_replacing(const std::string& path) override;
  PathStatus status(const std::string& path) override { return wrapped_.status(path); }
  FoundName find_ignoring_case(const std::string& path) override;
  bool same_file(const std::string& first, const std::string& second) override {
    return wrapped_.same_file(first, second);
  }
  bool same_name(const std::string& first, const std::string& second) override {
    return wrapped_.same_name(first, second);
  }
  LinkedFile link_aside(const std::string& path, const std::string& prefix) override;
  Status rename_file(const std::string& from, const std::string& to) override;
  Status remove_file(const std::string& path) override;
  DirectoryListing list_directory(const std::string& directory) override;

 private:
  struct Listing {
    Status status;
    std::vector<std::string> names;  // in directory order, as first listed, then those added
    std::unordered_set<std::string> exact;
    std::unordered_map<std::string, std::string> folded;  // the first name of each folding
  };
  // The listing of the directory of `path` (taken now if not yet) and the name in it.
  Listing& listing_of(const std::string& directory);
  void add(const std::string& path);
  void take_out(const std::string& path);

  FileSystem& wrapped_;
  std::map<std::string, Listing> listings_;
};

}  // namespace ventax::files
