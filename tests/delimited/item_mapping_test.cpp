/*
 * Tests the two ways one mapped record is written as an item: append_item for the classic import
 * and append_whole_item for the standard one. Both take the record's fields, a FieldMap parsed
 * from one mark per field, an item number and an optional typed price. They append a heading
 * starting with '~', then description lines, each ended by CR LF. append_whole_item returns a
 * WholeItem whose problem is empty on success and whose changes name texts written in another
 * form. append_item returns the changes alone.
 */
#include "delimited/item_mapping.h"

#include <gtest/gtest.h>

namespace ventax::delimited {
namespace {

// last_field_index is one less than the field count, so an empty list gives -1.
FieldTable table_of(std::vector<std::string> fields) {
  FieldTable table;
  for (std::size_t f = 0; f < fields.size(); ++f) table.fields[f] = fields[f];
  table.last_field_index = static_cast<int>(fields.size()) - 1;
  return table;
}

// If parse_marks refuses the marks, the test fails and a default FieldMap lets the case go on.
FieldMap map_of(std::vector<std::string> marks, int last_field_index) {
  std::optional<FieldMap> map = parse_marks(marks, last_field_index);
  EXPECT_TRUE(map);
  return map.value_or(FieldMap{});
}

std::string blanks(std::size_t count) { return std::string(count, ' '); }

TEST(AppendItem, PlacesThePriceByTheWidthCount) {
  struct Case {
    const char* name;
    std::vector<std::string> fields;
    std::vector<std::string> marks;
    std::int64_t item_number;
    std::optional<float> typed_price;
    std::string expected;
  };
  // With "A-100" and its three blanks counted as 8, desc56 and desc57 give w of 67 and 68. With
  // desc70, three blanks after the order number would make 1+5+3+70+2 = 81 characters, but one
  // blank gives 79.
  const std::string desc56(56, 'd'), desc57(57, 'd'), desc70(70, 'd'), desc72(72, 'd');
  // In the first case, "~A-100   Brass desk lamp " is 25 characters, and 42 blanks bring the price
  // to index 67, as 57 blanks do after "~1   Lamp ". The item-number text always gets 48 blanks,
  // so its length moves the price: to index 65 for item 1 and 67 for item 123. A typed price fills
  // eight characters with two decimals.
  const Case cases[] = {
      {"order number, description and price mapped: w = 8 + 18",
       {"A-100", "Brass desk lamp", "49.95"},
       {"N", "D", "P"},
       1,
       std::nullopt,
       "~A-100   Brass desk lamp " + blanks(42) + "49.95\r\n"},
      {"no description: the item number, w + 13",
       {"1234", "12.95"},
       {"N", "P"},
       1,
       std::nullopt,
       "~1234   Item # 1 " + blanks(48) + "12.95\r\n"},
      {"a longer item number moves the price",
       {"1234", "12.95"},
       {"N", "P"},
       123,
       std::nullopt,
       "~1234   Item # 123 " + blanks(48) + "12.95\r\n"},
      {"no order number",
       {"Text", "12.95"},
       {"D", "P"},
       1,
       std::nullopt,
       "~ Text " + blanks(59) + "12.95\r\n"},
      {"nothing mapped and no price typed",
       {"a"},
       {"X"},
       7,
       std::nullopt,
       "~ Item # 7 " + blanks(53) + "    0.00\r\n"},
      {"a typed price",
       {"1", "Lamp"},
       {"N", "D"},
       1,
       12.5f,
       "~1   Lamp " + blanks(57) + "   12.50\r\n"},
      {"the largest typed price",
       {"1", "Lamp"},
       {"N", "D"},
       1,
       99999.0f,
       "~1   Lamp " + blanks(57) + "99999.00\r\n"},
      {"a typed price does not replace a mapped one",
       {"1", "Lamp", "3"},
       {"N", "D", "P"},
       1,
       12.5f,
       "~1   Lamp " + blanks(57) + "3\r\n"},
      {"a mapped price keeps its trailing blank",
       {"1", "Lamp", "3.50 "},
       {"N", "D", "P"},
       1,
       std::nullopt,
       "~1   Lamp " + blanks(57) + "3.50 \r\n"},
      {"w = 67: one blank",
       {"A-100", desc56, "1"},
       {"N", "D", "P"},
       1,
       std::nullopt,
       "~A-100   " + desc56 + "  1\r\n"},
      {"w = 68: no blank",
       {"A-100", desc57, "1"},
       {"N", "D", "P"},
       1,
       std::nullopt,
       "~A-100   " + desc57 + " 1\r\n"},
      {"w past 68: the price follows the description's blank",
       {"A-100", desc72, "1"},
       {"N", "D", "P"},
       1,
       std::nullopt,
       "~A-100   " + desc72 + " 1\r\n"},
      {"a line of 81 characters that fits with one blank after the order number",
       {"A-100", desc70, "1"},
       {"N", "D", "P"},
       1,
       std::nullopt,
       "~A-100 " + desc70 + " 1\r\n"},
      {"empty mapped texts",
       {"", "", ""},
       {"N", "D", "P"},
       1,
       std::nullopt,
       "~    " + blanks(62) + "\r\n"},
  };
  for (const Case& c : cases) {
    // out starts with text, so each case shows the item is appended rather than written over it.
    std::string out = "before";
    append_item(out, table_of(c.fields), map_of(c.marks, static_cast<int>(c.fields.size()) - 1),
                c.item_number, c.typed_price);
    EXPECT_EQ(out, "before" + c.expected) << c.name;
  }
}

TEST(AppendItem, WritesTheNonEmptyDescriptionLinesInTheOrderOfTheMap) {
  const FieldTable record = table_of({"1", "Lamp", "2.00", "second", "", "fourth", "first"});
  std::string out;
  append_item(out, record, map_of({"N", "D", "P", "2", "", "", "1"}, 6), 1, std::nullopt);
  EXPECT_EQ(out, "~1   Lamp " + blanks(57) + "2.00\r\nfirst\r\nsecond\r\nfourth\r\n");

  // A record with fewer fields than the map names: the missing ones are empty.
  out.clear();
  // The record has one field where the map names four. The heading is "~9", three blanks, an empty
  // description and its blank, then 61 blanks, 67 characters in all. Item number 4 does not
  // appear.
  append_item(out, table_of({"9"}), map_of({"N", "D", "P", "1"}, 3), 4, std::nullopt);
  EXPECT_EQ(out, "~9    " + blanks(61) + "\r\n");
}

// The standard import keeps an item's spacing: empty lines between texts stay, the empty
// fields that only fill the record's width after the last text do not.
TEST(AppendWholeItem, KeepsEmptyLinesBetweenTextsOnly) {
  const FieldTable record = table_of({"1", "Lamp", "2.00", "", "top", "", "", "bottom", "", ""});
  std::string out;
  EXPECT_EQ(
      append_whole_item(out, record, map_of({"N", "D", "P", "1", "2", "3", "4", "5", "6", "7"}, 9),
                        1, std::nullopt, false)
          .problem,
      "");
  EXPECT_EQ(out, "~1   Lamp " + blanks(57) + "2.00\r\n\r\ntop\r\n\r\n\r\nbottom\r\n");

  out.clear();
  EXPECT_EQ(append_whole_item(out, table_of({"1", "Lamp", "2.00", "", ""}),
                              map_of({"N", "D", "P", "1", "2"}, 4), 1, std::nullopt, false)
                .problem,
            "");
  EXPECT_EQ(out, "~1   Lamp " + blanks(57) + "2.00\r\n");
}

// Line breaks inside a description field are description lines of their own, leading blanks
// stay, and what a reader would take otherwise is kept in the writer's form and named.
TEST(AppendWholeItem, WritesEachLineOfAFieldAndNamesWhatItKeepsOtherwise) {
  struct Case {
    const char* name;
    std::vector<std::string> fields;  // N, D, P, 1, 2
    bool wrap;
    std::string lines;  // after the heading line
    std::vector<std::string> changes;
  };
  // words plus " ~bb" is 81 characters, past 79, so wrapping breaks at the blank and "~bb" opens
  // the next line.
  const std::string words(77, 'w');
  // A field's trailing blanks go and its leading ones stay. A line break at its end gives an empty
  // last line. A '~' that would start a line is moved one blank right and named by its description
  // line; a line already starting with blanks is left alone.
  const Case cases[] = {
      {"line breaks",
       {"1", "Lamp", "2.00", "first\n\n  third  ", "fourth"},
       false,
       "first\r\n\r\n  third\r\nfourth\r\n",
       {}},
      {"a line break at the end is an empty last line",
       {"1", "Lamp", "2.00", "first\n", ""},
       false,
       "first\r\n\r\n",
       {}},
      {"a field starting with the item mark",
       {"1", "Lamp", "2.00", "~bb", ""},
       false,
       " ~bb\r\n",
       {"description line 1 puts '~' at the start of a line, which would begin a new item: "
        "written after a blank"}},
      {"an item mark after a line break",
       {"1", "Lamp", "2.00", "a\n~bb", "  ~cc"},
       false,
       "a\r\n ~bb\r\n  ~cc\r\n",
       {"description line 1 puts '~' at the start of a line, which would begin a new item: "
        "written after a blank"}},
      {"wrapping puts the item mark first",
       {"1", "Lamp", "2.00", words + " ~bb", ""},
       true,
       words + "\r\n ~bb\r\n",
       {"description line 1 puts '~' at the start of a line, which would begin a new item: "
        "written after a blank"}},
  };
  for (const Case& c : cases) {
    std::string out;
    const WholeItem item = append_whole_item(
        out, table_of(c.fields), map_of({"N", "D", "P", "1", "2"}, 4), 1, std::nullopt, c.wrap);
    EXPECT_EQ(item.problem, "") << c.name;
    EXPECT_EQ(out, "~1   Lamp " + blanks(57) + "2.00\r\n" + c.lines) << c.name;
    EXPECT_EQ(item.changes, c.changes) << c.name;
  }
}

TEST(AppendWholeItem, KeepsABlankInsideAnOrderNumberOrPriceAsOneWord) {
  std::string out;
  // The order number is trimmed to "AB 100", and its inner blank, like the price's, becomes byte
  // 255. The title's line break becomes a blank. The price still starts at index 67:
  // 1+6+3+10+1+46.
  const WholeItem item = append_whole_item(out, table_of({" AB 100 ", "Brass\nlamp", "call us"}),
                                           map_of({"N", "D", "P"}, 2), 1, std::nullopt, false);
  EXPECT_EQ(item.problem, "");
  EXPECT_EQ(out,
            "~AB\xFF"
            "100   Brass lamp " +
                blanks(46) + "call\xFFus\r\n");
  const std::vector<std::string> changes = {
      "order number \"AB 100\" holds a blank, which would split it: written with a no-break "
      "space (byte 255) for each blank",
      "price \"call us\" holds a blank, which would split it: written with a no-break space "
      "(byte 255) for each blank"};
  EXPECT_EQ(item.changes, changes);
}

TEST(AppendWholeItem, RefusesWhatItCannotWriteWhole) {
  struct Case {
    std::string line1;
    bool wrap;
    std::string problem;
  };
  // Each case breaks one limit: 80 characters over 79, a word of 80 that wrapping cannot break, a
  // '~' line of 79 that a blank would make 80, and 13 lines over 12.
  const Case cases[] = {
      {std::string(80, 'x'), false,
       "description line 1 is 80 characters, more than 79 (--wrap wraps it)"},
      {"a\n" + std::string(80, 'x'), true,
       "description line 1 holds a word longer than 79 characters"},
      {"~" + std::string(78, 'x'), false,
       "description line 1 puts '~' at the start of a full line, which would begin a new item, "
       "and a blank before it does not fit the line"},
      // Refused after every line was taken: none of them stays.
      {"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm", false,
       "the description takes 13 lines, more than 12"},
  };
  for (const Case& c : cases) {
    std::string out = "before";
    const WholeItem item =
        append_whole_item(out, table_of({"1", "Lamp", "2.00", c.line1}),
                          map_of({"N", "D", "P", "1"}, 3), 1, std::nullopt, c.wrap);
    EXPECT_EQ(item.problem, c.problem);
    // A refused item leaves out exactly as it was.
    EXPECT_EQ(out, "before");
  }
}

// The classic import writes its texts as before, but for what a reader would take otherwise.
TEST(AppendItem, KeepsItemMarksAndInnerBlanksInTheWritersForm) {
  std::string out;
  const std::vector<std::string> changes =
      append_item(out, table_of({"AB 100", "Lamp", "2.00", "~bb"}), map_of({"N", "D", "P", "1"}, 3),
                  1, std::nullopt);
  EXPECT_EQ(out,
            "~AB\xFF"
            "100   Lamp " +
                blanks(52) + "2.00\r\n ~bb\r\n");
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1],
            "description line 1 puts '~' at the start of a line, which would begin a new item: "
            "written after a blank");
}

}  // namespace
}  // namespace ventax::delimited
