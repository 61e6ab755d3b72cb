/*
 * Checks the functions that append catalog lines, each ending in CR LF, to a string: a title line
 * joining title and password, a heading line of mark, order number, title and price, and a
 * description line. Heading cases that would pass 79 characters show which blanks are dropped.
 * split_heading, applied after without_item_mark, shows that a reader recovers the same texts the
 * writer put in.
 */
#include "catalog/catalog_writer.h"

#include <gtest/gtest.h>

#include "catalog/source_text.h"

namespace ventax::catalog {
namespace {

std::string blanks(std::size_t count) { return std::string(count, ' '); }

TEST(AppendTitleLine, JoinsTitleAndPasswordAndCleansTheLine) {
  struct Case {
    const char* title;
    const char* password;
    const char* line;
  };
  // Title and password lose their outer blanks and are joined by " | ". A blank-only password
  // drops the joiner, so "Lamps" with "   " gives just "Lamps", while an empty title still keeps
  // "| " before its password.
  const Case cases[] = {
      {"Lamps", "", "Lamps\r\n"},
      {"  Brass Lamps  ", " lumen ", "Brass Lamps | lumen\r\n"},
      {"", "lumen", "| lumen\r\n"},
      {"Lamps", "   ", "Lamps\r\n"},
      {"", "", "\r\n"},
  };
  for (const Case& c : cases) {
    std::string out;
    append_title_line(out, c.title, c.password);
    EXPECT_EQ(out, c.line) << "'" << c.title << "' '" << c.password << "'";
  }
}

TEST(AppendHeadingLine, PadsToThePriceColumnByTheWidthCount) {
  struct Case {
    HeadingTexts heading;
    std::string line;
  };
  const std::string title57(57, 't');
  // The third field gives the number in the "Item # n" text used when no title is given, as 12
  // gives "~ Item # 12 ". A 57-letter title leaves room for only one blank before the price.
  const Case cases[] = {
      {{"A-100", "Brass desk lamp", 1, "49.95"},
       "~A-100   Brass desk lamp " + blanks(42) + "49.95\r\n"},
      {{std::nullopt, std::nullopt, 12, "    0.00"}, "~ Item # 12 " + blanks(53) + "    0.00\r\n"},
      {{"A-100", title57, 1, "1"}, "~A-100   " + title57 + " 1\r\n"},
  };
  for (const Case& c : cases) {
    // Starting from "before" shows the heading is appended after existing text, not written over
    // it.
    std::string out = "before";
    append_heading_line(out, c.heading);
    EXPECT_EQ(out, "before" + c.line);
  }
}

// A line the width count would make longer than 79 characters loses blanks before the price,
// then after the order number (down to one); the reader still splits it into the same texts.
TEST(AppendHeadingLine, NarrowsTheBlanksOfALineThatWouldNotFit) {
  struct Case {
    const char* what;
    HeadingTexts heading;
    std::string line;  // without CR LF
  };
  const std::string t66(66, 't'), t67(67, 't'), t68(68, 't'), t69(69, 't'), t55(55, 't');
  const std::string t70(70, 't'), t71(71, 't');
  // Traced: "~A-1   " is 7 characters, so t66, one blank and "49.95" make 79 and fit. t67 would
  // make 80, so one blank goes after the order number; t68 would make 81, so two go. With t69 even
  // one blank gives 80, and the case keeps the usual three.
  const Case cases[] = {
      {"fits as it is, 79", {"A-1", t66, 1, "49.95"}, "~A-1   " + t66 + " 49.95"},
      {"80: two blanks after the order number",
       {"A-1", t67, 1, "49.95"},
       "~A-1  " + t67 + " 49.95"},
      {"81: one blank, as a hand-written 79-character heading",
       {"A-1", t68, 1, "49.95"},
       "~A-1 " + t68 + " 49.95"},
      {"80 even with one blank: the usual padding",
       {"A-1", t69, 1, "49.95"},
       "~A-1   " + t69 + " 49.95"},
      {"a long price moves left of the price column",
       {"A", "Lamp", 1, "1234567890.123"},
       "~A   Lamp " + blanks(55) + "1234567890.123"},
      {"the padding first, then the order number's blanks",
       {"A-1", t55, 1, "123456789012345.50"},
       "~A-1 " + t55 + " 123456789012345.50"},
      {"no order number: its one blank stays",
       {std::nullopt, t70, 1, "9.95"},
       "~ " + t70 + " 9.95"},
      {"no order number, 80", {std::nullopt, t71, 1, "9.95"}, "~ " + t71 + " 9.95"},
      {"no title",
       {"A-1", std::nullopt, 7, "12345678901234.50"},
       "~A-1   Item # 7 " + blanks(46) + "12345678901234.50"},
  };
  for (const Case& c : cases) {
    std::string out;
    append_heading_line(out, c.heading);
    EXPECT_EQ(out, c.line + "\r\n") << c.what;
    if (!c.heading.order_number) continue;  // the title's first word is then the order number
    const HeadingParts parts = split_heading(without_item_mark(out));
    EXPECT_EQ(parts.order_number, *c.heading.order_number) << c.what;
    // A missing title is compared with "Item # 7", which holds only because the one such case in
    // the table uses number 7.
    EXPECT_EQ(parts.description_title, c.heading.title.value_or("Item # 7")) << c.what;
    EXPECT_EQ(parts.price, c.heading.price) << c.what;
  }
}

// What the writer puts in a heading line, the reader's split gives back when no text holds a
// blank.
TEST(AppendHeadingLine, TheReaderSplitsItBackIntoItsTexts) {
  std::string line;
  // Order number and price hold no blank, so the split finds them while the title keeps its inner
  // blanks.
  append_heading_line(line, {"A-100", "Brass desk lamp", 1, "1,249.00"});
  const HeadingParts parts = split_heading(without_item_mark(line));
  EXPECT_EQ(parts.order_number, "A-100");
  EXPECT_EQ(parts.description_title, "Brass desk lamp");
  EXPECT_EQ(parts.price, "1,249.00");
}

TEST(AppendDescriptionLine, KeepsTheTextAsGiven) {
  // Leading blanks stay, and an empty text still gives a line of its own CR LF.
  std::string out;
  append_description_line(out, "  Tin-lined.");
  append_description_line(out, "");
  EXPECT_EQ(out, "  Tin-lined.\r\n\r\n");
}

}  // namespace
}  // namespace ventax::catalog
