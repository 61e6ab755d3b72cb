/*
 * Checks convert_v1_bytes, which turns an old catalog of five-line items into the marked form.
 * Each item's first line becomes a '~' heading, empty description lines are dropped, blanks around
 * lines are trimmed, and tabs are expanded. Converted lines end in CR LF, while the title line is
 * copied unchanged.
 */
#include "catalog/old_text.h"

#include <gtest/gtest.h>

namespace ventax::catalog {
namespace {

TEST(ConvertV1, FiveLineItemsBecomeMarkedItemsWithoutEmptyDescriptionLines) {
  struct Case {
    const char* name;
    std::string old_text, converted;
  };
  const Case cases[] = {
      {"two items",
       "Lamps | pw\r\nA-1 Lamp 9.95\r\nBrass\r\n\r\n  Tall  \r\n   \r\nB-2 Shade "
       "3.00\r\nLinen\r\n\r\n\r\n\r\n",
       "Lamps | pw\r\n~A-1 Lamp 9.95\r\nBrass\r\nTall\r\n~B-2 Shade 3.00\r\nLinen\r\n"},
      {"short last item", "T\nA 1\nd1\n\n\n\nB 2\nd2\n", "T\n~A 1\r\nd1\r\n~B 2\r\nd2\r\n"},
      {"empty heading line", "T\r\n\r\nd\r\n", "T\r\n~\r\nd\r\n"},
      {"tabs become blanks to the next stop of 8", "T\r\nA\tnot cut 1\r\nkeep\tall\r\n\tx\r\n",
       "T\r\n~A       not cut 1\r\nkeep    all\r\nx\r\n"},
      {"a title line with a tab is copied as it is", "T\tpw\r\nA 1\r\n", "T\tpw\r\n~A 1\r\n"},
      {"accented letters stay", "T\r\nC-1 Caf\x82 2\r\n", "T\r\n~C-1 Caf\x82 2\r\n"},
      {"title without line end", "Only title", "Only title"},
      {"empty file", "", ""},
      {"long lines are read in pieces of 259 bytes", "T\n" + std::string(300, 'h') + "\nd\n",
       "T\n~" + std::string(259, 'h') + "\r\n" + std::string(41, 'h') + "\r\nd\r\n"},
  };
  // The short last item shows that an item cut off by the end of the file still converts.
  for (const Case& c : cases) EXPECT_EQ(convert_v1_bytes(c.old_text), c.converted) << c.name;
}

}  // namespace
}  // namespace ventax::catalog
