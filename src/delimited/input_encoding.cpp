/*
 * Reads up to three leading bytes to find a UTF-8 byte-order mark and records the charset choice
 * for the reader. The charset itself is never inferred from the bytes here.
 */
#include "delimited/input_encoding.h"

#include <array>
#include <string>

namespace ventax::delimited {

std::optional<Charset> charset_named(std::string_view name) { return text::encoding_named(name); }

InputEncoding start_input(files::ByteSource& source, std::optional<Charset> asked,
                          Charset fallback) {
  InputEncoding result;
  std::array<std::uint8_t, 3> start{};
  std::size_t end = 0;
  while (end < start.size()) {
    std::size_t count = source.read(std::span(start).subspan(end));
    if (count == 0) break;
    end += count;
  }
  if (end == 3 && start[0] == 0xEF && start[1] == 0xBB && start[2] == 0xBF) result.bom_length = 3;
  result.charset = asked.value_or(Charset::utf8);
  result.guessed = !asked;
  // UTF-8 is never used as the fallback: a UTF-8 fallback becomes code page 437.
  result.fallback = fallback == Charset::utf8 ? Charset::cp437 : fallback;
  return result;
}

}  // namespace ventax::delimited
