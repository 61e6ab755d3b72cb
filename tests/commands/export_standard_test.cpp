// The standard form of the export (--csv) judged by the tools people read it with: Python's csv
// module in its default dialect and sqlite3's CSV import must find exactly the catalog's fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

using Rows = std::vector<std::vector<std::string>>;

const std::string settings(724, '\0');

// Standard output of a shell command run in `dir`.
std::string shell_output(const ScratchDir& dir, const std::string& command) {
  std::string out;
  std::FILE* pipe = ::popen(("cd '" + dir.path() + "' && " + command).c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// Rows as the tools print them below: fields ended by 0x1F, rows by 0x1E.
Rows split_rows(const std::string& text) {
  Rows rows;
  std::vector<std::string> row;
  std::string field;
  for (const char c : text) {
    if (c == '\x1f') {
      row.push_back(field);
      field.clear();
    } else if (c == '\x1e') {
      row.push_back(field);
      field.clear();
      rows.push_back(row);
      row.clear();
    } else {
      field += c;
    }
  }
  return rows;
}

Rows python_rows(const ScratchDir& dir, const std::string& file, char delimiter) {
  const std::string script =
      "import csv,sys\n"
      "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
      "  for row in csv.reader(f, delimiter=sys.argv[2]):\n"
      "    sys.stdout.write('\\x1f'.join(row) + '\\x1e')\n";
  dir.write("read.py", script);
  return split_rows(
      shell_output(dir, "python3 read.py " + file + " '" + std::string(1, delimiter) + "'"));
}

// sqlite3 takes the header row as the column names and the rest as the table.
Rows sqlite_rows(const ScratchDir& dir, const std::string& file, char delimiter) {
  const std::string import = delimiter == ',' ? "-cmd '.import --csv " + file + " t'"
                                              : "-cmd '.mode csv' -cmd '.separator \"" +
                                                    std::string(1, delimiter) +
                                                    "\"' -cmd '.import " + file + " t'";
  return split_rows(
      shell_output(dir, "sqlite3 :memory: " + import +
                            " -cmd '.mode list' -cmd \".separator "
                            "$(printf '\\037') $(printf '\\036')\" 'select * from t'"));
}

// A directory holding CAT.vx compressed from `text` by the program itself.
struct Catalog : ScratchDir {
  explicit Catalog(const std::string& text) {
    write("VENTREL.INI", settings);
    write("CAT.TXT", text);
    EXPECT_EQ(run_ventax({"-c", "CAT.TXT"}, RunOptions{.directory = path()}).status, 0);
  }
  RunResult run(std::vector<std::string> arguments) const {
    return run_ventax(arguments, RunOptions{.directory = path(), .input = "Lumen\n"});
  }
};

// Commas, quotation marks, accents (code page 437 é and ü), blanks inside, empty and cleaned
// description lines, an item without description lines, a heading ending in a blank.
const std::string catalog_text =
    "Caf\x82 | Lumen\r\n"
    "~A-1 Say \"hi\", world 1,50\r\n"
    "\x82t\x82 line, two  \r\n"
    "\r\n"
    "\"quoted\" \x81"
    "ber\r\n"
    "~B-2 Plain 2.00\r\n"
    "~C-3 Ends in a blank \r\n"
    "\x01 hidden\r\n"
    "last\r\n";

std::vector<std::string> padded(std::vector<std::string> fields, std::size_t count) {
  fields.resize(count);
  return fields;
}

const Rows items = {
    padded({"A-1", "Say \"hi\", world", "1,50", "\xC3\xA9t\xC3\xA9 line, two", "",
            "\"quoted\" \xC3\xBC"
            "ber"},
           15),
    padded({"B-2", "Plain", "2.00"}, 15),
    padded({"C-3", "Ends in a blank", "", "", "last"}, 15),
};

const Rows one_field_items = {
    {"A-1", "Say \"hi\", world", "1,50",
     "\xC3\xA9t\xC3\xA9 line, two\n\n\"quoted\" \xC3\xBC"
     "ber"},
    {"B-2", "Plain", "2.00", ""},
    {"C-3", "Ends in a blank", "", "\nlast"},
};

Rows header(bool one_field) {
  std::vector<std::string> names = {"order_number", "title", "price"};
  if (one_field) {
    names.push_back("description");
  } else {
    for (int k = 1; k <= 12; ++k) names.push_back("description_" + std::to_string(k));
  }
  return {names};
}

Rows with_header(const Rows& rows, bool one_field) {
  Rows all = header(one_field);
  all.insert(all.end(), rows.begin(), rows.end());
  return all;
}

TEST(ExportStandard, PythonAndSqliteReadBackExactlyTheCatalogsFields) {
  if (!testing::have_program("python3") || !testing::have_program("sqlite3"))
    GTEST_SKIP() << "python3 or sqlite3 is missing";
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string file;
    char delimiter;
    bool one_field;
  };
  const Case cases[] = {
      {"-e --csv", {"-e", "cat", "--csv"}, "cat.csv", ',', false},
      {"-a", {"-e", "CAT.TXT", "-a", "--csv"}, "CAT.csv", ',', true},
      {"--delimiter=;",
       {"--export", "CAT", "--csv", "--delimiter=;", "--output=semi.csv"},
       "semi.csv",
       ';',
       false},
      {"--delimiter=tab -a",
       {"--export", "CAT", "--csv", "--delimiter=tab", "-a", "--output=t.csv"},
       "t.csv",
       '\t',
       true},
  };
  for (const Case& c : cases) {
    Catalog dir(catalog_text);
    const RunResult result = dir.run(c.arguments);
    EXPECT_EQ(result.status, c.arguments[0] == "-e" ? 1 : 0) << c.name << result.out << result.err;
    const Rows& expected = c.one_field ? one_field_items : items;
    EXPECT_EQ(python_rows(dir, c.file, c.delimiter), with_header(expected, c.one_field)) << c.name;
    EXPECT_EQ(sqlite_rows(dir, c.file, c.delimiter), expected) << c.name;
  }
}

// The bytes themselves: CR LF after every record, nothing quoted that needs no quotation marks,
// no header with --no-header, the stored bytes with --encoding=cp437.
TEST(ExportStandard, BytesOfTheStandardForm) {
  Catalog dir(catalog_text);
  const RunResult result =
      dir.run({"--export", "CAT", "--csv", "--no-header", "--encoding=cp437", "--output=-"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "A-1,\"Say \"\"hi\"\", world\",\"1,50\",\"\x82t\x82 line, two\",,\"\"\"quoted\"\" "
            "\x81"
            "ber\",,,,,,,,,\r\n"
            "B-2,Plain,2.00,,,,,,,,,,,,\r\n"
            "C-3,Ends in a blank,,,last,,,,,,,,,,\r\n");
}

// -e writes NAME.csv and NAME.jsonl for other programs, where the user may have edited them:
// without screens an existing one is replaced only with --force (names compared without
// regard to case), while NAME.asc is replaced as it always was.
TEST(ExportStandard, MinusEReplacesAnEditedFileOnlyWithForce) {
  const std::string refused = " exists; add --force to replace it\n";
  struct Case {
    std::vector<std::string> form;
    std::string existing;
  };
  const Case cases[] = {{{"--csv"}, "CAT.csv"}, {{"--json"}, "CAT.jsonl"}, {{"--csv"}, "cat.CSV"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.existing);
    Catalog dir(catalog_text);
    dir.write(c.existing, "the user's edits");
    std::vector<std::string> arguments = {"-e", "CAT"};
    arguments.insert(arguments.end(), c.form.begin(), c.form.end());
    const RunResult kept = dir.run(arguments);
    EXPECT_EQ(kept.status, 1);
    EXPECT_EQ(kept.out, c.existing + refused);
    EXPECT_EQ(kept.err, "");
    EXPECT_EQ(dir.read(c.existing), "the user's edits");
    std::vector<std::string> names = {"CAT.TXT", "CAT.vx", "VENTREL.INI", c.existing, "ventrel.tl"};
    std::ranges::sort(names);
    EXPECT_EQ(dir.names(), names);

    arguments.push_back("--force");
    const RunResult replaced = dir.run(arguments);
    EXPECT_EQ(replaced.status, 1);
    EXPECT_EQ(replaced.out, "\nDone!\n");
    EXPECT_NE(dir.read(c.existing), "the user's edits");
  }
  Catalog dir(catalog_text);
  dir.write("CAT.asc", "an earlier export");
  EXPECT_EQ(dir.run({"-e", "CAT"}).out, "\nDone!\n");
  EXPECT_NE(dir.read("CAT.asc"), "an earlier export");
}

// A character with no form in the chosen encoding stops the export: it is named with its
// item's line, and nothing is written.
TEST(ExportStandard, CharactersWithoutAFormAreReportedNotChanged) {
  struct Case {
    std::string encoding;
    std::string heading;
    int status;
    std::string err;
    std::string field;  // the title as written, when it succeeds
  };
  const Case cases[] = {
      {"latin1", "~A-1 Lamp\xE9 1\r\n", 12,
       "Can't write CAT.csv: the item on line 3 of CAT.vx holds \"\xCE\x98\" (U+0398), which "
       "latin1 "
       "has no form for\n",
       ""},
      {"latin1", "~A-1 Caf\x82 1\r\n", 0, "", "Caf\xE9"},
      {"windows-1252",
       "~A-1 \x9F"
       "1 1\r\n",
       0, "",
       "\x83"
       "1"},
      {"windows-1252", "~A-1 \xB0 1\r\n", 12,
       "Can't write CAT.csv: the item on line 3 of CAT.vx holds \"\xE2\x96\x91\" (U+2591), which "
       "windows-1252 has no form for\n",
       ""},
  };
  for (const Case& c : cases) {
    Catalog dir("T\r\n~Z-0 Fine 1\r\n" + c.heading);
    dir.write("CAT.csv", "earlier");
    const RunResult result = dir.run({"--export", "CAT", "--csv", "--no-header", "--quiet",
                                      "--force", "--encoding=" + c.encoding});
    EXPECT_EQ(result.status, c.status) << c.encoding;
    EXPECT_EQ(result.err.substr(result.err.find("Can't write") == std::string::npos
                                    ? result.err.size()
                                    : result.err.find("Can't write")),
              c.err)
        << c.encoding;
    if (c.status != 0) {
      EXPECT_EQ(dir.read("CAT.csv"), "earlier");
    } else {
      EXPECT_NE(dir.read("CAT.csv").find("," + c.field + ","), std::string::npos) << c.encoding;
    }
  }
}

}  // namespace
}  // namespace ventax::commands

