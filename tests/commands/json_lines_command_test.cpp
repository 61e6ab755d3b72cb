// --export --json and --import --json through the program: the bytes written, the way back to
// the same catalog, and the refusals with their lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/programs.h"
#include "support/run_binary.h"
#include "support/scratch_dir.h"

namespace ventax::commands {
namespace {

using testing::run_ventax;
using testing::RunOptions;
using testing::RunResult;
using testing::ScratchDir;

// A directory holding CAT.vx, compressed by the program from a protected catalog text with
// quotation marks, commas, a backslash, code page 437 letters, an empty line between texts, an
// empty line closing an item, and an item without description lines.
struct Catalog : ScratchDir {
  Catalog() {
    write("VENTREL.INI", std::string(724, '\0'));
    write("CAT.TXT",
          "Caf\x82 lamps | Lumen\r\n"
          "~A-1 Say \"hi\", world 1,249.00\r\n"
          "\x82t\x82 line, two\r\n"
          "\r\n"
          "back\\slash\r\n"
          "\r\n"
          "~B-2 Plain 2.00\r\n");
    EXPECT_EQ(run_ventax({"-c", "CAT.TXT"}, RunOptions{.directory = path()}).status, 0);
  }
  RunResult run(const std::vector<std::string>& arguments) const {
    return run_ventax(arguments, RunOptions{.directory = path(), .input = "Lumen\n"});
  }
};

std::string exported(const std::string& name) {
  return "{\"catalog\":\"" + name +
         "\",\"title\":\"Caf\xC3\xA9 lamps\"}\n"
         "{\"order_number\":\"A-1\",\"title\":\"Say \\\"hi\\\", world\",\"price\":\"1,249.00\","
         "\"description\":[\"\xC3\xA9t\xC3\xA9 line, two\",\"\",\"back\\\\slash\",\"\"]}\n"
         "{\"order_number\":\"B-2\",\"title\":\"Plain\",\"price\":\"2.00\",\"description\":[]}\n";
}

TEST(JsonLinesCommand, ExportWritesNameJsonlThatJqReads) {
  Catalog dir;
  const RunResult result = dir.run({"--export", "CAT", "--json"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "Exported 2 items to CAT.jsonl\n");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(dir.read("CAT.jsonl"), exported("CAT"));
  if (!testing::have_program("jq")) GTEST_SKIP() << "jq is missing";
  EXPECT_EQ(std::system(("jq -e . '" + dir.file("CAT.jsonl") + "' >/dev/null").c_str()), 0);
}

// Out as JSON, in again, compressed, and out again: the same items, byte for byte, with every
// empty line kept; the header's title and the given password make the title line.
TEST(JsonLinesCommand, ImportGivesTheCatalogBack) {
  Catalog dir;
  ASSERT_EQ(dir.run({"--export", "CAT", "--json", "--output=BACK.jsonl"}).status, 0);
  const RunResult imported = dir.run({"--import", "BACK.jsonl", "--json", "--password=Lumen"});
  EXPECT_EQ(imported.status, 0) << imported.err;
  // The import writes heading lines in columns: order number, title, price at the right.
  const std::string heading_a = "~A-1   Say \"hi\", world" + std::string(45, ' ') + "1,249.00";
  const std::string heading_b = "~B-2   Plain" + std::string(55, ' ') + "2.00";
  EXPECT_EQ(dir.read("BACK.txt"), "Caf\x82 lamps | Lumen\r\n" + heading_a +
                                      "\r\n\x82t\x82 line, two\r\n\r\nback\\slash\r\n\r\n" +
                                      heading_b + "\r\n");
  ASSERT_EQ(dir.run({"-c", "BACK.txt"}).status, 0);
  const RunResult again = dir.run({"--export", "BACK", "--json", "--output=-"});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, exported("BACK"));
  // --title takes the place of the header's.
  ASSERT_EQ(dir.run({"--import", "BACK.jsonl", "--json", "--title=Lamps", "--force"}).status, 0);
  EXPECT_EQ(dir.read("BACK.txt").substr(0, 7), "Lamps\r\n");
}

// Control bytes of a catalog text are carried escaped, never cut, and come back.
TEST(JsonLinesCommand, CarriesControlBytesBothWays) {
  ScratchDir dir;
  dir.write("VENTREL.INI", std::string(724, '\0'));
  const std::string text =
      "Lamps\r\n~A-1   La\x01mp   1.0\x1B"
      "0\r\nab\x1B"
      "cd\r\n";
  dir.write("L.TXT", text);
  const RunOptions here{.directory = dir.path()};
  ASSERT_EQ(run_ventax({"-c", "L.TXT"}, here).status, 0);
  const RunResult out = run_ventax({"--export", "L", "--json", "--strict", "--output=-"}, here);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.out,
            "{\"catalog\":\"L\",\"title\":\"Lamps\"}\n"
            "{\"order_number\":\"A-1\",\"title\":\"La\\u0001mp\",\"price\":\"1.0\\u001B0\","
            "\"description\":[\"ab\\u001Bcd\"]}\n");
  dir.write("B.jsonl", out.out);
  const RunResult in = run_ventax({"--import", "B.jsonl", "--json", "--strict"}, here);
  EXPECT_EQ(in.status, 0) << in.err;
  EXPECT_EQ(dir.read("B.txt"), "Lamps\r\n~A-1   La\x01mp" + std::string(55, ' ') +
                                   "1.0\x1B"
                                   "0\r\nab\x1B"
                                   "cd\r\n");
}

// What other tools write: lines without the header, a character without a form (told with
// its place, refused with --strict), a member of their own (one note, refused with --strict).
TEST(JsonLinesCommand, ImportTellsWhatItReplacesOrSkips) {
  const std::string heading = "~A-1   5 ?" + std::string(57, ' ') + "\r\n";
  const struct {
    const char* name;
    std::string input;
    std::string err;
  } cases[] = {
      {"a character without a form",
       "{\"order_number\":\"A-1\",\"title\":\"5 \xE2\x82\xAC\",\"price\":null}\n",
       "IN.jsonl:1:34: U+20AC '\xE2\x82\xAC' has no code page 437 form, read as '?'\n"},
      {"a member of its own",
       "{\"order_number\":\"A-1\",\"title\":\"5 ?\",\"price\":null,\"id\":3}\n",
       "IN.jsonl: members the import does not know (\"id\") were ignored in 1 record (line 1)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool strict : {false, true}) {
      ScratchDir dir;
      dir.write("VENTREL.INI", std::string(724, '\0'));
      dir.write("IN.jsonl", c.input);
      std::vector<std::string> arguments = {"--import", "IN.jsonl", "--json", "--title=T"};
      if (strict) arguments.push_back("--strict");
      const RunResult result = run_ventax(arguments, RunOptions{.directory = dir.path()});
      EXPECT_EQ(result.err, c.err + (strict ? "Nothing was written (--strict).\n" : ""));
      EXPECT_EQ(result.status, strict ? 1 : 0);
      EXPECT_EQ(dir.exists("IN.txt"), !strict);
      if (!strict) {
        EXPECT_EQ(dir.read("IN.txt"), "T\r\n" + heading);
      }
    }
  }
}

// The python3 that can import pandas (Debian's python3-pandas lives beside /usr/bin/python3).
std::string python_with_pandas() {
  for (const char* python : {"python3", "/usr/bin/python3"}) {
    if (std::system((std::string(python) + " -c 'import pandas' >/dev/null 2>&1").c_str()) == 0)
      return python;
  }
  return "";
}

// pandas reads the standard CSV form and writes JSON Lines of the same columns (numbers for
// prices, null for empty cells): that imports as the catalog.
TEST(JsonLinesCommand, ImportsWhatPandasWritesOfTheStandardForm) {
  const std::string python = python_with_pandas();
  if (python.empty()) GTEST_SKIP() << "pandas can't be imported (apt-get install python3-pandas)";
  ScratchDir dir;
  dir.write("VENTREL.INI", std::string(724, '\0'));
  const std::string text = "Lamps\r\n~A-1   Brass lamp" + std::string(50, ' ') +
                           "12.95\r\nTall\r\n\r\nBright\r\n~B-2   Caf\x82 shade" +
                           std::string(50, ' ') + "3.25\r\n";
  dir.write("L.TXT", text);
  const RunOptions here{.directory = dir.path()};
  ASSERT_EQ(run_ventax({"-c", "L.TXT"}, here).status, 0);
  ASSERT_EQ(run_ventax({"--export", "L", "--csv", "--quiet"}, here).status, 0);
  dir.write("to_json.py",
            "import pandas\n"
            "pandas.read_csv('L.csv').to_json('P.jsonl', orient='records', lines=True)\n");
  ASSERT_EQ(std::system(("cd '" + dir.path() + "' && " + python + " to_json.py").c_str()), 0);
  ASSERT_NE(dir.read("P.jsonl").find("\"description_2\":null"), std::string::npos);
  const RunResult in =
      run_ventax({"--import", "P.jsonl", "--json", "--title=Lamps", "--strict"}, here);
  EXPECT_EQ(in.status, 0) << in.err;
  EXPECT_EQ(in.err, "");
  EXPECT_EQ(dir.read("P.txt"), text);
}

// A file that is not the format, or an item the catalog text can't hold, is refused by its
// line, and no catalog text is written.
TEST(JsonLinesCommand, ImportRefusesByLineAndWritesNothing) {
  const std::string head = "{\"catalog\":\"K\",\"title\":\"T\"}\n";
  const std::string item =
      "{\"order_number\":\"1\",\"title\":\"a\",\"price\":\"2\",\"description\":";
  const struct {
    std::string input;
    std::string err;
    int status;
  } cases[] = {
      {"", "VENTAX: IN.jsonl: no records; nothing written\n", 1},
      {head, "VENTAX: IN.jsonl: no records; nothing written\n", 1},
      {head + item + "[]}\n[]\n", "IN.jsonl:3: not valid JSON at column 1: expected '{'\n", 10},
      {head + item + "[\"a\\u0000\"]}\n",
       "IN.jsonl:2: \"description\" holds a control character (U+0000), which catalog text cannot "
       "hold\n",
       10},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    dir.write("VENTREL.INI", std::string(724, '\0'));
    dir.write("IN.jsonl", c.input);
    const RunResult result =
        run_ventax({"--import", "IN.jsonl", "--json"}, RunOptions{.directory = dir.path()});
    EXPECT_EQ(result.err, c.err) << c.input;
    EXPECT_EQ(result.status, c.status) << c.input;
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"IN.jsonl", "VENTREL.INI"})) << c.input;
  }
}

TEST(JsonLinesCommand, RefusesOptionsThatContradictIt) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"--export", "CAT", "--json", "--csv"}, "--csv and --json exclude each other"},
      {{"--import", "IN.jsonl", "--json", "--csv"}, "--csv and --json exclude each other"},
      {{"--import", "IN.jsonl", "--json", "--marks=N,D,P"},
       "--json takes no --marks: its fields are named"},
      {{"--import", "IN.jsonl", "--json", "--encoding=latin1"},
       "--json is UTF-8: it takes no --encoding"},
      {{"--export", "CAT", "--json", "--delimiter=;"}, "--delimiter needs --csv"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    dir.write("VENTREL.INI", std::string(724, '\0'));
    const RunResult result = run_ventax(c.arguments, RunOptions{.directory = dir.path()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "VENTAX: " + c.message + "\nTry 'ventax --help' for more information.\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"VENTREL.INI"});
  }
}

}  // namespace
}  // namespace ventax::commands
