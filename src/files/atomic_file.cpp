#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "files/stale_temporaries.h"
#include "text/text.h"

namespace ventax::files {

namespace {

constexpr std::size_t buffer_size = 1 << 16;

bool write_all(int descriptor, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::write(descriptor, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

mode_t current_umask() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// A link in a directory that others may write to (sticky or writable by all) is followed only
// when it belongs to the user or to the directory's owner, the rule the kernel applies to
// protected links: another user could have planted it to turn the write elsewhere.
bool planted_link(const struct stat& link, const std::string& directory) {
  struct stat parent {};
  if (::stat(directory.empty() ? "." : directory.c_str(), &parent) != 0) return true;
  const bool shared = (parent.st_mode & (S_ISVTX | S_IWOTH)) != 0;
  return shared && link.st_uid != ::geteuid() && link.st_uid != parent.st_uid;
}

// Follows the links from `path` to the file that is to be replaced (which may not exist yet).
FileFault resolve_target(std::string& path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
      return errno == ENOENT ? FileFault{} : FileFault{.error = errno};
    }
    if (!S_ISLNK(status.st_mode))
      return S_ISREG(status.st_mode) ? FileFault{} : FileFault{.not_regular = true};
    const std::string directory = text::split_path(path).directory;
    if (planted_link(status, directory)) return {.foreign_link = true};
    std::vector<char> buffer(
        static_cast<std::size_t>(status.st_size > 0 ? status.st_size : PATH_MAX) + 1);
    ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0) return {.error = errno};
    if (static_cast<std::size_t>(length) >= buffer.size()) return {.error = ENAMETOOLONG};
    std::string next(buffer.data(), static_cast<std::size_t>(length));
    path = (!next.empty() && next[0] == '/') ? next : directory + next;
  }
  return {.error = ELOOP};
}

}  // namespace

AtomicFile::~AtomicFile() { discard(); }

FileFault AtomicFile::open(const std::string& target) {
  target_ = target;
  FileFault fault = resolve_target(target_);
  if (fault.failed()) {
    error_ = fault.error != 0 ? fault.error : EPERM;
    return fault;
  }
  std::string directory = text::split_path(target_).directory;
  remove_stale_temporaries(directory);
  std::string pattern = (directory.empty() ? "./" : directory) + temporary_prefix + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  descriptor_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (descriptor_ < 0) {
    error_ = errno;
    return {.error = errno};
  }
  // The lock tells a later run's clean-up that this file is alive.
  ::flock(descriptor_, LOCK_EX | LOCK_NB);
  temporary_ = name.data();
  buffer_.reserve(buffer_size);
  return {};
}

void AtomicFile::write(std::span<const std::uint8_t> bytes) {
  if (error_ != 0 || descriptor_ < 0) return;
  if (buffer_.size() + bytes.size() > buffer_size && !flush()) return;
  if (bytes.size() >= buffer_size) {
    if (!write_all(descriptor_, bytes.data(), bytes.size())) error_ = errno;
    return;
  }
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

bool AtomicFile::flush() {
  if (!buffer_.empty() && !write_all(descriptor_, buffer_.data(), buffer_.size())) {
    error_ = errno;
    return false;
  }
  buffer_.clear();
  return true;
}

bool AtomicFile::finish() {
  if (finished_) return error_ == 0;
  if (descriptor_ < 0) {
    if (error_ == 0) error_ = EBADF;
    discard();
    return false;
  }
  if (error_ == 0) flush();
  struct stat status {};
  mode_t mode = 0666 & ~current_umask();
  if (::stat(target_.c_str(), &status) == 0) {
    mode = status.st_mode & 07777;
    // The new file is the user's file as the old one was. When it can't be given back to
    // the old file's owner and group it stays the user's: it keeps no set-user-ID or
    // set-group-ID, and no one else may write it (another user may have planted the old file
    // writable by all to write into what the user puts in its place).
    if ((status.st_uid != ::geteuid() || status.st_gid != ::getegid()) &&
        ::fchown(descriptor_, status.st_uid, status.st_gid) != 0) {
      mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID | S_IWGRP | S_IWOTH);
    }
  }
  if (error_ == 0 && ::fchmod(descriptor_, mode) != 0) error_ = errno;
  if (error_ == 0 && ::fsync(descriptor_) != 0 && errno != EINVAL) error_ = errno;
  // The descriptor stays open, and the file locked, until commit() or discard().
  finished_ = true;
  if (error_ != 0) {
    discard();
    return false;
  }
  return true;
}

bool AtomicFile::commit() {
  if (!finish()) return false;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error_ = errno;
    rename_failed_ = true;
  }
  if (error_ != 0) {
    discard();
    return false;
  }
  temporary_.clear();
  ::close(descriptor_);  // synced already: nothing is left to fail
  descriptor_ = -1;
  return true;
}

void AtomicFile::discard() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace ventax::files
