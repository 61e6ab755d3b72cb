/*
 * Turns what ncurses delivers into the program's PC keys. decode_key looks at the front of the
 * pending units and reports the key and how many units it used: mouse reports pass through,
 * function-key codes go through a lookup table, ASCII through key_for_char and other characters
 * through the code page 437 table. An ESC starts an escape sequence, measured by sequence_length
 * and looked up by key_for_escape_sequence, an Alt key, or a plain Esc.
 */
#include "screen/key_input.h"

#include <optional>
#include <string>
#include <utility>

#include "text/cp437.h"

#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace ventax::screen {

namespace {

constexpr std::uint32_t escape = 27;

// Searched in order by key_for_function_key; several codes give the same key, and a code not
// listed gives 0.
constexpr std::pair<int, Key> function_keys[] = {
    {KEY_UP, keys::up},
    {KEY_DOWN, keys::down},
    {KEY_LEFT, keys::left},
    {KEY_RIGHT, keys::right},
    {KEY_HOME, keys::home},
    {KEY_END, keys::end},
    {KEY_PPAGE, keys::page_up},
    {KEY_NPAGE, keys::page_down},
    {KEY_IC, keys::ins},
    {KEY_DC, keys::del},
    {KEY_BACKSPACE, keys::backspace},
    {KEY_ENTER, keys::enter},
    {KEY_BTAB, keys::shift_tab},
    {KEY_F(1), keys::f1},
    {KEY_F(2), keys::f2},
    {KEY_F(3), keys::f3},
    {KEY_F(4), keys::f4},
    {KEY_F(5), keys::f5},
    {KEY_F(6), keys::f6},
    {KEY_F(7), keys::f7},
    {KEY_F(8), keys::f8},
    {KEY_F(9), keys::f9},
    {KEY_F(10), keys::f10},
    {KEY_F(11), keys::f11},
    {KEY_F(12), keys::f12},
    // The keypad in its application mode.
    {KEY_A1, keys::home},
    {KEY_A3, keys::page_up},
    {KEY_B2, keys::centre},
    {KEY_C1, keys::end},
    {KEY_C3, keys::page_down},
    {KEY_LL, keys::end},
    // Shifted cursor keys: a PC reports them with the plain key's code.
    {KEY_SLEFT, keys::left},
    {KEY_SRIGHT, keys::right},
    {KEY_SR, keys::up},
    {KEY_SF, keys::down},
    {KEY_SHOME, keys::home},
    {KEY_SEND, keys::end},
    {KEY_SPREVIOUS, keys::page_up},
    {KEY_SNEXT, keys::page_down},
    {KEY_SIC, keys::ins},
    {KEY_SDC, keys::del},
};

// Sequences after ESC, as xterm, the Linux console, VT220s and their kin send them.
constexpr std::pair<std::string_view, Key> escape_sequences[] = {
    {"[A", keys::up},        {"[B", keys::down},     {"[C", keys::right},      {"[D", keys::left},
    {"[H", keys::home},      {"[F", keys::end},      {"[E", keys::centre},     {"[G", keys::centre},
    {"[Z", keys::shift_tab}, {"OA", keys::up},       {"OB", keys::down},       {"OC", keys::right},
    {"OD", keys::left},      {"OH", keys::home},     {"OF", keys::end},        {"OE", keys::centre},
    {"OM", keys::enter},     {"OP", keys::f1},       {"OQ", keys::f2},         {"OR", keys::f3},
    {"OS", keys::f4},        {"[1~", keys::home},    {"[2~", keys::ins},       {"[3~", keys::del},
    {"[4~", keys::end},      {"[5~", keys::page_up}, {"[6~", keys::page_down}, {"[7~", keys::home},
    {"[8~", keys::end},      {"[11~", keys::f1},     {"[12~", keys::f2},       {"[13~", keys::f3},
    {"[14~", keys::f4},      {"[15~", keys::f5},     {"[17~", keys::f6},       {"[18~", keys::f7},
    {"[19~", keys::f8},      {"[20~", keys::f9},     {"[21~", keys::f10},      {"[23~", keys::f11},
    {"[24~", keys::f12},     {"[[A", keys::f1},      {"[[B", keys::f2},        {"[[C", keys::f3},
    {"[[D", keys::f4},       {"[[E", keys::f5},
};

bool is_char(const TermInput& unit, std::uint32_t low, std::uint32_t high) {
  return !unit.function_key && unit.code >= low && unit.code <= high;
}

// The length of the escape sequence that starts at pending[1] (its '[' or 'O'), or 0 when it
// is not complete in what has arrived.
std::size_t sequence_length(std::span<const TermInput> pending) {
  // pending[0] is the ESC and pending[1] the '[' or 'O', so reading starts at index 2 and the
  // returned index equals the length counted from pending[1].
  std::size_t i = 2;
  if (pending[1].code == '[' && i < pending.size() && pending[i] == char_input('[')) {
    // The console's "[[" form takes exactly one more letter A-E; anything else there is reported
    // as not complete.
    return i + 1 < pending.size() && is_char(pending[i + 1], 'A', 'E') ? 3 : 0;  // "[[A"
  }
  while (i < pending.size() && is_char(pending[i], 0x20, 0x3F)) ++i;
  if (i < pending.size() && is_char(pending[i], 0x40, 0x7E)) return i;
  return 0;
}

}  // namespace

