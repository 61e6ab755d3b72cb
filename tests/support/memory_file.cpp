/*
 * Copies what is left, up to the buffer's size; at the end it returns 0.
 */
#include "support/memory_file.h"

#include <algorithm>
#include <cstring>

namespace ventax::testing {

std::size_t MemoryFile::read(std::span<std::uint8_t> buffer) {
  std::size_t count = std::min(buffer.size(), bytes_.size() - position_);
  if (count > 0) std::memcpy(buffer.data(), bytes_.data() + position_, count);
  position_ += count;
  return count;
}

files::Status MemoryFile::seek(std::uint64_t offset) {
  // Offsets past the end are clamped to the size, so the next read returns 0.
  position_ = static_cast<std::size_t>(std::min<std::uint64_t>(offset, bytes_.size()));
  return {};
}

}  // namespace ventax::testing
