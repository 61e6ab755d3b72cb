#include "catalog/menu_file.h"

#include <gtest/gtest.h>

namespace ventax::catalog {
namespace {

std::vector<std::string> titles(const std::vector<MenuEntry>& entries) {
  std::vector<std::string> result;
  for (const MenuEntry& entry : entries) result.push_back(entry.title);
  return result;
}

TEST(MenuFile, LinesSplitAtTheFirstBarWithoutOuterBlanks) {
  auto entries =
      parse_menu_file("Lamps  | CATS.vx\r\nTools|TOOLS.VX\n\r\nNo bar here\r\n  \nlast | L.vx");
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].title, "Lamps");
  EXPECT_EQ(entries[0].file_name, "CATS.vx");
  EXPECT_EQ(entries[1].file_name, "TOOLS.VX");
  EXPECT_EQ(entries[2].title, "No bar here");
  EXPECT_EQ(entries[2].file_name, "");
  EXPECT_EQ(entries[3].file_name, "L.vx");
}

TEST(MenuFile, SortIsTheExchangeSortWithoutRegardToCase) {
  struct Case {
    std::vector<std::string> in, out;
  };
  const Case cases[] = {
      {{"cherries", "Bananas", "apples"}, {"apples", "Bananas", "cherries"}},
      // Equal titles move with the exchanges made against other entries.
      {{"x", "A", "a", "B"}, {"A", "a", "B", "x"}},
      {{"b2", "B", "b1", "a"}, {"a", "B", "b1", "b2"}},
      {{"\x82t\x82", "zoo", "[x"}, {"[x", "zoo", "\x82t\x82"}},
  };
  for (const Case& c : cases) {
    std::vector<MenuEntry> entries;
    for (std::size_t k = 0; k < c.in.size(); ++k) entries.push_back({c.in[k], std::to_string(k)});
    sort_menu_entries(entries);
    EXPECT_EQ(titles(entries), c.out);
  }
}

TEST(MenuFile, EqualTitlesEndInTheOrderTheExchangeSortLeaves) {
  std::vector<MenuEntry> entries = {{"b", "1"}, {"a", "2"}, {"B", "3"}, {"A", "4"}};
  sort_menu_entries(entries);
  std::vector<std::string> files;
  for (const MenuEntry& entry : entries) files.push_back(entry.file_name);
  // i=0: b>a swap -> a b B A; A equals a, no swap. i=1: b>A swap -> a A B b. i=2: B, b equal.
  EXPECT_EQ(files, (std::vector<std::string>{"2", "4", "3", "1"}));
}

TEST(MenuFile, FormatWritesTitleBarFileNameAndCrLf) {
  EXPECT_EQ(format_menu_file({{"Lamps ", "CATS.vx"}, {"Tools", "T.vx"}}),
            "Lamps  | CATS.vx\r\nTools | T.vx\r\n");
  EXPECT_EQ(format_menu_file({}), "");
}

}  // namespace
}  // namespace ventax::catalog
