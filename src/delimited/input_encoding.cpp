#include "delimited/input_encoding.h"

#include <array>
#include <cstring>
#include <vector>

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

bool all_ascii(const std::uint8_t* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return (word & 0x8080808080808080ULL) == 0;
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

InputEncoding examine_input(files::ByteSource& source) {
  constexpr std::size_t buffer_size = 64 * 1024;
  std::vector<std::uint8_t> buffer(buffer_size);
  InputEncoding result;

  std::size_t end = 0;
  while (end < 3) {
    std::size_t count = source.read(std::span(buffer).subspan(end));
    if (count == 0) break;
    end += count;
  }
  if (end >= 3 && buffer[0] == 0xEF && buffer[1] == 0xBB && buffer[2] == 0xBF)
    result.bom_length = 3;

  bool valid = true;
  bool outside_ascii = false;
  std::uint64_t replaced = 0;
  std::size_t at = result.bom_length;
  for (;;) {
    while (at < end) {
      if (at + 8 <= end && all_ascii(&buffer[at])) {
        at += 8;
        continue;
      }
      std::uint8_t lead = buffer[at];
      if (lead < 0x80) {
        ++at;
        continue;
      }
      std::size_t length = utf8_sequence_length(lead);
      if (length == 0) {
        valid = false;
        break;
      }
      if (at + length > end) break;  // the rest comes with the next chunk
      std::optional<char32_t> c = decode_utf8_sequence(&buffer[at], length);
      if (!c) {
        valid = false;
        break;
      }
      outside_ascii = true;
      if (!cp437_kept_byte(*c)) ++replaced;
      at += length;
    }
    if (!valid) break;
    std::size_t carried = end - at;
    std::memmove(buffer.data(), buffer.data() + at, carried);
    at = 0;
    end = carried;
    std::size_t count = source.read(std::span(buffer).subspan(end));
    if (count == 0) {
      if (carried > 0) valid = false;  // the input ends inside a sequence
      break;
    }
    end += count;
  }

  result.utf8 = valid && outside_ascii;
  result.replaced = result.utf8 ? replaced : 0;
  return result;
}

}  // namespace ventax::delimited
