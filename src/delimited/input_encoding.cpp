#include "delimited/input_encoding.h"

#include <array>
#include <string>

#include "text/cp437.h"

namespace ventax::delimited {

namespace {

// Every character of code page 437 lies below this code point.
constexpr char32_t table_end = 0x2600;

std::array<std::uint8_t, table_end - 0x80> build_kept_table() {
  std::array<std::uint8_t, table_end - 0x80> table{};
  for (char32_t c = 0x80; c < table_end; ++c) {
    std::optional<std::uint8_t> byte = text::unicode_to_cp437(c);
    if (byte && *byte >= 0x80) table[c - 0x80] = *byte;
  }
  return table;
}

}  // namespace

std::optional<std::uint8_t> cp437_kept_byte(char32_t character) {
  static const std::array<std::uint8_t, table_end - 0x80> table = build_kept_table();
  if (character < 0x80 || character >= table_end) return std::nullopt;
  std::uint8_t byte = table[character - 0x80];
  if (byte == 0) return std::nullopt;
  return byte;
}

std::optional<char32_t> decode_utf8_sequence(const std::uint8_t* bytes, std::size_t length) {
  static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (length < 2 || length > 4) return std::nullopt;
  char32_t c = bytes[0] & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((bytes[i] & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (bytes[i] & 0x3F);
  }
  if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return c;
}

std::optional<Charset> charset_named(std::string_view name) { return text::encoding_named(name); }

InputEncoding start_input(files::ByteSource& source, std::optional<Charset> asked) {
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
  return result;
}

}  // namespace ventax::delimited
