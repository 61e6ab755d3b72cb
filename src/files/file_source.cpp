#include "files/file_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "shell/interrupt.h"

namespace ventax::files {

FileSource::~FileSource() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

bool FileSource::open(const std::string& path) {
  descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor_ < 0) return false;
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor_);
    descriptor_ = -1;
    return false;
  }
  return true;
}

std::size_t FileSource::read(std::span<std::uint8_t> buffer) {
  shell::check_interrupt();
  if (descriptor_ < 0 || error_ != 0) return 0;
  for (;;) {
    ssize_t count = ::read(descriptor_, buffer.data(), buffer.size());
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno == EINTR) {
      shell::check_interrupt();
      continue;
    }
    error_ = errno;
    return 0;
  }
}

}  // namespace ventax::files
