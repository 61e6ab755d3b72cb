// How a catalog source text's bytes are taken. A source that is valid UTF-8 and holds
// characters beyond ASCII (what today's editors write) is read as UTF-8; any other source is
// code page 437, byte for byte, as the main program shows it. A compressed catalog always holds
// code page 437: a character beyond ASCII is stored as its byte 128 to 255, or as '?' when the
// code page has none. A byte-order mark in a UTF-8 source is no character: it takes no column
// and is not stored (one past the start is told by the check).
//
// The decision needs the whole text, but a reader can go on before it: up to the first byte
// beyond ASCII both readings agree, and a code page 437 text almost always shows that it is no
// UTF-8 at that very byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "files/byte_stream.h"

namespace ventax::catalog {

inline constexpr char32_t byte_order_mark = 0xFEFF;

// Follows a byte stream as UTF-8, one byte at a time.
class Utf8Decoder {
 public:
  enum class Kind {
    character,   // the byte ends a character (an ASCII byte is one by itself)
    incomplete,  // the byte begins or continues a character
    invalid,     // the bytes so far are no UTF-8
  };
  struct Step {
    Kind kind;
    char32_t character;  // with Kind::character
  };

  Step feed(std::uint8_t byte);
  // Whether the bytes fed so far end inside a character (at the end of a text: no UTF-8).
  bool inside_character() const { return have_ > 0; }

 private:
  std::array<std::uint8_t, 4> bytes_{};
  std::size_t have_ = 0;
  std::size_t need_ = 0;
};

// The stored byte of a character: itself below 128, its code page 437 byte 128 to 255, or '?'
// when the code page has none (`replaced` tells which).
struct StoredByte {
  std::uint8_t byte;
  bool replaced;
};
StoredByte stored_byte(char32_t character);

// Yields the code page 437 bytes of a UTF-8 source: a byte-order mark is dropped (one past the
// start is counted: inner_marks), each
// character becomes its stored byte ('?' when the code page has none: replaced), and a sequence
// that is no UTF-8 (a byte that begins no character, or a character cut short, overlong, a
// surrogate or past U+10FFFF, with the continuation bytes after it) becomes one '?' (invalid);
// a byte that cuts a character short is read for itself.
class Utf8ToCp437Source final : public files::ByteSource {
 public:
  explicit Utf8ToCp437Source(files::ByteSource& utf8) : utf8_(utf8) {}
  std::size_t read(std::span<std::uint8_t> buffer) override;
  std::uint64_t replaced() const { return replaced_; }
  std::uint64_t invalid() const { return invalid_; }
  // Byte-order marks past the start, left out.
  std::uint64_t inner_marks() const { return inner_marks_; }

 private:
  // Takes one byte of the source, queueing the bytes of output it makes.
  void take(std::uint8_t byte);
  void put(std::uint8_t byte) { queue_[queued_++] = byte; }

  files::ByteSource& utf8_;
  Utf8Decoder decoder_;
  std::array<std::uint8_t, 256> input_{};
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  std::array<std::uint8_t, 2> queue_{};  // output made and not yet given
  std::size_t queued_ = 0;
  std::size_t given_ = 0;
  std::size_t invalid_tail_ = 0;  // continuation bytes that still belong to a bad sequence
  bool at_start_ = true;
  bool ended_ = false;
  std::uint64_t replaced_ = 0;
  std::uint64_t invalid_ = 0;
  std::uint64_t inner_marks_ = 0;
};

// The code page 437 bytes of a piece of UTF-8 source, as Utf8ToCp437Source yields them.
std::string stored_text(std::string_view utf8);

}  // namespace ventax::catalog
