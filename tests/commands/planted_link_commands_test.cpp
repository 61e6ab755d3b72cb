// The commands meet links another user planted in a shared directory (1777): nothing is read
// through them and nothing is written through them, wherever on the path they lie.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "support/run_binary.h"
#include "support/scratch_dir.h"

namespace ventax::commands {
namespace {

using testing::run_ventax;
using testing::RunOptions;
using testing::RunResult;
using testing::ScratchDir;

// The planted links are given this user id, so their owner differs from the root user who runs the
// commands.
constexpr uid_t nobody = 65534;

TEST(PlantedLinkCommands, NoCommandReadsOrWritesThroughAnotherUsersLink) {
  // Only root can give a link another owner with lchown, so without root the test is skipped
  // rather than failed.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant links as another user";
  ScratchDir dir;
  const std::string root_only = dir.file("root");
  const std::string shared = dir.file("shared");
  std::filesystem::create_directories(root_only);
  std::filesystem::create_directories(shared);
  dir.write("root/VENTREL.INI", std::string(724, '\0'));
  dir.write("root/LAMPS.TXT", "Lamps\r\n~1 Secret lamp 2\r\n");
  ASSERT_EQ(run_ventax({"-c", "LAMPS.TXT"}, RunOptions{.directory = root_only}).status, 0);
  dir.write("root/secret.csv", "1,Secret,2\r\n");
  dir.write("root/important.cfg", "important");
  ::chmod(root_only.c_str(), 0700);
  dir.write("shared/VENTREL.INI", std::string(724, '\0'));
  // Each pair is a target, then a link name: a delimited input, a compressed catalog, and a link
  // to root/ itself that can sit on an output's path.
  const std::pair<const char*, const char*> links[] = {
      {"../root/secret.csv", "leak.csv"}, {"../root/LAMPS.vx", "x.vx"}, {"../root", "sub"}};
  for (auto [target, name] : links) {
    const std::string link = shared + "/" + name;
    ASSERT_EQ(::symlink(target, link.c_str()), 0);
    // lchown changes the owner of the link itself, not of root's file behind it.
    ASSERT_EQ(::lchown(link.c_str(), nobody, nobody), 0);
  }
  ::chmod(shared.c_str(), 01777);

  struct Case {
    std::vector<std::string> arguments;
    std::string out;
    int status;
  };
  // The import's refusal reads like any file it can't open and exits 1; the expand refusals name
  // the link and exit 2, whether the catalog is given by its stem or with .vx.
  const Case cases[] = {
      {{"-i", "leak.csv", "--marks=N,D,P"}, "Can't open leak.csv.\n", 1},
      {{"--expand", "x"}, "VENTAX: x.vx: a link owned by another user in a shared directory\n", 2},
      {{"--expand", "x.vx", "--output=mine.txt"},
       "VENTAX: x.vx: a link owned by another user in a shared directory\n",
       2},
  };
  for (const Case& c : cases) {
    const std::string label = ::testing::PrintToString(c.arguments);
    RunResult result = run_ventax(c.arguments, RunOptions{.directory = shared});
    EXPECT_EQ(result.out + result.err, c.out) << label;
    EXPECT_EQ(result.status, c.status) << label;
  }
  // A real LAMPS.vx in shared/ lets the expand reach its output, so the refusal comes from the
  // link sub on the output's path.
  dir.write("shared/LAMPS.vx", dir.read("root/LAMPS.vx"));
  RunResult through_sub = run_ventax({"--expand", "LAMPS", "--output=sub/important.cfg"},
                                     RunOptions{.directory = shared});
  EXPECT_EQ(through_sub.out + through_sub.err,
            "Can't write sub/important.cfg: a link owned by another user in a shared directory\n");
  // A refused write exits 6, unlike the refused reads above.
  EXPECT_EQ(through_sub.status, 6);
  EXPECT_EQ(dir.read("root/important.cfg"), "important");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"root", "shared"}));
  // shared/ must hold only the planted links, the settings file and the copied catalog: no
  // mine.txt and no text imported from leak.csv.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(shared))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"LAMPS.vx", "VENTREL.INI", "leak.csv", "sub", "x.vx"}));
}

}  // namespace
}  // namespace ventax::commands
