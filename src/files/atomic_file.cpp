#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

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

}  // namespace

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::open(const std::string& target) {
  target_ = target;
  char resolved[PATH_MAX];
  struct stat status {};
  if (::lstat(target.c_str(), &status) == 0 && S_ISLNK(status.st_mode) &&
      ::realpath(target.c_str(), resolved) != nullptr) {
    target_ = resolved;
  }
  std::string directory = text::split_path(target_).directory;
  std::string pattern = (directory.empty() ? "./" : directory) + ".ventax-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  descriptor_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (descriptor_ < 0) {
    error_ = errno;
    return false;
  }
  temporary_ = name.data();
  buffer_.reserve(buffer_size);
  return true;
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
  mode_t mode = ::stat(target_.c_str(), &status) == 0 ? (status.st_mode & 07777)
                                                      : (0666 & ~current_umask());
  if (error_ == 0 && ::fchmod(descriptor_, mode) != 0) error_ = errno;
  if (error_ == 0 && ::fsync(descriptor_) != 0 && errno != EINVAL) error_ = errno;
  if (::close(descriptor_) != 0 && error_ == 0) error_ = errno;
  descriptor_ = -1;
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
  return true;
}

void AtomicFile::discard() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace ventax::files
