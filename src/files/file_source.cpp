/*
 * Reads an ordinary file through a descriptor after open() has replaced every link on the path by
 * its target, refusing foreign links and anything that is not a regular file. read() and seek()
 * share two sticky states: error_ keeps the first errno, and stopped_ records a pending interrupt.
 * Once stopped_ is set, reads give 0 and status() reports the stop rather than any error.
 */
#include "files/file_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/planted_links.h"
#include "program/interrupt.h"

namespace ventax::files {

FileSource::~FileSource() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

Status FileSource::open(const std::string& path) {
  if (before_reading_) before_reading_();
  std::string resolved = path;
  // Links are resolved first so that the open can refuse to follow any (O_NOFOLLOW) and still
  // reach a file that was named through a link.
  if (Status fault = resolve_links(resolved); !fault.ok()) return fault;
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; it is cleared again below.
  // No link is left to follow: one that appeared since was put there meanwhile.
  descriptor_ = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (descriptor_ < 0) return Status::reading(errno);
  struct stat status {};
  Status fault;
  if (::fstat(descriptor_, &status) != 0) {
    fault = Status::reading(errno);
  } else if (!S_ISREG(status.st_mode)) {
    fault = Status::reading(Status::Refusal::not_regular);
  } else if (::fcntl(descriptor_, F_SETFL, O_RDONLY) != 0) {
    fault = Status::reading(errno);
  } else {
    size_ = static_cast<std::uint64_t>(status.st_size);
  }
  // On any failure the descriptor is closed and set back to -1, so read() gives 0 and seek()
  // reports that the file was never opened.
  if (!fault.ok()) {
    ::close(descriptor_);
    descriptor_ = -1;
  }
  return fault;
}

std::size_t FileSource::read(std::span<std::uint8_t> buffer) {
  if (stop_asked()) return 0;
  if (before_reading_) before_reading_();
  if (descriptor_ < 0 || error_ != 0) return 0;
  for (;;) {
    ssize_t count = ::read(descriptor_, buffer.data(), buffer.size());
    if (count >= 0) return static_cast<std::size_t>(count);
    // An interrupted read is retried unless a signal is now pending, which stops the reading.
    if (errno == EINTR) {
      if (stop_asked()) return 0;
      continue;
    }
    error_ = errno;
    return 0;
  }
}

bool FileSource::stop_asked() {
  // Once set, stopped_ stays true even when no signal is pending any more.
  if (program::pending_signal() == 0) return stopped_;
  stopped_ = true;
  return true;
}

Status FileSource::status() const {
  if (stopped_) return Status::stopped();
  return error_ == 0 ? Status() : Status::reading(error_);
}

Status FileSource::seek(std::uint64_t offset) {
  if (descriptor_ < 0 && error_ == 0) return Status::reading(0);  // never opened
  if (error_ != 0 || stopped_) return status();
  if (::lseek(descriptor_, static_cast<off_t>(offset), SEEK_SET) < 0) error_ = errno;
  return status();
}

}  // namespace ventax::files
