/*
 * Lists a directory through the file system and removes the hidden new-version files it finds
 * there. A file is removed only when its name has the temporary form and remove_if_stale finds it
 * to be this user's old, unlocked ordinary file. The cheap name test runs first, so only matching
 * names are opened.
 */
#include "files/stale_temporaries.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string_view>

namespace ventax::files {

bool is_temporary_name(const std::string& name) {
  const std::string_view prefix = temporary_prefix;
  // Only the length of the tail is checked. ".ventax-" has 8 characters, so any 14-character name
  // that starts with it matches.
  return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0;
}

namespace {

// Removes the file when it is this user's leftover; true when it was removed.
bool remove_if_stale(const std::string& path, std::time_t now) {
  // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps the open from waiting on a FIFO.
  int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  bool removed = false;
  struct stat status {};
  struct stat named {};
  // The tests run in order, so the lock is tried only on an old regular file owned by this user.
  // The final lstat makes sure the name still leads to the locked file before unlinking it.
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
      status.st_uid == ::geteuid() && status.st_mtime + stale_after_seconds <= now &&
      ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
      named.st_dev == status.st_dev && named.st_ino == status.st_ino) {
    removed = ::unlink(path.c_str()) == 0;
  }
  ::close(descriptor);
  return removed;
}

}  // namespace

int remove_stale_temporaries(FileSystem& file_system, const std::string& directory) {
  const DirectoryListing listing = file_system.list_directory(directory.empty() ? "." : directory);
  const std::time_t now = std::time(nullptr);
  int removed = 0;
  for (const std::string& name : listing.names) {
    // This relies on `directory` being empty or ending in '/'.
    if (is_temporary_name(name) && remove_if_stale(directory + name, now)) ++removed;
  }
  return removed;
}

}  // namespace ventax::files
