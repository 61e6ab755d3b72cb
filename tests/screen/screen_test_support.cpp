/*
 * Compares a run of screen cells with expected text and, when given, one attribute, and returns a
 * gtest AssertionResult. On failure the message lists each mismatched or off-screen cell, the
 * row's actual text and a dump of the whole screen. cells_are and text_is both call the one shared
 * compare and differ only in whether an attribute is passed.
 */
#include "screen/screen_test_support.h"

#include <cstdio>
#include <string>

namespace ventax::screen::testing {

namespace {

::testing::AssertionResult compare(const Screen& screen, int row, int col, std::string_view utf8,
                                   const Attr* attr) {
  // The text is turned into code page 437 first so that each expected byte lines up with one cell;
  // i counts those bytes, not UTF-8 characters.
  std::string expected = text::to_cp437(utf8);
  std::string problems;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    int c = col + static_cast<int>(i);
    // Off-screen cells are reported and never read, so a text running past the edge gives a
    // failure rather than an out-of-range access.
    if (!Screen::contains(row, c)) {
      problems +=
          "  cell (" + std::to_string(row) + "," + std::to_string(c) + ") is off the screen\n";
      continue;
    }
    const Cell& cell = screen.at(row, c);
    bool char_ok = cell.ch == static_cast<std::uint8_t>(expected[i]);
    // A null attr means only characters are checked, as text_is asks.
    bool attr_ok = attr == nullptr || cell.attr == *attr;
    if (char_ok && attr_ok) continue;
    // snprintf cuts anything longer than the 160-byte line.
    char line[160];
    std::snprintf(line, sizeof line, "  cell (%d,%d): '%s' attr 0x%02X, expected '%s'", row, c,
                  text::to_utf8(std::string(1, static_cast<char>(cell.ch))).c_str(), cell.attr,
                  text::to_utf8(expected.substr(i, 1)).c_str());
    problems += line;
    if (attr) {
      std::snprintf(line, sizeof line, " attr 0x%02X", *attr);
      problems += line;
    }
    problems += '\n';
  }
  if (problems.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "at row " << row << ", column " << col << " expected \"" << utf8 << "\", found \""
         << text::to_utf8(screen.text(row, col, static_cast<int>(expected.size()))) << "\"\n"
         << problems << "screen:\n"
         << screen.dump();
}

}  // namespace

::testing::AssertionResult cells_are(const Screen& screen, int row, int col, std::string_view text,
                                     Attr attr) {
  return compare(screen, row, col, text, &attr);
}

::testing::AssertionResult text_is(const Screen& screen, int row, int col, std::string_view text) {
  return compare(screen, row, col, text, nullptr);
}

}  // namespace ventax::screen::testing
