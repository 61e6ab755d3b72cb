// Text from outside (UTF-8 arguments, JSON strings) turned into the code page 437 bytes catalog
// text stores, with every character that could not be kept as it stands told: composed first
// (compose.h), then each character its byte, a typographic one its plain look-alike
// (look_alike.h), any other one without a form '?'. ASCII stays as it is, control characters
// included.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ventax::text {

// A character that did not become its own byte.
struct Replacement {
  enum class Kind : unsigned char {
    no_form,     // code page 437 has no form for it: '?'
    look_alike,  // a typographic character: its look-alike
    not_utf8,    // a byte that starts no well-formed UTF-8 character: '?'
  };
  Kind kind;
  std::size_t column;  // 1-based, counting the characters of the input
  char32_t character;  // for not_utf8, the byte
};

// The stored bytes of UTF-8 text; each replacement is appended to `replacements` when given.
std::string stored_text(std::string_view utf8, std::vector<Replacement>* replacements = nullptr);

// "U+20AC" (at least four hexadecimal digits).
std::string code_point(char32_t character);

// How a report names a replaced character: "U+20AC '€'" (the character itself in UTF-8 when it
// is printable), or "byte 0x81" for not_utf8.
std::string shown_character(const Replacement& replacement);

// What became of a replaced character, as a report says it: "U+20AC '€' has no code page 437
// form, read as '?'" ("byte 0xFF is no UTF-8, read as '?'").
std::string replacement_message(const Replacement& replacement);

}  // namespace ventax::text
