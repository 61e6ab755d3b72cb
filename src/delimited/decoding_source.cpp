/*
 * Turns the bytes of a delimited input into the bytes its readers take, translating non-ASCII
 * characters into code page 437. For 8-bit charsets it uses per-byte tables, and for UTF-8 it
 * decodes whole sequences. All reading goes through one buffer that fill() slides and refills, and
 * a hold keeps the bytes after a point so go_back_to() can return to them. Each place that cannot
 * be taken as it stands is counted once by its offset, and places() reads the input again from
 * offset 0 to give each one a line and column. After that, reading stops until rewind(). A guessed
 * UTF-8 switches charset in place at its first bad byte, and rewind() leaves the charset as it is,
 * so a restart reads everything in the fallback.
 */
#include "delimited/decoding_source.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "text/compose.h"
#include "text/encodings.h"
#include "text/look_alike.h"
#include "text/stored_text.h"

namespace ventax::delimited {

namespace {

// This floor keeps fill() able to add bytes. A kept hold never fills more than half the buffer, so
// with 16 bytes at least 8 stay free for the at most four bytes a UTF-8 sequence asks for.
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
  compose_ = charset == Charset::utf8;
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t character = text::decode_8bit(static_cast<std::uint8_t>(byte), charset);
    std::optional<std::uint8_t> kept =
        byte < 0x80 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(byte))
                    : cp437_kept_byte(character);
    single_byte_[byte] = kept.value_or('?');
    single_byte_look_alike_[byte] = {};
    single_byte_fault_[byte].reset();
    if (kept) continue;
    // Byte 0 is ASCII and is kept above, so a decoded 0 here marks a high byte that the charset
    // leaves undefined.
    if (character == 0) {
      single_byte_fault_[byte] = Fault::Kind::undefined_byte;
    } else if (const std::string_view plain = text::look_alike(character); !plain.empty()) {
      single_byte_fault_[byte] = Fault::Kind::look_alike;
      single_byte_look_alike_[byte] = plain;
    } else {
      single_byte_fault_[byte] = Fault::Kind::no_form;
    }
  }
}

bool DecodingSource::rewind() {
  holding_ = false;
  hold_lost_ = false;
  next_ = end_ = 0;
  // Offsets count from the file's start, so base_ begins just past the byte-order mark, matching
  // the seek below.
  base_ = encoding_.bom_length;
  source_ended_ = false;
  seek_failed_ = false;
  replaced_ = 0;
  faults_.clear();
  fault_count_ = 0;
  decoded_utf8_ = false;
  needs_restart_ = false;
  pending_at_ = pending_end_ = 0;
  if (!source_.seek(encoding_.bom_length).ok()) {
    seek_failed_ = true;
    source_ended_ = true;
    return false;
  }
  return true;
}

// Slides the kept bytes to the front and moves base_ by the same amount, so position() does not
// change. It then reads until `wanted` unread bytes are there, and returns false only when the
// input ends first.
bool DecodingSource::fill(std::size_t wanted) {
  if (end_ - next_ >= wanted) return true;
  if (source_ended_) return false;
  std::size_t keep = next_;
  if (holding_ && !hold_lost_) {
    std::size_t hold_index = static_cast<std::size_t>(hold_ - base_);
    // The held bytes stay only while they fill at most half the buffer. For example, a 16-byte
    // buffer held from index 2 with end_ at 12 would keep 10 bytes, more than 8, so the hold is
    // lost and go_back_to() must seek.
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
    // A read of 0 bytes is taken as the end of the input. A read error shows through the source's
    // status, which failed() checks.
    if (count == 0) {
      source_ended_ = true;
      break;
    }
    end_ += count;
  }
  return end_ - next_ >= wanted;
}

int DecodingSource::next_byte_slow() {
  if (pending_at_ < pending_end_) return text_only | pending_[pending_at_++];
  if (next_ >= end_ && !fill(1)) return -1;
  std::uint8_t byte = buffer_[next_];
  if (!translate_high_) {
    ++next_;
    return byte;
  }
  if (charset_ == Charset::utf8) {
    if (byte < 0x80) return next_composed(byte);
    return next_utf8_character();
  }
  // The fault is noted before next_ moves, because note_fault takes the offset from position() and
  // copies its bytes starting at next_.
  if (const std::optional<Fault::Kind> fault = single_byte_fault_[byte]) {
    const char32_t character = text::decode_8bit(byte, charset_);
    note_fault(*fault, 1, character);
    ++next_;
    if (*fault == Fault::Kind::look_alike) return pending_or_end(single_byte_look_alike_[byte]);
    return '?';
  }
  ++next_;
  return single_byte_[byte];
}

