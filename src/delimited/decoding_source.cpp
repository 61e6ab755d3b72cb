#include "delimited/decoding_source.h"

#include <algorithm>
#include <cstring>

namespace ventax::delimited {

namespace {

constexpr std::size_t smallest_buffer = 16;

}  // namespace

DecodingSource::DecodingSource(files::InputFile& source, const InputEncoding& encoding,
                               std::size_t buffer_size)
    : source_(source),
      encoding_(encoding),
      utf8_(encoding.utf8),
      buffer_(std::max(buffer_size, smallest_buffer)) {
  rewind();
}

bool DecodingSource::rewind() {
  holding_ = false;
  hold_lost_ = false;
  next_ = end_ = 0;
  base_ = encoding_.bom_length;
  source_ended_ = false;
  seek_failed_ = false;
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
  std::uint8_t lead = buffer_[next_];
  if (lead < 0x80 || !utf8_) {
    ++next_;
    return lead;
  }
  // A character the first pass did not see (the file changed since) becomes '?' too.
  std::size_t length = utf8_sequence_length(lead);
  if (length == 0 || !fill(length)) {
    ++next_;
    return '?';
  }
  std::optional<char32_t> character = decode_utf8_sequence(&buffer_[next_], length);
  if (!character) {
    ++next_;
    return '?';
  }
  next_ += length;
  return cp437_kept_byte(*character).value_or('?');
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