std::optional<MouseEvent> mouse_event_for(unsigned long button_state, int row, int col) {
  using Action = MouseEvent::Action;
  const auto state = static_cast<mmask_t>(button_state);
  std::optional<Action> action;
  // Button 1 is checked first, so a report that also carries a wheel bit counts as a press.
  if (state &
      (BUTTON1_PRESSED | BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED)) {
    action = Action::press;
  } else if (state & BUTTON4_PRESSED) {
    action = Action::wheel_up;
  } else if (state & BUTTON5_PRESSED) {
    action = Action::wheel_down;
  }
  if (!action) return std::nullopt;
  return MouseEvent{*action, row, col};
}

Key key_for_function_key(int curses_code) {
  for (auto [code, key] : function_keys) {
    if (code == curses_code) return key;
  }
  return 0;
}

Key key_for_escape_sequence(std::span<const TermInput> after_esc) {
  std::string text;
  for (const TermInput& unit : after_esc) {
    // A function key or non-ASCII character inside the sequence means no known key.
    if (unit.function_key || unit.code >= 0x80) return 0;
    text += static_cast<char>(unit.code);
  }
  // Shift, Alt and Ctrl come as ";N" before the final character ("[1;5A", "[3;2~"): a PC gives
  // the plain key's code for its cursor keys, so the modifier is dropped.
  if (std::size_t semicolon = text.find(';'); semicolon != std::string::npos && text.size() > 1) {
    // Removes from the ';' up to the final character: "[1;5A" becomes "[1A" and then, below, "[A";
    // "[3;2~" becomes "[3~" and keeps its parameter.
    text.erase(semicolon, text.size() - 1 - semicolon);
    if (text.size() == 3 && text[1] == '1' && text[2] != '~') text.erase(1, 1);
  }
  for (auto [sequence, key] : escape_sequences) {
    if (sequence == text) return key;
  }
  return 0;
}

DecodedKey decode_key(std::span<const TermInput> pending) {
  if (pending.empty()) return {0, 0};
  const TermInput& first = pending[0];
  // A mouse report the program ignores carries no event, so it decodes to key 0 with one unit used
  // and is dropped.
  if (first.function_key && first.code == KEY_MOUSE) return {0, 1, first.mouse};
  if (first.function_key) return {key_for_function_key(static_cast<int>(first.code)), 1};
  if (first.code != escape) {
    if (first.code < 0x80) return {key_for_char(static_cast<std::uint8_t>(first.code)), 1};
    std::optional<std::uint8_t> byte = text::unicode_to_cp437(first.code);
    // A character with no code page 437 byte gives key 0 and is dropped.
    return {byte ? static_cast<Key>(*byte) : Key{0}, 1};
  }
  // Only the ESC is used; what follows is decoded by the next call.
  if (pending.size() == 1 || pending[1].function_key || pending[1].code == escape) {
    return {keys::esc, 1};
  }
  std::uint32_t next = pending[1].code;
  if ((next == '[' || next == 'O') && pending.size() > 2) {
    std::size_t end = sequence_length(pending);
    // An incomplete or malformed sequence uses up everything pending.
    if (end == 0) return {0, pending.size()};  // a broken sequence: drop what came
    // The ESC is counted in `used` though not passed to the lookup; a complete but unknown
    // sequence is still used up, giving key 0.
    return {key_for_escape_sequence(pending.subspan(1, end)), end + 1};
  }
  Key alt = next < 0x80 ? alt_key(static_cast<std::uint8_t>(next)) : Key{0};
  if (alt != 0) return {alt, 2};
  // An ESC followed by a character with no Alt key is a plain Esc; the character stays for the
  // next call.
  return {keys::esc, 1};
}

}  // namespace ventax::screen