namespace ventax::commands {
namespace {

// Description lines leave as the catalog holds them, leading blanks included and trailing
// blanks gone; with -a joined by LF, empty lines kept.
TEST(ExportStandard, DescriptionLinesKeepTheirLeadingBlanks) {
  if (!testing::have_program("python3")) GTEST_SKIP() << "python3 is missing";
  Catalog dir("T\r\n~A-1 Tin 2.00\r\n    Tin-lined.  \r\n\r\n  two\r\n");
  ASSERT_EQ(dir.run({"--export", "CAT", "--csv", "--quiet"}).status, 0);
  EXPECT_EQ(
      python_rows(dir, "CAT.csv", ','),
      with_header({padded({"A-1", "Tin", "2.00", "    Tin-lined.", "", "  two"}, 15)}, false));
  ASSERT_EQ(dir.run({"--export", "CAT", "--csv", "-a", "--quiet", "--output=a.csv"}).status, 0);
  EXPECT_EQ(python_rows(dir, "a.csv", ','),
            with_header({{"A-1", "Tin", "2.00", "    Tin-lined.\n\n  two"}}, true));
}

// The python3 that can import pandas (Debian's python3-pandas lives beside /usr/bin/python3,
// which need not be the first python3 on the path); empty when none can.
std::string python_with_pandas() {
  for (const char* python : {"python3", "/usr/bin/python3"}) {
    if (std::system((std::string(python) + " -c 'import pandas' >/dev/null 2>&1").c_str()) == 0) {
      return python;
    }
  }
  return "";
}

// With --price=number the price column is numbers to the tools: sqlite3 sums it right and
// pandas reads it as a float column (as text, "1,249.00" sums as 1 and pandas reads strings).
TEST(ExportStandard, PricesAsNumbersSumInSqliteAndAreNumbersToPandas) {
  Catalog dir(
      "T\r\n~A-1 Lamp 1,249.00\r\n~B-2 Shade 1.249,95\r\n~C-3 Bulb 41,50\r\n~D-4 Cord $12\r\n"
      "~E-5 Plug 1,005.00\r\n");
  const RunResult result = dir.run({"--export", "CAT", "--csv", "--price=number", "--quiet"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  if (testing::have_program("sqlite3")) {
    EXPECT_EQ(shell_output(dir,
                           "sqlite3 :memory: -cmd '.import --csv CAT.csv t' "
                           "\"select printf('%.2f', sum(price)) from t\""),
              "3557.45\n");
  } else {
    ADD_FAILURE() << "sqlite3 is missing (tests/run_all.sh installs it)";
  }
  const std::string python = python_with_pandas();
  if (python.empty()) {
    GTEST_SKIP() << "pandas can't be imported (apt-get install python3-pandas); the pandas check "
                    "did not run";
  }
  dir.write("sum.py",
            "import pandas, sys\n"
            "d = pandas.read_csv(sys.argv[1])\n"
            "print(d['price'].dtype.kind, '%.2f' % d['price'].sum())\n");
  EXPECT_EQ(shell_output(dir, python + " sum.py CAT.csv"), "f 3557.45\n");
}

// A price that is no number, or may be either of two, is written as it is and reported with
// its line, also when quiet (a heading's last word is its price: "Cord" below); --strict
// refuses to write it.
TEST(ExportStandard, APriceThatIsNoNumberIsKeptAndReported) {
  Catalog dir(
      "T\r\n~A-1 Lamp call\r\n~B-2 Shade 1,249\r\n~C-3 Cord\r\n~D-4 Bulb -3.50\r\n"
      "~E-5 Plug .99\r\n~F-6 Cap 12.345\r\n");
  const RunResult result = dir.run(
      {"--export", "CAT", "--csv", "--price=number", "--quiet", "--no-header", "--output=-"});
  EXPECT_EQ(result.status, 0);
  const std::string reports =
      "CAT.vx: 2 items have a price that is not a number (lines 2, 4); written as it stands\n"
      "CAT.vx: 2 items have a price that may be read two ways (lines 3, 7); written as it "
      "stands\n";
  EXPECT_EQ(result.err, reports);
  const RunResult verbose = dir.run({"--export", "CAT", "--csv", "--price=number", "--quiet",
                                     "--no-header", "--output=-", "--verbose"});
  EXPECT_EQ(verbose.err,
            "CAT.vx:2: the price \"call\" is not a number\n"
            "CAT.vx:3: the price \"1,249\" may be 1249 or 1.249; written as it is\n"
            "CAT.vx:4: the price \"Cord\" is not a number\n"
            "CAT.vx:7: the price \"12.345\" may be 12345 or 12.345; written as it is\n" +
                reports);
  EXPECT_EQ(result.out,
            "A-1,Lamp,call,,,,,,,,,,,,\r\n"
            "B-2,Shade,\"1,249\",,,,,,,,,,,,\r\n"
            "C-3,,Cord,,,,,,,,,,,,\r\n"
            "D-4,Bulb,-3.50,,,,,,,,,,,,\r\n"
            "E-5,Plug,0.99,,,,,,,,,,,,\r\n"
            "F-6,Cap,12.345,,,,,,,,,,,,\r\n");

  const RunResult strict = dir.run({"--export", "CAT", "--csv", "--price=number", "--strict"});
  EXPECT_EQ(strict.status, 12);
  EXPECT_EQ(strict.err,
            reports + "Can't export CAT.vx: 4 prices are not a plain number; nothing written\n");
  EXPECT_FALSE(dir.exists("CAT.csv"));
}

// A control byte (an escape, a delete) in a title or a description line ends that text in the
// forms but JSON, as the clean-up always did; each such item is reported, --strict refuses with
// nothing written, and JSON carries the bytes back.
TEST(ExportStandard, TextCutAtAControlByteIsReported) {
  Catalog dir(
      "T\r\n~A-1 Desk\x1b lamp\x7f 5.00\r\nab\x1b"
      "cd\r\nok\x7fz\r\n~B-2 Plain 2.00\r\nplain line\r\n");
  const std::string summary =
      "CAT.vx: 1 item loses the text after a control byte in its heading (line 2); --json "
      "keeps it\n"
      "CAT.vx: 1 item loses the text after a control byte in description lines (line 2); "
      "--json keeps it\n";
  struct Case {
    std::vector<std::string> flags;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{},
       "\"A-1\", \"Desk\", \"5.00\", \"ab\", \"ok\", \"\", \"\", \"\", \"\", \"\", \"\", "
       "\"\", \"\", \"\", \"\" \r\n"
       "\"B-2\", \"Plain\", \"2.00\", \"plain line\", \"\", \"\", \"\", \"\", \"\", \"\", "
       "\"\", \"\", \"\", \"\", \"\" \r\n"},
      {{"--csv", "--no-header"},
       "A-1,Desk,5.00,ab,ok,,,,,,,,,,\r\nB-2,Plain,2.00,plain line,,,,,,,,,,,\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    std::vector<std::string> arguments = {"--export", "CAT", "--quiet", "--output=-"};
    arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
    const RunResult result = dir.run(arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, summary);
    EXPECT_EQ(result.out, c.out);

    arguments = {"--export", "CAT", "--quiet", "--strict"};
    arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
    const RunResult strict = dir.run(arguments);
    EXPECT_EQ(strict.status, 12);
    EXPECT_EQ(strict.err, summary +
                              "Can't export CAT.vx whole: 1 item would lose text; nothing "
                              "written\n");
    EXPECT_EQ(strict.out, "");
    EXPECT_FALSE(dir.exists("CAT.csv"));
    EXPECT_FALSE(dir.exists("CAT.ASC"));
  }

  // JSON keeps every byte, --strict or not, and the import writes them back.
  const RunResult json =
      dir.run({"--export", "CAT", "--json", "--strict", "--quiet", "--output=B.jsonl"});
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(json.err, "");
  const RunResult back = dir.run({"--import", "B.jsonl", "--json", "--strict", "--quiet"});
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(dir.read("B.txt"), "T\r\n~A-1   Desk\x1b lamp\x7f" + std::string(49, ' ') +
                                   "5.00\r\nab\x1b"
                                   "cd\r\nok\x7fz\r\n~B-2   Plain" +
                                   std::string(55, ' ') + "2.00\r\nplain line\r\n");
}

}  // namespace
}  // namespace ventax::commands
