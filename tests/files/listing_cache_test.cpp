#include "files/listing_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "support/scratch_dir.h"

namespace ventax::files {
namespace {

using testing::ScratchDir;

// Lookups without regard to case are answered from the first listing: a name another process
// adds later in another case is not seen (the directory is not read again), while names the run
// itself renames, creates or removes are, and so is any name spelled as it exists.
TEST(ListingCache, ReadsADirectoryOnceAndKeepsItsOwnChanges) {
  ScratchDir dir;
  dir.write("LAMPS.VX", "a");
  dir.write("Old.txt", "b");
  ASSERT_EQ(::symlink("nowhere", dir.file("Gone").c_str()), 0);
  DiskFileSystem disk;
  ListingCache cached(disk);
  const std::string d = dir.path() + "/";
  EXPECT_EQ(cached.find_ignoring_case(d + "lamps.vx").path, d + "LAMPS.VX");
  EXPECT_EQ(cached.find_ignoring_case(d + "Gone").path, d + "Gone");  // a link to nothing
  dir.write("LATER.TXT", "c");
  EXPECT_EQ(cached.find_ignoring_case(d + "later.txt").path, std::nullopt);
  EXPECT_EQ(cached.find_ignoring_case(d + "LATER.TXT").path, d + "LATER.TXT");

  ASSERT_TRUE(cached.rename_file(d + "Old.txt", d + "NEW.TXT").ok());
  EXPECT_EQ(cached.find_ignoring_case(d + "new.txt").path, d + "NEW.TXT");
  EXPECT_EQ(cached.find_ignoring_case(d + "old.txt").path, std::nullopt);
  StartedFile started = cached.start_replacing(d + "MADE.vx");
  ASSERT_TRUE(started.file);
  ASSERT_TRUE(started.file->commit().ok());
  EXPECT_EQ(cached.find_ignoring_case(d + "made.VX").path, d + "MADE.vx");
  ASSERT_TRUE(cached.remove_file(d + "LAMPS.VX").ok());
  EXPECT_EQ(cached.find_ignoring_case(d + "lamps.vx").path, std::nullopt);

  const DirectoryListing listed = cached.list_directory(d);
  EXPECT_TRUE(listed.status.ok());
  EXPECT_EQ(listed.names.size(), 3u);  // Gone, NEW.TXT, MADE.vx: not LATER.TXT
}

TEST(ListingCache, ADirectoryThatCantBeListedIsAFailure) {
  DiskFileSystem disk;
  ListingCache cached(disk);
  const FoundName found = cached.find_ignoring_case("/no/such/dir/x");
  EXPECT_EQ(found.path, std::nullopt);
  EXPECT_FALSE(found.status.ok());
}

}  // namespace
}  // namespace ventax::files
