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
  const Case cases[] = {
      {{"A-100", "Brass desk lamp", 1, "49.95"},
       "~A-100   Brass desk lamp " + blanks(42) + "49.95\r\n"},
      {{std::nullopt, std::nullopt, 12, "    0.00"}, "~ Item # 12 " + blanks(53) + "    0.00\r\n"},
      {{"A-100", title57, 1, "1"}, "~A-100   " + title57 + " 1\r\n"},
  };
  for (const Case& c : cases) {
    std::string out = "before";
    append_heading_line(out, c.heading);
    EXPECT_EQ(out, "before" + c.line);
  }
}

// What the writer puts in a heading line, the reader's split gives back when no text holds a
// blank.
TEST(AppendHeadingLine, TheReaderSplitsItBackIntoItsTexts) {
  std::string line;
  append_heading_line(line, {"A-100", "Brass desk lamp", 1, "1,249.00"});
  const HeadingParts parts = split_heading(without_item_mark(line));
  EXPECT_EQ(parts.order_number, "A-100");
  EXPECT_EQ(parts.description_title, "Brass desk lamp");
  EXPECT_EQ(parts.price, "1,249.00");
}

TEST(AppendDescriptionLine, KeepsTheTextAsGiven) {
  std::string out;
  append_description_line(out, "  Tin-lined.");
  append_description_line(out, "");
  EXPECT_EQ(out, "  Tin-lined.\r\n\r\n");
}

}  // namespace
}  // namespace ventax::catalog
