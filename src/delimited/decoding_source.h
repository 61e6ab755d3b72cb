// The bytes of a delimited file as the readers see them: read through one buffer, from just
// past the byte-order mark, with characters outside ASCII translated into code page 437 as the
// InputEncoding says (a guessed UTF-8 falls back to the InputEncoding's fallback charset at the
// first byte that is no UTF-8). It can keep the bytes after a point while a reader looks ahead, and
// go back to them (inside the buffer, or by seeking when they outgrew half of it).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "delimited/input_encoding.h"
#include "files/file_system.h"

namespace ventax::delimited {

class DecodingSource {
 public:
  // Buffers smaller than 16 bytes are made 16.
  DecodingSource(files::InputFile& source, const InputEncoding& encoding, std::size_t buffer_size);

  // The next byte, translated, or -1 at the end of the input (or when it failed).
  int next_byte() {
    if (next_ < end_) {
      std::uint8_t byte = buffer_[next_];
      if (byte < 0x80 || !translate_high_) {
        ++next_;
        return byte;
      }
    }
    return next_byte_slow();
  }

  // The bytes already in the buffer that need no translation, from the next one on (possibly
  // none); a reader that takes some of them passes their count to skip.
  const std::uint8_t* buffered() const { return buffer_.data() + next_; }
  std::size_t buffered_count() const { return end_ - next_; }
  void skip(std::size_t count) { next_ += count; }
  // Whether bytes 128 to 255 are translated (they then never count as plain).
  bool translates_high_bytes() const { return translate_high_; }

  // The offset just after the last byte read.
  std::uint64_t position() const { return base_ + next_; }
  // From now on keep the bytes after position() until release().
  void hold();
  void release();
  // Goes back to an offset at or after the one held.
  void go_back_to(std::uint64_t offset);

  // Goes back to the start (past the byte-order mark). False when the input can't move back.
  bool rewind();
  // Whether the rest of the input is at most one line end (CR LF, LF or CR): a Ctrl-Z just
  // read is then the end-of-file mark of DOS.
  bool only_line_end_remains();

  // Takes the next byte when it is this ASCII byte.
  bool take_if(std::uint8_t byte) {
    if (next_ >= end_ && !fill(1)) return false;
    if (buffer_[next_] != byte) return false;
    ++next_;
    return true;
  }
  // Takes the rest of the input as read.
  void skip_to_end() {
    while (next_byte() >= 0) {
    }
  }

  // Characters read since the start that had no code page 437 form and became '?'.
  std::uint64_t replaced() const { return replaced_; }

  // A place read since the start that the charset could not take as it stands: in UTF-8, a
  // sequence that is no UTF-8 (a byte that begins none, or whose sequence is cut short,
  // overlong, a surrogate or past U+10FFFF, with the continuation bytes that follow it), read as
  // one '?'; and a byte-order mark past the start of the input, left out. Each place counts once,
  // however often a look-ahead reads it.
  struct Fault {
    enum class Kind { invalid_utf8, inner_byte_order_mark };
    Kind kind;
    std::uint64_t offset;  // of its first byte in the input
    std::string bytes;
  };
  static constexpr std::size_t faults_kept = 10;
  // The first faults_kept places.
  const std::vector<Fault>& faults() const { return faults_; }
  // "FILE:LINE:COLUMN: message" for each place kept (lines end at LF, columns count characters),
  // then the count of the rest; nothing when there is no fault. It reads the input again from
  // its start to find the lines: rewind() before reading records again.
  std::vector<std::string> fault_lines(std::string_view file_name);
  // A guessed UTF-8 met a byte that is no UTF-8: from then on the input is in the fallback
  // charset.
  bool fell_back() const { return fell_back_; }
  // ... after characters were already translated as UTF-8: the caller should read again from
  // the start (rewind) to have every byte in the fallback charset.
  bool needs_restart() const { return needs_restart_; }
  // The charset the bytes are now read in.
  Charset charset() const { return charset_; }

  // Whether reading or moving back failed.
  bool failed() const { return !source_.status().ok() || seek_failed_; }

 private:
  int next_byte_slow();
  int next_utf8_character();
  bool fill(std::size_t wanted);
  void set_charset(Charset charset);
  void note_fault(Fault::Kind kind, std::size_t length);

  files::InputFile& source_;
  InputEncoding encoding_;
  Charset charset_ = Charset::cp437;
  bool translate_high_ = false;
  // For single-byte charsets: each byte's code page 437 byte, and whether it became '?'.
  std::array<std::uint8_t, 256> single_byte_{};
  std::array<bool, 256> single_byte_replaced_{};
  std::uint64_t replaced_ = 0;
  std::vector<Fault> faults_;
  std::uint64_t fault_count_ = 0;
  std::uint64_t last_fault_ = 0;  // offset of the last place counted
  bool decoded_utf8_ = false;
  bool fell_back_ = false;
  bool needs_restart_ = false;
  std::vector<std::uint8_t> buffer_;
  std::size_t next_ = 0;    // next unread byte in buffer_
  std::size_t end_ = 0;     // end of the bytes in buffer_
  std::uint64_t base_ = 0;  // input offset of buffer_[0]
  bool source_ended_ = false;
  bool seek_failed_ = false;
  bool holding_ = false;
  bool hold_lost_ = false;
  std::uint64_t hold_ = 0;
};

}  // namespace ventax::delimited
