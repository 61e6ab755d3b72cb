// Settings files for tests: 724 bytes whose every byte differs from its neighbours, so that a
// stray write anywhere in the record shows in a whole-file comparison.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

namespace ventax::testing {

inline std::string patterned_settings() {
  std::string bytes(724, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + 3) % 251);
  return bytes;
}

// The bytes with 16-bit little-endian words stored at the given offsets.
inline std::string with_words(std::string bytes,
                              std::initializer_list<std::pair<std::size_t, int>> words) {
  for (auto [offset, value] : words) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
  }
  return bytes;
}

// The bytes with a help-bar text in its 75-byte field at offset 564, NUL-filled.
inline std::string with_help_bar(std::string bytes, const std::string& text) {
  std::string field(75, '\0');
  field.replace(0, text.size(), text);
  return bytes.replace(564, 75, field);
}

}  // namespace ventax::testing
