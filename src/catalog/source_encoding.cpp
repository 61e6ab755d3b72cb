#include "catalog/source_encoding.h"

#include <string_view>

#include "text/cp437.h"
#include "text/utf8.h"

namespace ventax::catalog {

Utf8Decoder::Step Utf8Decoder::feed(std::uint8_t byte) {
  if (have_ == 0) {
    if (byte < 0x80) return {Kind::character, byte};
    if (byte >= 0xC2 && byte <= 0xDF) {
      need_ = 2;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      need_ = 3;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      need_ = 4;
    } else {
      return {Kind::invalid, 0};
    }
    bytes_[have_++] = byte;
    return {Kind::incomplete, 0};
  }
  if ((byte & 0xC0) != 0x80) {
    have_ = 0;
    return {Kind::invalid, 0};
  }
  bytes_[have_++] = byte;
  if (have_ < need_) return {Kind::incomplete, 0};
  have_ = 0;
  // Overlong forms, surrogates and values past U+10FFFF show only once the character is whole.
  const auto decoded =
      text::decode_utf8(std::string_view(reinterpret_cast<const char*>(bytes_.data()), need_));
  if (!decoded) return {Kind::invalid, 0};
  return {Kind::character, decoded->character};
}

StoredByte stored_byte(char32_t character) {
  if (const auto byte = text::unicode_to_cp437(character, text::Cp437Bytes::text)) {
    return {*byte, false};
  }
  return {'?', true};
}

bool Utf8ToCp437Source::take(std::uint8_t byte, std::uint8_t& out) {
  const Utf8Decoder::Step step = decoder_.feed(byte);
  if (step.kind == Utf8Decoder::Kind::incomplete) return false;
  const bool first = at_start_;
  at_start_ = false;
  if (step.kind == Utf8Decoder::Kind::invalid) {
    ++replaced_;
    out = '?';
    return true;
  }
  if (first && step.character == byte_order_mark) return false;
  const StoredByte stored = stored_byte(step.character);
  if (stored.replaced) ++replaced_;
  out = stored.byte;
  return true;
}

std::size_t Utf8ToCp437Source::read(std::span<std::uint8_t> buffer) {
  if (buffer.empty()) return 0;
  // Each byte read gives at most one byte of output, so the text is translated where it lies.
  while (!ended_) {
    const std::size_t count = utf8_.read(buffer);
    if (count == 0) {
      ended_ = true;
      if (decoder_.inside_character()) {
        decoder_ = Utf8Decoder();
        ++replaced_;
        buffer[0] = '?';
        return 1;
      }
      return 0;
    }
    std::size_t made = 0;
    for (std::size_t k = 0; k < count; ++k) {
      if (buffer[k] < 0x80 && !decoder_.inside_character()) {
        at_start_ = false;
        buffer[made++] = buffer[k];
      } else if (std::uint8_t out; take(buffer[k], out)) {
        buffer[made++] = out;
      }
    }
    if (made > 0) return made;
  }
  return 0;
}

std::string stored_text(std::string_view utf8) {
  files::SpanSource input(
      std::span(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size()));
  Utf8ToCp437Source source(input);
  std::string text;
  std::array<std::uint8_t, 256> buffer;
  while (std::size_t count = source.read(buffer))
    text.append(buffer.begin(), buffer.begin() + count);
  return text;
}

}  // namespace ventax::catalog
