// The long-option forms of compress and import through the built program: status 0 on
// success and a non-zero status per failure, every message on standard error, nothing on
// standard output, and the files left behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/scratch_dir.h"

namespace ventax::shell {
namespace {

using testing::run_ventax;
using testing::RunOptions;
using testing::RunResult;
using testing::ScratchDir;

// A scratch directory with a settings file, so that start-up has nothing to say.
struct Dir : ScratchDir {
  Dir() { write("ventrel.ini", std::string(724, '\0')); }
};

RunResult run_in(const ScratchDir& dir, const std::vector<std::string>& arguments) {
  return run_ventax(arguments, RunOptions{.directory = dir.path()});
}

// The note of a file compressed by --compress.
std::string compressed_note(const ScratchDir& dir, const std::string& source,
                            const std::string& output) {
  return source + ": " + std::to_string(dir.read(source).size()) + " bytes, compressed to " +
         std::to_string(dir.read(output).size()) + " bytes in " + output + "\n";
}

const std::string lamps = "Lamps | pw\r\n~A-1 Lamp 9.95\r\nBrass\r\n";
const std::string bulbs = "Bulbs\r\n~B-1 Bulb 1.00\r\n";

// Every file is tried whatever became of the ones before it; the status tells whether any
// failed, and the menu file holds the catalogs that were made.
TEST(ScriptFace, CompressTakesSeveralFilesAndGoesOnAfterAFailure) {
  Dir dir;
  dir.write("LAMPS.TXT", lamps);
  dir.write("garden.2027.txt", "Garden\r\n");
  dir.write("bulbs.txt", bulbs);
  RunResult result =
      run_in(dir, {"--compress", "LAMPS.TXT", "missing.txt", "garden.2027.txt", "bulbs.txt"});
  EXPECT_EQ(result.status, 2);  // the graver failure: a file that can't be read
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, compressed_note(dir, "LAMPS.TXT", "LAMPS.vx") +
                            "VENTAX: missing.txt: No such file or directory\n"
                            "Can't compress garden.2027.txt: its name holds more than one '.' "
                            "(it would share garden.vx and its menu entry with other texts)\n" +
                            compressed_note(dir, "bulbs.txt", "bulbs.vx"));
  EXPECT_EQ(dir.names(),
            (std::vector<std::string>{"LAMPS.TXT", "LAMPS.vx", "bulbs.txt", "bulbs.vx",
                                      "garden.2027.txt", "ventrel.ini", "ventrel.tl"}));
  EXPECT_EQ(dir.read("ventrel.tl"), "Bulbs | bulbs.vx\r\nLamps | LAMPS.vx\r\n");
  EXPECT_EQ(dir.read("garden.2027.txt"), "Garden\r\n");

  // All well, and quiet: nothing at all is said. Without a settings file nothing is said
  // either: compress does not read it.
  ScratchDir bare;
  bare.write("bulbs.txt", "Bulbs\t1\r\n");
  RunResult quiet = run_in(bare, {"--compress", "--quiet", "-t4", "bulbs.txt"});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out, "");
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(bare.read("bulbs.txt"), "Bulbs   1\r\n");
  EXPECT_EQ(bare.names(), (std::vector<std::string>{"bulbs.txt", "bulbs.vx", "ventrel.tl"}));
}

// A limit the -c form reports after its progress dots starts its own line here.
TEST(ScriptFace, CompressFailuresAreSaidOnTheirOwnLines) {
  Dir dir;
  std::string long_item = "T\r\n~1 A 1\r\n";
  for (int line = 0; line < 13; ++line) long_item += "d\r\n";
  dir.write("long.txt", long_item);
  RunResult result = run_in(dir, {"--compress", "long.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  // Among several files a failure says which one it is about.
  EXPECT_EQ(result.err, "long.txt: Too many lines in description.  Exiting on line #15.\n");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"long.txt", "ventrel.ini"}));
}

