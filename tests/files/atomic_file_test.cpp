// Replacing a file as an attacker or an unlucky user would meet it: a file of another owner,
// a link planted in a shared directory, something that is no ordinary file, and the leftovers
// of killed runs.
#include "files/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "files/stale_temporaries.h"
#include "support/scratch_dir.h"

namespace ventax::files {
namespace {

using testing::ScratchDir;

// Owner and group that files and links are given to in the root-only tests, and that the checks
// compare against.
constexpr uid_t nobody = 65534;

// Uses lstat so that a symlink reports itself rather than its target. A failing call fails the
// test but still returns the zeroed struct.
struct stat status_of(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

// A refusal from start_replacing is returned as it is. A started file must also commit, so an
// empty Status means the replacement went through.
Status replace(const std::string& path, const std::string& bytes) {
  DiskFileSystem disk;
  StartedFile started = disk.start_replacing(path);
  if (!started.file) return started.status;
  started.file->write_text(bytes);
  EXPECT_TRUE(started.file->commit().ok());
  return {};
}

// Sets both access and modification times an hour back so the file counts as old. The young
// leftover keeps its creation time.
void make_old(const std::string& path) {
  timeval times[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimes(path.c_str(), times), 0);
}

TEST(AtomicFile, AReplacedFileKeepsItsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files away";
  ScratchDir dir;
  dir.write("manual.frm", "old");
  ASSERT_EQ(::chown(dir.file("manual.frm").c_str(), nobody, nobody), 0);
  // 04755 includes the set-user-ID bit, so the check also covers mode bits above the permission
  // bits, compared through the 07777 mask.
  ASSERT_EQ(::chmod(dir.file("manual.frm").c_str(), 04755), 0);
  ASSERT_TRUE(replace(dir.file("manual.frm"), "new").ok());
  struct stat status = status_of(dir.file("manual.frm"));
  EXPECT_EQ(dir.read("manual.frm"), "new");
  EXPECT_EQ(status.st_uid, nobody);
  EXPECT_EQ(status.st_gid, nobody);
  EXPECT_EQ(status.st_mode & 07777, 04755u);
}

TEST(AtomicFile, LinksArePlantedWhenAnotherUserOwnsThemInASharedDirectory) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give links to another user";
  struct Case {
    const char* what;
    mode_t directory_mode;
    uid_t link_owner;
    bool refused;
  };
  // Expected: another user's link is refused when the directory is world-writable or sticky. The
  // user's own link, or another user's link in a 0755 directory, is written through to its target.
  const Case cases[] = {
      {"another user's link, sticky world-writable", 01777, nobody, true},
      {"another user's link, world-writable", 0777, nobody, true},
      {"another user's link, sticky", 01755, nobody, true},
      {"the user's own link, sticky world-writable", 01777, ::geteuid(), false},
      {"another user's link in a private directory", 0755, nobody, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.write("victim", "precious");
    ASSERT_EQ(::symlink("victim", dir.file("LAMPS.vx").c_str()), 0);
    ASSERT_EQ(::lchown(dir.file("LAMPS.vx").c_str(), c.link_owner, c.link_owner), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), c.directory_mode), 0);
    Status fault = replace(dir.file("LAMPS.vx"), "compressed");
    EXPECT_EQ(fault.refusal() == Status::Refusal::foreign_link, c.refused);
    EXPECT_EQ(dir.read("victim"), c.refused ? "precious" : "compressed");
    // Either way the link stays a link: the replacement writes through it or refuses, and never
    // puts a regular file in its place.
    EXPECT_TRUE(S_ISLNK(status_of(dir.file("LAMPS.vx")).st_mode));
    if (c.refused) {
      EXPECT_EQ(fault.reason(), "a link owned by another user in a shared directory");
    }
    // No temporary file is left behind in either case.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LAMPS.vx", "victim"}));
    ::chmod(dir.path().c_str(), 0700);
  }
}

TEST(AtomicFile, SomethingThatIsNoOrdinaryFileIsNeverReplaced) {
  ScratchDir dir;
  ASSERT_EQ(::mkfifo(dir.file("ventrel.tl").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(dir.file("LAMPS.vx").c_str(), 0700), 0);
  // A link to /dev/null is refused as not regular as well, so the link's target is judged too, not
  // only the link.
  ASSERT_EQ(::symlink("/dev/null", dir.file("A.vx").c_str()), 0);
  for (const char* name : {"ventrel.tl", "LAMPS.vx", "A.vx"}) {
    SCOPED_TRACE(name);
    Status fault = replace(dir.file(name), "new");
    EXPECT_EQ(fault.refusal(), Status::Refusal::not_regular);
    EXPECT_EQ(fault.reason(), "not a regular file");
  }
  EXPECT_TRUE(S_ISFIFO(status_of(dir.file("ventrel.tl")).st_mode));
  EXPECT_TRUE(S_ISDIR(status_of(dir.file("LAMPS.vx")).st_mode));
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"A.vx", "LAMPS.vx", "ventrel.tl"}));
}

TEST(AtomicFile, LeftoversOfKilledRunsAreRemovedByTheNextReplacement) {
  ScratchDir dir;
  // A killed run's file; one of a run that is still writing (locked); a young one; a name that
  // is no leftover; another user's leftover.
  for (const char* name : {".ventax-AAAAAA", ".ventax-BBBBBB", ".ventax-CCCCCC",
                           ".ventax-keep-DDDDDD", ".ventax-EEEEEE"}) {
    dir.write(name, "left");
  }
  for (const char* name :
       {".ventax-AAAAAA", ".ventax-BBBBBB", ".ventax-keep-DDDDDD", ".ventax-EEEEEE"}) {
    make_old(dir.file(name));
  }
  // An exclusive flock on BBBBBB marks it as a run still writing, so it is expected to survive
  // even though it is old.
  int alive = ::open(dir.file(".ventax-BBBBBB").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(alive, LOCK_EX), 0);
  // Only root can give EEEEEE away. Without root it stays the user's own old leftover and is
  // removed like AAAAAA.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(dir.file(".ventax-EEEEEE").c_str(), nobody, nobody), 0);
    make_old(dir.file(".ventax-EEEEEE"));
  }
  dir.write("CAT.vx", "old");
  ASSERT_TRUE(replace(dir.file("CAT.vx"), "new").ok());
  ::close(alive);
  // Expected survivors: the locked file, the young one, the keep- name that is no leftover, and
  // the replaced file.
  std::vector<std::string> left = {".ventax-BBBBBB", ".ventax-CCCCCC", ".ventax-keep-DDDDDD",
                                   "CAT.vx"};
  // As root, another user's leftover is kept. It sorts between CCCCCC and keep-DDDDDD because 'E'
  // comes before 'k'.
  if (::geteuid() == 0) left.insert(left.begin() + 2, ".ventax-EEEEEE");
  EXPECT_EQ(dir.names(), left);
}

}  // namespace
}  // namespace ventax::files
