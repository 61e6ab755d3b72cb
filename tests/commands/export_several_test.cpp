// --export of several catalogs into one file: one table with a catalog column that sqlite3 loads
// in one import, JSON Lines that Python and jq read item by item, passwords asked in turn, and a
// failure of any catalog leaving nothing written.
#include <gtest/gtest.h>

#include <cstdio>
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

// Standard output of a shell command run in `dir`.
std::string shell_output(const ScratchDir& dir, const std::string& command) {
  // Runs the command through the shell after changing into the scratch directory, so relative
  // names such as all.csv resolve there; only standard output is captured, and standard error goes
  // wherever the test's own goes.
  std::string out;
  std::FILE* pipe = ::popen(("cd '" + dir.path() + "' && " + command).c_str(), "r");
  // When the shell can't be started the result is empty, which then fails the caller's comparison
  // instead of stopping the test.
  if (pipe == nullptr) return out;
  char buffer[4096];
  // Reads in blocks of up to 4096 bytes until fread returns 0 at end of output, and appends only
  // the bytes each read got.
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  ::pclose(pipe);
  // The command's exit status from pclose is dropped; callers judge the command by its output
  // alone.
  return out;
}

// PLAIN (a quoted, comma-holding title, leading blanks, two description lines), LAMPS (password
// "Lumen") and gears (password "Cog", a lower-case name).
struct Catalogs : ScratchDir {
  // Every Catalogs object is a fresh directory holding PLAIN.vx, LAMPS.vx and gears.vx. A failed
  // compression is only an EXPECT, so the test goes on and fails again on the export's output.
  Catalogs() {
    // The settings file is written before the compressions below, so they run with it present.
    write("VENTREL.INI", std::string(724, '\0'));
    // The first line is the catalog's title; a line starting with ~ is an item heading. For "~A-1
    // \"Big\", lamp 1,249.00" the expected exports take A-1 as the order number, the last word
    // 1,249.00 as the price and the words between as the title. The lines after a heading are its
    // description lines, so A-1 has two and A-2 has none.
    write("PLAIN.TXT",
          "Plain\r\n"
          "~A-1 \"Big\", lamp 1,249.00\r\n"
          "  Tall.\r\n"
          "Brass\r\n"
          "~A-2 Shade 3.00\r\n");
    // "Lamps | Lumen" gives the title Lamps, and the word after the bar is the password the runs
    // below must supply.
    write("LAMPS.TXT", "Lamps | Lumen\r\n~L-1 Desk lamp 49.95\r\n");
    // The lower-case name stays lower-case: the exports' catalog column reads "gears", as the
    // command line names it.
    write("gears.txt", "Gears | Cog\r\n~G-1 Cog 0.50\r\n");
    for (const char* name : {"PLAIN.TXT", "LAMPS.TXT", "gears.txt"}) {
      EXPECT_EQ(run_ventax({"-c", name}, RunOptions{.directory = path()}).status, 0);
    }
  }
  // The default input holds one password per line in the order the protected catalogs are opened.
  // LAMPS reads "Lumen", then gears reads "Cog"; PLAIN asks for none, so it reads no line.
  RunResult run(const std::vector<std::string>& arguments,
                const std::string& input = "Lumen\nCog\n") const {
    return run_ventax(arguments, RunOptions{.directory = path(), .input = input});
  }
};

// This order fixes both the order of the rows in the output and the order in which the passwords
// are read from standard input.
const std::vector<std::string> three = {"--export", "PLAIN", "LAMPS", "gears"};

