/*
 * Checks how find_delimiter picks the delimiter of a text's head from its first line. It counts
 * comma, semicolon, tab and bar outside quotation marks and skips a leading byte-order mark. When
 * two tie, the one the second line holds as often wins. With no second line, as in "a,b;c", the
 * comma is given, and it is also the answer for one column or no text.
 */
#include "delimited/delimiter_guess.h"

#include <gtest/gtest.h>

#include <string>

namespace ventax::delimited {
namespace {

TEST(FindDelimiter, TakesTheDelimiterOfTheFirstLine) {
  const struct {
    const char* name;
    std::string head;
    char delimiter;
  } cases[] = {
      {"comma", "order_number,title,price\r\nA-1,Lamp,2\r\n", ','},
      {"semicolon, with decimal commas in the records", "n;t;p\nA-1;Lamp;1,50\n", ';'},
      {"tab", "A-1\tTall lamp\t2\n", '\t'},
      {"bar", "A-1|Lamp, brass|2\n", '|'},
      {"delimiters inside quotation marks do not count", "\"a;b;c\",\"d\",e\n", ','},
      {"a quoted line break does not end the first line", "\"a\nb;c;d;e\",f\n", ','},
      {"the one the second line holds as often wins", "a;b,c;d,e\n1;2;3\n", ';'},
      {"on a tie the earlier", "a,b;c\n", ','},
      {"one column", "name\nLamp\n", ','},
      {"nothing", "", ','},
      {"after a byte-order mark",
       "\xEF\xBB\xBF"
       "a;b\n",
       ';'},
  };
  // Each case's name goes into its failure message, so a failing case is told by name.
  for (const auto& c : cases) EXPECT_EQ(find_delimiter(c.head), c.delimiter) << c.name;
}

}  // namespace
}  // namespace ventax::delimited
