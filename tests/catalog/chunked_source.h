// A byte source that hands out its bytes a few at a time (1 to 7 per read, in a fixed
// pattern), to show that readers do not depend on how the input is split into chunks.
#pragma once

#include <algorithm>
#include <cstring>
#include <span>

#include "files/byte_stream.h"

namespace ventax::catalog::samples {

class ChunkedSource final : public files::ByteSource {
 public:
  explicit ChunkedSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t read(std::span<std::uint8_t> buffer) override {
    const std::size_t want = 1 + (reads_++ * 5) % 7;
    const std::size_t count = std::min({want, buffer.size(), bytes_.size() - position_});
    if (count > 0) std::memcpy(buffer.data(), bytes_.data() + position_, count);
    position_ += count;
    return count;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  std::size_t reads_ = 0;
};

}  // namespace ventax::catalog::samples
