// What a reader needs of a catalog's title line as a compressed catalog stores it (its password
// shifted), gathered part by part in a few bytes however long the line is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ventax::catalog {

class StoredTitleLine {
 public:
  // The next part of the stored line, in order (its line end may come with the last part).
  void feed(std::string_view part);

  // True when the line holds a '|': the catalog is protected, even by an empty password.
  bool protected_by_password() const { return seen_bar_; }

  // A stored title line of a few dozen bytes that a password check (shift removed, then
  // split_title_line) reads exactly as it reads the whole line: the same verdict for every
  // answer of up to 64 characters. Empty when the line holds no '|'. The title is left out.
  std::string check_form() const;

 private:
  void take_password_byte(char plain);

  std::uint64_t position_ = 0;  // bytes of the line fed so far
  bool seen_bar_ = false;
  bool password_ended_ = false;  // a CR or LF ended it
  std::string password_;         // outer blanks removed, at most kept_password bytes
  std::uint64_t pending_blanks_ = 0;
  bool password_too_long_ = false;
};

}  // namespace ventax::catalog
