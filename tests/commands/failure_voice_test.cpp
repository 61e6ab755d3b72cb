// The long forms' failures in one voice, "VENTAX: NAME: reason", one wording and one status per
// kind of failure, through the built program; and an output that is an input is refused before
// anything is written.
#include "commands/failure_voice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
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

// The name is 300 characters, longer than one path component may be here, so opening it fails with
// "File name too long"; the "unreadable" row uses it for every command.
const std::string long_name(300, 'x');

// Takes a snapshot mapping each name in the directory to its bytes. lstat does not follow links,
// so directories and links are recorded as "(not a file)" instead of being read through. Comparing
// two snapshots shows any file written, created or removed.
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

// Each kind of failure as every long form says it: one row per kind, one cell per command
// (--check, --compress, --import, --export, --expand), each cell the arguments and the line
// after "VENTAX: ". A cell without arguments is a failure the command can't meet; it says why.
TEST(FailureVoice, EveryLongFormSaysEachFailureTheSameWay) {
  // `input` defaults to nullopt and is handed to run_ventax as it is; only the --expand LAMPS cell
  // sets an explicit empty string.
  struct Cell {
    std::vector<std::string> arguments;
    std::string err;  // or, without arguments, why the command can't meet this failure
    std::optional<std::string> input = std::nullopt;
  };
  // The five cells are in the order --check, --compress, --import, --export, --expand, and each
  // row's status holds for all of them.
  struct Row {
    const char* kind;
    int status;
    std::array<Cell, 5> cells;
  };
  const std::string missing = ": No such file or directory\n";
  const std::string not_regular = ": not a regular file\n";
  const std::string too_long = ": File name too long\n";
  // The message repeats the name exactly as given, case included, in the text and in the suggested
  // command.
  const auto compressed = [](const std::string& name) {
    return name + ": a compressed catalog, not a text; 'ventax --expand " + name +
           "' gives its text\n";
  };
  // no_password("--export") gives "LAMPS.vx: protected by a password, and standard input gave
  // none; give it there: echo PASSWORD | ventax --export LAMPS.vx".
  const auto no_password = [](const std::string& command) {
    return "LAMPS.vx: protected by a password, and standard input gave none; give it there: "
           "echo PASSWORD | ventax " +
           command + " LAMPS.vx\n";
  };
  // These reason strings only fill cells without arguments and are never compared with output.
  const std::string catalog_expected = "it takes a compressed catalog";
  const std::string no_catalog_read = "it reads no compressed catalog";
  // --export and --expand take a bare name and add .vx, so "NONE" is reported as NONE.vx. The "any
  // case" row passes plain.VX to --check after a valid text, so the failure names that second
  // argument.
  const Row rows[] = {
      {"missing",
       2,
       {{{{"--check", "NONE.TXT"}, "NONE.TXT" + missing},
         {{"--compress", "NONE.TXT"}, "NONE.TXT" + missing},
         {{"--import", "NONE.csv", "--csv"}, "NONE.csv" + missing},
         {{"--export", "NONE", "--csv"}, "NONE.vx" + missing},
         {{"--expand", "NONE"}, "NONE.vx" + missing}}}},
      {"not a regular file",
       2,
       {{{{"--check", "adir"}, "adir" + not_regular},
         {{"--compress", "adir"}, "adir" + not_regular},
         {{"--import", "adir", "--csv"}, "adir" + not_regular},
         {{"--export", "dircat", "--csv"}, "dircat.vx" + not_regular},
         {{"--expand", "dircat"}, "dircat.vx" + not_regular}}}},
      {"unreadable",
       2,
       {{{{"--check", long_name + ".txt"}, long_name + ".txt" + too_long},
         {{"--compress", long_name + ".txt"}, long_name + ".txt" + too_long},
         {{"--import", long_name + ".csv", "--csv"}, long_name + ".csv" + too_long},
         {{"--export", long_name, "--csv"}, long_name + ".vx" + too_long},
         {{"--expand", long_name}, long_name + ".vx" + too_long}}}},
      {"a compressed catalog where a text was expected (any case)",
       1,
       {{{{"--check", "PLAIN.TXT", "plain.VX"}, compressed("plain.VX")},
         {{"--compress", "PLAIN.vx"}, compressed("PLAIN.vx")},
         {{"--import", "PLAIN.vx", "--csv"}, compressed("PLAIN.vx")},
         {{}, catalog_expected},
         {{}, catalog_expected}}}},
      {"no records",
       1,
       {{{{}, "its check reports a text without items as a problem found"},
         {{"--compress", "empty.txt"}, "empty.txt: no records; nothing written\n"},
         {{"--import", "blank.csv", "--csv"}, "blank.csv: no records; nothing written\n"},
         {{}, "a catalog without items exports its header alone"},
         {{}, "a catalog without items expands to its title line"}}}},
      {"no records: a header alone",
       1,
       {{{{}, "it has no header row"},
         {{}, "it has no header row"},
         {{"--import", "header.csv", "--csv", "--header"},
          "header.csv: no records; nothing written\n"},
         {{}, catalog_expected},
         {{}, catalog_expected}}}},
      {"a protected catalog with nothing on standard input",
       3,
       {{{{}, no_catalog_read},
         {{}, no_catalog_read},
         {{}, no_catalog_read},
         {{"--export", "LAMPS", "--csv"}, no_password("--export")},
         {{"--expand", "LAMPS"}, no_password("--expand"), ""}}}},
      {"a usage error",
       1,
       {{{{"--check"},
          "--check needs the names of catalog texts\nTry 'ventax --help' for more information.\n"},
         {{"--compress"},
          "--compress needs the names of catalog texts\nTry 'ventax --help' for more "
          "information.\n"},
         {{"--import"},
          "--import needs the name of a delimited file\nTry 'ventax --help' for more "
          "information.\n"},
         {{"--export"},
          "--export needs the name of a compressed catalog\nTry 'ventax --help' for more "
          "information.\n"},
         {{"--expand"},
          "--expand needs the name of a compressed catalog\nTry 'ventax --help' for more "
          "information.\n"}}}},
  };
  for (const Row& row : rows) {
    for (const Cell& cell : row.cells) {
      // A cell without arguments is a failure the command can't meet, so it has nothing to run.
      if (cell.arguments.empty()) continue;  // cell.err says why
      const std::string what = std::string(row.kind) + ", " + cell.arguments[0];
      // Each cell gets a fresh directory, so nothing an earlier run left can change this one's
      // snapshot.
      ScratchDir dir;
      ASSERT_NO_FATAL_FAILURE(two_catalogs(dir));
      // adir is a directory for the commands that take a text. dircat.vx is a directory that
      // --export dircat and --expand dircat reach once .vx is added.
      ASSERT_EQ(::mkdir(dir.file("adir").c_str(), 0755), 0);
      ASSERT_EQ(::mkdir(dir.file("dircat.vx").c_str(), 0755), 0);
      // Two zero-byte inputs, plus a CSV holding only a header row, which under --header leaves no
      // records.
      dir.write("empty.txt", "");
      dir.write("blank.csv", "");
      dir.write("header.csv", "order_number,title,price\r\n");
      // The snapshot is taken after all setup, so only the run itself can change it.
      const auto before = contents(dir);
      const RunResult result =
          run_ventax(cell.arguments, {.directory = dir.path(), .input = cell.input});
      // A failure prints nothing on standard output; the whole report is the single line checked
      // next.
      EXPECT_EQ(result.out, "") << what;
      EXPECT_EQ(result.err, "VENTAX: " + cell.err) << what;
      EXPECT_EQ(result.status, row.status) << what;
      EXPECT_EQ(contents(dir), before) << what;
    }
  }
}

