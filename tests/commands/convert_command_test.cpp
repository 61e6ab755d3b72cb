/*
 * Runs the v1 text conversion on a real disk: the backup name rule, conversion in place with the
 * old text kept as a backup, the cases that convert nothing, the lines drawn on a window's border,
 * the owner and mode kept, and a streamed conversion under a memory limit. Each disk test enters
 * its scratch directory with chdir, since convert_v1_text is given bare names, and goes back to
 * the root directory at its end.
 */
#include "commands/convert_command.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>

#include "screen/screen_test_support.h"
#include "support/scratch_dir.h"

namespace ventax::commands {
namespace {

using testing::ScratchDir;

// Everything from the first dot on is dropped: "a.b.c" keeps "a" and becomes "a.BAK", and a name
// without a dot simply gains ".BAK".
TEST(ConvertV1, BackupNameCutsAtTheFirstDot) {
  EXPECT_EQ(backup_name("CAT.TXT"), "CAT.BAK");
  EXPECT_EQ(backup_name("CAT"), "CAT.BAK");
  EXPECT_EQ(backup_name("a.b.c"), "a.BAK");
}

// A title and one five-line item whose last three lines are empty; once converted, the heading
// gains a leading tilde and the empty lines are gone.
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
  // Exactly two names: the earlier backup was replaced by the old text and no other file is left.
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
  // X.BAK cuts to X and so names itself as its own backup; it is not converted and stays as it
  // was.
  EXPECT_FALSE(convert_v1_text(disk, "X.BAK").converted);

  // A full disk: no file may grow beyond 10 bytes.
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // With SIGXFSZ ignored, a write past the 10-byte soft limit fails with EFBIG instead of killing
  // the test process; the hard limit is kept so that the saved limits can be restored right after
  // the call.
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
  // The failed run leaves no partial text or backup beside the three files.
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
  EXPECT_EQ(result.status.message(), "CAT.TXT is already in the current format");
  EXPECT_EQ(dir.read("CAT.TXT"), new_text);
  EXPECT_EQ(dir.read("CAT.BAK"), old_text);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"CAT.BAK", "CAT.TXT"}));
  ASSERT_EQ(::chdir("/"), 0);
}

// From the menu a refusal shows its reason on the main window's bottom border, and a conversion
// that is done says where the old text went.
TEST(ConvertV1, TheWindowShowsWhyNothingWasConverted) {
  ScratchDir dir;
  dir.write("NEW.TXT", new_text);
  dir.write("OLD.TXT", old_text);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  files::DiskFileSystem disk;
  screen::testing::ScriptedDisplay d;
  auto window = d.display.open_window({.row = 0, .col = 0, .width = 78, .height = 23});
  ASSERT_TRUE(window);
  const std::string plain = d.screen().row_text(24);
  convert_in_window(disk, *window, "NEW.TXT");
  EXPECT_NE(d.screen().row_text(24).find("[ NEW.TXT is already in the current format ]"),
            std::string::npos)
      << d.screen().dump();
  convert_in_window(disk, *window, "OLD.TXT");
  // The 47-character message covers border columns 16 to 62; the border before and after it must
  // match the row drawn before any message.
  EXPECT_EQ(d.screen().row_text(24), plain.substr(0, 16) +
                                         "[ OLD.TXT converted; old text kept as OLD.BAK ]" +
                                         plain.substr(16 + 47));
  EXPECT_EQ(dir.read("OLD.TXT"), new_text);
  ASSERT_EQ(::chdir("/"), 0);
}

// A converted text keeps the old file's owner and mode, and so does its backup.
TEST(ConvertV1, TheNewTextAndTheBackupKeepTheOwnerAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files away";
  ScratchDir dir;
  dir.write("CAT.TXT", old_text);
  // The file is given to uid 65534, unlike the root process that converts, so the checks below can
  // tell a kept owner and mode from new ones.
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
    // Sixty-four copies of a text of at least 1 MiB make a file of at least 64 MiB, written piece
    // by piece so the test never holds it whole.
    for (int k = 0; k < 64; ++k) std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  // The data limit is set in a forked child only, so the test process keeps its own limits.
  pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(dir.path().c_str()) != 0) ::_exit(3);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    rlimit limit{};
    ::getrlimit(RLIMIT_DATA, &limit);
    // What the child holds now (its peak resident size is an upper bound), plus 16 MB.
    rlimit tight{static_cast<rlim_t>(usage.ru_maxrss) * 1024 + (16u << 20), limit.rlim_max};
    ::setrlimit(RLIMIT_DATA, &tight);
    files::DiskFileSystem disk;
    // Exit codes tell the cases apart: 0 converted, 1 not converted, 2 an exception such as a
    // failed allocation under the limit, 3 no chdir; _exit leaves the forked copy of the test
    // runner without running its cleanup.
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
  // The converted text is smaller than the input because empty lines are dropped; the check asks
  // only for more than 40 << 20, that is 41943040, bytes.
  EXPECT_GT(converted.st_size, 40 << 20);
}

}  // namespace
}  // namespace ventax::commands