// An ASCII byte of UTF-8, composed with the accent that follows it when code page 437 holds
// the letter that makes.
int DecodingSource::next_composed(std::uint8_t letter) {
  // fill(3) asks for the letter and a two-byte mark, and it may slide the buffer, so the indexes
  // after it are taken from next_. Only a two-byte accent is joined, and only when the composed
  // character has a code page 437 byte; otherwise the letter goes out alone.
  if (fill(3) && text::may_start_mark(buffer_[next_ + 1])) {
    const std::optional<char32_t> mark = decode_utf8_sequence(&buffer_[next_ + 1], 2);
    std::optional<char32_t> composed;
    if (mark) composed = text::compose_pair(letter, *mark);
    if (composed) {
      if (const std::optional<std::uint8_t> kept = cp437_kept_byte(*composed)) {
        decoded_utf8_ = true;
        next_ += 3;
        return *kept;
      }
    }
  }
  ++next_;
  return letter;
}

int DecodingSource::next_utf8_character() {
  // A length of 0 means a byte that begins no sequence. A sequence cut short by the end of input
  // fails fill() and is treated as invalid too.
  std::size_t length = utf8_sequence_length(buffer_[next_]);
  std::optional<char32_t> character;
  if (length != 0 && fill(length)) character = decode_utf8_sequence(&buffer_[next_], length);
  if (!character) {
    if (encoding_.guessed) {
      // No UTF-8 after all: the fallback from here, and from the start if that differs.
      fell_back_ = true;
      // A restart is needed only if something was already translated as UTF-8. Bytes that were all
      // ASCII read the same in the fallback, whose tables keep ASCII as itself.
      needs_restart_ = decoded_utf8_;
      set_charset(encoding_.fallback);
      // next_ has not moved, so the same byte is read again, now through the fallback charset's
      // tables.
      return next_byte_slow();
    }
    // One '?' for the sequence: this byte and the continuation bytes that follow it.
    fill(4);
    // At most three continuation bytes join the bad byte, and only ones already buffered. For
    // example, E2 41 gives a one-byte place, and 41 is then read on its own.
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
  const char32_t single = text::canonical_single(*character);
  if (single < 0x80) {
    next_ += length;
    return static_cast<int>(single);
  }
  if (std::optional<std::uint8_t> kept = cp437_kept_byte(single)) {
    next_ += length;
    return *kept;
  }
  return replace_character(single, length);
}

// A character of `length` bytes without a form: its look-alike, or '?'; told either way.
int DecodingSource::replace_character(char32_t character, std::size_t length) {
  const std::string_view plain = text::look_alike(character);
  note_fault(plain.empty() ? Fault::Kind::no_form : Fault::Kind::look_alike, length, character);
  next_ += length;
  if (plain.empty()) return '?';
  return pending_or_end(plain);
}

// The first byte of a look-alike, as text only; the others are handed out next.
int DecodingSource::pending_or_end(std::string_view bytes) {
  // Leftover pending bytes are dropped, and at most four bytes after the first are kept. A
  // three-byte look-alike returns its first byte now and hands the other two out through
  // next_byte_slow. Callers pass only a non-empty look-alike, as front() needs.
  pending_at_ = 0;
  pending_end_ = 0;
  for (std::size_t k = 1; k < bytes.size() && pending_end_ < pending_.size(); ++k)
    pending_[pending_end_++] = static_cast<std::uint8_t>(bytes[k]);
  return text_only | static_cast<std::uint8_t>(bytes.front());
}

void DecodingSource::note_fault(Fault::Kind kind, std::size_t length, char32_t character) {
  const std::uint64_t offset = position();
  // A look-ahead that goes back reads a place again.
  if (fault_count_ > 0 && offset <= last_fault_) return;
  last_fault_ = offset;
  ++fault_count_;
  // Only characters that became '?' for want of a form, and undefined bytes, count in replaced().
  // Bad UTF-8 sequences and look-alikes do not count.
  if (kind == Fault::Kind::no_form || kind == Fault::Kind::undefined_byte) ++replaced_;
  if (faults_.size() < faults_limit_) {
    faults_.push_back({kind, offset,
                       std::string(buffer_.begin() + static_cast<std::ptrdiff_t>(next_),
                                   buffer_.begin() + static_cast<std::ptrdiff_t>(next_ + length)),
                       character});
  }
}

// Every kept fault gets a place. A place keeps line and column 0 if the seek below fails.
std::vector<DecodingSource::Place> DecodingSource::places() {
  std::vector<Place> found;
  for (const Fault& fault : faults_) found.push_back({fault, 0, 0});
  if (faults_.empty()) return found;
  // Each place's line and column, from one more reading of the input. In UTF-8 a character
  // starts at every byte that continues none; in the 8-bit charsets every byte is one.
  const bool utf8 = charset_ == Charset::utf8;
  std::size_t placed = 0;
  std::uint64_t line = 1;
  std::uint64_t column = 1;
  std::uint64_t offset = 0;
  std::uint64_t skip_until = encoding_.bom_length;  // bytes that take no column
  std::vector<std::uint8_t> chunk(buffer_.size());
  if (source_.seek(0).ok()) {
    while (placed < found.size()) {
      const std::size_t count = source_.read(chunk);
      if (count == 0) break;
      for (std::size_t k = 0; k < count && placed < found.size(); ++k, ++offset) {
        // A place is one character (or nothing, a mark left out), whatever its bytes.
        if (const Fault& fault = faults_[placed]; offset == fault.offset) {
          found[placed].line = line;
          found[placed].column = column;
          ++placed;
          if (fault.kind != Fault::Kind::inner_byte_order_mark) ++column;
          // The place's other bytes take no column. A left-out mark takes none at all, so the
          // character after it shares its column.
          skip_until = offset + fault.bytes.size();
        }
        if (offset < skip_until) continue;
        if (chunk[k] == '\n') {
          ++line;
          column = 1;
        } else if (!utf8 || (chunk[k] & 0xC0) != 0x80) {
          ++column;
        }
      }
    }
  }
  // The reading stands elsewhere now: until rewind() there is nothing more to read.
  holding_ = false;
  next_ = end_ = 0;
  pending_at_ = pending_end_ = 0;
  source_ended_ = true;
  return found;
}

namespace {

// Each byte becomes two uppercase hex digits, joined by blanks; for example, bytes 0xC3 0x28 give
// "C3 28".
std::string hex_bytes(std::string_view bytes) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string text;
  for (char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (!text.empty()) text += ' ';
    text += hex[byte >> 4];
    text += hex[byte & 15];
  }
  return text;
}

// What became of a place, as its line tells it.
std::string fault_message(const DecodingSource::Fault& fault) {
  using Kind = DecodingSource::Fault::Kind;
  const text::Replacement shown{text::Replacement::Kind::no_form, 0, fault.character};
  switch (fault.kind) {
    case Kind::invalid_utf8: return "no UTF-8 (bytes " + hex_bytes(fault.bytes) + "), read as '?'";
    case Kind::inner_byte_order_mark:
      return "a byte-order mark past the start of the file, left out";
    case Kind::no_form:
      return text::shown_character(shown) + " has no code page 437 form, read as '?'";
    case Kind::look_alike:
      return text::shown_character(shown) + " has no code page 437 form, read as '" +
             std::string(text::look_alike(fault.character)) + "'";
    case Kind::undefined_byte:
      return "byte 0x" + hex_bytes(fault.bytes) + " is no character in Windows-1252, read as '?'";
  }
  return {};
}

}  // namespace