TEST(ScriptFace, UsageErrors) {
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  const Case cases[] = {
      {{"--compress"}, "VENTAX: --compress needs the names of catalog texts\n"},
      {{"--compress", "--quiet"}, "VENTAX: --compress needs the names of catalog texts\n"},
      {{"--import", "--marks=N"}, "VENTAX: --import needs the name of a delimited file\n"},
      {{"--compress", "--frob", "a.txt"}, "VENTAX: unrecognized option '--frob'\n"},
      // Options of the standard form alone would be ignored, and the file come out otherwise.
      {{"--import", "a.csv", "--marks=N,D,P", "--delimiter=;"},
       "VENTAX: --delimiter needs --csv\n"},
      {{"-i", "a.csv", "--marks=N,D,P", "--header"}, "VENTAX: --header needs --csv\n"},
      {{"--import", "a.csv", "--marks=N,D,P", "--wrap"}, "VENTAX: --wrap needs --csv\n"},
      {{"--export", "cat", "--encoding=utf-8"}, "VENTAX: --encoding needs --csv\n"},
      {{"-e", "cat", "--delimiter=tab"}, "VENTAX: --delimiter needs --csv\n"},
      {{"--export", "cat", "-a", "--no-header"}, "VENTAX: --no-header needs --csv\n"},
      {{"--export", "cat", "--price=number"}, "VENTAX: --price needs --csv or --json\n"},
      {{"--export", "cat", "--csv", "--price=euro"},
       "VENTAX: --price takes 'text' or 'number', not 'euro'\n"},
      {{"--export", "cat", "--csv", "--json"}, "VENTAX: --csv and --json exclude each other\n"},
      {{"--import", "a.csv", "--json", "--csv"}, "VENTAX: --csv and --json exclude each other\n"},
      {{"--export", "a", "b", "c", "--csv"},
       "VENTAX: --export of several catalogs needs --output=FILE (or --output=-)\n"},
      {{"--completion=zsh"}, "VENTAX: --completion takes 'bash', not 'zsh'\n"},
  };
  for (const Case& c : cases) {
    Dir dir;
    RunResult result = run_in(dir, c.arguments);
    EXPECT_EQ(result.status, 1) << c.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err + "Try 'ventax --help' for more information.\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"ventrel.ini"});
  }
}

// --import and --expand take one name: a second, in any form, is refused before anything is
// read or written, where it used to replace the first in silence.
TEST(ScriptFace, ACommandOfOneNameRefusesASecond) {
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  const Case cases[] = {
      {{"--import", "a.csv", "b.csv", "--marks=N,D,P"},
       "VENTAX: --import takes one name; 'b.csv' is a second\n"},
      {{"--import", "a.csv", "--marks=N,D,P", "--import", "b.csv"},
       "VENTAX: --import takes one name; 'b.csv' is a second\n"},
      {{"--import=a.csv", "--marks=N,D,P", "--", "b.csv"},
       "VENTAX: --import takes one name; 'b.csv' is a second\n"},
      {{"--expand", "a", "--", "-sa"}, "VENTAX: --expand takes one name; '-sa' is a second\n"},
      {{"--expand", "a", "b", "--output=out.txt"},
       "VENTAX: --expand takes one name; 'b' is a second\n"},
  };
  for (const Case& c : cases) {
    Dir dir;
    dir.write("a.csv", "A-1,Lamp,9.95\r\n");
    dir.write("b.csv", "B-1,Bulb,1.95\r\n");
    dir.write("a.txt", bulbs);
    ASSERT_EQ(run_in(dir, {"--compress", "a.txt", "--quiet"}).status, 0);
    dir.write("b.vx", dir.read("a.vx"));
    const std::vector<std::string> before = dir.names();
    RunResult result = run_in(dir, c.arguments);
    EXPECT_EQ(result.status, 1) << c.err;
    EXPECT_EQ(result.out, "") << c.err;
    EXPECT_EQ(result.err, c.err + "Try 'ventax --help' for more information.\n");
    EXPECT_EQ(dir.names(), before) << c.err;
  }
}

// --no-mouse concerns the screens alone and is taken by every command, the ones that answer
// before any screen could start included (--expand may still ask for a password in a window).
TEST(ScriptFace, NoMouseIsTakenByEveryCommand) {
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  };
  const Case cases[] = {
      {{"--compress", "bulbs.txt", "--no-mouse", "--quiet"}, ""},
      {{"--no-mouse", "--check", "bulbs.txt"}, ""},
      {{"--expand", "bulbs", "--no-mouse"}, bulbs},
  };
  Dir dir;
  dir.write("bulbs.txt", bulbs);
  for (const Case& c : cases) {  // in order: the last expands what the first compressed
    SCOPED_TRACE(c.arguments[0]);
    RunResult result = run_in(dir, c.arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
  }
}

