// Prices as people write them, read as numbers, and written back as a plain number that
// spreadsheets, sqlite3 and pandas take as one.
//
// The rule read_price keeps:
// - Blanks around the price go, and so does one currency sign before or after the number, with
//   or without blanks between: '$', the code page 437 signs for cent, pound, yen, peseta and
//   florin, and the UTF-8 signs for euro, pound and yen.
// - What is left is digits with '.' and ',' between them, starting and ending with a digit.
// - With both '.' and ',' present, the later one is the decimal point and the other groups
//   thousands: "1,249.95" and "1.249,95" are both 1249.95.
// - With one of them present once, it groups thousands when exactly three digits follow it and
//   one to three digits, not starting with 0, come before it ("1,249" and "1.249" are 1249);
//   otherwise it is the decimal point ("41,50" is 41.50, "0,125" is 0.125).
// - With one of them present more than once, they group thousands ("1,249,000").
// - Grouped digits come in threes after a first group of one to three digits; a price that
//   breaks that ("1,24.95"), or holds anything else (a sign, a letter, a blank inside, "call
//   us"), is not read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ventax::delimited {

struct PriceAmount {
  std::string whole;     // digits, without leading zeros ("0" for none)
  std::string fraction;  // digits after the decimal point as written; empty when there is none
  friend bool operator==(const PriceAmount&, const PriceAmount&) = default;
};

// The amount of a price written by the rule above; nullopt for anything else.
std::optional<PriceAmount> read_price(std::string_view text);

// The amount with '.' as the decimal point and no grouping: "1249.95", "1249".
std::string plain_number(const PriceAmount& amount);

}  // namespace ventax::delimited
