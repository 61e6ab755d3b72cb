// Byte-at-a-time reading of a ByteSource through one buffer, for formats that are defined
// byte by byte. The buffer is allocated once; the source is asked for a whole buffer at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/byte_stream.h"

namespace ventax::files {

class ByteReader {
 public:
  static constexpr std::size_t default_buffer_size = 64 * 1024;

  explicit ByteReader(ByteSource& source, std::size_t buffer_size = default_buffer_size)
      : source_(source), buffer_(buffer_size) {}

  // The next byte (0 to 255), or -1 once the source has ended. After -1 every call returns -1
  // without asking the source again.
  int next() {
    if (next_ < end_) return buffer_[next_++];
    return refill();
  }

 private:
  int refill();

  ByteSource& source_;
  std::vector<std::uint8_t> buffer_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
};

}  // namespace ventax::files
