// Links on the way along a path: every part is followed to what it names, and a link another
// user planted in a shared directory stops a read as it stops a write, wherever it lies.
#include "files/planted_links.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/scratch_dir.h"

namespace ventax::files {
namespace {

using testing::ScratchDir;

constexpr uid_t nobody = 65534;

TEST(PlantedLinks, EveryPartOfAPathIsFollowed) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.file("real/inner"));
  dir.write("real/inner/file", "x");
  ASSERT_EQ(::symlink("real", dir.file("to_real").c_str()), 0);
  ASSERT_EQ(::symlink("../real/inner", dir.file("real/up_and_in").c_str()), 0);
  ASSERT_EQ(::symlink(dir.file("real/inner/file").c_str(), dir.file("absolute").c_str()), 0);
  ASSERT_EQ(::symlink("loop", dir.file("loop").c_str()), 0);
  const std::string base = dir.path() + "/";
  const std::pair<std::string, std::string> cases[] = {
      {base + "real/inner/file", base + "real/inner/file"},
      {base + "to_real/inner/file", base + "real/inner/file"},
      {base + "to_real/up_and_in/file", base + "real/inner/file"},
      {base + "./to_real/../real/./inner/file", base + "real/inner/file"},
      {base + "absolute", base + "real/inner/file"},
      {base + "to_real/missing/more", base + "real/missing/more"},
      {base + "to_real/", base + "real/"},
  };
  for (const auto& [given, expected] : cases) {
    std::string path = given;
    EXPECT_TRUE(resolve_links(path).ok()) << given;
    EXPECT_EQ(path, expected) << given;
  }
  std::string loop = dir.file("loop");
  EXPECT_EQ(resolve_links(loop).error(), ELOOP);
}

// The attacks: another user's link, as the last part or on the way, in a shared directory, turns
// neither a read nor a write elsewhere; the user's own links, and links in a private directory,
// are followed.
TEST(PlantedLinks, AnotherUsersLinkAnywhereOnThePathIsRefusedForReadsAndWrites) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant links as another user";
  struct Case {
    const char* what;
    mode_t shared_mode;
    uid_t owner;
    bool refused;
  };
  const Case cases[] = {
      {"another user's links, sticky world-writable", 01777, nobody, true},
      {"another user's links, world-writable", 0777, nobody, true},
      {"the user's own links", 01777, ::geteuid(), false},
      {"another user's links in a private directory", 0755, nobody, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    std::filesystem::create_directories(dir.file("private"));
    std::filesystem::create_directories(dir.file("shared"));
    dir.write("private/secret", "secret");
    dir.write("private/important.cfg", "important");
    ASSERT_EQ(::symlink("../private/secret", dir.file("shared/leak.csv").c_str()), 0);
    ASSERT_EQ(::symlink("../private", dir.file("shared/sub").c_str()), 0);
    for (const char* link : {"shared/leak.csv", "shared/sub"})
      ASSERT_EQ(::lchown(dir.file(link).c_str(), c.owner, c.owner), 0);
    ASSERT_EQ(::chmod(dir.file("shared").c_str(), c.shared_mode), 0);

    DiskFileSystem disk;
    for (const char* read : {"shared/leak.csv", "shared/sub/secret"}) {
      OpenedFile opened = disk.open_for_reading(dir.file(read));
      EXPECT_EQ(opened.status.refusal() == Status::Refusal::foreign_link, c.refused) << read;
      EXPECT_EQ(opened.file == nullptr, c.refused) << read;
    }
    StartedFile started = disk.start_replacing(dir.file("shared/sub/important.cfg"));
    EXPECT_EQ(started.status.refusal() == Status::Refusal::foreign_link, c.refused);
    if (started.file) {
      started.file->write_text("replaced");
      EXPECT_TRUE(started.file->commit().ok());
    }
    EXPECT_EQ(dir.read("private/important.cfg"), c.refused ? "important" : "replaced");
    EXPECT_EQ(dir.read("private/secret"), "secret");
  }
}

}  // namespace
}  // namespace ventax::files
