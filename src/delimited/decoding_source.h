// The bytes of a delimited file as the readers see them: read through one buffer, from just
// past the byte-order mark, with characters outside ASCII translated into code page 437 as the
// InputEncoding says (a guessed UTF-8 falls back to the InputEncoding's fallback charset at the
// first byte that is no UTF-8). It can keep the bytes after a point while a reader looks ahead, and
// go back to them (inside the buffer, or by seeking when they outgrew half of it).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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

  // The next byte, translated, or -1 at the end of the input (or when it failed). In UTF-8 a
  // letter and the combining accent after it are one character (text/compose.h), and a
  // typographic character may become several bytes (text/look_alike.h). The bytes of a
  // look-alike come as text_only + byte: text whatever the byte is (the '"' of a curly quotation
  // mark opens no quoted field); readers store them as the byte.
  static constexpr int text_only = 0x100;
  int next_byte() {
    if (next_ < end_ && pending_at_ == pending_end_) {
      std::uint8_t byte = buffer_[next_];
      if (!translate_high_ ||
          (byte < 0x80 && (!compose_ || (next_ + 1 < end_ && buffer_[next_ + 1] < 0x80)))) {
        ++next_;
        return byte;
      }
    }
    return next_byte_slow();
  }

  // The bytes already in the buffer, from the next one on; plain_run says how many of them a
  // reader may take at once, and the reader passes their count to skip.
  const std::uint8_t* buffered() const { return buffer_.data() + next_; }
  // The length (at most `most`) of the run of buffered bytes that need no translation and that
  // `ends` does not mark, the readers' bytes with a meaning of their own: possibly none. A run
  // never holds a byte that translates (readers mark bytes 128 to 255 when
  // translates_high_bytes()), nor, in UTF-8, the letter an accent may follow.
  std::size_t plain_run(const std::array<bool, 256>& ends, std::size_t most) const {
    if (pending_at_ != pending_end_) return 0;
    const std::uint8_t* run = buffer_.data() + next_;
    const std::size_t buffered = end_ - next_;
    if (most > buffered) most = buffered;
    std::size_t length = 0;
    while (length < most && !ends[run[length]]) ++length;
    if (compose_ && length > 0 && (length == buffered || run[length] >= 0x80)) --length;
    return length;
  }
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

  // A place read since the start that could not be taken as it stands: in UTF-8, a sequence
  // that is no UTF-8 (a byte that begins none, or whose sequence is cut short, overlong, a
  // surrogate or past U+10FFFF, with the continuation bytes that follow it), read as one '?'; a
  // byte-order mark past the start of the input, left out; a character code page 437 has no
  // form for, read as '?', or as its plain look-alike when it is a typographic one; in
  // Windows-1252 a byte the charset leaves undefined, read as '?'. Each place counts once,
  // however often a look-ahead reads it.
  struct Fault {
    enum class Kind { invalid_utf8, inner_byte_order_mark, no_form, look_alike, undefined_byte };
    Kind kind;
    std::uint64_t offset;  // of its first byte in the input
    std::string bytes;
    char32_t character = 0;  // no_form and look_alike: the character
  };
  static constexpr std::size_t faults_kept = 10;
  // The first faults_kept places (or as many as keep_faults asked for), and the count of all.
  const std::vector<Fault>& faults() const { return faults_; }
  void keep_faults(std::size_t count) { faults_limit_ = count; }

  // A kept place with its line (lines end at LF) and column (counting characters).
  struct Place {
    Fault fault;
    std::uint64_t line = 0;  // 0 when the input could not be read again
    std::uint64_t column = 0;
  };
  // The places kept, found by reading the input again from its start: rewind() before reading
  // records again.
  std::vector<Place> places();
  // "FILE:LINE:COLUMN: message" for each place kept, then the count of the rest; nothing when
  // there is no fault. Reads the input again as places() does.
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
  int next_composed(std::uint8_t letter);
  int replace_character(char32_t character, std::size_t length);
  int pending_or_end(std::string_view bytes);
  bool fill(std::size_t wanted);
  void set_charset(Charset charset);
  void note_fault(Fault::Kind kind, std::size_t length, char32_t character = 0);

  files::InputFile& source_;
  InputEncoding encoding_;
  Charset charset_ = Charset::cp437;
  bool translate_high_ = false;
  bool compose_ = false;  // UTF-8: a letter may take the accent after it
  // For single-byte charsets: each byte's code page 437 byte, and what became of it (kept, or
  // the kind of its fault), with the look-alike of a typographic character.
  std::array<std::uint8_t, 256> single_byte_{};
  std::array<std::optional<Fault::Kind>, 256> single_byte_fault_{};
  std::array<std::string_view, 256> single_byte_look_alike_{};
  // The bytes of a look-alike still to be handed out.
  std::array<std::uint8_t, 4> pending_{};
  std::size_t pending_at_ = 0;
  std::size_t pending_end_ = 0;
  std::uint64_t replaced_ = 0;
  std::size_t faults_limit_ = faults_kept;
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
