/*
 * Checks the v1 text conversion first on bytes alone through convert_v1_bytes, then on files
 * through convert_v1_text: the backup name, conversion in place with a backup, the failures and
 * the refusal that convert nothing, the owner and mode kept, and a streamed conversion in a child
 * under a data limit.
 */
#include "commands/convert_v1.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>

#include "support/scratch_dir.h"

namespace ventax::commands {
namespace {

using testing::ScratchDir;

TEST(ConvertV1, FiveLineItemsBecomeMarkedItemsWithoutEmptyDescriptionLines) {
  struct Case {
    const char* name;
    std::string old_text, converted;
  };
  // After the title, each old item is five lines: the first becomes the heading, marked with a
  // tilde, and the rest become trimmed descriptions with the blank ones dropped, so in "two items"
  // the line "  Tall  " becomes "Tall" and "   " vanishes. In these cases item lines end in CR LF
  // while the title keeps its own line end, as "short last item" shows.
  const Case cases[] = {
      {"two items",
       "Lamps | pw\r\nA-1 Lamp 9.95\r\nBrass\r\n\r\n  Tall  \r\n   \r\nB-2 Shade "
       "3.00\r\nLinen\r\n\r\n\r\n\r\n",
       "Lamps | pw\r\n~A-1 Lamp 9.95\r\nBrass\r\nTall\r\n~B-2 Shade 3.00\r\nLinen\r\n"},
      {"short last item", "T\nA 1\nd1\n\n\n\nB 2\nd2\n", "T\n~A 1\r\nd1\r\n~B 2\r\nd2\r\n"},
      {"empty heading line", "T\r\n\r\nd\r\n", "T\r\n~\r\nd\r\n"},
      {"tabs become blanks to the next stop of 8", "T\r\nA\tnot cut 1\r\nkeep\tall\r\n\tx\r\n",
       "T\r\n~A       not cut 1\r\nkeep    all\r\nx\r\n"},
      {"a title line with a tab is copied as it is", "T\tpw\r\nA 1\r\n", "T\tpw\r\n~A 1\r\n"},
      {"accented letters stay", "T\r\nC-1 Caf\x82 2\r\n", "T\r\n~C-1 Caf\x82 2\r\n"},
      {"title without line end", "Only title", "Only title"},
      {"empty file", "", ""},
      {"long lines are read in pieces of 259 bytes", "T\n" + std::string(300, 'h') + "\nd\n",
       "T\n~" + std::string(259, 'h') + "\r\n" + std::string(41, 'h') + "\r\nd\r\n"},
  };
  // Tabs expand to the next multiple of 8: "A" and a tab give "A" and seven blanks, "keep" and a
  // tab give four. A 300-byte line is read as 259 bytes and then 41, so its rest becomes the
  // following line.
  for (const Case& c : cases) EXPECT_EQ(convert_v1_bytes(c.old_text), c.converted) << c.name;
}

TEST(ConvertV1, BackupNameCutsAtTheFirstDot) {
  EXPECT_EQ(backup_name("CAT.TXT"), "CAT.BAK");
  EXPECT_EQ(backup_name("CAT"), "CAT.BAK");
  EXPECT_EQ(backup_name("a.b.c"), "a.BAK");
}

// The item's three empty lines are what the conversion drops; new_text is old_text converted.
const std::string old_text = "Lamps\r\nA-1 Lamp 9.95\r\nBrass\r\n\r\n\r\n\r\n";
const std::string new_text = "Lamps\r\n~A-1 Lamp 9.95\r\nBrass\r\n";

TEST(ConvertV1, ConvertsInPlaceAndKeepsTheOldTextAsBackup) {
  ScratchDir dir;
  dir.write("CAT.TXT", old_text);
  dir.write("CAT.BAK", "earlier backup");
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  files::DiskFileSystem disk;
  EXPECT_TRUE(convert_v1_text(disk, "CAT.TXT").converted);
  EXPECT_EQ(dir.read("CAT.TXT"), new_text);
  EXPECT_EQ(dir.read("CAT.BAK"), old_text);
  // Only these two names: the earlier backup holds the old text now and nothing else is left.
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
  // X.BAK cuts at its first dot to X and gets .BAK again, so it names itself as its backup; it is
  // left as it is.
  EXPECT_FALSE(convert_v1_text(disk, "X.BAK").converted);

  // A full disk: no file may grow beyond 10 bytes.
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // Ignoring SIGXFSZ makes a write past the 10-byte soft limit fail with EFBIG instead of ending
  // the process; the limit and the handler are restored right after the one call.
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
  // The failed run left neither its new text nor its backup behind.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"CAT.BAK", "CAT.TXT", "X.BAK"}));
  ASSERT_EQ(::chdir("/"), 0);
}

TEST(ConvertV1, TextAlreadyInTheCurrentFormatIsRefusedAndBothFilesStay) {
  ScratchDir dir;
  dir.write("CAT.TXT", new_text);
  dir.write("CAT.BAK", old_text);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  files::DiskFileSystem disk;
  ConvertResult result = convert_v1_text(disk, "CAT.TXT");
  EXPECT_FALSE(result.converted);
  EXPECT_EQ(result.failure, "CAT.TXT is already in the current format");
  EXPECT_EQ(dir.read("CAT.TXT"), new_text);
  EXPECT_EQ(dir.read("CAT.BAK"), old_text);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"CAT.BAK", "CAT.TXT"}));
  ASSERT_EQ(::chdir("/"), 0);
}

