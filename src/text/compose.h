// Canonical composition (Unicode normal form C) as far as code page 437 reaches: a letter
// followed by a combining accent ("e" + U+0300, as macOS and many web forms write it) is the
// one character the code page holds ("è"), and the few characters whose normal form is another
// one (U+212B ANGSTROM SIGN is "Å") are that one. Compositions whose result the code page lacks
// are not made: the accent then stays a character of its own.
#pragma once

#include <cstdint>
#include <optional>

namespace ventax::text {

// The character that `base` followed by the combining `mark` composes to, when code page 437
// holds it; nothing otherwise.
std::optional<char32_t> compose_pair(char32_t base, char32_t mark);

// The normal form of a single character whose normal form is a character of code page 437 or
// ASCII; every other character unchanged.
char32_t canonical_single(char32_t character);

// Whether a UTF-8 lead byte may start a combining mark that compose_pair takes (U+0300 to
// U+033F): a reader looks past an ASCII letter only when this byte follows it.
constexpr bool may_start_mark(std::uint8_t lead) { return lead == 0xCC; }

}  // namespace ventax::text
