// The title line as a compressed catalog stores it, modelled here independently of the program:
// every byte after the line's first '|' up to its line end is raised by 0xF0 (modulo 256).
#pragma once

#include <string>

namespace ventax::testing {

inline std::string stored_title(std::string title) {
  const std::size_t bar = title.find('|');
  if (bar == std::string::npos) return title;
  for (std::size_t i = bar + 1; i < title.size() && title[i] != '\r' && title[i] != '\n'; ++i) {
    title[i] = static_cast<char>(static_cast<unsigned char>(title[i]) + 0xF0);
  }
  return title;
}

}  // namespace ventax::testing
