// The long forms' failures in one voice, "VENTAX: NAME: reason", one wording and one status per
// kind of failure, through the built program; and an output that is an input is refused before
// anything is written.
#include "commands/failure_voice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/sample_settings.h"
#include "support/scratch_dir.h"

namespace ventax::commands {
namespace {

using testing::run_ventax;
using testing::RunOptions;
using testing::RunResult;
using testing::ScratchDir;

const std::string long_name(300, 'x');

std::map<std::string, std::string> contents(const ScratchDir& dir) {
  std::map<std::string, std::string> files;
  for (const std::string& name : dir.names()) {
    struct stat status {};
    if (::lstat(dir.file(name).c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
      files[name] = dir.read(name);
    } else {
      files[name] = "(not a file)";
    }
  }
  return files;
}

// A settings file, PLAIN.vx and LAMPS.vx (password "Lumen") beside their texts.
void two_catalogs(const ScratchDir& dir) {
  dir.write("VENTREL.INI", testing::patterned_settings());
  dir.write("PLAIN.TXT", "Plain\r\n~A-1 Lamp 1.00\r\n");
  dir.write("LAMPS.TXT", "Lamps | Lumen\r\n~L-1 Desk lamp 49.95\r\n");
  for (const char* name : {"PLAIN.TXT", "LAMPS.TXT"}) {
    ASSERT_EQ(run_ventax({"-c", name}, {.directory = dir.path()}).status, 0);
  }
}

TEST(FailureVoice, EveryLongFormSaysEachFailureTheSameWay) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::optional<std::string> input;
    std::string err;
    int status;
  };
  const std::string no_password =
      ": protected by a password, and standard input gave none; give it there: echo PASSWORD | "
      "ventax --expand LAMPS.vx\n";
  const Case cases[] = {
      {"check, missing",
       {"--check", "NONE.TXT"},
       {},
       "VENTAX: NONE.TXT: No such file or directory\n",
       2},
      {"expand, missing",
       {"--expand", "NONE"},
       {},
       "VENTAX: NONE.vx: No such file or directory\n",
       2},
      {"export, missing",
       {"--export", "NONE", "--csv"},
       {},
       "VENTAX: NONE.vx: No such file or directory\n",
       2},
      {"check, a directory", {"--check", "adir"}, {}, "VENTAX: adir: not a regular file\n", 2},
      {"expand, a directory",
       {"--expand", "dircat"},
       {},
       "VENTAX: dircat.vx: not a regular file\n",
       2},
      {"check, unreadable",
       {"--check", long_name + ".txt"},
       {},
       "VENTAX: " + long_name + ".txt: File name too long\n",
       2},
      {"expand, unreadable",
       {"--expand", long_name},
       {},
       "VENTAX: " + long_name + ".vx: File name too long\n",
       2},
      {"check, a compressed catalog (any case)",
       {"--check", "PLAIN.TXT", "plain.VX"},
       {},
       "VENTAX: plain.VX: a compressed catalog, not a text; 'ventax --expand plain.VX' gives its "
       "text\n",
       1},
      {"expand, no password on standard input",
       {"--expand", "LAMPS"},
       {},
       "VENTAX: LAMPS.vx" + no_password,
       3},
      {"expand, empty standard input",
       {"--expand", "LAMPS"},
       "",
       "VENTAX: LAMPS.vx" + no_password,
       3},
      {"export, no password on standard input",
       {"--export", "LAMPS", "--csv"},
       {},
       "VENTAX: LAMPS.vx: protected by a password, and standard input gave none; give it there: "
       "echo PASSWORD | ventax --export LAMPS.vx\n",
       3},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    ASSERT_NO_FATAL_FAILURE(two_catalogs(dir));
    ASSERT_EQ(::mkdir(dir.file("adir").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(dir.file("dircat.vx").c_str(), 0755), 0);
    const auto before = contents(dir);
    const RunResult result = run_ventax(c.arguments, {.directory = dir.path(), .input = c.input});
    EXPECT_EQ(result.out, "") << c.what;
    EXPECT_EQ(result.err, c.err) << c.what;
    EXPECT_EQ(result.status, c.status) << c.what;
    EXPECT_EQ(contents(dir), before) << c.what;
  }
}

// An output that is an input, directly, through a chain of links, or a file the original export
// would write through a link, is refused before anything is asked or written.
TEST(FailureVoice, AnOutputThatIsTheInputIsRefused) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string err;
  };
  const Case cases[] = {
      {"expand",
       {"--expand", "PLAIN", "--output=PLAIN.vx"},
       "VENTAX: PLAIN.vx: the output is the input PLAIN.vx itself; nothing written\n"},
      {"expand, a chain of links",
       {"--expand", "plain.txt", "--output=out.txt"},
       "VENTAX: out.txt: the output is the input PLAIN.vx itself; nothing written\n"},
      {"export, before the password",
       {"--export", "LAMPS", "--csv", "--output=LAMPS.vx"},
       "VENTAX: LAMPS.vx: the output is the input LAMPS.vx itself; nothing written\n"},
      {"export, a hard link",
       {"--export", "PLAIN", "--csv", "--output=hard.csv"},
       "VENTAX: hard.csv: the output is the input PLAIN.vx itself; nothing written\n"},
      {"-e, its .asc a link to the catalog",
       {"-e", "PLAIN", "-o"},
       "VENTAX: PLAIN.asc: the output is the input PLAIN.vx itself; nothing written\n"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    ASSERT_NO_FATAL_FAILURE(two_catalogs(dir));
    ASSERT_EQ(::symlink("PLAIN.vx", dir.file("hop").c_str()), 0);
    ASSERT_EQ(::symlink("hop", dir.file("out.txt").c_str()), 0);
    ASSERT_EQ(::symlink("PLAIN.vx", dir.file("PLAIN.asc").c_str()), 0);
    ASSERT_EQ(::link(dir.file("PLAIN.vx").c_str(), dir.file("hard.csv").c_str()), 0);
    const auto before = contents(dir);
    const RunResult result = run_ventax(c.arguments, {.directory = dir.path(), .input = "Lumen\n"});
    EXPECT_EQ(result.out + result.err, c.err) << c.what;
    EXPECT_EQ(result.status, 1) << c.what;
    EXPECT_EQ(contents(dir), before) << c.what;
  }
  // Standard output appended to the catalog is the catalog too.
  ScratchDir dir;
  ASSERT_NO_FATAL_FAILURE(two_catalogs(dir));
  const std::string catalog = dir.read("PLAIN.vx");
  const std::string command = "cd '" + dir.path() + "' && '" + VENTAX_BINARY +
                              "' --expand PLAIN >>PLAIN.vx 2>err.txt </dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(dir.read("err.txt"),
            "VENTAX: standard output: the output is the input PLAIN.vx itself; nothing written\n");
  EXPECT_EQ(dir.read("PLAIN.vx"), catalog);
}

