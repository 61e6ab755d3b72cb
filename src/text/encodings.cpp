/*
 * Writes stored code page 437 text out in UTF-8, Latin-1 or Windows-1252, and reads single bytes
 * of the two 8-bit sets back. For each target, make_forms turns the glyph of every high byte into
 * that encoding's bytes, and forms_of keeps those tables for the life of the program.
 * append_encoded copies ASCII runs as they stand and looks each high byte up, while encoding_named
 * and encoding_names read one shared name list.
 */
#include "text/encodings.h"

#include <array>
#include <cstring>

#include "text/cp437.h"
#include "text/text.h"

namespace ventax::text {

namespace {

// Windows-1252 bytes 128 to 159, the characters it puts where Latin-1 has control codes (0 for
// the five bytes it leaves undefined).
constexpr std::array<char32_t, 32> windows1252_high = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::optional<std::uint8_t> to_8bit(char32_t character, Encoding encoding) {
  // U+00A0 to U+00FF is one byte equal to the code point in both 8-bit sets; Windows-1252 also
  // reaches windows1252_high by reverse search, where the zero check keeps its undefined slots
  // from matching.
  if (character >= 0xA0 && character <= 0xFF) return static_cast<std::uint8_t>(character);
  if (encoding == Encoding::windows1252) {
    for (std::size_t k = 0; k < windows1252_high.size(); ++k) {
      if (windows1252_high[k] != 0 && windows1252_high[k] == character) {
        return static_cast<std::uint8_t>(0x80 + k);
      }
    }
  }
  return std::nullopt;
}

// The form of each byte 128 to 255 in an encoding: its bytes, empty when it has none.
struct HighForms {
  std::array<std::string, 128> forms;
};

HighForms make_forms(Encoding encoding) {
  HighForms table;
  for (int byte = 128; byte < 256; ++byte) {
    const char32_t character = cp437_to_unicode(static_cast<std::uint8_t>(byte));
    std::string& form = table.forms[static_cast<std::size_t>(byte - 128)];
    // The UTF-8 form is never empty; an 8-bit form stays empty when the glyph lies outside that
    // set, and that empty form is what makes append_encoded stop.
    if (encoding == Encoding::utf8) {
      append_utf8(form, character);
    } else if (auto converted = to_8bit(character, encoding)) {
      form.assign(1, static_cast<char>(*converted));
    }
  }
  return table;
}

const HighForms& forms_of(Encoding encoding) {
  // All three tables are built together on the first call, whatever encoding it asks for; cp437
  // falls to the default and gets the UTF-8 table.
  static const HighForms utf8 = make_forms(Encoding::utf8);
  static const HighForms latin1 = make_forms(Encoding::latin1);
  static const HighForms windows1252 = make_forms(Encoding::windows1252);
  switch (encoding) {
    case Encoding::latin1: return latin1;
    case Encoding::windows1252: return windows1252;
    default: return utf8;
  }
}

}  // namespace

namespace {

struct EncodingName {
  std::string_view name;
  Encoding encoding;
};

// All names are lower case, and encoding_names returns them in this order.
constexpr EncodingName encoding_names_[] = {
    {"utf-8", Encoding::utf8},         {"utf8", Encoding::utf8},
    {"cp437", Encoding::cp437},        {"ibm437", Encoding::cp437},
    {"latin1", Encoding::latin1},      {"latin-1", Encoding::latin1},
    {"iso-8859-1", Encoding::latin1},  {"windows-1252", Encoding::windows1252},
    {"cp1252", Encoding::windows1252},
};

}  // namespace

std::optional<Encoding> encoding_named(std::string_view name) {
  for (const EncodingName& entry : encoding_names_) {
    if (equals_ignore_case(name, entry.name)) return entry.encoding;
  }
  return std::nullopt;
}

std::vector<std::string_view> encoding_names() {
  std::vector<std::string_view> names;
  for (const EncodingName& entry : encoding_names_) names.push_back(entry.name);
  return names;
}

std::size_t append_encoded(std::string& out, std::string_view cp437, Encoding encoding) {
  if (encoding == Encoding::cp437) {
    out += cp437;
    return std::string_view::npos;
  }
  const HighForms& table = forms_of(encoding);
  std::size_t i = 0;
  while (i < cp437.size()) {
    std::size_t run = i;
    // ASCII runs, eight bytes at a time.
    while (run + 8 <= cp437.size()) {
      // memcpy into a 64-bit word has no alignment requirement; if any of the eight bytes has its
      // top bit set, the byte loop below finds which one.
      std::uint64_t word;
      std::memcpy(&word, cp437.data() + run, 8);
      if ((word & 0x8080808080808080ull) != 0) break;
      run += 8;
    }
    while (run < cp437.size() && static_cast<unsigned char>(cp437[run]) < 128) ++run;
    out.append(cp437.data() + i, run - i);
    if (run == cp437.size()) break;
    const std::string& form = table.forms[static_cast<unsigned char>(cp437[run]) - 128u];
    // Stops at the first byte with no form: "ab" followed by such a byte appends "ab" and returns
    // 2.
    if (form.empty()) return run;
    out += form;
    i = run + 1;
  }
  return std::string_view::npos;
}

char32_t decode_8bit(std::uint8_t byte, Encoding encoding) {
  if (encoding == Encoding::windows1252 && byte >= 0x80 && byte < 0xA0) {
    // 0 for the five undefined bytes; any other byte, in any encoding, is returned as its own
    // value.
    return windows1252_high[byte - 0x80];
  }
  return byte;
}

}  // namespace ventax::text
