#include "catalog/price.h"

#include <gtest/gtest.h>

#include <string>

namespace ventax::catalog {
namespace {

// What a reading says, in one text: "1249.95", "ambiguous 1.249 or 1249", or "no".
std::string reading_of(std::string_view text) {
  const PriceReading reading = read_price(text);
  switch (reading.kind) {
    case PriceKind::number: return plain_number(reading.amount);
    case PriceKind::ambiguous:
      return "ambiguous " + plain_number(reading.amount) + " or " + plain_number(reading.grouped);
    case PriceKind::not_a_number: break;
  }
  return "no";
}

TEST(Price, ReadsPricesAsPeopleWriteThem) {
  struct Case {
    const char* text;
    const char* reading;
  };
  const Case cases[] = {
      // separators
      {"1,249.95", "1249.95"},
      {"1.249,95", "1249.95"},
      {"41,50", "41.50"},
      {"0,125", "0.125"},
      {"1249.999", "1249.999"},
      {"1,249,000", "1249000"},
      {"1.249.000,5", "1249000.5"},
      {"12.9500", "12.9500"},
      {"007.50", "7.50"},
      {"000", "0"},
      {"12", "12"},
      // one separator before three digits: thousands or three decimals
      {"1,249", "ambiguous 1.249 or 1249"},
      {"1.249", "ambiguous 1.249 or 1249"},
      {"12.345", "ambiguous 12.345 or 12345"},
      {"999,999", "ambiguous 999.999 or 999999"},
      {"-12.999", "ambiguous -12.999 or -12999"},
      // signs and a leading decimal point
      {"-3.50", "-3.50"},
      {"+5", "5"},
      {".99", "0.99"},
      {",99", "0.99"},
      {"-.5", "-0.5"},
      {"-0", "-0"},
      // blanks and currency signs
      {"  12.95 ", "12.95"},
      {"$1,249.00", "1249.00"},
      {"-$3.50", "-3.50"},
      {"$ -3.50", "-3.50"},
      {"\x9C 3.20", "3.20"},          // code page 437 pound sign, a blank after it
      {"3,20 \xE2\x82\xAC", "3.20"},  // UTF-8 euro sign after the number
      {"-3,20 \xE2\x82\xAC", "-3.20"},
      // not numbers
      {"call us", "no"},
      {"", "no"},
      {"$", "no"},
      {"-", "no"},
      {".", "no"},
      {"1,24.95", "no"},    // a group of two
      {"1,2495.00", "no"},  // a group of four
      {"1.249.95", "no"},   // repeated separator, last group of two
      {"1,249.95.1", "no"},
      {"12.", "no"},
      {".9.5", "no"},
      {"- 5", "no"},
      {"--5", "no"},
      {"+-5", "no"},
      {"5-", "no"},
      {"1 249", "no"},
      {"12.95$$", "no"},
      {"$12 \xE2\x82\xAC", "no"},
      {"12a", "no"},
  };
  for (const Case& c : cases) EXPECT_EQ(reading_of(c.text), c.reading) << c.text;
}

TEST(Price, GivesTheValueDigitByDigit) {
  EXPECT_EQ(price_value(read_price("1.249,95").amount), 1249.95);
  EXPECT_EQ(price_value(read_price("-0,5").amount), -0.5);
  EXPECT_EQ(price_value(read_price("1,249,000").amount), 1249000.0);
}

}  // namespace
}  // namespace ventax::catalog
