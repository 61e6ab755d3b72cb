/*
 * Buffers bytes and writes them to the descriptor in full, looping over short writes. The first
 * error is kept in error_, stops all later writing, and is reported by flush.
 */
#include "files/descriptor_sink.h"

#include <unistd.h>

#include <cerrno>

#include "program/interrupt.h"

namespace ventax::files {

DescriptorSink::DescriptorSink(int descriptor, std::size_t buffer_size)
    : descriptor_(descriptor), buffer_size_(buffer_size) {
  buffer_.reserve(buffer_size_);
}

void DescriptorSink::write(std::span<const std::uint8_t> bytes) {
  if (error_ != 0) return;
  // Before bytes that would overflow the buffer, the buffer goes out; a chunk at least the
  // buffer's size then skips the buffer.
  if (buffer_.size() + bytes.size() > buffer_size_) {
    flush();
    if (bytes.size() >= buffer_size_) {
      write_out(bytes.data(), bytes.size());
      return;
    }
  }
  buffer_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

Status DescriptorSink::flush() {
  if (!buffer_.empty()) {
    write_out(reinterpret_cast<const std::uint8_t*>(buffer_.data()), buffer_.size());
    buffer_.clear();
  }
  // EINTR is kept only when a recorded signal stopped the writing.
  if (error_ == EINTR) return Status::stopped();
  return error_ == 0 ? Status() : Status::writing(error_);
}

void DescriptorSink::write_out(const std::uint8_t* data, std::size_t size) {
  while (size > 0 && error_ == 0) {
    const ssize_t count = ::write(descriptor_, data, size);
    if (count < 0) {
      // A signal the program records stops the writing; any other one only interrupted it.
      if (errno != EINTR || program::pending_signal() != 0) error_ = errno;
      continue;
    }
    // A write of zero bytes would loop forever, so it is taken as EIO.
    if (count == 0) {
      error_ = EIO;
      continue;
    }
    data += count;
    size -= static_cast<std::size_t>(count);
  }
}

}  // namespace ventax::files
