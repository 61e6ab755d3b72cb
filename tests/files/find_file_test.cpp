/*
 * Tests NameIndex over a file system that forwards every call to the disk and counts only
 * directory listings. One directory is asked about in many spellings and for over a thousand
 * absent names, and only one listing is allowed. The index therefore has to keep the listing it
 * read and answer later lookups from it, misses included.
 */
#include "files/find_file.h"

#include <gtest/gtest.h>

#include "support/scratch_dir.h"

namespace ventax::files {
namespace {

// Counts the listings, so that a test shows one per directory however many names are asked.
class CountingFileSystem final : public FileSystem {
 public:
  OpenedFile open_for_reading(const std::string& path) override {
    return disk.open_for_reading(path);
  }
  StartedFile start_replacing(const std::string& path) override {
    return disk.start_replacing(path);
  }
  // This is the only override that does more than forward; the count is how the test sees each
  // directory read.
  DirectoryListing list_directory(const std::string& directory) override {
    ++listings;
    return disk.list_directory(directory);
  }
  PathStatus status(const std::string& path) override { return disk.status(path); }
  FoundName find_ignoring_case(const std::string& path) override {
    return disk.find_ignoring_case(path);
  }
  bool same_file(const std::string& first, const std::string& second) override {
    return disk.same_file(first, second);
  }
  bool same_name(const std::string& first, const std::string& second) override {
    return disk.same_name(first, second);
  }
  LinkedFile link_aside(const std::string& path, const std::string& prefix) override {
    return disk.link_aside(path, prefix);
  }
  Status rename_file(const std::string& from, const std::string& to) override {
    return disk.rename_file(from, to);
  }
  Status remove_file(const std::string& path) override { return disk.remove_file(path); }

  DiskFileSystem disk;
  // Starts at zero for each wrapper; the test reads it after all its lookups.
  int listings = 0;
};

TEST(NameIndex, FindsNamesInAnyCaseWithOneListingPerDirectory) {
  testing::ScratchDir dir;
  dir.write("LAMPS.vx", "");
  dir.write("lamps.VX", "");
  dir.write("Shades.vx", "");
  ASSERT_EQ(::mkdir(dir.file("DIR.vx").c_str(), 0700), 0);
  CountingFileSystem file_system;
  NameIndex index(file_system);
  const std::string at = dir.path() + "/";
  // Two files differ only in case, so an exact spelling must win over the other match, whatever
  // order the listing gives.
  EXPECT_EQ(index.find(at + "lamps.VX"), at + "lamps.VX");  // an exact match first
  EXPECT_EQ(index.find(at + "SHADES.VX"), at + "Shades.vx");
  EXPECT_EQ(index.find(at + "none.vx"), std::nullopt);
  EXPECT_TRUE(index.regular_file_exists(at + "shades.vx"));
  // DIR.vx exists but is a directory, so finding its name is not enough for regular_file_exists.
  EXPECT_FALSE(index.regular_file_exists(at + "dir.vx"));
  EXPECT_FALSE(index.regular_file_exists(at + "none.vx"));
  // A thousand misses in the same directory must be answered from the listing already read; the
  // count checked next would show any extra read.
  for (int k = 0; k < 1000; ++k) index.regular_file_exists(at + "gone" + std::to_string(k) + ".vx");
  EXPECT_EQ(file_system.listings, 1);
}

}  // namespace
}  // namespace ventax::files
