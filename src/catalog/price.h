// The one reader of prices as people write them, and the plain number a price stands for, as
// spreadsheets, sqlite3, pandas and JSON take it. A heading line carries its price as text;
// this reader is how every part of the program (the check, the import's price window, the
// export's --price=number, the JSON Lines forms, the readers' guesses) tells what number it is.
//
// The rule read_price keeps:
// - Blanks around the price go, and so does one currency sign before or after the number, with
//   or without blanks between: '$', the code page 437 signs for cent, pound, yen, peseta and
//   florin, and the UTF-8 signs for euro, pound and yen.
// - One sign '+' or '-' may come first, or right after a currency sign that comes first
//   ("-3.50", "+5", "-$3.50", "$-3.50"); no blank follows it.
// - What is left is digits with '.' and ',' between them, ending with a digit; it starts with a
//   digit, or with a decimal point followed by digits alone (".99" and ",99" are 0.99).
// - With both '.' and ',' present, the later one is the decimal point and the other groups
//   thousands: "1,249.95" and "1.249,95" are both 1249.95.
// - With one of them present more than once, they group thousands ("1,249,000").
// - With one of them present once, it is the decimal point ("41,50" is 41.50, "0,125" is
//   0.125, "1249.999" is 1249.999), except when exactly three digits follow it and one to three
//   digits, not starting with 0, come before it: "1,249" and "12.345" may group thousands or
//   have three decimals, and such a price is ambiguous. It is never taken as either number.
// - Grouped digits come in threes after a first group of one to three digits; a price that
//   breaks that ("1,24.95"), or holds anything else (a second sign, a letter, a blank inside,
//   "call us"), is not a number.
#pragma once

#include <string>
#include <string_view>

namespace ventax::catalog {

struct PriceAmount {
  bool negative = false;  // a '-' was written (also before a zero)
  std::string whole;      // digits, without leading zeros ("0" for none)
  std::string fraction;   // digits after the decimal point as written; empty when there is none
  friend bool operator==(const PriceAmount&, const PriceAmount&) = default;
};

enum class PriceKind {
  number,        // `amount` is the price
  ambiguous,     // one separator before three digits: `amount` reads it as the decimal
                 // point (1.249), `grouped` as a thousands separator (1249)
  not_a_number,  // nothing else is set
};

struct PriceReading {
  PriceKind kind = PriceKind::not_a_number;
  PriceAmount amount;
  PriceAmount grouped;
  bool is_number() const { return kind == PriceKind::number; }
  // A number, or an ambiguous one: text that people write as a price or a count.
  bool looks_like_number() const { return kind != PriceKind::not_a_number; }
};

PriceReading read_price(std::string_view text);

// The amount with '.' as the decimal point, no grouping and no '+': "1249.95", "1249", "-3.50",
// "0.99". It is a number to JSON, spreadsheets, sqlite3 and pandas.
std::string plain_number(const PriceAmount& amount);

// The amount's value, counted digit by digit (no locale's decimal point involved).
double price_value(const PriceAmount& amount);

}  // namespace ventax::catalog
