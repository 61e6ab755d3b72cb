// A file system for tests that puts a fault where the test says: the open of a file, a read or
// a write after so many bytes, the creation of a new version, its final commit, a listing, a
// lookup without regard to case or a look at what a path names. Everything
// else goes to the real disk, so a test can compare the files left behind byte for byte.
#pragma once

#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "files/file_system.h"

namespace ventax::testing {

enum class FaultAt {
  open,    // opening the file for reading fails
  read,    // reading fails once `after` bytes were read
  create,  // creating its new version fails
  write,   // writing the new version fails once `after` bytes were written
  commit,  // putting the new version in place fails
  link,    // giving the file a second name fails
  rename,  // renaming a file to this name fails
  list,    // listing this directory fails
  find,    // looking for this name without regard to case fails
  status,  // looking at what this path names fails
};

struct Fault {
  std::string name;  // the file's (or directory's) last path component, in any case
  FaultAt at = FaultAt::read;
  std::size_t after = 0;
  int error = EIO;
};

class FaultyFileSystem final : public files::FileSystem {
 public:
  explicit FaultyFileSystem(std::vector<Fault> faults) : faults_(std::move(faults)) {}

  files::OpenedFile open_for_reading(const std::string& path) override;
  files::StartedFile start_replacing(const std::string& path) override;
  files::DirectoryListing list_directory(const std::string& directory) override;
  files::PathStatus status(const std::string& path) override;
  files::FoundName find_ignoring_case(const std::string& path) override;
  bool same_file(const std::string& first, const std::string& second) override {
    return disk_.same_file(first, second);
  }
  bool same_name(const std::string& first, const std::string& second) override {
    return disk_.same_name(first, second);
  }
  files::LinkedFile link_aside(const std::string& path, const std::string& prefix) override;
  files::Status rename_file(const std::string& from, const std::string& to) override;
  files::Status remove_file(const std::string& path) override { return disk_.remove_file(path); }

 private:
  const Fault* fault_for(const std::string& path, FaultAt at) const;

  std::vector<Fault> faults_;
  files::DiskFileSystem disk_;
};

}  // namespace ventax::testing
