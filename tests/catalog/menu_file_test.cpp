/*
 * Checks the menu file code. parse_menu_file splits lines into a title and a file name,
 * sort_menu_entries orders entries with an exchange sort that ignores case, and format_menu_file
 * writes them back. A fixture runs update_menu_file in a scratch directory that holds a catalog
 * text, one catalog file and a menu. It checks the rewritten menu, the entries dropped for missing
 * files, stopping part-way and unreadable menus.
 */
#include "catalog/menu_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scratch_dir.h"

namespace ventax::catalog {
namespace {

std::vector<std::string> titles(const std::vector<MenuEntry>& entries) {
  std::vector<std::string> result;
  for (const MenuEntry& entry : entries) result.push_back(entry.title);
  return result;
}

TEST(MenuFile, LinesSplitAtTheFirstBarWithoutOuterBlanks) {
  // Six lines give four entries. The empty and blank-only lines are skipped, a line without '|' is
  // all title with an empty file name, and the last line needs no line end.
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
  // The '[x' case fixes the direction of the case fold. Folded to upper case, 'z' would be 0x5A,
  // below '[' at 0x5B, and '[x' would sort after zoo. B before b1 shows that a shorter prefix
  // sorts first.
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
  // The file names record each entry's starting place, because titles that differ only in case
  // compare equal and only the file names show where those entries ended.
  std::vector<MenuEntry> entries = {{"b", "1"}, {"a", "2"}, {"B", "3"}, {"A", "4"}};
  sort_menu_entries(entries);
  std::vector<std::string> files;
  for (const MenuEntry& entry : entries) files.push_back(entry.file_name);
  // i=0: b>a swap -> a b B A; A equals a, no swap. i=1: b>A swap -> a A B b. i=2: B, b equal.
  EXPECT_EQ(files, (std::vector<std::string>{"2", "4", "3", "1"}));
}

TEST(MenuFile, FormatWritesTitleBarFileNameAndCrLf) {
  // The title is written as it is, so its trailing blank shows before " | ". Every line ends in CR
  // LF, and no entries give an empty text.
  EXPECT_EQ(format_menu_file({{"Lamps ", "CATS.vx"}, {"Tools", "T.vx"}}),
            "Lamps  | CATS.vx\r\nTools | T.vx\r\n");
  EXPECT_EQ(format_menu_file({}), "");
}

// The menu files live in the current directory: the update runs in a scratch one.
class MenuFileUpdate : public ::testing::Test {
 protected:
  // The body runs after the members are built, so it can use dir and menu. The destructor restores
  // the previous directory so that later tests are unaffected.
  MenuFileUpdate() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir.path());
    dir.write("LAMPS.TXT", "Lamps | pw\r\n~A-1 Brass lamp 12.95\r\n");
    dir.write("Z.vx", "z");
    dir.write("ventrel.tl", menu);
  }
  ~MenuFileUpdate() override { std::filesystem::current_path(previous_); }

  const CatalogNames lamps = catalog_names("LAMPS.TXT");
  const std::string menu = "Zebra | Z.vx\r\nOld lamps | lamps.VX\r\nGone | GONE.vx\r\n";
  testing::ScratchDir dir;
  files::DiskFileSystem disk;

 private:
  std::filesystem::path previous_;
};

TEST_F(MenuFileUpdate, ReplacesTheOldEntryAndDropsEntriesWhoseFileIsGone) {
  const MenuTitle title = read_menu_title(disk, "LAMPS.TXT");
  EXPECT_TRUE(title.status.ok());
  const MenuUpdate update = update_menu_file(disk, lamps, title.title, [] { return false; });
  EXPECT_TRUE(update.status.ok());
  // Old lamps with lamps.VX is replaced rather than listed as removed, although its file name
  // differs in case from LAMPS.vx. Gone is dropped because GONE.vx does not exist, and the new
  // entry sorts before Zebra.
  EXPECT_EQ(titles(update.removed), std::vector<std::string>{"Gone"});
  // The title is the title line up to its '|', blanks and all.
  EXPECT_EQ(dir.read("ventrel.tl"), "Lamps  | LAMPS.vx\r\nZebra | Z.vx\r\n");
}

TEST_F(MenuFileUpdate, StoppingAtAnyPointLeavesTheOldMenu) {
  // Asked before each of the three entries and once more before the rename.
  for (int stop_at : {1, 2, 4}) {
    int asked = 0;
    const MenuUpdate update =
        update_menu_file(disk, lamps, "Lamps", [&] { return ++asked == stop_at; });
    EXPECT_EQ(update.status.code(), files::Status::Code::stopped) << stop_at;
    EXPECT_EQ(dir.read("ventrel.tl"), menu) << stop_at;
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LAMPS.TXT", "Z.vx", "ventrel.tl"}));
  }
}

TEST_F(MenuFileUpdate, ReservedTextsAndUnreadableMenusChangeNothing) {
  // A reserved text name makes the update succeed without touching the menu.
  EXPECT_TRUE(
      update_menu_file(disk, catalog_names("vxhlp.txt"), "Help", [] { return false; }).status.ok());
  // Replacing the menu with a directory makes it unreadable, and both the check and the update
  // must report the same read fault.
  std::filesystem::remove(dir.file("ventrel.tl"));
  std::filesystem::create_directory(dir.file("ventrel.tl"));
  for (const files::Status& status :
       {check_menu_file(disk, lamps),
        update_menu_file(disk, lamps, "Lamps", [] { return false; }).status}) {
    EXPECT_EQ(status.code(), files::Status::Code::read_fault);
    EXPECT_EQ(status.message(), "Can't read ventrel.tl: not a regular file");
  }
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"LAMPS.TXT", "Z.vx", "ventrel.tl"}));
}

}  // namespace
}  // namespace ventax::catalog
