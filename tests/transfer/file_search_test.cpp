/*
 * Checks three things: mask_matches, the wildcard matching of file names; find_matching_files,
 * which lists the files in a mask's directory; and is_offered, which chooses the files each pick
 * command lists.
 */
#include "transfer/file_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/scratch_dir.h"

namespace ventax::transfer {
namespace {

// Matching ignores case. '*' takes any run, even an empty one or one with a leading dot, '?' takes
// exactly one character, and '*.*' also takes names without a dot.
TEST(FileSearch, MasksMatchWithWildcardsInAnyCase) {
  struct Case { const char* mask; const char* name; bool matches; };
  const Case cases[] = {
      {"*.txt", "LAMPS.TXT", true},  {"*.txt", "LAMPS.TXTX", false}, {"*.*", "README", true},
      {"*.*", "a.b", true},          {"L?MPS.*", "lamps.txt", true}, {"L?MPS.*", "LMPS.TXT", false},
      {"*", ".x", true},             {"*.VX", "cats.vx", true},      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYcZ", false},    {"", "", true},                 {"?", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mask_matches(c.mask, c.name), c.matches) << c.mask << " " << c.name;
  }
}

TEST(FileSearch, FindsOrdinaryFilesSortedWithTheMasksDirectory) {
  testing::ScratchDir dir;
  for (const char* name : {"b.txt", "A.TXT", "c.vx", ".hidden.txt", "noext"}) dir.write(name, "");
  ::mkdir(dir.file("sub.txt").c_str(), 0755);
  dir.write("sub.txt/inner.txt", "");
  // Results are full paths in sorted order. Directories and names starting with a dot are left
  // out, which is why '*.*' finds 4 of the 6 entries.
  EXPECT_EQ(find_matching_files(dir.path() + "/*.txt"),
            (std::vector<std::string>{dir.file("A.TXT"), dir.file("b.txt")}));
  EXPECT_EQ(find_matching_files(dir.path() + "/*.*").size(), 4u);
  EXPECT_EQ(find_matching_files(dir.path() + "/sub.txt/*"),
            std::vector<std::string>{dir.file("sub.txt/inner.txt")});
  EXPECT_TRUE(find_matching_files(dir.path() + "/*.none").empty());
  EXPECT_TRUE(find_matching_files(dir.path() + "/missing/*").empty());
}

// Compress and import offer the same files: all except .exe, .tl, .fm, .bat and .com, matched on
// the whole extension and regardless of case. export_catalog offers only .vx files other than
// header and exit.
TEST(FileSearch, EachCommandIsOfferedItsFiles) {
  struct Case { const char* name; bool compress; bool export_catalog; };
  const Case cases[] = {
      {"LAMPS.TXT", true, false}, {"LAMPS.vx", true, true},    {"HEADER.VX", true, false},
      {"sub/exit.vx", true, false}, {"noext", true, false},    {"RUN.EXE", false, false},
      {"ventrel.tl", false, false}, {"ventrel.FM", false, false}, {"go.bat", false, false},
      {"x.com", false, false},    {"x.comx", false, false},    {"x.tlx", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_offered(c.name, PickCommand::compress), c.compress) << c.name;
    EXPECT_EQ(is_offered(c.name, PickCommand::import), c.compress) << c.name;
    EXPECT_EQ(is_offered(c.name, PickCommand::export_catalog), c.export_catalog) << c.name;
  }
}

}  // namespace
}  // namespace ventax::transfer