// An output that is an input, directly, through a chain of links, or a file the original export
// would write through a link, is refused before anything is asked or written.
TEST(FailureVoice, AnOutputThatIsTheInputIsRefused) {
  // Every case ends with status 1, so Case carries only its label, arguments and message.
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string err;
  };
  // LAMPS is protected, and the refusal must come before its password is read. hard.csv is a
  // second name for PLAIN.vx's own file, not a link to it. The "chain of links" case names
  // plain.txt, yet the message calls the input PLAIN.vx.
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
    // out.txt points at hop, which points at PLAIN.vx: a chain of two links ending at the catalog.
    ASSERT_EQ(::symlink("PLAIN.vx", dir.file("hop").c_str()), 0);
    ASSERT_EQ(::symlink("hop", dir.file("out.txt").c_str()), 0);
    ASSERT_EQ(::symlink("PLAIN.vx", dir.file("PLAIN.asc").c_str()), 0);
    // A hard link has no target to follow, so it can only be recognised as the same file as
    // PLAIN.vx, not by reading a link.
    ASSERT_EQ(::link(dir.file("PLAIN.vx").c_str(), dir.file("hard.csv").c_str()), 0);
    const auto before = contents(dir);
    const RunResult result = run_ventax(c.arguments, {.directory = dir.path(), .input = "Lumen\n"});
    // Standard output and standard error are joined, so the run must print this one line and
    // nothing else, whichever stream carries it.
    EXPECT_EQ(result.out + result.err, c.err) << c.what;
    EXPECT_EQ(result.status, 1) << c.what;
    EXPECT_EQ(contents(dir), before) << c.what;
  }
  // Standard output appended to the catalog is the catalog too.
  ScratchDir dir;
  ASSERT_NO_FATAL_FAILURE(two_catalogs(dir));
  const std::string catalog = dir.read("PLAIN.vx");
  // The shell appends the program's standard output to PLAIN.vx itself, so the program must
  // recognise its standard output as its input. Standard input is /dev/null so no read waits, and
  // standard error goes to err.txt for the check below.
  const std::string command = "cd '" + dir.path() + "' && '" + VENTAX_BINARY +
                              "' --expand PLAIN >>PLAIN.vx 2>err.txt </dev/null";
  // std::system returns a wait status, so WIFEXITED is checked before WEXITSTATUS is read.
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(dir.read("err.txt"),
            "VENTAX: standard output: the output is the input PLAIN.vx itself; nothing written\n");
  // The catalog's bytes are unchanged: the refusal wrote nothing to the appended standard output.
  EXPECT_EQ(dir.read("PLAIN.vx"), catalog);
}

