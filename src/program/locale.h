// The user's locale, as far as the program cares: whether people read and type UTF-8. Stored
// texts stay code page 437 bytes; where they meet a person in a UTF-8 locale they are
// translated.
#pragma once

namespace ventax::program {

// Takes the character set of the user's locale (LC_ALL, LC_CTYPE, LANG); start-up calls it
// once, before the arguments are read.
void adopt_user_locale();

// True when the locale's character set is UTF-8.
bool utf8_locale();

}  // namespace ventax::program
