// An input file over bytes in memory that hands out a few bytes per read, so that readers meet
// every way of splitting their input: at most `most_per_read` bytes each time, or with
// `varying` 1 to 7 in a fixed pattern. It can also fail its Nth read, with EIO.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "files/file_system.h"

namespace ventax::testing {

class TrickleInput final : public files::InputFile {
 public:
  static constexpr std::size_t varying = 0;

  explicit TrickleInput(std::string bytes, std::size_t most_per_read = 3)
      : bytes_(std::move(bytes)), most_per_read_(most_per_read) {}
  TrickleInput(std::span<const std::uint8_t> bytes, std::size_t most_per_read)
      : TrickleInput(std::string(bytes.begin(), bytes.end()), most_per_read) {}

  std::size_t read(std::span<std::uint8_t> buffer) override {
    if (failed_ || ++reads_ == fail_at_read) {
      failed_ = true;
      return 0;
    }
    const std::size_t most =
        most_per_read_ == varying ? 1 + ((reads_ - 1) * 5) % 7 : most_per_read_;
    std::size_t count = std::min({most, buffer.size(), bytes_.size() - position_});
    if (count > 0) std::memcpy(buffer.data(), bytes_.data() + position_, count);
    position_ += count;
    return count;
  }
  files::Status seek(std::uint64_t offset) override {
    ++seeks;
    if (failed_) return status();
    position_ = static_cast<std::size_t>(std::min<std::uint64_t>(offset, bytes_.size()));
    return {};
  }
  files::Status status() const override {
    return failed_ ? files::Status::reading(EIO) : files::Status();
  }

  std::size_t fail_at_read = 0;  // 0: never
  int seeks = 0;

 private:
  std::string bytes_;
  std::size_t most_per_read_;
  std::size_t position_ = 0;
  std::size_t reads_ = 0;
  bool failed_ = false;
};

}  // namespace ventax::testing
