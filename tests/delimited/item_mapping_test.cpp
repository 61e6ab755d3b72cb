#include "delimited/item_mapping.h"

#include <gtest/gtest.h>

namespace ventax::delimited {
namespace {

FieldTable table_of(std::vector<std::string> fields) {
  FieldTable table;
  for (std::size_t f = 0; f < fields.size(); ++f) table.fields[f] = fields[f];
  table.last_field_index = static_cast<int>(fields.size()) - 1;
  return table;
}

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
  const std::string desc56(56, 'd'), desc57(57, 'd'), desc70(70, 'd');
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
       {"A-100", desc70, "1"},
       {"N", "D", "P"},
       1,
       std::nullopt,
       "~A-100   " + desc70 + " 1\r\n"},
      {"empty mapped texts",
       {"", "", ""},
       {"N", "D", "P"},
       1,
       std::nullopt,
       "~    " + blanks(62) + "\r\n"},
  };
  for (const Case& c : cases) {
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
                        1, std::nullopt, false),
      "");
  EXPECT_EQ(out, "~1   Lamp " + blanks(57) + "2.00\r\n\r\ntop\r\n\r\n\r\nbottom\r\n");

  out.clear();
  EXPECT_EQ(append_whole_item(out, table_of({"1", "Lamp", "2.00", "", ""}),
                              map_of({"N", "D", "P", "1", "2"}, 4), 1, std::nullopt, false),
            "");
  EXPECT_EQ(out, "~1   Lamp " + blanks(57) + "2.00\r\n");
}

}  // namespace
}  // namespace ventax::delimited