// The table itself: the statuses scripts see, and a fault told by its kind.
TEST(FailureVoice, FaultsAndStatuses) {
  // The errno is turned into its system message, and the name is printed as it stands, blank
  // included.
  EXPECT_EQ(fault_line("a b", files::Status::reading(ENOENT)),
            "VENTAX: a b: No such file or directory\n");
  EXPECT_EQ(fault_line("d", files::Status::reading(files::Status::Refusal::not_regular)),
            "VENTAX: d: not a regular file\n");
  EXPECT_EQ(fault_line("p", files::Status::reading(EACCES)), "VENTAX: p: Permission denied\n");
  // Only usage failures add the help line; the no_records line ends after "nothing written".
  EXPECT_EQ(failure_line(Failure::usage, "--csv needs a command"),
            "VENTAX: --csv needs a command\nTry 'ventax --help' for more information.\n");
  EXPECT_EQ(failure_line(Failure::no_records, "e.csv"),
            "VENTAX: e.csv: no records; nothing written\n");
  // Failures about reaching a file end with 2, a missing password with 3, and every other kind
  // with 1, matching the rows of the first test.
  const std::pair<Failure, int> statuses[] = {
      {Failure::missing, 2},         {Failure::not_regular, 2},
      {Failure::unreadable, 2},      {Failure::compressed_catalog, 1},
      {Failure::no_records, 1},      {Failure::no_password, 3},
      {Failure::output_is_input, 1}, {Failure::usage, 1},
  };
  for (const auto& [kind, status] : statuses) {
    // The kind is printed as a number so that a failing entry can be told apart.
    EXPECT_EQ(program::to_int(failure_status(kind)), status) << static_cast<int>(kind);
  }
}

}  // namespace
}  // namespace ventax::commands
