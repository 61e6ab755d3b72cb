#include "catalog/title_line.h"

#include "catalog/source_text.h"
#include "text/text.h"

namespace ventax::catalog {

namespace {

// Passwords are kept up to this length; a longer one is only known to be longer.
constexpr std::size_t kept_password = 64;

}  // namespace

void StoredTitleLine::feed(std::string_view part) {
  for (const char stored : part) {
    const std::uint64_t position = position_++;
    if (!seen_bar_) {
      seen_bar_ = stored == '|';
      continue;
    }
    if (password_ended_ || stored == '\r' || stored == '\n') {
      password_ended_ = true;
      continue;
    }
    // Only the first bytes of the line were shifted.
    const char plain = position < shifted_title_bytes
                           ? static_cast<char>(static_cast<std::uint8_t>(stored) - password_shift)
                           : stored;
    if (plain == '\r' || plain == '\n') {
      password_ended_ = true;
      continue;
    }
    take_password_byte(plain);
  }
}

void StoredTitleLine::take_password_byte(char plain) {
  if (plain == text::blank) {
    if (!password_.empty()) ++pending_blanks_;
    return;
  }
  if (password_too_long_) return;
  if (password_.size() + pending_blanks_ + 1 > kept_password) {
    password_too_long_ = true;
    return;
  }
  password_.append(static_cast<std::size_t>(pending_blanks_), text::blank);
  pending_blanks_ = 0;
  password_ += plain;
}

std::string StoredTitleLine::check_form() const {
  if (!seen_bar_) return {};
  // The '|' stands at the last shifted position, so the password after it is stored as it is.
  std::string line(shifted_title_bytes - 1, text::blank);
  line += '|';
  line += password_too_long_ ? std::string(kept_password + 1, '?') : password_;
  return line;
}

}  // namespace ventax::catalog
