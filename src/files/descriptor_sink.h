// A sink that writes to an open file descriptor (standard output), buffered, checking every
// write: a full disk, a file size limit or a closed pipe is kept as the errno of the first
// failure, and nothing more is written after it. A signal the program records (Ctrl-C) while a
// write waits stops the writing the same way.
#pragma once

#include <string>

#include "files/byte_stream.h"
#include "files/status.h"

namespace ventax::files {

class DescriptorSink final : public ByteSink {
 public:
  explicit DescriptorSink(int descriptor, std::size_t buffer_size = 64 * 1024);
  void write(std::span<const std::uint8_t> bytes) override;
  // Writes out what is buffered; the first failed write (with its errno), stopped when a signal
  // stopped the writing, ok when neither.
  Status flush();

 private:
  void write_out(const std::uint8_t* data, std::size_t size);

  int descriptor_;
  std::size_t buffer_size_;
  std::string buffer_;
  int error_ = 0;
};

}  // namespace ventax::files
