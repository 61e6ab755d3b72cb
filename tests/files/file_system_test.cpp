/*
 * Checks the disk file system and the failure messages built from its results. Each message names
 * the file and gives a reason taken from the errno, the refusal or a fallback text. status reports
 * what kind of thing a path names and marks only an absent path as missing. Case-insensitive
 * lookup returns the spelling found on disk, or the failure it met on the way. The last test wraps
 * the disk in a FaultyFileSystem set up by name and operation, expects those operations to fail as
 * EIO read faults, and expects every other call to reach the disk.
 */
#include "files/file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "support/faulty_file_system.h"
#include "support/scratch_dir.h"

namespace ventax::files {
namespace {

// The reason comes from the errno when there is one and from the refusal otherwise. The caller's
// fallback text is used only when the errno is 0: with EIO the last case shows the errno's text
// winning over the fallback.
TEST(FileFailureMessages, NameTheFileAndATrueReason) {
  struct Case {
    std::string message, expected;
  };
  const Case cases[] = {
      {cant_read("A.TXT", Status::reading(EACCES)), "Can't read A.TXT: Permission denied"},
      {cant_write("A.vx", ENOSPC), "Can't write A.vx: No space left on device"},
      {cant_read("ventrel.tl", Status::reading(Status::Refusal::not_regular)),
       "Can't read ventrel.tl: not a regular file"},
      // A failure that left no errno must not be told as "Success".
      {cant_read("A.TXT", Status()), "Can't read A.TXT: unknown error"},
      {cant_write("A.TXT", 0), "Can't write A.TXT: unknown error"},
      {cant_read("A.ASC", 0, "it can't be read again"), "Can't read A.ASC: it can't be read again"},
      {cant_read("A.ASC", EIO, "it can't be read again"), "Can't read A.ASC: Input/output error"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.message, c.expected);
}

TEST(DiskFileSystem, StatusTellsWhatAPathNamesAndOnlyAbsenceIsMissing) {
  testing::ScratchDir dir;
  dir.write("lamps.vx", "x");
  ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0700), 0);
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
  // The link is relative, so it resolves inside the scratch directory, and status follows it to
  // report the kind of its target.
  ASSERT_EQ(::symlink("lamps.vx", dir.file("link").c_str()), 0);
  DiskFileSystem disk;
  EXPECT_EQ(disk.status(dir.file("lamps.vx")).kind, FileKind::regular);
  EXPECT_EQ(disk.status(dir.file("link")).kind, FileKind::regular);
  EXPECT_EQ(disk.status(dir.file("sub")).kind, FileKind::directory);
  // A FIFO is neither regular nor a directory, so it falls under other.
  EXPECT_EQ(disk.status(dir.file("pipe")).kind, FileKind::other);
  PathStatus missing = disk.status(dir.file("none"));
  // An absent path leaves kind empty, and the status tells the caller why.
  EXPECT_FALSE(missing.kind);
  EXPECT_TRUE(missing.status.missing());
  // A path below a regular file fails with ENOTDIR, which is a failure but not an absence.
  PathStatus below_a_file = disk.status(dir.file("lamps.vx/x"));
  EXPECT_FALSE(below_a_file.kind);
  EXPECT_EQ(below_a_file.status.error(), ENOTDIR);
  EXPECT_FALSE(below_a_file.status.missing());
}

TEST(DiskFileSystem, FindsNamesIgnoringCaseAndReportsAnUnreadableDirectory) {
  testing::ScratchDir dir;
  dir.write("LAMPS.vx", "");
  // A dangling link still has a name in the listing, so lookup by case finds it even though its
  // target does not exist.
  ASSERT_EQ(::symlink("gone", dir.file("Dangling").c_str()), 0);
  DiskFileSystem disk;
  const std::string at = dir.path() + "/";
  EXPECT_EQ(disk.find_ignoring_case(at + "lamps.VX").path, at + "LAMPS.vx");
  EXPECT_EQ(disk.find_ignoring_case(at + "LAMPS.vx").path, at + "LAMPS.vx");
  EXPECT_EQ(disk.find_ignoring_case(at + "dangling").path, at + "Dangling");
  FoundName none = disk.find_ignoring_case(at + "shades.vx");
  EXPECT_FALSE(none.path);
  // A name absent from a readable directory is not an error: the path comes back empty and the
  // status is ok.
  EXPECT_TRUE(none.status.ok());
  FoundName no_directory = disk.find_ignoring_case(at + "nodir/lamps.vx");
  EXPECT_FALSE(no_directory.path);
  // When the directory itself is absent, the empty path comes with a missing status instead.
  EXPECT_TRUE(no_directory.status.missing());

  if (::geteuid() != 0) {                                     // root reads every directory
    ASSERT_EQ(::mkdir(dir.file("locked").c_str(), 0300), 0);  // may be entered, not listed
    dir.write("locked/Shades.vx", "");
    // Without the read bit the directory can't be listed, and the case-insensitive search has to
    // list it, so the search returns EACCES even though Shades.vx exists.
    FoundName unreadable = disk.find_ignoring_case(at + "locked/shades.vx");
    EXPECT_FALSE(unreadable.path);
    EXPECT_EQ(unreadable.status.error(), EACCES);
    EXPECT_EQ(disk.list_directory(at + "locked").status.error(), EACCES);
  }
}

TEST(FaultyFileSystem, ListingLookupAndStatusFaultsReachTheCallerAsReadFaults) {
  testing::ScratchDir dir;
  dir.write("lamps.vx", "x");
  ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0700), 0);
  const std::string at = dir.path() + "/";
  // Each entry pairs a name with the one operation that fails for it. Each fault is reached here
  // through a spelling or a trailing slash that differs from the entry, and the closing find of
  // SUB still succeeds because SUB has only a list fault.
  testing::FaultyFileSystem faulty({{.name = "SUB", .at = testing::FaultAt::list},
                                    {.name = "LAMPS.VX", .at = testing::FaultAt::find},
                                    {.name = "lamps.vx", .at = testing::FaultAt::status}});

  // Every injected fault must read as a real I/O error: EIO, not missing, and with the system's
  // own text.
  auto expect_read_fault = [](const Status& fault, const char* operation) {
    EXPECT_EQ(fault.error(), EIO) << operation;
    EXPECT_FALSE(fault.missing()) << operation;
    EXPECT_EQ(fault.reason(), "Input/output error") << operation;
  };
  DirectoryListing listing = faulty.list_directory(at + "sub/");
  EXPECT_TRUE(listing.names.empty());
  expect_read_fault(listing.status, "list");
  FoundName found = faulty.find_ignoring_case(at + "Lamps.vx");
  EXPECT_FALSE(found.path);
  expect_read_fault(found.status, "find");
  PathStatus status = faulty.status(at + "lamps.vx");
  EXPECT_FALSE(status.kind);
  expect_read_fault(status.status, "status");
  // With status faulted, is_regular_file answers false for a file that exists on disk.
  EXPECT_FALSE(faulty.is_regular_file(at + "lamps.vx"));

  // Other paths go to the disk.
  DirectoryListing top = faulty.list_directory(dir.path());
  EXPECT_TRUE(top.status.ok());
  // Listing order is not fixed, so the names are sorted before they are compared.
  std::sort(top.names.begin(), top.names.end());
  EXPECT_EQ(top.names, (std::vector<std::string>{"lamps.vx", "sub"}));
  EXPECT_EQ(faulty.status(at + "sub").kind, FileKind::directory);
  EXPECT_EQ(faulty.find_ignoring_case(at + "SUB").path, at + "sub");
}

}  // namespace
}  // namespace ventax::files
