/*
 * Checks the wildcard matching and directory search the picker relies on, and which names each
 * command is offered. mask_matches is tested alone, find_matching_files runs against a real
 * scratch directory through DiskFileSystem, and is_offered is checked name by name for all four
 * commands.
 */
#include "commands/file_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/scratch_dir.h"

namespace ventax::commands {
namespace {

TEST(FileSearch, MasksMatchWithWildcardsInAnyCase) {
  struct Case {
    const char* mask;
    const char* name;
    bool matches;
  };
  // * matches any run, even an empty one or a leading dot; ? needs exactly one character, so
  // L?MPS.* misses LMPS.TXT and ? misses the empty name; *.* needs no dot, as README shows.
  const Case cases[] = {
      {"*.txt", "LAMPS.TXT", true},
      {"*.txt", "LAMPS.TXTX", false},
      {"*.*", "README", true},
      {"*.*", "a.b", true},
      {"L?MPS.*", "lamps.txt", true},
      {"L?MPS.*", "LMPS.TXT", false},
      {"*", ".x", true},
      {"*.VX", "cats.vx", true},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYcZ", false},
      {"", "", true},
      {"?", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mask_matches(c.mask, c.name), c.matches) << c.mask << " " << c.name;
  }
}

TEST(FileSearch, FindsOrdinaryFilesSortedWithTheMasksDirectory) {
  testing::ScratchDir dir;
  files::DiskFileSystem disk;
  // The hidden file and the directory sub.txt also end in .txt but are left out of the *.txt
  // result, and *.* counts only b.txt, A.TXT, c.vx and noext.
  for (const char* name : {"b.txt", "A.TXT", "c.vx", ".hidden.txt", "noext"}) dir.write(name, "");
  ::mkdir(dir.file("sub.txt").c_str(), 0755);
  dir.write("sub.txt/inner.txt", "");
  EXPECT_EQ(find_matching_files(disk, dir.path() + "/*.txt"),
            (std::vector<std::string>{dir.file("A.TXT"), dir.file("b.txt")}));
  EXPECT_EQ(find_matching_files(disk, dir.path() + "/*.*").size(), 4u);
  // A mask with a directory searches inside it, and each result keeps the full path.
  EXPECT_EQ(find_matching_files(disk, dir.path() + "/sub.txt/*"),
            std::vector<std::string>{dir.file("sub.txt/inner.txt")});
  EXPECT_TRUE(find_matching_files(disk, dir.path() + "/*.none").empty());
  // A directory that does not exist gives an empty list.
  EXPECT_TRUE(find_matching_files(disk, dir.path() + "/missing/*").empty());
}

TEST(FileSearch, EachCommandIsOfferedItsFiles) {
  // Import and conversion are offered what compression is, but for the files compression
  // refuses (compressed catalogs and the settings file).
  struct Case {
    const char* name;
    bool compress;
    bool import;
    bool export_catalog;
  };
  // Excluded extensions must match whole: x.comx and x.tlx are offered to compression; .vx and the
  // settings file in any case or directory are refused by compression and offered to import.
  const Case cases[] = {
      {"LAMPS.TXT", true, true, false},    {"LAMPS.vx", false, true, true},
      {"HEADER.VX", false, true, false},   {"sub/exit.vx", false, true, false},
      {"noext", true, true, false},        {"RUN.EXE", false, false, false},
      {"ventrel.tl", false, false, false}, {"ventrel.FM", false, false, false},
      {"go.bat", false, false, false},     {"x.com", false, false, false},
      {"x.comx", false, false, false},     {"x.tlx", true, true, false},
      {"VENTREL.INI", false, true, false}, {"sub/Ventrel.ini", false, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_offered(c.name, PickCommand::compress), c.compress) << c.name;
    EXPECT_EQ(is_offered(c.name, PickCommand::import), c.import) << c.name;
    EXPECT_EQ(is_offered(c.name, PickCommand::convert), c.import) << c.name;
    EXPECT_EQ(is_offered(c.name, PickCommand::export_catalog), c.export_catalog) << c.name;
  }
}

}  // namespace
}  // namespace ventax::commands
