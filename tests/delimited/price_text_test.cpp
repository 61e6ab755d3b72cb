#include "delimited/price_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ventax::delimited {
namespace {

TEST(PriceText, ReadsPricesAsPeopleWriteThem) {
  struct Case {
    std::string text;
    std::optional<std::string> plain;  // nullopt: not read
  };
  const Case cases[] = {
      {"1,249.95", "1249.95"},
      {"1.249,95", "1249.95"},
      {"41,50", "41.50"},
      {"1,249", "1249"},
      {"1.249", "1249"},
      {"$1,249.00", "1249.00"},
      {"  12.95 ", "12.95"},
      {"12", "12"},
      {"0,125", "0.125"},
      {"007.50", "7.50"},
      {"000", "0"},
      {"1,249,000", "1249000"},
      {"1.249.000,5", "1249000.5"},
      {"12.9500", "12.9500"},
      {"\x9C 3.20", "3.20"},          // code page 437 pound sign, a blank after it
      {"3,20 \xE2\x82\xAC", "3.20"},  // UTF-8 euro sign after the number
      {"call us", std::nullopt},
      {"", std::nullopt},
      {"$", std::nullopt},
      {"1,24.95", std::nullopt},    // a group of two
      {"1,2495.00", std::nullopt},  // a group of four
      {"1.249.95", std::nullopt},   // repeated separator, last group of two
      {"1,249.95.1", std::nullopt},
      {"12.", std::nullopt},
      {".95", std::nullopt},
      {"-5.00", std::nullopt},
      {"1 249", std::nullopt},
      {"12.95$$", std::nullopt},
      {"12a", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<PriceAmount> amount = read_price(c.text);
    ASSERT_EQ(amount.has_value(), c.plain.has_value()) << c.text;
    if (amount) {
      EXPECT_EQ(plain_number(*amount), *c.plain) << c.text;
    }
  }
}

TEST(PriceText, KeepsTheFractionApartFromTheWholeNumber) {
  EXPECT_EQ(read_price("1.249,95"), (PriceAmount{"1249", "95"}));
  EXPECT_EQ(read_price("1,249"), (PriceAmount{"1249", ""}));
}

}  // namespace
}  // namespace ventax::delimited
