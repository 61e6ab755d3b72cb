/*
 * Maps the 256 bytes of code page 437 to Unicode glyphs and back, and to ASCII or VT100
 * line-drawing look-alikes for terminals without Unicode. Three tables indexed by the byte drive
 * everything: unicode_of gives the glyph, ascii_of the look-alike letter, and line_drawing_of
 * marks with 'L' the look-alikes that belong to the line-drawing set. The reverse mapping scans
 * unicode_of, and cp437_text_byte caches that scan in a table built on first use.
 */
#include "text/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ventax::text {

namespace {

// The glyph of every byte, sixteen to a row.
constexpr std::array<char16_t, 256> unicode_of = {
    u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
    u' ',      u'!',      u'"',      u'#',      u'$',      u'%',      u'&',      u'\'',
    u'(',      u')',      u'*',      u'+',      u',',      u'-',      u'.',      u'/',
    u'0',      u'1',      u'2',      u'3',      u'4',      u'5',      u'6',      u'7',
    u'8',      u'9',      u':',      u';',      u'<',      u'=',      u'>',      u'?',
    u'@',      u'A',      u'B',      u'C',      u'D',      u'E',      u'F',      u'G',
    u'H',      u'I',      u'J',      u'K',      u'L',      u'M',      u'N',      u'O',
    u'P',      u'Q',      u'R',      u'S',      u'T',      u'U',      u'V',      u'W',
    u'X',      u'Y',      u'Z',      u'[',      u'\\',     u']',      u'^',      u'_',
    u'`',      u'a',      u'b',      u'c',      u'd',      u'e',      u'f',      u'g',
    u'h',      u'i',      u'j',      u'k',      u'l',      u'm',      u'n',      u'o',
    u'p',      u'q',      u'r',      u's',      u't',      u'u',      u'v',      u'w',
    u'x',      u'y',      u'z',      u'{',      u'|',      u'}',      u'~',      u'\u2302',
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0',
};

// Look-alikes without Unicode, sixteen to a row. Where the second table has an 'L', the
// character is a letter of the VT100 line-drawing set (l k m j corners, q x lines, t u v w tees,
// n cross, a shade, 0 block, + , - . arrows, ~ bullet, f degree, g plus-minus, y z less/greater
// or equal, { pi, } pound, ` diamond).
constexpr char ascii_of[] =
    " @@*`**~#oo*****"
    "+,|!PS_|-.+,L-^v"
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?"
    "@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmno"
    "pqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUc}YPf"
    "aiounNao?--%%!<>"
    "aaaxuuukkuxkjjjk"
    "mvwtqnttmlvwtqnv"
    "vwwmmllnnjl00000"
    "aBG{SsutFOOd8oen"
    "=gzy()/~f~.vn2# ";
// Parallel to ascii_of: an 'L' at a byte's position means the letter there in ascii_of is a
// line-drawing letter, and a blank means it is plain ASCII.
constexpr char line_drawing_of[] =
    "    L  L        "
    "LL      LLLL    "
    "                "
    "                "
    "                "
    "                "
    "                "
    "                "
    "                "
    "             L  "
    "                "
    "LLLLLLLLLLLLLLLL"
    "LLLLLLLLLLLLLLLL"
    "LLLLLLLLLLLLLLLL"
    "   L            "
    " LLL    LL      ";

// Each table is 16 rows of 16 characters plus the literal's terminating NUL, so a row of the wrong
// length fails the build.
static_assert(sizeof(ascii_of) == 257 && sizeof(line_drawing_of) == 257);
static_assert(unicode_of[127] == u'\u2302' && unicode_of[255] == u'\u00A0');

// Reads one UTF-8 character at text[pos], advancing pos; a malformed sequence gives nothing and
// skips one byte.
std::optional<char32_t> next_utf8(std::string_view text, std::size_t& pos) {
  // Precondition: pos < text.size(). pos moves past the lead byte before any check, so every
  // failed read skips exactly that byte and the caller resumes at the next one.
  auto byte = static_cast<unsigned char>(text[pos++]);
  if (byte < 0x80) return byte;
  // Continuation bytes needed: C0-DF one, E0-EF two, F0 and up three. A continuation byte 80-BF in
  // lead position gives -1, and F8 and up are rejected on the next line.
  int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : -1;
  if (extra < 0 || byte >= 0xF8 || pos + extra > text.size()) return std::nullopt;
  // The mask keeps the lead byte's payload bits, 0x1F, 0x0F or 0x07. Example: C3 A9 gives 0xC3 &
  // 0x1F = 3, then (3 << 6) | 0x29 = U+00E9.
  char32_t c = byte & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    auto follow = static_cast<unsigned char>(text[pos + i]);
    // A byte not of the form 10xxxxxx ends the read; since pos is only past the lead, that byte is
    // read again as a lead.
    if ((follow & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (follow & 0x3F);
  }
  pos += extra;
  return c;
}

}  // namespace

// Writes the shortest UTF-8 form for c's range. Example: U+00E9 is below 0x800, so it becomes 0xC0
// | 3 = C3 and 0x80 | 0x29 = A9, the inverse of next_utf8.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t cp437_to_unicode(std::uint8_t byte) { return unicode_of[byte]; }

std::optional<std::uint8_t> unicode_to_cp437(char32_t character) {
  // Printable ASCII maps to itself and NUL to 0 before any scan, so the blank, which bytes 0 and
  // 32 both show, always comes back as 32.
  if (character >= 32 && character < 127) return static_cast<std::uint8_t>(character);
  if (character == 0) return 0;
  // Greek letters that fonts often draw for the code page's look-alikes.
  static constexpr std::pair<char32_t, std::uint8_t> aliases[] = {
      {U'\u03B2', 0xE1}, {U'\u03BC', 0xE6}, {U'\u2211', 0xE4}, {U'\u2126', 0xEA}};
  for (auto [alias, byte] : aliases) {
    if (alias == character) return byte;
  }
  // Linear scan from byte 1; if two bytes shared a glyph, the lowest one would be returned.
  for (int byte = 1; byte < 256; ++byte) {
    if (byte != 32 && unicode_of[byte] == character) return static_cast<std::uint8_t>(byte);
  }
  return std::nullopt;
}

std::optional<std::uint8_t> cp437_text_byte(char32_t character) {
  // Every glyph of the bytes 128 to 255 lies below U+2600.
  constexpr char32_t first = 0x80;
  constexpr char32_t end = 0x2600;
  // Built on the first call by asking unicode_to_cp437 about every character from U+0080 to
  // U+25FF; the language runs this initializer once even if first calls overlap. Only answers of
  // 0x80 or more are kept, so 0 in a slot can mean no byte. The aliases land here too, since they
  // go through the same function.
  static const std::array<std::uint8_t, end - first> table = [] {
    std::array<std::uint8_t, end - first> bytes{};
    for (char32_t c = first; c < end; ++c) {
      const std::optional<std::uint8_t> byte = unicode_to_cp437(c);
      if (byte && *byte >= 0x80) bytes[c - first] = *byte;
    }
    return bytes;
  }();
  // Characters outside the range, ASCII included, have no text byte here; inside it the answer is
  // one array index.
  if (character < first || character >= end || table[character - first] == 0) return std::nullopt;
  return table[character - first];
}

std::string to_cp437(std::string_view utf8) {
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    std::optional<char32_t> c = next_utf8(utf8, pos);
    // Each pass appends exactly one byte: the character's byte, or '?' when the read failed or
    // code page 437 has no byte for it.
    std::optional<std::uint8_t> byte = c ? unicode_to_cp437(*c) : std::nullopt;
    out += static_cast<char>(byte.value_or('?'));
  }
  return out;
}

std::string to_utf8(std::string_view cp437) {
  std::string out;
  // Every glyph in unicode_of fits a char16_t, so each input byte becomes one to three UTF-8
  // bytes.
  for (char c : cp437) append_utf8(out, cp437_to_unicode(static_cast<std::uint8_t>(c)));
  return out;
}

AsciiGlyph cp437_to_ascii(std::uint8_t byte) {
  char c = ascii_of[byte];
  if (line_drawing_of[byte] != 'L') return {c, false, c};
  // The stand-ins of the line-drawing letters used above.
  static constexpr std::string_view letters = "lkmjtuvwnqxa0+,-.~fgyz{}`";
  static constexpr std::string_view plain = "+++++++++-|##><^vo'#<>*f+";
  static_assert(letters.size() == plain.size());
  std::size_t at = letters.find(c);
  return {c, true, at == std::string_view::npos ? '?' : plain[at]};
}

}  // namespace ventax::text
