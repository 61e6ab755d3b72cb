#include "screen/keys.h"

#include <cstdio>
#include <utility>

#include "text/text.h"

namespace ventax::screen {

namespace {

// The scan code of the key that types each printable ASCII character (32 to 126) on a US
// keyboard; shifted characters share their key's code.
constexpr std::uint8_t printable_scan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  // space ! " # $ % & '
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ( ) * + , - . /
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 0 1 2 3 4 5 6 7
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 8 9 : ; < = > ?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ A B C D E F G
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // H I J K L M N O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // P Q R S T U V W
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // X Y Z [ \ ] ^ _
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // ` a b c d e f g
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // h i j k l m n o
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // p q r s t u v w
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // x y z { | } ~
};

constexpr Key with_scan(std::uint8_t scan, std::uint8_t character) {
  return static_cast<Key>(scan << 8 | character);
}

constexpr std::pair<Key, const char*> key_names[] = {
    {keys::enter, "Enter"},
    {keys::esc, "Esc"},
    {keys::backspace, "Backspace"},
    {keys::tab, "Tab"},
    {keys::shift_tab, "Shift-Tab"},
    {keys::f1, "F1"},
    {keys::f2, "F2"},
    {keys::f3, "F3"},
    {keys::f4, "F4"},
    {keys::f5, "F5"},
    {keys::f6, "F6"},
    {keys::f7, "F7"},
    {keys::f8, "F8"},
    {keys::f9, "F9"},
    {keys::f10, "F10"},
    {keys::f11, "F11"},
    {keys::f12, "F12"},
    {keys::home, "Home"},
    {keys::up, "Up"},
    {keys::page_up, "PgUp"},
    {keys::left, "Left"},
    {keys::centre, "Centre"},
    {keys::right, "Right"},
    {keys::end, "End"},
    {keys::down, "Down"},
    {keys::page_down, "PgDn"},
    {keys::ins, "Ins"},
    {keys::del, "Del"},
};

}  // namespace

Key key_for_char(std::uint8_t character) {
  switch (character) {
    case '\r':
    case '\n': return keys::enter;
    case '\t': return keys::tab;
    case 8:
    case 127: return keys::backspace;
    case 27: return keys::esc;
    case 0: return with_scan(0x03, 0);    // Ctrl-@
    case 28: return with_scan(0x2B, 28);  // Ctrl-backslash
    case 29: return with_scan(0x1B, 29);  // Ctrl-]
    case 30: return with_scan(0x07, 30);  // Ctrl-^
    case 31: return with_scan(0x0C, 31);  // Ctrl-_
    default: break;
  }
  if (character < 27) return with_scan(printable_scan['a' - 32 + character - 1], character);
  if (character < 127) return with_scan(printable_scan[character - 32], character);
  return character;  // 128-255: scan code 0
}

Key alt_key(std::uint8_t character) {
  character = static_cast<std::uint8_t>(text::to_lower_ascii(static_cast<char>(character)));
  if (character >= 'a' && character <= 'z') return with_scan(printable_scan[character - 32], 0);
  if (character >= '1' && character <= '9') return with_scan(0x78 + (character - '1'), 0);
  switch (character) {
    case '0': return with_scan(0x81, 0);
    case '-': return with_scan(0x82, 0);
    case '=': return with_scan(0x83, 0);
    case '[':
    case ']':
    case ';':
    case '\'':
    case '`':
    case '\\':
    case ',':
    case '.':
    case '/': return with_scan(printable_scan[character - 32], 0);
    default: return 0;
  }
}

std::vector<Key> keys_for_text(std::string_view text) {
  std::vector<Key> out;
  for (char c : text) out.push_back(key_for_char(static_cast<std::uint8_t>(c)));
  return out;
}

std::string key_name(Key key) {
  for (auto [code, name] : key_names) {
    if (code == key) return name;
  }
  char buffer[16];
  std::uint8_t c = char_code(key);
  if (c == 0) {
    for (char letter = 'a'; letter <= 'z'; ++letter) {
      if (alt_key(static_cast<std::uint8_t>(letter)) == key) {
        std::snprintf(buffer, sizeof buffer, "Alt-%c", letter - 32);
        return buffer;
      }
    }
  } else if (c >= 32 && c < 127 && key == key_for_char(c)) {
    std::snprintf(buffer, sizeof buffer, "'%c'", c);
    return buffer;
  }
  std::snprintf(buffer, sizeof buffer, "0x%04X", key);
  return buffer;
}

}  // namespace ventax::screen
