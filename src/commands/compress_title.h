// The title line of a compression: read from the source, its password shifted as the compressed
// catalog stores it, and put back before the rest of the source for the encoder.
#pragma once

#include <cstdint>
#include <vector>

#include "files/byte_stream.h"
#include "program/console.h"

namespace ventax::commands {

// Reads the title line: up to 79 bytes, ending after the first LF if one comes sooner.
std::vector<std::uint8_t> read_title_line(files::ByteSource& source);

// Yields the title line given (its password shifted), then the rest of the source unchanged.
// The encoder reads it in large chunks; the console is flushed at each, so that its dots show
// as the work goes on. The source and the console must outlive it.
class ShiftedTitleSource final : public files::ByteSource {
 public:
  ShiftedTitleSource(std::vector<std::uint8_t> title, files::ByteSource& rest,
                     program::Console& console)
      : title_(std::move(title)), rest_(rest), console_(console) {}

  std::size_t read(std::span<std::uint8_t> buffer) override;

 private:
  std::vector<std::uint8_t> title_;
  std::size_t position_ = 0;
  files::ByteSource& rest_;
  program::Console& console_;
};

}  // namespace ventax::commands
