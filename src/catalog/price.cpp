#include "catalog/price.h"

#include <algorithm>
#include <array>
#include <optional>

namespace ventax::catalog {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, is_digit);
}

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

// Takes a '+' or '-' off the front; true when there was one.
bool take_sign(std::string_view& text, bool& negative) {
  if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
  negative = text.front() == '-';
  text.remove_prefix(1);
  return true;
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

std::string without_leading_zeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return std::string(digits.substr(first == std::string_view::npos ? digits.size() - 1 : first));
}

PriceReading number(std::string_view whole, std::string_view fraction) {
  return {PriceKind::number, {false, without_leading_zeros(whole), std::string(fraction)}, {}};
}

const PriceReading not_a_number{};

// The number without its sign and currency sign.
PriceReading read_unsigned(std::string_view text) {
  if (text.size() > 1 && (text.front() == '.' || text.front() == ',')) {
    // A leading decimal point: ".99".
    return all_digits(text.substr(1)) ? number("0", text.substr(1)) : not_a_number;
  }
  if (text.empty() || !is_digit(text.front()) || !is_digit(text.back())) return not_a_number;
  const std::size_t last = text.find_last_of(".,");
  if (last == std::string_view::npos) return all_digits(text) ? number(text, "") : not_a_number;
  const char kind = text[last];
  const char other = kind == '.' ? ',' : '.';
  const std::string_view before = text.substr(0, last);
  const std::string_view after = text.substr(last + 1);
  const bool kind_repeated = before.find(kind) != std::string_view::npos;
  if (before.find(other) != std::string_view::npos) {
    // Both: the later separator is the decimal point, the other one groups.
    if (kind_repeated || !all_digits(after)) return not_a_number;
    const std::optional<std::string> whole = grouped_digits(before, other);
    return whole ? number(*whole, after) : not_a_number;
  }
  if (kind_repeated) {
    const std::optional<std::string> whole = grouped_digits(text, kind);
    return whole ? number(*whole, "") : not_a_number;
  }
  if (!all_digits(before) || !all_digits(after)) return not_a_number;
  PriceReading reading = number(before, after);
  if (after.size() == 3 && before.size() <= 3 && before.front() != '0') {
    reading.kind = PriceKind::ambiguous;
    reading.grouped = {false, without_leading_zeros(std::string(before) + std::string(after)), ""};
  }
  return reading;
}

}  // namespace

PriceReading read_price(std::string_view text) {
  trim_blanks(text);
  bool negative = false;
  const bool signed_first = take_sign(text, negative);
  strip_currency_sign(text);
  if (!signed_first) take_sign(text, negative);
  PriceReading reading = read_unsigned(text);
  reading.amount.negative = reading.grouped.negative = negative;
  if (reading.kind == PriceKind::not_a_number) return not_a_number;
  return reading;
}

std::string plain_number(const PriceAmount& amount) {
  std::string text = amount.negative ? "-" + amount.whole : amount.whole;
  if (!amount.fraction.empty()) text += "." + amount.fraction;
  return text;
}

double price_value(const PriceAmount& amount) {
  double value = 0;
  for (const char c : amount.whole) value = value * 10 + (c - '0');
  double scale = 0.1;
  for (const char c : amount.fraction) {
    value += (c - '0') * scale;
    scale /= 10;
  }
  return amount.negative ? -value : value;
}

}  // namespace ventax::catalog
