// File names and menu lines that hold escape sequences, carriage returns and line breaks, through
// every command that names a file in a message: none of their control characters reaches the
// terminal, on standard output or standard error.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "commands/progress_bar.h"
#include "support/run_binary.h"
#include "support/scratch_dir.h"

namespace ventax::commands {
namespace {

using testing::run_ventax;
using testing::RunOptions;
using testing::RunResult;
using testing::ScratchDir;

// Every byte a terminal would act on, but the line breaks messages end with.
bool holds_control(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7f) return true;
    if (byte == 0xc2 && i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) <= 0x9f &&
        static_cast<unsigned char>(bytes[i + 1]) >= 0x80) {
      return true;
    }
  }
  return false;
}

const std::string evil =
    "x\x1b]0;owned\a\x1b[2J\xc2\x9b"
    "31m";
const std::string shown_evil = "x\\e]0;owned\\a\\e[2J\\xc2\\x9b31m";

TEST(HostileNames, NoControlCharacterReachesTheTerminal) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
  };
  const std::string text = "Title\r\n~A-1 Lamp 1.00\r\n";
  const Case cases[] = {
      {"check, missing", {"--check", evil + "\r\n.txt"}},
      {"check, a problem", {"--check", evil + ".txt"}},
      {"expand, missing", {"--expand", evil + "\nz"}},
      {"expand, output", {"--expand", "CAT", "--output=no/" + evil}},
      {"compress, reported", {"--compress", evil + ".txt"}},
      {"compress, line break", {"--compress", evil + "\n.txt"}},
      {"export, missing", {"--export", evil, "--csv"}},
      {"export, output", {"--export", "CAT", "--csv", "--output=no/" + evil}},
      {"import, missing", {"--import", evil + ".csv", "--marks=N,D,P"}},
      {"unknown option", {"--compress", "--" + evil, "a.txt"}},
      {"-c, missing", {"-c", evil + "z.txt"}},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.write("CAT.TXT", text);
    ASSERT_EQ(run_ventax({"-c", "CAT.TXT"}, RunOptions{.directory = dir.path()}).status, 0);
    dir.write(evil + ".txt", "Title\r\n~A-1 \x1b Lamp 1.00\r\n");
    const RunResult result = run_ventax(c.arguments, RunOptions{.directory = dir.path()});
    EXPECT_FALSE(holds_control(result.out)) << c.what << ": " << result.out;
    EXPECT_FALSE(holds_control(result.err)) << c.what << ": " << result.err;
    EXPECT_NE((result.out + result.err).find(shown_evil), std::string::npos)
        << c.what << ": " << result.out << result.err;
  }
}

// A name with a line break is one name in one message line.
TEST(HostileNames, ALineBreakInANameKeepsTheMessageWhole) {
  ScratchDir dir;
  const RunResult check = run_ventax({"--check", "two\nlines.txt"}, {.directory = dir.path()});
  EXPECT_EQ(check.err, "VENTAX: two\\nlines.txt: No such file or directory\n");
  const RunResult expand = run_ventax({"--expand", "two\r\nlines"}, {.directory = dir.path()});
  EXPECT_EQ(expand.err, "VENTAX: two\\r\\nlines.vx: No such file or directory\n");
}

// The lines of a shared menu file are file texts too: -c names the entries it drops.
TEST(HostileNames, MenuFileLinesAreQuoted) {
  ScratchDir dir;
  dir.write("ventrel.tl", "Evil\x1b]0;owned\a | gone\x1b[2J.vx\r\n");
  dir.write("CAT.TXT", "Cat\r\n~A-1 Lamp 1.00\r\n");
  const RunResult result = run_ventax({"-c", "CAT.TXT"}, {.directory = dir.path()});
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.out.find("Removing \"Evil\\e]0;owned\\a\" From The Menu:\n Catalog File "
                            "\"gone\\e[2J.vx\" Not Found\n"),
            std::string::npos)
      << result.out;
  EXPECT_FALSE(holds_control(result.out)) << result.out;
}

// The progress bar redraws with a carriage return of its own; one in a name stays visible.
TEST(HostileNames, AProgressBarShowsTheNameEscaped) {
  std::ostringstream out;
  {
    ProgressBar bar(out, true);
    bar.start("Importing a\rb\x1b[2J.csv", 10);
  }
  EXPECT_EQ(out.str().substr(0, out.str().find('%') + 1),
            "\rImporting a\\rb\\e[2J.csv [" + std::string(30, ' ') + "]   0%");
}

}  // namespace
}  // namespace ventax::commands