// --import takes the headless import's options; its messages, the reader's errors included,
// go to standard error with the statuses -i has.
TEST(ScriptFace, ImportSaysEverythingOnStandardError) {
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> arguments;
    int status;
    std::string err;
    std::vector<std::string> names;
  };
  const std::vector<std::string> imported = {"items.csv", "items.txt", "ventrel.ini"};
  const std::vector<std::string> untouched = {"items.csv", "ventrel.ini"};
  const Case cases[] = {
      {"imported", "1,Lamp,2.00\r\n", {"--import", "items.csv", "--marks=N,D,P"}, 0, "", imported},
      {"the = form", "1,Lamp,2.00\r\n", {"--import=items.csv", "--marks=N,D,P"}, 0, "", imported},
      {"a note on characters without a code page form",
       "1,5 \xE2\x82\xAC,2\r\n",
       {"--import", "items.csv", "--marks=N,D,P"},
       0,
       "items.csv:1:5: U+20AC '\xE2\x82\xAC' has no code page 437 form, read as '?'\n",
       imported},
      {"what became '?' is told even when quiet",
       "1,5 \xE2\x82\xAC,2\r\n",
       {"--import", "items.csv", "--marks=N,D,P", "--quiet"},
       0,
       "items.csv:1:5: U+20AC '\xE2\x82\xAC' has no code page 437 form, read as '?'\n",
       imported},
      {"an unclosed quotation",
       "\"abc\r\n",
       {"--import", "items.csv", "--marks=N"},
       10,
       "\nError reading/making database\nLine 1 of items.csv.\n",
       untouched},
      {"a missing input",
       "",
       {"--import", "none.csv", "--marks=N"},
       2,
       "VENTAX: none.csv: No such file or directory\n",
       untouched},
      {"a long password",
       "1\r\n",
       {"--import", "items.csv", "--marks=N", "--password=" + std::string(21, 'p')},
       1,
       "A password holds at most 20 characters.\n",
       untouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dir dir;
    dir.write("items.csv", c.input);
    RunResult result = run_in(dir, c.arguments);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(dir.names(), c.names);
  }
}

// The compression after an import takes --compress's form; -i keeps the original's lines on
// standard output.
TEST(ScriptFace, ImportThenCompress) {
  Dir dir;
  dir.write("items.csv", "1,Lamp,2.00\r\n");
  RunResult result =
      run_in(dir, {"--import", "items.csv", "--marks=N,D,P", "--title=Items", "--compress"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, compressed_note(dir, "items.txt", "items.vx"));
  EXPECT_EQ(dir.read("ventrel.tl"), "Items | items.vx\r\n");

  Dir original;
  original.write("items.csv", "1,Lamp,2.00\r\n");
  RunResult old = run_in(original, {"-i", "items.csv", "--marks=N,D,P", "--compress"});
  EXPECT_EQ(old.status, 0);
  EXPECT_TRUE(old.out.starts_with("Checking file and expanding tabs.")) << old.out;
  EXPECT_EQ(old.err, "");
}

// A refused command line is all that is said, before the settings file is looked for: nothing on
// standard output, not the missing settings file's note.
TEST(ScriptFace, UsageErrorsComeBeforeTheSettingsNote) {
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  const Case cases[] = {
      {{"--export=cat"}, "VENTAX: unrecognized option '--export=cat'\n"},
      {{"--export", "cat", "--csv", "--encoding"},
       "VENTAX: option '--encoding' requires an argument\n"},
      {{"--import", "a.csv", "--marks"}, "VENTAX: option '--marks' requires an argument\n"},
      {{"--expand", "cat", "--output"}, "VENTAX: option '--output' requires an argument\n"},
      {{"-e", "cat", "--csv", "--delimiter=ab"},
       "VENTAX: --delimiter takes one character or 'tab', not 'ab'\n"},
      // A flag on a long command's line is one the command takes, or an error that names it:
      // never skipped, never a settings flag.
      {{"--check", "a.txt", "-x"}, "VENTAX: unrecognized option '-x'\n"},
      {{"--check", "a.txt", "-ofoo"}, "VENTAX: unrecognized option '-ofoo'\n"},
      {{"--compress", "a.txt", "-sa"}, "VENTAX: -sa does not go with --compress\n"},
      {{"--export", "cat", "-so"}, "VENTAX: -so does not go with --export\n"},
      {{"--export", "cat", "-t4"}, "VENTAX: -t4 does not go with --export\n"},
      {{"--expand", "cat", "-o"}, "VENTAX: -o does not go with --expand\n"},
      {{"--import", "a.csv", "--marks=N", "-ds."}, "VENTAX: -ds. does not go with --import\n"},
      // An option of a command without any command would do nothing: it does not open the
      // screens, nor let a settings flag go on.
      {{"--csv"}, "VENTAX: --csv needs a command: -e, -i, --import or --export\n"},
      {{"--json", "cat"}, "VENTAX: --json needs a command: -e, -i, --import or --export\n"},
      {{"-sa", "--quiet"},
       "VENTAX: --quiet needs a command: -e, --compress, --import, --export or --expand\n"},
      // Nor does an option the command at hand does not take.
      {{"-c", "cat.txt", "--marks=N"}, "VENTAX: --marks does not go with -c\n"},
      {{"--check", "a.txt", "--csv"}, "VENTAX: --csv does not go with --check\n"},
      {{"--export", "cat", "--wrap"}, "VENTAX: --wrap does not go with --export\n"},
      {{"--expand", "cat", "--export", "dog"}, "VENTAX: --export does not go with --expand\n"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    RunResult result = run_in(dir, c.arguments);
    EXPECT_EQ(result.status, 1) << c.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err + "Try 'ventax --help' for more information.\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{});
  }
}

// A name may begin with '-': right after its command, after "--", or written ./-x. Such names
// are files, never flags: the settings file stays as it was.
TEST(ScriptFace, NamesThatBeginWithADash) {
  Dir dir;
  const std::string settings = dir.read("ventrel.ini");
  dir.write("-sa.txt", bulbs);
  dir.write("-ds#.csv", "1,Lamp,2.00\r\n");
  RunResult compressed = run_in(dir, {"--compress", "-sa.txt"});
  EXPECT_EQ(compressed.status, 0);
  EXPECT_EQ(compressed.err, compressed_note(dir, "-sa.txt", "-sa.vx"));
  RunResult checked = run_in(dir, {"--check", "--", "-sa.txt", "./-sa.txt"});
  EXPECT_EQ(checked.status, 0);
  EXPECT_EQ(checked.out + checked.err, "");
  RunResult expanded = run_in(dir, {"--expand", "-sa", "--output", "-back.txt"});
  EXPECT_EQ(expanded.status, 0) << expanded.err;
  EXPECT_EQ(dir.read("-back.txt"), bulbs);
  RunResult exported = run_in(dir, {"--export", "-sa", "--csv", "--quiet", "--output=-"});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(exported.out.find("B-1"), std::string::npos) << exported.out;
  RunResult imported = run_in(dir, {"--import", "-ds#.csv", "--marks=N,D,P"});
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.err, "");
  EXPECT_EQ(dir.read("ventrel.ini"), settings);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"-back.txt", "-ds#.csv", "-ds#.txt", "-sa.txt",
                                                   "-sa.vx", "ventrel.ini", "ventrel.tl"}));
}