// A converted text keeps the old file's owner and mode, and so does its backup.
TEST(ConvertV1, TheNewTextAndTheBackupKeepTheOwnerAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files away";
  ScratchDir dir;
  dir.write("CAT.TXT", old_text);
  // Owner 65534 differs from the root process that converts, so the checks below can tell a kept
  // owner and mode from new ones.
  ASSERT_EQ(::chown(dir.file("CAT.TXT").c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(dir.file("CAT.TXT").c_str(), 0640), 0);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  files::DiskFileSystem disk;
  EXPECT_TRUE(convert_v1_text(disk, "CAT.TXT").converted);
  ASSERT_EQ(::chdir("/"), 0);
  for (const char* name : {"CAT.TXT", "CAT.BAK"}) {
    struct stat status {};
    ASSERT_EQ(::stat(dir.file(name).c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u) << name;
    EXPECT_EQ(status.st_mode & 07777, 0640u) << name;
  }
  EXPECT_EQ(dir.read("CAT.BAK"), old_text);
}

// The conversion streams: a child whose memory may grow by 16 MB converts a 64 MB text.
TEST(ConvertV1, ALargeTextConvertsInFlatMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's own memory does not fit a data limit";
#endif
  ScratchDir dir;
  std::string item = "A-1 Lamp 9.95\r\nBrass\r\n\r\nTall\r\n\r\n";
  {
    std::string text = "Lamps\r\n";
    while (text.size() < (1u << 20)) text += item;
    std::FILE* file = std::fopen(dir.file("BIG.TXT").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // The text of at least 1 MiB, written 64 times, makes a file of at least 64 MiB without
    // holding it whole in memory.
    for (int k = 0; k < 64; ++k) std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  pid_t child = ::fork();
  if (child == 0) {
    // In the child, exit 3 means chdir failed, 2 an exception such as a failed allocation, 1 not
    // converted and 0 converted; _exit keeps the forked test runner from running its cleanup.
    if (::chdir(dir.path().c_str()) != 0) ::_exit(3);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    rlimit limit{};
    ::getrlimit(RLIMIT_DATA, &limit);
    // What the child holds now (its peak resident size is an upper bound), plus 16 MB.
    rlimit tight{static_cast<rlim_t>(usage.ru_maxrss) * 1024 + (16u << 20), limit.rlim_max};
    ::setrlimit(RLIMIT_DATA, &tight);
    files::DiskFileSystem disk;
    try {
      ::_exit(convert_v1_text(disk, "BIG.TXT").converted ? 0 : 1);
    } catch (...) {
      ::_exit(2);
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  struct stat converted {};
  ASSERT_EQ(::stat(dir.file("BIG.TXT").c_str(), &converted), 0);
  // Dropping empty lines makes the output smaller than the 64 MiB input; the check asks only for
  // more than 40 << 20, that is 41943040, bytes.
  EXPECT_GT(converted.st_size, 40 << 20);
}

}  // namespace
}  // namespace ventax::commands
