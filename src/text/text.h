// Text and file-name helpers shared by every command.
//
// Texts are byte strings in code page 437. A blank is the space character (32) only.
// Every helper works on whole std::string values and never writes past them.
#pragma once

#include <string>
#include <string_view>

namespace ventax::text {

inline constexpr char blank = ' ';

// Which blanks trim_blanks removes.
enum TrimMode : int { trim_leading = 1, trim_trailing = 2, trim_both = 3 };

// Removes blanks in place: leading ones, trailing ones, or both (trailing first).
// A text of blanks only becomes empty.
void trim_blanks(std::string& text, int mode);

// The clean-up applied to texts taken from lines and typed fields: every CR, LF and form feed
// becomes a blank; the text then ends at its first control byte (0 to 31 or 127); outer blanks
// are removed. Bytes 128 to 255 are letters and symbols of code page 437 and are kept.
// Never lengthens the text.
void clean_text(std::string& text);

// The letters A to Z folded onto a to z, or a to z onto A to Z; every other byte unchanged.
constexpr char to_lower_ascii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char to_upper_ascii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// A path cut after its last '/': the directory part with that '/' (empty when there is none)
// and the last component.
struct PathParts {
  std::string directory;
  std::string name;
};
PathParts split_path(std::string_view path);

// Compares bytes as unsigned values, folding only the letters A to Z onto a to z.
// Negative, zero or positive like strcmp; a prefix sorts before the longer text.
int compare_ignore_case(std::string_view a, std::string_view b);
bool equals_ignore_case(std::string_view a, std::string_view b);

// Cuts the name in place at the first '.' of its last path component (after the last '/');
// a name without such a '.' stays whole.
void strip_extension(std::string& name);

// The characters after the first '.' of the last path component, at most three; empty
// when that component has no '.'.
std::string get_extension(std::string_view name);

// A decimal integer read as atoi reads it (leading blanks and tabs skipped, an optional sign,
// digits up to the first other byte); 0 when there are no digits. Values beyond the range of
// int are held at its limits.
int leading_integer(std::string_view text);

// A decimal integer read as atoi reads it (leading blanks and tabs skipped, an optional sign,
// digits up to the first other byte); a result of 0, or a text without digits, gives -1.
// Values beyond the range of int are held at its limits.
int number_or_none(std::string_view text);

}  // namespace ventax::text
