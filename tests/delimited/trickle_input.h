// An input file over bytes in memory that hands out at most a few bytes per read, so that
// readers meet every way of splitting their input; it can also fail its Nth read.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "files/file_system.h"

namespace ventax::delimited::testing {

class TrickleInput final : public files::InputFile {
 public:
  explicit TrickleInput(const std::string& bytes, std::size_t most_per_read = 3)
      : bytes_(bytes), most_per_read_(most_per_read) {}

  std::size_t read(std::span<std::uint8_t> buffer) override {
    if (failed_ || ++reads_ == fail_at_read) {
      failed_ = true;
      return 0;
    }
    std::size_t count = std::min({most_per_read_, buffer.size(), bytes_.size() - position_});
    std::memcpy(buffer.data(), bytes_.data() + position_, count);
    position_ += count;
    return count;
  }
  bool seek(std::uint64_t offset) override {
    ++seeks;
    if (failed_) return false;
    position_ = static_cast<std::size_t>(std::min<std::uint64_t>(offset, bytes_.size()));
    return true;
  }
  int error() const override { return failed_ ? 5 : 0; }  // EIO

  std::size_t fail_at_read = 0;  // 0: never
  int seeks = 0;

 private:
  std::string bytes_;
  std::size_t most_per_read_;
  std::size_t position_ = 0;
  std::size_t reads_ = 0;
  bool failed_ = false;
};

}  // namespace ventax::delimited::testing
