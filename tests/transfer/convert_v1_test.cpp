/*
 * Checks the conversion of version-1 catalog texts. convert_v1_bytes rewrites the bytes,
 * backup_name derives the backup's name, and convert_v1_text converts a file on disk in place
 * while keeping the old text under that backup name.
 */
#include "transfer/convert_v1.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include "support/scratch_dir.h"

namespace ventax::transfer {
namespace {

using testing::ScratchDir;

// After the title line each item is five lines: a heading and four description lines. The heading
// gets a '~' and CR LF; description lines are trimmed, cut at a tab and dropped when blank. The
// title keeps its own line end.
TEST(ConvertV1, FiveLineItemsBecomeMarkedItemsWithoutEmptyDescriptionLines) {
  struct Case { const char* name; std::string old_text, converted; };
  // In the last case a 300-byte line is taken as a 259-byte heading and a 41-byte first
  // description line, so 'd' becomes the item's third line.
  const Case cases[] = {
      {"two items",
       "Lamps | pw\r\nA-1 Lamp 9.95\r\nBrass\r\n\r\n  Tall  \r\n   \r\nB-2 Shade 3.00\r\nLinen\r\n\r\n\r\n\r\n",
       "Lamps | pw\r\n~A-1 Lamp 9.95\r\nBrass\r\nTall\r\n~B-2 Shade 3.00\r\nLinen\r\n"},
      {"short last item", "T\nA 1\nd1\n\n\n\nB 2\nd2\n", "T\n~A 1\r\nd1\r\n~B 2\r\nd2\r\n"},
      {"empty heading line", "T\r\n\r\nd\r\n", "T\r\n~\r\nd\r\n"},
      {"a tab ends the line", "T\r\nA\tcut 1\r\nkeep\tcut\r\n", "T\r\n~A\r\nkeep\r\n"},
      {"accented letters stay", "T\r\nC-1 Caf\x82 2\r\n", "T\r\n~C-1 Caf\x82 2\r\n"},
      {"title without line end", "Only title", "Only title"},
      {"empty file", "", ""},
      {"long lines are read in pieces of 259 bytes", "T\n" + std::string(300, 'h') + "\nd\n",
       "T\n~" + std::string(259, 'h') + "\r\n" + std::string(41, 'h') + "\r\nd\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(convert_v1_bytes(c.old_text), c.converted) << c.name;
}

// Everything from the first dot on is replaced, so 'a.b.c' becomes 'a.BAK', and a name without a
// dot just gains '.BAK'.
TEST(ConvertV1, BackupNameCutsAtTheFirstDot) {
  EXPECT_EQ(backup_name("CAT.TXT"), "CAT.BAK");
  EXPECT_EQ(backup_name("CAT"), "CAT.BAK");
  EXPECT_EQ(backup_name("a.b.c"), "a.BAK");
}

const std::string old_text = "Lamps\r\nA-1 Lamp 9.95\r\nBrass\r\n\r\n\r\n\r\n";
const std::string new_text = "Lamps\r\n~A-1 Lamp 9.95\r\nBrass\r\n";

TEST(ConvertV1, ConvertsInPlaceAndKeepsTheOldTextAsBackup) {
  ScratchDir dir;
  dir.write("CAT.TXT", old_text);
  dir.write("CAT.BAK", "earlier backup");
  // convert_v1_text is given a name relative to the working directory, so the test works inside
  // the scratch directory and leaves it afterwards.
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  files::DiskFileSystem disk;
  EXPECT_TRUE(convert_v1_text(disk, "CAT.TXT").converted);
  EXPECT_EQ(dir.read("CAT.TXT"), new_text);
  EXPECT_EQ(dir.read("CAT.BAK"), old_text);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"CAT.BAK", "CAT.TXT"}));
  ASSERT_EQ(::chdir("/"), 0);
}

TEST(ConvertV1, FailuresLeaveTheOldTextAndTheEarlierBackup) {
  ScratchDir dir;
  dir.write("CAT.TXT", old_text);
  dir.write("CAT.BAK", "earlier backup");
  dir.write("X.BAK", old_text);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  files::DiskFileSystem disk;
  EXPECT_FALSE(convert_v1_text(disk, "MISSING.TXT").converted);
  // A file whose name is already its own backup name is not converted.
  EXPECT_FALSE(convert_v1_text(disk, "X.BAK").converted);

  // A full disk: no file may grow beyond 10 bytes.
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // Ignoring SIGXFSZ makes a write past the 10-byte limit fail with an error instead of ending the
  // process. The old limit and handler are restored before any check.
  auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit tiny{10, saved.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &tiny);
  bool converted = convert_v1_text(disk, "CAT.TXT").converted;
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(converted);
  EXPECT_EQ(dir.read("CAT.TXT"), old_text);
  EXPECT_EQ(dir.read("CAT.BAK"), "earlier backup");
  EXPECT_EQ(dir.read("X.BAK"), old_text);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"CAT.BAK", "CAT.TXT", "X.BAK"}));
  ASSERT_EQ(::chdir("/"), 0);
}

}  // namespace
}  // namespace ventax::transfer
