// The compress command and the settings flags as an attacker or an unlucky user would try
// them: files of other owners, planted links, things that are no ordinary files, oversized
// menu files, names with line breaks, two runs at once and interrupts in quick succession.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "files/directory_lock.h"
#include "support/lock_holder.h"
#include "support/run_binary.h"
#include "support/sample_settings.h"
#include "support/scratch_dir.h"

namespace ventax::commands {
namespace {

using testing::run_ventax;
using testing::RunOptions;
using testing::RunResult;
using testing::ScratchDir;

constexpr uid_t nobody = 65534;
const std::string settings(724, '\0');
const std::string catalog = "Lamps\r\n~A-1 Brass lamp 12.95\r\nTall\r\n";

struct stat status_of(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

TEST(CompressSafety, RootKeepsTheOwnersAndModesOfAUsersFiles) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  ScratchDir dir;
  dir.write("VENTREL.INI", settings);
  dir.write("MANUAL.FRM", "Manual\r\n");
  dir.write("MANUAL.vx", "old");
  dir.write("ventrel.fm", "Manual | MANUAL.vx\r\n");
  const std::pair<const char*, mode_t> files[] = {
      {"VENTREL.INI", 0644}, {"MANUAL.FRM", 04755}, {"MANUAL.vx", 02640}, {"ventrel.fm", 0600}};
  for (auto [name, mode] : files) {
    ASSERT_EQ(::chown(dir.file(name).c_str(), nobody, nobody), 0);
    ASSERT_EQ(::chmod(dir.file(name).c_str(), mode), 0);
  }
  RunResult compressed = run_ventax({"-c", "MANUAL.FRM"}, RunOptions{.directory = dir.path()});
  RunResult flag = run_ventax({"-sa"}, RunOptions{.directory = dir.path()});
  EXPECT_EQ(compressed.status, 0) << compressed.out;
  EXPECT_EQ(flag.status, 0) << flag.out;
  for (auto [name, mode] : files) {
    SCOPED_TRACE(name);
    struct stat status = status_of(dir.file(name));
    EXPECT_EQ(status.st_uid, nobody);
    EXPECT_EQ(status.st_gid, nobody);
    EXPECT_EQ(status.st_mode & 07777, mode);
  }
}

// Another user's file writable by all, replaced by a user who can't give it back: the new file is
// the user's, and neither its set-ID bits nor the others' write permission stay.
TEST(CompressSafety, AFileThatCantBeGivenBackToItsOwnerLosesSetIDAndOthersWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
  ScratchDir dir;
  dir.write("VENTREL.INI", settings);
  dir.write("TOOL.FRM", "Tool\r\n\tHammer\r\n");  // a tab: the text is replaced
  ASSERT_EQ(::chmod(dir.file("TOOL.FRM").c_str(), 06777), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  RunResult result =
      run_ventax({"-c", "TOOL.FRM"}, RunOptions{.directory = dir.path(), .drop_privileges = true});
  EXPECT_EQ(result.status, 0) << result.out;
  struct stat status = status_of(dir.file("TOOL.FRM"));
  EXPECT_EQ(status.st_uid, nobody);
  EXPECT_EQ(status.st_mode & 07777, 0755u);
}

// A text without tabs needs no rewriting and gets none: another user's text compressed in a
// shared directory stays that user's file, under its own inode, with its mode.
TEST(CompressSafety, ATextWithoutTabsIsLeftAsItIs) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
  ScratchDir dir;
  dir.write("VENTREL.INI", settings);
  dir.write("TOOL.FRM", "Tool\r\n");
  ASSERT_EQ(::chmod(dir.file("TOOL.FRM").c_str(), 0644), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  const struct stat before = status_of(dir.file("TOOL.FRM"));
  RunResult result =
      run_ventax({"-c", "TOOL.FRM"}, RunOptions{.directory = dir.path(), .drop_privileges = true});
  EXPECT_EQ(result.status, 0) << result.out;
  const struct stat after = status_of(dir.file("TOOL.FRM"));
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, 0u);
  EXPECT_EQ(after.st_mode & 07777, 0644u);
  EXPECT_EQ(dir.read("TOOL.FRM"), "Tool\r\n");
  EXPECT_EQ(status_of(dir.file("TOOL.vx")).st_uid, nobody);
}

TEST(CompressSafety, ALinkPlantedByAnotherUserInASharedDirectoryIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  ScratchDir dir;
  dir.write("VENTREL.INI", settings);
  dir.write("LAMPS.TXT", catalog);
  dir.write("victim", "precious");
  ASSERT_EQ(::symlink("victim", dir.file("LAMPS.vx").c_str()), 0);
  ASSERT_EQ(::lchown(dir.file("LAMPS.vx").c_str(), nobody, nobody), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
  RunResult result = run_ventax({"-c", "LAMPS.TXT"}, RunOptions{.directory = dir.path()});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out.substr(result.out.rfind("Can't")),
            "Can't write LAMPS.vx: a link owned by another user in a shared directory\n")
      << result.out;
  EXPECT_EQ(dir.read("victim"), "precious");
  EXPECT_TRUE(S_ISLNK(status_of(dir.file("LAMPS.vx")).st_mode));
  EXPECT_FALSE(dir.exists("ventrel.tl"));
}

// Runs `run` while keeping watch on the FIFOs of `dir`: a reader that would wait in one for a
// writer for ever is let go with an end of file, so that a run that waits ends all the same,
// with the output of an empty file instead of its refusal.
void letting_fifo_readers_go(const ScratchDir& dir, const std::function<void()>& run) {
  std::vector<std::string> fifos;
  for (const std::string& name : dir.names()) {
    struct stat status {};
    if (::lstat(dir.file(name).c_str(), &status) == 0 && S_ISFIFO(status.st_mode))
      fifos.push_back(dir.file(name));
  }
  std::atomic<bool> done{false};
  std::thread watch([&] {
    while (!done) {
      for (const std::string& fifo : fifos) {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) ::close(writer);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  run();
  done = true;
  watch.join();
}

TEST(CompressSafety, WhatIsNoOrdinaryFileIsRefusedWithoutWaiting) {
  struct Case {
    const char* what;
    std::function<void(const ScratchDir&)> make;
    std::vector<std::string> arguments;
    std::string out;
    int status;
  };
  auto fifo = [](const char* name) {
    return [name](const ScratchDir& dir) { ASSERT_EQ(::mkfifo(dir.file(name).c_str(), 0644), 0); };
  };
  const Case cases[] = {
      {"menu file a FIFO",
       fifo("ventrel.tl"),
       {"-c", "LAMPS.TXT"},
       "Can't read ventrel.tl: not a regular file\n",
       1},
      {"menu file a link to an endless device",
       [](const ScratchDir& dir) {
         ASSERT_EQ(::symlink("/dev/zero", dir.file("ventrel.tl").c_str()), 0);
       },
       {"-c", "LAMPS.TXT"},
       "Can't read ventrel.tl: not a regular file\n",
       1},
      {"settings file a FIFO",
       fifo("VENTREL.INI"),
       {"-sa"},
       "Can't read VENTREL.INI: not a regular file\n\nCan't open .ini file",
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.write("LAMPS.TXT", catalog);
    if (std::string(c.what).find("settings") == std::string::npos)
      dir.write("VENTREL.INI", settings);
    c.make(dir);
    RunResult result;
    letting_fifo_readers_go(
        dir, [&] { result = run_ventax(c.arguments, RunOptions{.directory = dir.path()}); });
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(dir.read("LAMPS.TXT"), catalog);
    EXPECT_FALSE(dir.exists("LAMPS.vx"));
  }
  // A compressed catalog that is a FIFO is not replaced.
  ScratchDir dir;
  dir.write("VENTREL.INI", settings);
  dir.write("LAMPS.TXT", catalog);
  ASSERT_EQ(::mkfifo(dir.file("LAMPS.vx").c_str(), 0644), 0);
  RunResult result = run_ventax({"-c", "LAMPS.TXT"}, RunOptions{.directory = dir.path()});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out.substr(result.out.rfind("Can't")),
            "Can't write LAMPS.vx: not a regular file\n");
  EXPECT_TRUE(S_ISFIFO(status_of(dir.file("LAMPS.vx")).st_mode));
}

TEST(CompressSafety, AMenuFileLargerThanAnyMenuIsRefusedWhole) {
  ScratchDir dir;
  dir.write("VENTREL.INI", settings);
  dir.write("LAMPS.TXT", catalog);
  std::string menu;
  while (menu.size() <= (4u << 20)) menu += "A title of a category | SOME.vx\r\n";
  dir.write("ventrel.tl", menu);
  RunResult result = run_ventax({"-c", "LAMPS.TXT"}, RunOptions{.directory = dir.path()});
  EXPECT_EQ(result.out, "Can't read ventrel.tl: too large\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(dir.read("ventrel.tl"), menu);
  EXPECT_FALSE(dir.exists("LAMPS.vx"));
}

TEST(CompressSafety, ANameWithALineBreakIsNeverEnteredInAMenu) {
  for (const char* name : {"A\nB.TXT", "A\rB.TXT", "A\r\n.TXT"}) {
    SCOPED_TRACE(name);
    ScratchDir dir;
    dir.write("VENTREL.INI", settings);
    dir.write(name, catalog);
    dir.write("ventrel.tl", "Old | OLD.vx\r\n");
    dir.write("OLD.vx", "");
    RunResult result = run_ventax({"-c", name}, RunOptions{.directory = dir.path()});
    EXPECT_EQ(result.out, "Can't enter a file name with a line break in a menu file\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(dir.read("ventrel.tl"), "Old | OLD.vx\r\n");
    EXPECT_EQ(dir.names().size(), 4u);
  }
}

// Another user holds up the directory. Where they can't write, all they can lock is the directory
// itself, which no run heeds: the run goes on at once. In a shared directory their run's lock
// refuses the run at once, naming them, before it writes or says anything else.
TEST(CompressSafety, AnotherUsersLockNeitherDelaysARunNorLeavesItHalfDone) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to hold a lock as another user";
  for (mode_t mode : {0755, 0777}) {
    SCOPED_TRACE(mode);
    ScratchDir dir;
    dir.write("VENTREL.INI", settings);
    dir.write("LAMPS.TXT", catalog);
    ASSERT_EQ(::chmod(dir.path().c_str(), mode), 0);
    testing::LockHolder stranger(dir.path(), nobody, false,
                                 mode == 0755 ? testing::LockHolder::Kind::directory_flock
                                              : testing::LockHolder::Kind::run_lock);
    ASSERT_TRUE(stranger.holding());
    // A run that waits for a lock says so ("Waiting for another run to finish with ..."), and
    // only after the wait could it name "another run": the whole outputs show there was none.
    RunResult flag = run_ventax({"-sa"}, RunOptions{.directory = dir.path()});
    RunResult compressed = run_ventax({"-c", "LAMPS.TXT"}, RunOptions{.directory = dir.path()});
    const std::string holder = "user nobody (process " + std::to_string(stranger.pid()) + ")";
    if (mode == 0755) {
      EXPECT_EQ(flag.out, "Set to tax ALL states\n");
      EXPECT_EQ(flag.status, 0);
      EXPECT_EQ(compressed.status, 0) << compressed.out;
      EXPECT_EQ(dir.read("ventrel.tl"), "Lamps | LAMPS.vx\r\n");
    } else {
      EXPECT_EQ(flag.out,
                "Can't lock ventrel.ini: " + holder + " holds it\n\nCan't open .ini file");
      EXPECT_EQ(flag.status, 4);
      EXPECT_EQ(compressed.out, "Can't lock ventrel.tl: " + holder + " holds it\n");
      EXPECT_EQ(compressed.status, 1);
      EXPECT_EQ(dir.read("VENTREL.INI"), settings);
      EXPECT_EQ(dir.read("LAMPS.TXT"), catalog);
      // Only the stranger's lock file beside them.
      EXPECT_EQ(dir.names(),
                (std::vector<std::string>{".ventax.lock", "LAMPS.TXT", "VENTREL.INI"}));
    }
  }
}

// Another run holds the directory's lock: the run waits, and what the other run wrote
// meanwhile survives its own update.
TEST(CompressSafety, ASecondRunWaitsForTheFirstAndKeepsItsUpdate) {
  struct Case {
    std::vector<std::string> arguments;
    const char* file;
    std::string others_version;  // what the other run writes while this one waits
    std::string expected;
  };
  const std::string both_taxes =
      testing::with_words(settings, {{28, 1}, {30, 1}});  // tax_all_states, tax_shipping
  const Case cases[] = {
      {{"-c", "LAMPS.TXT"},
       "ventrel.tl",
       "Other | OTHER.vx\r\n",
       "Lamps | LAMPS.vx\r\nOther | OTHER.vx\r\n"},
      {{"-sa"}, "VENTREL.INI", testing::with_words(settings, {{30, 1}}), both_taxes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ScratchDir dir;
    dir.write("VENTREL.INI", settings);
    dir.write("LAMPS.TXT", catalog);
    dir.write("OTHER.vx", "");
    auto lock = std::make_unique<files::DirectoryLock>();
    ASSERT_TRUE(lock->acquire(dir.path() + "/").ok());
    RunResult result = run_ventax(
        c.arguments,
        RunOptions{.directory = dir.path(), .on_output = [&](int, const std::string& out) {
                     if (lock && out.find("Waiting for another run") != std::string::npos) {
                       dir.write(".other", c.others_version);
                       ASSERT_EQ(::rename(dir.file(".other").c_str(), dir.file(c.file).c_str()), 0);
                       lock.reset();
                     }
                   }});
    EXPECT_EQ(lock, nullptr) << "the run did not wait: " << result.out;
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_NE(result.out.find(std::string("Waiting for another run to finish with ")),
              std::string::npos);
    EXPECT_EQ(dir.read(c.file), c.expected);
  }
}

}  // namespace
}  // namespace ventax::commands
