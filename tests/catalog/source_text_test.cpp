/*
 * Checks the catalog text helpers one by one on literal cases. They cover tab expansion to column
 * stops and the shift of the password after a title line's first '|', together with its exact
 * undoing. They also cover splitting a title line and an item heading into their parts, and
 * indexing the items of a LineStore, which also rewrites heading lines in place. Each table test
 * feeds one input per case and names that input in the failure message.
 */
#include "catalog/source_text.h"

#include <gtest/gtest.h>

namespace ventax::catalog {
namespace {

TEST(ExpandTabs, BlanksUpToTheNextStopAtLeastOne) {
  struct Case {
    std::string text;
    int tab_width;
    std::string expanded;
  };
  // Width 3 traced: 'a' ends at column 1 and the tab pads 2 blanks to 3, then 'bcde' reaches 7 and
  // the two tabs pad 2 blanks to 9 and 3 to 12. At width 1 each tab still gives one blank. A line
  // without tabs comes back byte for byte, high bytes included.
  const Case cases[] = {
      {"a\tb", 0, "a       b"},  // 0 means stops every 8 columns
      {"\tb", 8, "        b"},
      {"abcd\tb", 4, "abcd    b"},  // a tab at a stop still moves to the next one
      {"a\tbcde\t\tf", 3, "a  bcde     f"},
      {"\t\t", 1, "  "},
      {"no tabs \x82", 8, "no tabs \x82"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(expand_tabs(c.text, c.tab_width), c.expanded) << c.text << " width " << c.tab_width;
  }
}

TEST(ShiftPassword, ShiftsOnlyThePasswordBytesAndComesBackExactly) {
  struct Case {
    std::string line, shifted;
    bool has_bar;
  };
  // The stored form is shared with the main program: each password byte plus 0xF0.
  auto up = [](std::string text) {
    for (char& c : text) c = static_cast<char>(static_cast<unsigned char>(c) + 0xF0);
    return text;
  };
  // Only the bytes after the first '|' and before CR or LF move, so 'b|c' is shifted whole. A bar
  // with nothing after it still returns true. 0xFF plus 0xF0 wraps to 0xEF within the byte, and
  // remove must restore the exact line.
  const Case cases[] = {
      {"Lamps\r\n", "Lamps\r\n", false},
      {"Lamps | secret\r\n", "Lamps |" + up(" secret") + "\r\n", true},
      {"Lamps |\r\n", "Lamps |\r\n", true},
      {"a|b|c\nrest", "a|" + up("b|c") + "\nrest", true},
      {"t|pass", "t|" + up("pass"), true},
      {"t|\x82t\xFF\r", "t|" + up("\x82t\xFF") + "\r", true},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    EXPECT_EQ(shift_password(line, ShiftDirection::apply), c.has_bar) << c.line;
    EXPECT_EQ(line, c.shifted) << c.line;
    EXPECT_EQ(shift_password(line, ShiftDirection::remove), c.has_bar) << c.line;
    EXPECT_EQ(line, c.line);
  }
}

TEST(ShiftPassword, NoTypedCharacterBecomesALineEndOrNul) {
  // With the 0xF0 shift used above, the bytes that would wrap to 0, LF and CR are 16, 26 and 29.
  // All lie below the typed range that starts at 32, so a shifted password can neither end nor
  // split its line.
  for (int c = 32; c < 256; ++c) {
    auto shifted = static_cast<std::uint8_t>(c + password_shift);
    EXPECT_TRUE(shifted != 0 && shifted != '\r' && shifted != '\n') << c;
  }
}

TEST(SplitTitleLine, TitleBeforeTheFirstBarPasswordAfterIt) {
  struct Case {
    const char* line;
    const char* title;
    const char* password;
  };
  // Without a bar the whole line, line end included, is the title. With one, both parts lose their
  // outer blanks and the line end, and the password keeps any later bars.
  const Case cases[] = {
      {"Lamps\r\n", "Lamps\r\n", ""},
      {"  Lamps | secret \r\n", "Lamps", "secret"},
      {"Lamps | \r\n", "Lamps", ""},
      {"A|b|c\n", "A", "b|c"},
  };
  for (const Case& c : cases) {
    TitleParts parts = split_title_line(c.line);
    EXPECT_EQ(parts.title, c.title) << c.line;
    EXPECT_EQ(parts.password, c.password) << c.line;
  }
}

TEST(SplitHeading, OrderNumberFirstPriceLastTitleBetween) {
  struct Case {
    const char* line;
    const char* order;
    const char* title;
    const char* price;
  };
  // A blank before the line end leaves no last word to be the price, so '9.95' stays in the title.
  // A single word is only an order number.
  const Case cases[] = {
      {"A-100 Brass desk lamp 49.95\r\n", "A-100", "Brass desk lamp", "49.95"},
      {"7   Globe      12.50\r\n", "7", "Globe", "12.50"},
      {"55 9.95\r\n", "55", "", "9.95"},
      {"55 Lamp 9.95 \r\n", "55", "Lamp 9.95", ""},
      {"55 Caf\x82 9.95", "55", "Caf\x82", "9.95"},
      {"LONELY\r\n", "LONELY", "", ""},
      {"\r\n", "", "", ""},
  };
  for (const Case& c : cases) {
    HeadingParts parts = split_heading(c.line);
    EXPECT_EQ(parts.order_number, c.order) << c.line;
    EXPECT_EQ(parts.description_title, c.title) << c.line;
    EXPECT_EQ(parts.price, c.price) << c.line;
  }
}

LineStore store_of(std::vector<std::string> lines, int line_count) {
  // line_count can be smaller than lines.size(): the cases below leave a last line without LF out
  // of the count.
  return LineStore{std::move(lines), line_count};
}

TEST(IndexItems, FindsItemsFromLineOneAndCountsTheirDescriptionLines) {
  struct Case {
    const char* name;
    LineStore store;
    std::vector<std::pair<int, int>> items;  // heading line, description count
  };
  const std::vector<Case> cases = {
      {"two items with an empty line between",
       store_of({"T\r\n", "~ A 1\r\n", "d1\r\n", "\r\n", "~B 2\r\n", "d2\r\n"}, 6),
       {{1, 2}, {4, 1}}},
      {"blank line after the title", store_of({"T\r\n", "\r\n", "~A 1\r\n"}, 3), {}},
      {"a '~' not in the first column is text",
       store_of({"T\r\n", "~A 1\r\n", " ~x\r\n"}, 3),
       {{1, 1}}},
      {"last line without LF is no description",
       store_of({"T\r\n", "~A 1\r\n", "tail"}, 2),
       {{1, 0}}},
      {"unterminated second line is an item", store_of({"T\r\n", "~A 1"}, 1), {{1, 0}}},
      {"empty store", store_of({""}, 0), {}},
  };
  for (Case c : cases) {
    std::vector<ItemEntry> items = index_items(c.store);
    std::vector<std::pair<int, int>> found;
    for (const ItemEntry& item : items)
      found.emplace_back(item.heading_line, item.description_count);
    EXPECT_EQ(found, c.items) << c.name;
  }
}

TEST(IndexItems, HeadingLinesLoseTheirMarkAndLeadingBlanks) {
  LineStore store = store_of({"T\r\n", "~  A-1 Lamp 9.95\r\n", "~B 2\r\n"}, 3);
  index_items(store);
  EXPECT_EQ(store.lines[1], "A-1 Lamp 9.95\r\n");
  EXPECT_EQ(store.lines[2], "B 2\r\n");
}

}  // namespace
}  // namespace ventax::catalog
