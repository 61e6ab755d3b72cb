#include "delimited/decoding_source.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "text/encodings.h"

namespace ventax::delimited {

namespace {

constexpr std::size_t smallest_buffer = 16;
constexpr char32_t byte_order_mark = 0xFEFF;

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
  faults_.clear();
  fault_count_ = 0;
  decoded_utf8_ = false;
  needs_restart_ = false;
  if (!source_.seek(encoding_.bom_length).ok()) {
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
    // One '?' for the sequence: this byte and the continuation bytes that follow it.
    fill(4);
    std::size_t taken = 1;
    while (taken < 4 && next_ + taken < end_ && (buffer_[next_ + taken] & 0xC0) == 0x80) ++taken;
    note_fault(Fault::Kind::invalid_utf8, taken);
    next_ += taken;
    return '?';
  }
  decoded_utf8_ = true;
  if (*character == byte_order_mark) {
    // Files joined end to end bring their marks along: no character, and left out.
    note_fault(Fault::Kind::inner_byte_order_mark, length);
    next_ += length;
    return next_byte();
  }
  next_ += length;
  std::optional<std::uint8_t> kept = cp437_kept_byte(*character);
  if (!kept) ++replaced_;
  return kept.value_or('?');
}

void DecodingSource::note_fault(Fault::Kind kind, std::size_t length) {
  const std::uint64_t offset = position();
  // A look-ahead that goes back reads a place again.
  if (fault_count_ > 0 && offset <= last_fault_) return;
  last_fault_ = offset;
  ++fault_count_;
  if (faults_.size() < faults_kept) {
    faults_.push_back(
        {kind, offset, std::string(buffer_.begin() + next_, buffer_.begin() + next_ + length)});
  }
}

namespace {

// What became of the bytes at one fault's place, after its place in a fault line.
std::string what_happened(const DecodingSource::Fault& fault) {
  if (fault.kind != DecodingSource::Fault::Kind::invalid_utf8)
    return ": a byte-order mark past the start of the file, left out";
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string text = ": no UTF-8 (bytes";
  for (char c : fault.bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    text += ' ';
    text += hex[byte >> 4];
    text += hex[byte & 15];
  }
  return text + "), read as '?'";
}

}  // namespace

std::vector<std::string> DecodingSource::fault_lines(std::string_view file_name) {
  std::vector<std::string> lines;
  if (faults_.empty()) return lines;
  // Each place's line and column, from one more reading of the input.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> places;
  std::uint64_t line = 1;
  std::uint64_t column = 1;
  std::uint64_t offset = 0;
  std::uint64_t skip_until = encoding_.bom_length;  // bytes that take no column
  std::vector<std::uint8_t> chunk(buffer_.size());
  if (source_.seek(0).ok()) {
    while (places.size() < faults_.size()) {
      const std::size_t count = source_.read(chunk);
      if (count == 0) break;
      for (std::size_t k = 0; k < count && places.size() < faults_.size(); ++k, ++offset) {
        // A place is one '?' (or nothing, a mark left out), whatever its bytes.
        if (const Fault& fault = faults_[places.size()]; offset == fault.offset) {
          places.emplace_back(line, column);
          if (fault.kind == Fault::Kind::invalid_utf8) ++column;
          skip_until = offset + fault.bytes.size();
        }
        if (offset < skip_until) continue;
        if (chunk[k] == '\n') {
          ++line;
          column = 1;
        } else if ((chunk[k] & 0xC0) != 0x80) {
          ++column;
        }
      }
    }
  }
  // The reading stands elsewhere now: until rewind() there is nothing more to read.
  holding_ = false;
  next_ = end_ = 0;
  source_ended_ = true;
  for (std::size_t k = 0; k < faults_.size(); ++k) {
    const Fault& fault = faults_[k];
    std::string text(file_name);
    if (k < places.size()) {
      text += ':';
      text += std::to_string(places[k].first);
      text += ':';
      text += std::to_string(places[k].second);
    }
    text += what_happened(fault);
    lines.push_back(std::move(text));
  }
  if (fault_count_ > faults_.size()) {
    const std::uint64_t more = fault_count_ - faults_.size();
    lines.push_back(std::string(file_name) + ": " + std::to_string(more) +
                    (more == 1 ? " more such place" : " more such places"));
  }
  return lines;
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
  if (!source_.seek(offset).ok()) {
    seek_failed_ = true;
    source_ended_ = true;
  }
}

}  // namespace ventax::delimited
