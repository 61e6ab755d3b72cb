/*
 * Splits the title line off a source and feeds it back ahead of the rest, so its password can be
 * shifted before encoding.
 */
#include "commands/compress_title.h"

#include <algorithm>
#include <cstring>

#include "catalog/source_text.h"

namespace ventax::commands {

std::vector<std::uint8_t> read_title_line(files::ByteSource& source) {
  std::vector<std::uint8_t> title;
  std::uint8_t byte;
  // Reading byte by byte stops just after the LF, leaving the rest unread for rest_; a line with
  // no LF stops at shifted_title_bytes.
  while (title.size() < catalog::shifted_title_bytes && source.read(std::span(&byte, 1)) == 1) {
    title.push_back(byte);
    if (byte == '\n') break;
  }
  return title;
}

std::size_t ShiftedTitleSource::read(std::span<std::uint8_t> buffer) {
  if (position_ < title_.size()) {
    std::size_t count = std::min(buffer.size(), title_.size() - position_);
    std::memcpy(buffer.data(), title_.data() + position_, count);
    position_ += count;
    return count;
  }
  // Flushing before each read of the rest shows the dots printed since the last chunk.
  console_.flush();
  return rest_.read(buffer);
}

}  // namespace ventax::commands