// Takes `arguments` by value and appends to that copy, so the shared `three` is never changed
// between tests.
std::vector<std::string> with(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

TEST(ExportSeveral, OneTableWithACatalogColumnThatSqliteLoadsInOneImport) {
  Catalogs dir;
  // With the output in a file, standard output stays empty and the one-line summary goes to
  // standard error.
  const RunResult result = dir.run(with(three, {"--csv", "--output=all.csv"}));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  // Four items are A-1, A-2, L-1 and G-1; each catalog's title line is not counted as an item.
  EXPECT_EQ(result.err, "Exported 4 items of 3 catalogs to all.csv\n");
  // The header has 16 columns. A-1 fills six (catalog, order number, title, price, two description
  // lines) and leaves these 10 empty fields. An item without description lines has its price
  // followed by 12 empty fields, which is this string plus one comma before and one after.
  const std::string empty_lines = ",,,,,,,,,,";
  // Only fields that need it are quoted. The title holds quotation marks and a comma, so each mark
  // is doubled and the field is wrapped in quotes; the price holds a comma; "  Tall." keeps its
  // leading blanks inside quotes. Every record ends in CR LF.
  EXPECT_EQ(dir.read("all.csv"),
            "catalog,order_number,title,price,description_1,description_2,description_3,"
            "description_4,description_5,description_6,description_7,description_8,"
            "description_9,description_10,description_11,description_12\r\n"
            "PLAIN,A-1,\"\"\"Big\"\", lamp\",\"1,249.00\",\"  Tall.\",Brass" +
                empty_lines + "\r\nPLAIN,A-2,Shade,3.00," + empty_lines + ",\r\n" +
                "LAMPS,L-1,Desk lamp,49.95," + empty_lines + ",\r\n" + "gears,G-1,Cog,0.50," +
                empty_lines + ",\r\n");
  // The skip comes only after the file's bytes have been checked, so a machine without sqlite3
  // still tests the export itself.
  if (!testing::have_program("sqlite3")) GTEST_SKIP() << "sqlite3 is missing";
  // sqlite3 takes the header row as the column names, so columns are selected by name, and "order
  // by rowid" keeps the file's order. List mode joins fields with "|", and a row with no
  // description lines shows description_1 empty.
  EXPECT_EQ(shell_output(dir,
                         "sqlite3 :memory: -cmd '.import --csv all.csv t' "
                         "'select catalog, order_number, title, description_1 from t "
                         "order by rowid'"),
            "PLAIN|A-1|\"Big\", lamp|  Tall.\n"
            "PLAIN|A-2|Shade|\n"
            "LAMPS|L-1|Desk lamp|\n"
            "gears|G-1|Cog|\n");
}

TEST(ExportSeveral, JsonLinesNameEachItemsCatalogAndReadBack) {
  Catalogs dir;
  // --output=- sends the JSON Lines to standard output. --price=number writes each price as a JSON
  // number, so 1,249.00 becomes 1249.00.
  const RunResult result = dir.run(with(three, {"--json", "--output=-", "--price=number"}));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "Exported 4 items of 3 catalogs to standard output\n");
  // Each catalog starts with a line holding only its name and title, followed by one line per
  // item. Description lines come as an array, which is empty when the item has none.
  const std::string plain =
      "{\"catalog\":\"PLAIN\",\"title\":\"Plain\"}\n"
      "{\"catalog\":\"PLAIN\",\"order_number\":\"A-1\",\"title\":\"\\\"Big\\\", lamp\","
      "\"price\":1249.00,\"description\":[\"  Tall.\",\"Brass\"]}\n"
      "{\"catalog\":\"PLAIN\",\"order_number\":\"A-2\",\"title\":\"Shade\",\"price\":3.00,"
      "\"description\":[]}\n";
  EXPECT_EQ(result.out,
            plain +
                "{\"catalog\":\"LAMPS\",\"title\":\"Lamps\"}\n"
                "{\"catalog\":\"LAMPS\",\"order_number\":\"L-1\",\"title\":\"Desk lamp\","
                "\"price\":49.95,\"description\":[]}\n"
                "{\"catalog\":\"gears\",\"title\":\"Gears\"}\n"
                "{\"catalog\":\"gears\",\"order_number\":\"G-1\",\"title\":\"Cog\","
                "\"price\":0.50,\"description\":[]}\n");
  dir.write("all.jsonl", result.out);
  // Only lines with an order number are items, so the title lines give no entry here.
  const std::string items = "PLAIN A-1\nPLAIN A-2\nLAMPS L-1\ngears G-1\n";
  if (!testing::have_program("python3") || !testing::have_program("jq")) {
    GTEST_SKIP() << "python3 or jq is missing (tests/run_all.sh installs them)";
  }
  {
    // The script parses each line as its own JSON value, which is what JSON Lines requires of the
    // export.
    dir.write("read.py",
              "import json, sys\n"
              "for line in open(sys.argv[1], encoding='utf-8'):\n"
              "    value = json.loads(line)\n"
              "    if 'order_number' in value:\n"
              "        print(value['catalog'], value['order_number'])\n");
    EXPECT_EQ(shell_output(dir, "python3 read.py all.jsonl"), items);
  }
  {
    // select(.order_number) drops the title lines, just as the Python script's key test does.
    EXPECT_EQ(shell_output(dir,
                           "jq -r 'select(.order_number) | \"\\(.catalog) "
                           "\\(.order_number)\"' all.jsonl"),
              items);
  }
  // --price=number: every price is a number to jq.
  EXPECT_EQ(shell_output(dir,
                         "jq -sc 'map(select(.order_number) | .price | type) | unique' "
                         "all.jsonl"),
            "[\"number\"]\n");
  // One catalog's lines, its items naming it, import as that catalog and come out again whole.
  dir.write("IN.jsonl", plain);
  // The imported catalog is named after the file, IN, so the "PLAIN" inside the lines does not
  // decide its name.
  const RunResult imported = dir.run({"--import", "IN.jsonl", "--json", "--compress"});
  EXPECT_EQ(imported.status, 0) << imported.err;
  // A single-catalog export names its catalog only on the title line. Without --price=number the
  // prices come back as strings, yet each field is otherwise unchanged.
  EXPECT_EQ(dir.run({"--export", "IN", "--json", "--output=-"}).out,
            "{\"catalog\":\"IN\",\"title\":\"Plain\"}\n"
            "{\"order_number\":\"A-1\",\"title\":\"\\\"Big\\\", lamp\",\"price\":\"1249.00\","
            "\"description\":[\"  Tall.\",\"Brass\"]}\n"
            "{\"order_number\":\"A-2\",\"title\":\"Shade\",\"price\":\"3.00\","
            "\"description\":[]}\n");
}

