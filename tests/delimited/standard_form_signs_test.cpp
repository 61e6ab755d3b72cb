/*
 * Checks that standard_form_signs picks out, from the first bytes of a file, the marks of standard
 * delimited form: a header row, doubled quotation marks and a line break inside quotes. It also
 * checks that the classic layout, every field quoted and no header, shows none of them. Each case
 * names itself in a failure message so a broken row can be found.
 */
#include "delimited/standard_form_signs.h"

#include <gtest/gtest.h>

namespace ventax::delimited {
namespace {

TEST(StandardFormSigns, TellsStandardCsvFromTheClassicLayouts) {
  struct Case {
    const char* name;
    const char* head;
    bool header_row, doubled_marks, quoted_line_break;
  };
  // The header cases expect a header only when a data row follows it and no name is empty. A row
  // of names over another row of names is expected to give none.
  const Case cases[] = {
      {"a classic export", "\"A-1\",\"Lamp\",\"2.00\",\"Tall\"\r\n\"B-2\",\"Bulb\",\"1.00\"\r\n",
       false, false, false},
      {"a header row", "Number,Name,Price\r\nA-1,Lamp,\"1,249.00\"\r\n", true, false, false},
      {"names over names are no header", "Lamp,Shade\r\nBulb,Cord\r\n", false, false, false},
      {"a header with an empty name", "Number,,Price\r\nA-1,Lamp,2.00\r\n", false, false, false},
      {"a header alone", "Number,Name,Price\r\n", false, false, false},
      {"doubled marks on a later line", "1,a,2\n2,b,3\n3,\"say \"\"hi\"\"\",4\n", false, true,
       false},
      {"a quoted line break", "1,\"two\nlines\",2\n", false, false, true},
      {"a mark inside a bare field", "1,12\" rule,2\n", false, false, false},
  };
  for (const Case& c : cases) {
    const StandardFormSigns signs = standard_form_signs(c.head);
    EXPECT_EQ(signs.header_row, c.header_row) << c.name;
    EXPECT_EQ(signs.doubled_marks, c.doubled_marks) << c.name;
    EXPECT_EQ(signs.quoted_line_break, c.quoted_line_break) << c.name;
  }
}

}  // namespace
}  // namespace ventax::delimited

namespace ventax::delimited {
namespace {

// A file of another delimiter shows its header row with that delimiter, and says so.
TEST(StandardFormSigns, ReadsTheRowsWithTheDelimiterFound) {
  const StandardFormSigns signs = standard_form_signs("n;t;p\nA-1;Lamp;1,50\n", ';');
  EXPECT_TRUE(signs.header_row);
  EXPECT_EQ(signs.described(), "a header row, fields separated by ';'");
  // With the default comma, a line of bare codes and numbers is expected to show no mark at all,
  // so any() is false.
  EXPECT_FALSE(standard_form_signs("A-1,Lamp,2\n").any());
}

}  // namespace
}  // namespace ventax::delimited