std::vector<std::string> DecodingSource::fault_lines(std::string_view file_name) {
  std::vector<std::string> lines;
  for (const Place& place : places()) {
    std::string text(file_name);
    if (place.line != 0) {
      text += ':';
      text += std::to_string(place.line);
      text += ':';
      text += std::to_string(place.column);
    }
    text += ": ";
    text += fault_message(place.fault);
    lines.push_back(std::move(text));
  }
  if (fault_count_ > faults_.size()) {
    const std::uint64_t more = fault_count_ - faults_.size();
    lines.push_back(std::string(file_name) + ": " + std::to_string(more) +
                    (more == 1 ? " more such place" : " more such places"));
  }
  return lines;
}

// The hold lets go_back_to() return after reading up to three bytes. A fault met here is counted
// once, because reading the same offset again is skipped by note_fault. A read failure also gives
// -1, and so true.
bool DecodingSource::only_line_end_remains() {
  const std::uint64_t from = position();
  hold();
  int c = next_byte();
  // CR LF, a lone CR and a lone LF all pass. LF followed by CR does not, because the CR is the
  // third byte read and it is not -1.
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
  pending_at_ = pending_end_ = 0;
  // The buffer is reused only while the hold was kept and the offset lies within its bytes; end_
  // itself is allowed. Otherwise the buffer is emptied and reading resumes by seeking, with base_
  // set so position() stays right.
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