// The missing settings file is a note: on standard error for --import and --export, not at all
// when quiet.
TEST(ScriptFace, MissingSettingsFileIsANote) {
  const std::string note =
      "\nCan't find VENTREL files.  \nVENTREL.INI is looked for in the current directory; the "
      "defaults are used.\n";
  for (bool quiet : {false, true}) {
    ScratchDir dir;
    dir.write("items.csv", "1\r\n");
    std::vector<std::string> arguments = {"--import", "items.csv", "--marks=N"};
    if (quiet) arguments.push_back("--quiet");
    RunResult result = run_in(dir, arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, quiet ? "" : note);
    arguments = {"--export", "none"};
    if (quiet) arguments.push_back("--quiet");
    result = run_in(dir, arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, (quiet ? "" : note) + "VENTAX: none.vx: No such file or directory\n");
  }
}

// What a script writer does: with set -e, every step must end with status 0.
TEST(ScriptFace, ASetEScriptCompressesAndImports) {
  Dir dir;
  dir.write("LAMPS.TXT", lamps);
  dir.write("bulbs.txt", bulbs);
  dir.write("items.csv", "1,Lamp,2.00\r\n2,Shade,3.00\r\n");
  const std::string script = "set -e\ncd '" + dir.path() +
                             "'\nv='" VENTAX_BINARY
                             "'\n"
                             "\"$v\" --compress LAMPS.TXT bulbs.txt 2>log\n"
                             "\"$v\" --import items.csv --marks=N,D,P --title=Items --compress "
                             "--quiet\n"
                             "\"$v\" --check items.txt\n"
                             "echo finished >done\n";
  dir.write("script.sh", script);
  EXPECT_EQ(std::system(("sh '" + dir.file("script.sh") + "' >/dev/null 2>&1").c_str()), 0);
  EXPECT_EQ(dir.read("done"), "finished\n");
  EXPECT_EQ(dir.read("ventrel.tl"), "Bulbs | bulbs.vx\r\nItems | items.vx\r\nLamps | LAMPS.vx\r\n");
}

}  // namespace
}  // namespace ventax::shell
