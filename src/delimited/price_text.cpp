#include "delimited/price_text.h"

#include <algorithm>
#include <array>

namespace ventax::delimited {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

void trim_blanks(std::string_view& text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
}

// '$', the code page 437 cent, pound, yen, peseta and florin signs, and the UTF-8 euro, pound
// and yen signs.
constexpr std::array<std::string_view, 9> currency_signs = {
    "$", "\x9B", "\x9C", "\x9D", "\x9E", "\x9F", "\xE2\x82\xAC", "\xC2\xA3", "\xC2\xA5"};

// Takes one currency sign off the front or the back, and the blanks next to it.
void strip_currency_sign(std::string_view& text) {
  for (const std::string_view sign : currency_signs) {
    if (text.starts_with(sign)) {
      text.remove_prefix(sign.size());
      trim_blanks(text);
      return;
    }
    if (text.ends_with(sign)) {
      text.remove_suffix(sign.size());
      trim_blanks(text);
      return;
    }
  }
}

// Digits grouped in threes after a first group of one to three digits: "1,249,000" with the
// separator ','. The digits, or nullopt.
std::optional<std::string> grouped_digits(std::string_view text, char separator) {
  std::string digits;
  std::size_t group = 0;
  bool first_group = true;
  for (const char c : text) {
    if (c == separator) {
      if (group == 0 || group > 3 || (!first_group && group != 3)) return std::nullopt;
      first_group = false;
      group = 0;
    } else if (is_digit(c)) {
      digits += c;
      ++group;
    } else {
      return std::nullopt;
    }
  }
  if (group == 0 || (!first_group && group != 3)) return std::nullopt;
  return digits;
}

bool all_digits(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, is_digit);
}

std::string without_leading_zeros(std::string digits) {
  const std::size_t first = digits.find_first_not_of('0');
  digits.erase(0, first == std::string::npos ? digits.size() - 1 : first);
  return digits;
}

}  // namespace

std::optional<PriceAmount> read_price(std::string_view text) {
  trim_blanks(text);
  strip_currency_sign(text);
  if (text.empty() || !is_digit(text.front()) || !is_digit(text.back())) return std::nullopt;
  const std::size_t last = text.find_last_of(".,");
  if (last == std::string_view::npos) {
    if (!all_digits(text)) return std::nullopt;
    return PriceAmount{without_leading_zeros(std::string(text)), ""};
  }
  const char kind = text[last];
  const char other = kind == '.' ? ',' : '.';
  const std::string_view before = text.substr(0, last);
  const std::string_view after = text.substr(last + 1);
  const bool both_kinds = before.find(other) != std::string_view::npos;
  const bool kind_repeated = before.find(kind) != std::string_view::npos;
  if (both_kinds) {
    // The later separator is the decimal point, the other one groups.
    if (kind_repeated || !all_digits(after)) return std::nullopt;
    std::optional<std::string> whole = grouped_digits(before, other);
    if (!whole) return std::nullopt;
    return PriceAmount{without_leading_zeros(*whole), std::string(after)};
  }
  const bool groups = kind_repeated || (after.size() == 3 && all_digits(before) &&
                                        before.size() <= 3 && before.front() != '0');
  if (groups) {
    std::optional<std::string> whole = grouped_digits(text, kind);
    if (!whole) return std::nullopt;
    return PriceAmount{without_leading_zeros(*whole), ""};
  }
  if (!all_digits(before) || !all_digits(after)) return std::nullopt;
  return PriceAmount{without_leading_zeros(std::string(before)), std::string(after)};
}

std::string plain_number(const PriceAmount& amount) {
  if (amount.fraction.empty()) return amount.whole;
  return amount.whole + "." + amount.fraction;
}

}  // namespace ventax::delimited
