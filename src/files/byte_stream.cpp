/*
 * Copies the next chunk of MemorySource's held bytes and advances its position; a read at the end
 * returns 0.
 */
#include "files/byte_stream.h"

#include <algorithm>
#include <cstring>

namespace ventax::files {

std::size_t MemorySource::read(std::span<std::uint8_t> buffer) {
  std::size_t count = std::min(buffer.size(), bytes_.size() - position_);
  if (count > 0) std::memcpy(buffer.data(), bytes_.data() + position_, count);
  position_ += count;
  return count;
}

}  // namespace ventax::files