// The table itself: the statuses scripts see, and a fault told by its kind.
TEST(FailureVoice, FaultsAndStatuses) {
  EXPECT_EQ(fault_line("a b", files::Status::reading(ENOENT)),
            "VENTAX: a b: No such file or directory\n");
  EXPECT_EQ(fault_line("d", files::Status::reading(files::Status::Refusal::not_regular)),
            "VENTAX: d: not a regular file\n");
  EXPECT_EQ(fault_line("p", files::Status::reading(EACCES)), "VENTAX: p: Permission denied\n");
  EXPECT_EQ(failure_line(Failure::usage, "--csv needs a command"),
            "VENTAX: --csv needs a command\nTry 'ventax --help' for more information.\n");
  EXPECT_EQ(failure_line(Failure::no_records, "e.csv"),
            "VENTAX: e.csv: no records; nothing written\n");
  const std::pair<Failure, int> statuses[] = {
      {Failure::missing, 2},         {Failure::not_regular, 2},
      {Failure::unreadable, 2},      {Failure::compressed_catalog, 1},
      {Failure::no_records, 1},      {Failure::no_password, 3},
      {Failure::output_is_input, 1}, {Failure::usage, 1},
  };
  for (const auto& [kind, status] : statuses) {
    EXPECT_EQ(program::to_int(failure_status(kind)), status) << static_cast<int>(kind);
  }
}

}  // namespace
}  // namespace ventax::commands
