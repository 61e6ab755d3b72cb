/*
 * Sets LC_CTYPE from the environment, then compares the resulting codeset name with "UTF-8".
 */
#include "program/locale.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace ventax::program {

void adopt_user_locale() { std::setlocale(LC_CTYPE, ""); }

bool utf8_locale() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace ventax::program
