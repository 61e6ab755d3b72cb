#include "delimited/decoding_source.h"

#include <algorithm>
#include <cstring>

#include "text/encodings.h"

namespace ventax::delimited {

namespace {

constexpr std::size_t smallest_buffer = 16;

}  // namespace

DecodingSource::DecodingSource(files::InputFile& source, const InputEncoding& encoding,
                               std::size_t buffer_size)
    : source_(source), encoding_(encoding), buffer_(std::max(buffer_size, smallest_buffer)) {
  set_charset(encoding.charset);
  rewind();
}

void DecodingSource::set_charset(Charset charset) {
  charset_ = charset;
  translate_high_ = charset != Charset::cp437;
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t character = text::decode_8bit(static_cast<std::uint8_t>(byte), charset);
    std::optional<std::uint8_t> kept =
        byte < 0x80 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(byte))
                    : cp437_kept_byte(character);
    single_byte_[byte] = kept.value_or('?');
    single_byte_replaced_[byte] = !kept;
  }
}

bool DecodingSource::rewind() {
  holding_ = false;
  hold_lost_ = false;
  next_ = end_ = 0;
  base_ = encoding_.bom_length;
  source_ended_ = false;
  seek_failed_ = false;
  replaced_ = 0;
  decoded_utf8_ = false;
  needs_restart_ = false;
  if (!source_.seek(encoding_.bom_length)) {
    seek_failed_ = true;
    source_ended_ = true;
    return false;
  }
  return true;
}

bool DecodingSource::fill(std::size_t wanted) {
  if (end_ - next_ >= wanted) return true;
  if (source_ended_) return false;
  std::size_t keep = next_;
  if (holding_ && !hold_lost_) {
    std::size_t hold_index = static_cast<std::size_t>(hold_ - base_);
    if (end_ - hold_index <= buffer_.size() / 2) {
      keep = hold_index;
    } else {
      hold_lost_ = true;
    }
  }
  std::size_t kept = end_ - keep;
  std::memmove(buffer_.data(), buffer_.data() + keep, kept);
  base_ += keep;
  next_ -= keep;
  end_ = kept;
  while (end_ - next_ < wanted) {
    std::size_t count = source_.read(std::span(buffer_).subspan(end_));
    if (count == 0) {
      source_ended_ = true;
      break;
    }
    end_ += count;
  }
  return end_ - next_ >= wanted;
}

int DecodingSource::next_byte_slow() {
  if (next_ >= end_ && !fill(1)) return -1;
  std::uint8_t byte = buffer_[next_];
  if (byte < 0x80 || !translate_high_) {
    ++next_;
    return byte;
  }
  if (charset_ == Charset::utf8) return next_utf8_character();
  ++next_;
  if (single_byte_replaced_[byte]) ++replaced_;
  return single_byte_[byte];
}

int DecodingSource::next_utf8_character() {
  std::size_t length = utf8_sequence_length(buffer_[next_]);
  std::optional<char32_t> character;
  if (length != 0 && fill(length)) character = decode_utf8_sequence(&buffer_[next_], length);
  if (!character) {
    if (encoding_.guessed) {
      // No UTF-8 after all: the fallback from here, and from the start if that differs.
      fell_back_ = true;
      needs_restart_ = decoded_utf8_;
      set_charset(encoding_.fallback);
      return next_byte_slow();
    }
    ++next_;
    ++replaced_;
    return '?';
  }
  next_ += length;
  decoded_utf8_ = true;
  std::optional<std::uint8_t> kept = cp437_kept_byte(*character);
  if (!kept) ++replaced_;
  return kept.value_or('?');
}

bool DecodingSource::only_line_end_remains() {
  const std::uint64_t from = position();
  hold();
  int c = next_byte();
  if (c == '\r') c = next_byte();
  if (c == '\n') c = next_byte();
  go_back_to(from);
  release();
  return c < 0;
}

void DecodingSource::hold() {
  holding_ = true;
  hold_lost_ = false;
  hold_ = position();
}

void DecodingSource::release() {
  holding_ = false;
  hold_lost_ = false;
}

void DecodingSource::go_back_to(std::uint64_t offset) {
  if (!hold_lost_ && offset >= base_ && offset <= base_ + end_) {
    next_ = static_cast<std::size_t>(offset - base_);
    return;
  }
  next_ = end_ = 0;
  base_ = offset;
  source_ended_ = false;
  if (!source_.seek(offset)) {
    seek_failed_ = true;
    source_ended_ = true;
  }
}

}  // namespace ventax::delimited
