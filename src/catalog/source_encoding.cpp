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

void Utf8ToCp437Source::take(std::uint8_t byte) {
  const bool continuation = (byte & 0xC0) == 0x80;
  if (invalid_tail_ > 0 && continuation && !decoder_.inside_character()) {
    --invalid_tail_;  // part of the sequence already read as '?'
    return;
  }
  invalid_tail_ = 0;
  const bool was_inside = decoder_.inside_character();
  const Utf8Decoder::Step step = decoder_.feed(byte);
  if (step.kind == Utf8Decoder::Kind::incomplete) return;
  const bool first = at_start_;
  at_start_ = false;
  if (step.kind == Utf8Decoder::Kind::invalid) {
    ++invalid_;
    put('?');
    if (was_inside && !continuation) {
      take(byte);  // it cut the character short: it stands for itself
    } else {
      invalid_tail_ = 3;
    }
    return;
  }
  // A byte-order mark is no character: one opening the text marks it as UTF-8, and one inside
  // (texts joined end to end) is left out rather than stored as '?', which would push a '~'
  // after it off its line's start.
  if (step.character == byte_order_mark) {
    if (!first) ++inner_marks_;
    return;
  }
  const StoredByte stored = stored_byte(step.character);
  if (stored.replaced) ++replaced_;
  put(stored.byte);
}

std::size_t Utf8ToCp437Source::read(std::span<std::uint8_t> buffer) {
  std::size_t made = 0;
  while (made < buffer.size()) {
    if (given_ < queued_) {
      buffer[made++] = queue_[given_++];
      continue;
    }
    given_ = queued_ = 0;
    if (next_ == end_) {
      // Give what is made before waiting for more.
      if (ended_ || made > 0) break;
      next_ = 0;
      end_ = utf8_.read(input_);
      if (end_ == 0) {
        ended_ = true;
        if (decoder_.inside_character()) {
          decoder_ = Utf8Decoder();
          ++invalid_;
          put('?');
          continue;
        }
        break;
      }
    }
    const std::uint8_t byte = input_[next_++];
    if (byte < 0x80 && !decoder_.inside_character()) {
      at_start_ = false;
      invalid_tail_ = 0;
      buffer[made++] = byte;
    } else {
      take(byte);
    }
  }
  return made;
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
