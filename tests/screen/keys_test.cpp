/*
 * Tests key translation. key_for_char and alt_key map bytes to codes holding a scan code in the
 * high byte and the character in the low byte. decode_key turns ncurses input units, both
 * characters and decoded function keys, into those codes. mouse_event_for filters ncurses mouse
 * masks into press and wheel events, and key_name formats keys for messages.
 */
#include "screen/keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "screen/key_input.h"

// These must come before the include: NCURSES_NOMACROS keeps curses from defining its functions as
// macros, and NCURSES_WIDECHAR exposes the wide-character declarations.
#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace ventax::screen {
namespace {

// Control bytes, CR, LF, tab, BS, DEL and ESC map to named keys or their own codes. Bytes above
// 127 get scan code 0, e.g. 0xB0 gives 0x00B0.
TEST(Keys, CharactersCarryTheScanCodesOfTheirKeys) {
  struct Case {
    std::uint8_t character;
    Key key;
  };
  const Case cases[] = {
      {'a', 0x1E61},     {'i', 0x1769},        {'3', 0x0433},
      {' ', 0x3920},     {'A', 0x1E41},        {'!', 0x0221},
      {'0', 0x0B30},     {'^', 0x075E},        {'~', 0x297E},
      {'|', 0x2B7C},     {'\r', keys::enter},  {'\n', keys::enter},
      {'\t', keys::tab}, {8, keys::backspace}, {127, keys::backspace},
      {27, keys::esc},   {24, 0x2D18},         {21, 0x1615},
      {3, 0x2E03},       {0xB0, 0x00B0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(key_for_char(c.character), c.key) << "character " << int(c.character);
  }
}

// Every letter and digit against the rows of a PC keyboard, so a slip in the table shows.
TEST(Keys, LettersAndDigitsFollowTheKeyboardRows) {
  struct Row {
    std::string keys;
    int first_scan;
  };
  const Row rows[] = {
      {"1234567890", 0x02}, {"qwertyuiop", 0x10}, {"asdfghjkl", 0x1E}, {"zxcvbnm", 0x2C}};
  // Each key's scan code is first_scan plus its index, e.g. 's' at index 1 of the home row gives
  // 0x1F << 8 | 0x73 = 0x1F73. Upper case shares the scan code, and Alt keeps only the scan code.
  for (const Row& row : rows) {
    for (std::size_t i = 0; i < row.keys.size(); ++i) {
      auto c = static_cast<std::uint8_t>(row.keys[i]);
      int scan = row.first_scan + static_cast<int>(i);
      EXPECT_EQ(key_for_char(c), scan << 8 | c) << row.keys[i];
      if (c >= 'a') {
        EXPECT_EQ(key_for_char(c - 32), scan << 8 | (c - 32)) << row.keys[i];
        EXPECT_EQ(alt_key(c), scan << 8) << "Alt-" << row.keys[i];
        EXPECT_EQ(alt_key(c - 32), scan << 8) << "Alt-" << row.keys[i];
      }
    }
  }
  EXPECT_EQ(alt_key('x'), keys::alt_x);
  EXPECT_EQ(alt_key('R'), keys::alt_r);
  EXPECT_EQ(alt_key('p'), keys::alt_p);
  // The digits '1' and '0' have Alt codes that differ from their row scan codes shifted left; '#'
  // has no Alt code and gives 0.
  EXPECT_EQ(alt_key('1'), 0x7800);
  EXPECT_EQ(alt_key('0'), 0x8100);
  EXPECT_EQ(alt_key('#'), 0);
}

// All characters come before all function keys, which is the only order any case here needs.
std::vector<TermInput> units(std::u32string text, std::vector<int> function_keys = {}) {
  std::vector<TermInput> out;
  for (char32_t c : text) out.push_back(char_input(c));
  for (int code : function_keys) out.push_back(function_input(code));
  return out;
}

// decode_key consumes units from the front and reports how many it used. A count of 0 would loop
// forever, so the loop fails and stops instead. A key of 0 means units were dropped without giving
// a key.
std::vector<Key> decode_all(std::vector<TermInput> input) {
  std::vector<Key> out;
  std::span<const TermInput> rest(input);
  while (!rest.empty()) {
    DecodedKey decoded = decode_key(rest);
    if (decoded.used == 0) {
      ADD_FAILURE() << "no input used";
      break;
    }
    if (decoded.key != 0) out.push_back(decoded.key);
    rest = rest.subspan(decoded.used);
  }
  return out;
}

TEST(KeyInput, TerminalInputBecomesPcKeyCodes) {
  struct Case {
    const char* what;
    std::vector<TermInput> input;
    std::vector<Key> keys;
  };
  // ESC at the end of input is Esc, and ESC before a letter or digit is that key with Alt. An
  // unknown sequence is dropped whole, including its final character. An unfinished sequence at
  // the end is dropped, except a bare "ESC [", which becomes Alt-[.
  const Case cases[] = {
      // Keys ncurses decoded.
      {"KEY_UP", units(U"", {KEY_UP}), {keys::up}},
      {"KEY_F(1) KEY_F(10)", units(U"", {KEY_F(1), KEY_F(10)}), {keys::f1, keys::f10}},
      {"KEY_BTAB", units(U"", {KEY_BTAB}), {keys::shift_tab}},
      {"KEY_DC KEY_IC", units(U"", {KEY_DC, KEY_IC}), {keys::del, keys::ins}},
      {"KEY_PPAGE KEY_NPAGE", units(U"", {KEY_PPAGE, KEY_NPAGE}), {keys::page_up, keys::page_down}},
      {"KEY_HOME KEY_END", units(U"", {KEY_HOME, KEY_END}), {keys::home, keys::end}},
      {"KEY_BACKSPACE KEY_ENTER",
       units(U"", {KEY_BACKSPACE, KEY_ENTER}),
       {keys::backspace, keys::enter}},
      {"KEY_RESIZE and mouse", units(U"", {KEY_RESIZE, KEY_MOUSE}), {}},
      // Characters.
      {"typing", units(U"aI3 "), {0x1E61, 0x1749, 0x0433, 0x3920}},
      {"CR, LF, DEL, BS, tab",
       units(U"\r\n\x7f\b\t"),
       {keys::enter, keys::enter, keys::backspace, keys::backspace, keys::tab}},
      {"Latin letter in the code page", units(U"\u00e9\u00a3"), {0x0082, 0x009C}},
      {"letter not in the code page", units(U"\u20ac"), {}},
      // ESC alone, ESC with a letter (Alt), ESC before other input.
      {"ESC", units(U"\x1b"), {keys::esc}},
      {"ESC x, ESC X", units(U"\x1bx\x1bX"), {keys::alt_x, keys::alt_x}},
      {"ESC r, ESC p, ESC 1",
       units(U"\x1br\x1bp\x1b"
             U"1"),
       {keys::alt_r, keys::alt_p, 0x7800}},
      {"ESC ESC", units(U"\x1b\x1b"), {keys::esc, keys::esc}},
      {"ESC then Enter", units(U"\x1b\r"), {keys::esc, keys::enter}},
      {"ESC then a decoded key", units(U"\x1b", {KEY_UP}), {keys::esc, keys::up}},
      // Sequences ncurses left undecoded.
      {"CSI arrows",
       units(U"\x1b[A\x1b[B\x1b[C\x1b[D"),
       {keys::up, keys::down, keys::right, keys::left}},
      {"SS3 arrows and F1-F4",
       units(U"\x1bOA\x1bOP\x1bOQ\x1bOR\x1bOS"),
       {keys::up, keys::f1, keys::f2, keys::f3, keys::f4}},
      {"editing keys",
       units(U"\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[1~\x1b[4~\x1b[H\x1b[F"),
       {keys::ins, keys::del, keys::page_up, keys::page_down, keys::home, keys::end, keys::home,
        keys::end}},
      {"F5-F10",
       units(U"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"),
       {keys::f5, keys::f6, keys::f7, keys::f8, keys::f9, keys::f10}},
      {"Linux console F1", units(U"\x1b[[A"), {keys::f1}},
      {"Shift-Tab", units(U"\x1b[Z"), {keys::shift_tab}},
      {"modifiers dropped", units(U"\x1b[1;5C\x1b[3;2~"), {keys::right, keys::del}},
      {"unknown sequence dropped whole", units(U"\x1b[99~a"), {0x1E61}},
      {"incomplete sequence dropped", units(U"\x1b[12"), {}},
      {"ESC [ alone is Alt-[", units(U"\x1b["), {0x1A00}},
      {"sequence then typing", units(U"\x1bOBx"), {keys::down, 0x2D78}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode_all(c.input), c.keys) << c.what;
  }
}

// Any button-1 press or click, even with Shift, becomes press, and buttons 4 and 5 become wheel
// events. Releases, other buttons, movement and an empty mask give no event. Row 24 and column 79
// are passed through unchanged.
TEST(KeyInput, MouseReportsKeepTheFirstButtonsPressesAndTheWheel) {
  using Action = MouseEvent::Action;
  struct Case {
    const char* what;
    mmask_t state;
    std::optional<Action> action;
  };
  const Case cases[] = {
      {"press", BUTTON1_PRESSED, Action::press},
      {"click", BUTTON1_CLICKED, Action::press},
      {"double click", BUTTON1_DOUBLE_CLICKED, Action::press},
      {"triple click", BUTTON1_TRIPLE_CLICKED, Action::press},
      {"press with Shift", BUTTON1_PRESSED | BUTTON_SHIFT, Action::press},
      {"wheel up", BUTTON4_PRESSED, Action::wheel_up},
      {"wheel down", BUTTON5_PRESSED, Action::wheel_down},
      {"release", BUTTON1_RELEASED, std::nullopt},
      {"middle button", BUTTON2_PRESSED, std::nullopt},
      {"right button", BUTTON3_PRESSED, std::nullopt},
      {"movement", REPORT_MOUSE_POSITION, std::nullopt},
      {"nothing", 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<MouseEvent> event = mouse_event_for(c.state, 24, 79);
    if (!c.action) {
      EXPECT_FALSE(event);
      continue;
    }
    EXPECT_EQ(event, (MouseEvent{*c.action, 24, 79}));
  }
}

// Named keys show their name, Alt letters show "Alt-" with the upper-case letter, typed characters
// are quoted, and any other code is shown as four-digit hex.
TEST(Keys, NamesForMessages) {
  EXPECT_EQ(key_name(keys::enter), "Enter");
  EXPECT_EQ(key_name(keys::alt_x), "Alt-X");
  EXPECT_EQ(key_name(0x1E61), "'a'");
  EXPECT_EQ(key_name(0x4C35), "0x4C35");
}

}  // namespace
}  // namespace ventax::screen
