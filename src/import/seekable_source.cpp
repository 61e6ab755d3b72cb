/*
 * Implements the two seekable sources. MemoryInput copies from a borrowed span at a position that
 * never passes its end. FileInput wraps a descriptor and keeps its first failure in error_; after
 * that, every later read returns 0 and every seek fails.
 */
#include "import/seekable_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ventax::import {

std::size_t MemoryInput::read(std::span<std::uint8_t> buffer) {
  // The position never exceeds the size, so this subtraction can't wrap. With 10 bytes, position 8
  // and a 4-byte buffer, 2 bytes are copied.
  std::size_t count = std::min(buffer.size(), bytes_.size() - position_);
  if (count > 0) std::memcpy(buffer.data(), bytes_.data() + position_, count);
  position_ += count;
  return count;
}

bool MemoryInput::seek(std::uint64_t offset) {
  // An offset past the end is clamped: offset 20 on 10 bytes gives position 10, and the next read
  // returns 0.
  position_ = static_cast<std::size_t>(std::min<std::uint64_t>(offset, bytes_.size()));
  return true;
}

FileInput::~FileInput() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

bool FileInput::open(const std::string& path) {
  // Reopening closes the previous file and clears an earlier failure.
  if (descriptor_ >= 0) ::close(descriptor_);
  error_ = 0;
  descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor_ < 0) {
    error_ = errno;
    return false;
  }
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
    // When fstat fails, the zeroed mode is no directory, so EINVAL is stored.
    error_ = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    ::close(descriptor_);
    descriptor_ = -1;
    return false;
  }
  return true;
}

std::size_t FileInput::read(std::span<std::uint8_t> buffer) {
  if (read_hook_) read_hook_();
  if (descriptor_ < 0 || error_ != 0) return 0;
  for (;;) {
    ssize_t count = ::read(descriptor_, buffer.data(), buffer.size());
    if (count >= 0) return static_cast<std::size_t>(count);
    // A read cut short by a signal runs the hook again, so a pending Ctrl-C is noticed before
    // retrying.
    if (errno == EINTR) {
      if (read_hook_) read_hook_();
      continue;
    }
    error_ = errno;
    return 0;
  }
}

bool FileInput::seek(std::uint64_t offset) {
  if (descriptor_ < 0 || error_ != 0) return false;
  // Seeking past the end of a regular file succeeds; the next read returns 0.
  if (::lseek(descriptor_, static_cast<off_t>(offset), SEEK_SET) < 0) {
    error_ = errno;
    return false;
  }
  return true;
}

}  // namespace ventax::import
