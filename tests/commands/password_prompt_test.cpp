/*
 * Tests stored_password, which takes the text after the first '|' of a stored title line and
 * unshifts it into the password, and password_matches, which compares a typed answer with that
 * password. Each test walks a table of cases and names the failing one in its message.
 */
#include "commands/password_prompt.h"

#include <gtest/gtest.h>

namespace ventax::commands {
namespace {

// Stored title lines hold the password shifted by 0xF0 ('s' is stored as 'c', 'e' as 'U', a
// blank as 0x10) within their first 79 bytes.
TEST(StoredPassword, UnshiftsThePasswordOfAProtectedTitle) {
  struct Case {
    const char* name;
    std::string stored;
    std::optional<std::string> password;
  };
  // In the last case the bar sits at index 76, so 'Q' and 'R' (indices 77 and 78) fall inside the
  // first 79 bytes and are unshifted, while 'c' and 'd' (79 and 80) are kept as they are.
  const Case cases[] = {
      {"no '|': not protected", "Lamps and Shades", std::nullopt},
      {"plain", "Lamps|cUSbUd", "secret"},
      {"outer blanks removed", "Lamps |\x10\x43U\x10", "Se"},
      {"line end not part of it", "Lamps|cUSbUd\r\n", "secret"},
      {"empty password", "Lamps|", ""},
      {"bytes past 79 stored as written", std::string(76, 'x') + "|QRcd", "abcd"},
  };
  for (const Case& c : cases) EXPECT_EQ(stored_password(c.stored), c.password) << c.name;
}

TEST(PasswordMatches, IgnoresOuterBlanksAndCaseOnly) {
  struct Case {
    const char* answer;
    const char* password;
    bool matches;
  };
  // Only spaces are trimmed: a leading tab or a blank inside the answer makes it fail, while
  // letter case never does.
  const Case cases[] = {
      {"secret", "secret", true},
      {"  SeCrEt ", "secret", true},
      {"SECRET", "Secret", true},
      {"secre", "secret", false},
      {"secrets", "secret", false},
      {"se cret", "secret", false},
      {"\tsecret", "secret", false},
      {"", "", true},
      {"   ", "", true},
      {"x", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(password_matches(c.answer, c.password), c.matches)
        << "'" << c.answer << "' against '" << c.password << "'";
  }
}

}  // namespace
}  // namespace ventax::commands
