// Key codes as the program compares them: 16-bit PC keyboard codes, scan code * 256 +
// character code. Printable characters carry the scan code of their key on a US keyboard
// ('a' is 0x1E61, ' ' is 0x3920); function and cursor keys have character code 0; Alt with a
// letter gives the letter's scan code * 256.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ventax::screen {

using Key = std::uint16_t;

namespace keys {
inline constexpr Key enter = 0x1C0D;
inline constexpr Key esc = 0x011B;
inline constexpr Key backspace = 0x0E08;
inline constexpr Key tab = 0x0F09;
inline constexpr Key shift_tab = 0x0F00;
inline constexpr Key f1 = 0x3B00;
inline constexpr Key f2 = 0x3C00;
inline constexpr Key f3 = 0x3D00;
inline constexpr Key f4 = 0x3E00;
inline constexpr Key f5 = 0x3F00;
inline constexpr Key f6 = 0x4000;
inline constexpr Key f7 = 0x4100;
inline constexpr Key f8 = 0x4200;
inline constexpr Key f9 = 0x4300;
inline constexpr Key f10 = 0x4400;
inline constexpr Key f11 = 0x8500;
inline constexpr Key f12 = 0x8600;
inline constexpr Key home = 0x4700;
inline constexpr Key up = 0x4800;
inline constexpr Key page_up = 0x4900;
inline constexpr Key left = 0x4B00;
inline constexpr Key centre = 0x4C00;  // keypad 5
inline constexpr Key right = 0x4D00;
inline constexpr Key end = 0x4F00;
inline constexpr Key down = 0x5000;
inline constexpr Key page_down = 0x5100;
inline constexpr Key ins = 0x5200;
inline constexpr Key del = 0x5300;
inline constexpr Key alt_p = 0x1900;
inline constexpr Key alt_r = 0x1300;
inline constexpr Key alt_x = 0x2D00;
}  // namespace keys

inline constexpr std::uint8_t char_code(Key key) { return key & 0xFF; }

// Character codes that many places compare on their own, whatever the scan code.
namespace chars {
inline constexpr std::uint8_t backspace = 8;
inline constexpr std::uint8_t tab = 9;
inline constexpr std::uint8_t enter = 13;
inline constexpr std::uint8_t esc = 27;
}  // namespace chars

// The key that types a character: printable ASCII and the control characters a keyboard gives
// (13 Enter, 9 Tab, 8 Backspace, 27 Esc, 1-26 Ctrl with a letter, e.g. Ctrl-X 0x2D18) with their
// scan codes. Bytes 128-255 come with scan code 0, as typed on the keypad with Alt. 0 for none.
Key key_for_char(std::uint8_t character);

// Alt held with a letter (either case), a digit, '-' or '=', or one of the punctuation keys
// [ ] ; ' ` \ , . / : the PC code (Alt-X 0x2D00, Alt-1 0x7800, Alt-- 0x8200). 0 for none.
Key alt_key(std::uint8_t character);

// The keys that type a text, one per byte (scripted input in tests).
std::vector<Key> keys_for_text(std::string_view text);

// A readable name ("Enter", "Alt-X", "'a'", "0x4C00"), for messages.
std::string key_name(Key key);

}  // namespace ventax::screen
