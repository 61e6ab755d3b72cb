#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "files/planted_links.h"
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

// The file that is to be replaced (which may not exist yet), through every link on the way.
Status resolve_target(std::string& path) {
  Status fault = resolve_links(path);
  if (!fault.ok()) {
    if (fault.refusal() != Status::Refusal::none) return Status::writing(fault.refusal());
    return Status::writing(fault.error());
  }
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    return errno == ENOENT ? Status() : Status::writing(errno);
  }
  return S_ISREG(status.st_mode) ? Status() : Status::writing(Status::Refusal::not_regular);
}

}  // namespace

AtomicFile::~AtomicFile() { discard(); }

Status AtomicFile::open(const std::string& target) {
  target_ = target;
  Status fault = resolve_target(target_);
  if (!fault.ok()) {
    error_ = fault.error() != 0 ? fault.error() : EPERM;
    return fault;
  }
  std::string directory = text::split_path(target_).directory;
  if (swept_ == nullptr || swept_->insert(directory).second) {
    remove_stale_temporaries(file_system_, directory);
  }
  std::string pattern = (directory.empty() ? "./" : directory) + temporary_prefix + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  descriptor_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (descriptor_ < 0) {
    error_ = errno;
    return Status::writing(error_);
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

Status AtomicFile::finish() {
  if (finished_) return status();
  if (descriptor_ < 0) {
    if (error_ == 0) error_ = EBADF;
    discard();
    return status();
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
  if (error_ != 0) discard();
  return this->status();
}

Status AtomicFile::commit() {
  if (Status finished = finish(); !finished.ok()) return finished;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error_ = errno;
    rename_failed_ = true;
  }
  if (error_ != 0) {
    discard();
    return status();
  }
  temporary_.clear();
  ::close(descriptor_);  // synced already: nothing is left to fail
  descriptor_ = -1;
  return {};
}

void AtomicFile::discard() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace ventax::files
