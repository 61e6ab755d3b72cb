/*
 * Tests wn_ctext, which reads a line into a buffer in a window at a given row and column, with a
 * mode and an optional length limit, and returns the key that ended it. NameLine opens a window at
 * screen row 7, column 30 and reads from window row 0, column 5, which lands at screen row 8,
 * column 36. shown() reads the 19 screen cells from there.
 */
#include "screen/line_input.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/screen_test_support.h"

namespace ventax::screen {
namespace {

using testing::ScriptedDisplay;
using testing::text_is;

// The name window of the file picker: 24 x 1 at row 7, column 30; typing from column 5.
struct NameLine {
  explicit NameLine(std::initializer_list<Key> script) : d(script) {
    window = d.display.open_window({.row = 7, .col = 30, .width = 24, .height = 2});
  }
  Key run(std::string& buffer, int mode = 1) { return wn_ctext(*window, buffer, mode, 0, 5); }
  std::string shown() const { return d.screen().text(8, 36, 19); }

  ScriptedDisplay d;
  std::optional<Window> window;
};

TEST(NameLine, StartsWithTheCharacterInTheBufferAndEndsOnEnterOrEsc) {
  // The buffer's first character starts the line and the rest is dropped, so "L" plus the typed l
  // and c gives "Llc".
  NameLine line({0x266C, 0x2E63, keys::enter});
  std::string buffer = "Lrest dropped";
  EXPECT_EQ(line.run(buffer), keys::enter);
  EXPECT_EQ(buffer, "Llc");
  EXPECT_TRUE(text_is(line.d.screen(), 8, 36, "Llc "));
  EXPECT_EQ(line.window->cursor_row(), 1);  // Enter moved the cursor to a new line
  EXPECT_EQ(line.window->cursor_col(), 0);

  NameLine esc({0x1E61, keys::esc});
  std::string empty;
  EXPECT_EQ(esc.run(empty), keys::esc);
  EXPECT_EQ(empty, "a");
}

// An ending character already first in the buffer returns at once with no key read and leaves the
// buffer empty. A NUL first character is dropped, and typing starts from empty.
TEST(NameLine, AnEndingCharacterInTheBufferEndsAtOnce) {
  NameLine line({});
  std::string buffer = "\r";
  EXPECT_EQ(line.run(buffer), keys::enter);
  EXPECT_EQ(buffer, "");
  EXPECT_TRUE(line.d.keys.waits().empty());

  NameLine nothing({0x1E61, keys::enter});  // a special key opened the line: character 0
  std::string zero(1, '\0');
  EXPECT_EQ(nothing.run(zero), keys::enter);
  EXPECT_EQ(zero, "a");
}

TEST(NameLine, F2ReturnsWithTheTextSoFar) {
  NameLine line({0x1E61, keys::f2});
  std::string buffer = "x";
  EXPECT_EQ(line.run(buffer), keys::f2);
  EXPECT_EQ(buffer, "xa");
}

TEST(NameLine, BackspaceDelAndCtrlUErase) {
  // Trace: a, b, Backspace gives "a"; c, Del gives "a"; d gives "ad"; Ctrl-U clears it; e gives
  // "e". F3, Up and Ctrl-A change nothing.
  NameLine line({0x1E61, 0x3062, keys::backspace, 0x2E63, keys::del, 0x2064, 0x1615, 0x1265,
                 keys::f3, keys::up, 0x1E01 /* Ctrl-A */, keys::enter});
  std::string buffer;
  EXPECT_EQ(line.run(buffer), keys::enter);
  EXPECT_EQ(line.d.keys.keys_left(), 0u);
  EXPECT_EQ(buffer, "e");
  EXPECT_EQ(line.shown(), "e" + std::string(18, ' '));
}

TEST(NameLine, ShowsOnlyWhatFitsButKeepsTypingUpToTheLimit) {
  NameLine line({});
  // All 21 characters go into the buffer even though only 19 are drawn, so three Backspaces leave
  // 18. waits()[21] shows the first 19 after all 21 were typed.
  line.d.keys.type("abcdefghijklmnopqrstu");  // 21 characters; 19 fit from column 5
  line.d.keys.push({keys::backspace, keys::backspace, keys::backspace, keys::enter});
  std::string buffer;
  line.run(buffer);
  EXPECT_EQ(buffer, "abcdefghijklmnopqr");
  EXPECT_EQ(line.shown(), "abcdefghijklmnopqr ");
  EXPECT_EQ(line.d.keys.waits()[21].text(8, 36, 19), "abcdefghijklmnopqrs");

  NameLine limited({});
  limited.d.keys.type("abcdef\r");
  std::string short_buffer;
  // A limit of 4 stops the buffer at "abcd"; the keys typed after that are not added.
  wn_ctext(*limited.window, short_buffer, 1, 0, 5, 4);
  EXPECT_EQ(short_buffer, "abcd");
  EXPECT_EQ(limited.shown().substr(0, 5), "abcd ");
}

// In mode 0 the typed text is accepted into the buffer, but the cells stay blank.
TEST(NameLine, ModeZeroAcceptsWithoutShowing) {
  NameLine line({});
  line.d.keys.type("secret\r");
  std::string buffer;
  line.run(buffer, 0);
  EXPECT_EQ(buffer, "secret");
  EXPECT_EQ(line.shown(), std::string(19, ' '));
}

}  // namespace
}  // namespace ventax::screen
