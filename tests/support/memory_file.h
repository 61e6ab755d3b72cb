// An input file over bytes held in memory, for tests, fuzz targets and benchmarks that feed a
// reader without a disk.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "files/file_system.h"

namespace ventax::testing {

// Reads a byte span that outlives it; never fails.
class MemoryFile final : public files::InputFile {
 public:
  explicit MemoryFile(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  explicit MemoryFile(const std::string& bytes)
      : bytes_(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()) {}
  explicit MemoryFile(std::string&&) = delete;  // the bytes must outlive the file

  std::size_t read(std::span<std::uint8_t> buffer) override;
  files::Status seek(std::uint64_t offset) override;
  files::Status status() const override { return {}; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

}  // namespace ventax::testing