// The first catalog that fails ends the export as the export of that catalog alone would end,
// before anything is written: an existing output stays as it was.
TEST(ExportSeveral, AFailingCatalogLeavesNothingWritten) {
  // `err` and `status` are what the run must end with; `input` is its standard input.
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string input;
    std::string err;
    int status;
  };
  const std::string usage = "\nTry 'ventax --help' for more information.\n";
  // In the second case the one "Lumen" goes to LAMPS, so gears finds no line left. In the third,
  // gears reads the second "Lumen" as its wrong password. The standard-output case checks that
  // PLAIN, read before NONE fails, has printed nothing.
  const Case cases[] = {
      {"a missing catalog",
       {"--export", "PLAIN", "NONE", "LAMPS", "--csv", "--output=all.csv"},
       "Lumen\n",
       "VENTAX: NONE.vx: No such file or directory\n",
       2},
      {"the second password missing", with(three, {"--csv", "--output=all.csv"}), "Lumen\n",
       "VENTAX: gears.vx: protected by a password, and standard input gave none; give it there: "
       "echo PASSWORD | ventax --export gears.vx\n",
       3},
      {"a wrong second password", with(three, {"--json", "--output=all.csv"}), "Lumen\nLumen\n",
       "VENTAX: gears.vx: Password Failure\n", 3},
      {"standard output",
       {"--export", "PLAIN", "NONE", "--csv", "--output=-"},
       "",
       "VENTAX: NONE.vx: No such file or directory\n",
       2},
      {"no --output", with(three, {"--csv"}), "",
       "VENTAX: --export of several catalogs needs --output=FILE (or --output=-)" + usage, 1},
      {"neither --csv nor --json", with(three, {"--output=all.csv"}), "",
       "VENTAX: --export of several catalogs needs --csv or --json" + usage, 1},
  };
  for (const Case& c : cases) {
    Catalogs dir;
    // The placeholder shows the output was neither replaced nor emptied, even where the output
    // goes to standard output.
    dir.write("all.csv", "old");
    // Comparing the directory's names before and after also catches a stray temporary or partial
    // file left behind.
    const std::vector<std::string> before = dir.names();
    const RunResult result = dir.run(c.arguments, c.input);
    EXPECT_EQ(result.out, "") << c.what;
    EXPECT_EQ(result.err, c.err) << c.what;
    EXPECT_EQ(result.status, c.status) << c.what;
    EXPECT_EQ(dir.names(), before) << c.what;
    EXPECT_EQ(dir.read("all.csv"), "old") << c.what;
  }
}

}  // namespace
}  // namespace ventax::commands
