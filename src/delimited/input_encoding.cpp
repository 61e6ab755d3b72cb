#include "delimited/input_encoding.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace ventax::delimited {

namespace {

bool all_ascii(const std::uint8_t* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return (word & 0x8080808080808080ULL) == 0;
}

}  // namespace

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
      std::optional<text::Utf8Character> c =
          text::decode_utf8(std::string_view(reinterpret_cast<const char*>(&buffer[at]), length));
      if (!c) {
        valid = false;
        break;
      }
      outside_ascii = true;
      if (!text::unicode_to_cp437(c->character, text::Cp437Bytes::text)) ++replaced;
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
