// The plain look-alikes that typographic characters from word processors and web pages become
// on their way into code page 437, which has none of them: curly quotation marks and primes
// become '\'' or '"', the dashes and the minus sign '-', the ellipsis "...", the angle quotes
// '<' and '>', and the blanks of other widths one blank. (The no-break space has a form of its
// own, byte 255, and is no look-alike.)
#pragma once

#include <string_view>

namespace ventax::text {

// The look-alike of a character, or empty when it has none.
std::string_view look_alike(char32_t character);

}  // namespace ventax::text
