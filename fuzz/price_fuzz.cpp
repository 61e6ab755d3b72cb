// Arbitrary bytes through the price reader: the plain number of a price reads back as the same
// amount (JSON Lines and --price=number write it for tools to read), and an ambiguous price's
// two readings hold the same digits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "catalog/price.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ventax::catalog;
  const PriceReading reading =
      read_price(std::string_view(reinterpret_cast<const char*>(data), size));
  if (reading.kind == PriceKind::not_a_number) return 0;
  const PriceAmount& amount = reading.amount;
  if (amount.whole.empty() || (amount.whole.size() > 1 && amount.whole.front() == '0')) {
    std::abort();
  }
  const PriceReading again = read_price(plain_number(amount));
  if (again.kind == PriceKind::not_a_number || again.amount != amount) std::abort();
  if (reading.kind == PriceKind::ambiguous &&
      reading.grouped.whole != plain_number({false, amount.whole + amount.fraction, ""})) {
    std::abort();
  }
  return 0;
}
