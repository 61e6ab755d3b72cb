// The import of standard CSV (-i FILE --csv) from files that real tools wrote, and the classic
// import's reports of what it drops, through the built program.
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

// Each test builds its files in a fresh scratch directory that first holds a ventrel.ini of 724
// zero bytes, so every run of the program starts from the same directory contents.
struct ImportDir : ScratchDir {
  ImportDir() { write("ventrel.ini", std::string(724, '\0')); }
};

std::string blanks(std::size_t count) { return std::string(count, ' '); }

// A heading line as the import writes it: the price at column 68 when it fits.
std::string heading(const std::string& order, const std::string& title, const std::string& price) {
  std::string line = "~" + order + "   " + title + " ";
  // w is one more than the line built so far, so padding by 68 - w leaves 67 characters before the
  // price and puts it at column 68 counted from 1: for order "1" and title "Lamp" the line is 10
  // characters, w is 11 and 57 blanks follow. When w reaches 68 no blanks are added and the price
  // follows the single blank.
  const std::size_t w = order.size() + 3 + title.size() + 3;
  if (w < 68) line += blanks(68 - w);
  return line + price + "\r\n";
}

// Runs a shell command in the directory; true when it succeeded.
bool run_in(const ScratchDir& dir, const std::string& command) {
  // The command runs through the shell after changing into the scratch directory, whose path is
  // wrapped in single quotes; only a zero status from std::system counts as success.
  return std::system(("cd '" + dir.path() + "' && " + command).c_str()) == 0;
}

RunResult import_file(const ScratchDir& dir, const std::string& name,
                      std::vector<std::string> options) {
  // The input name goes first, right after -i, ahead of the caller's options, and the program runs
  // with the scratch directory as its working directory.
  options.insert(options.begin(), {"-i", name});
  return run_ventax(options, RunOptions{.directory = dir.path()});
}

// Rows of order number, title, price and a description line that hold what the classic
// reader gets wrong: the delimiter, quotation marks, line breaks and accents.
constexpr const char* python_rows =
    "rows = [['A-1', 'Lamp, brass', '24.95', 'He said \"hi\"'],"
    " ['A-2', 'Two\\nlines', '5', ''],"
    " ['A-3', 'Cr\\u00e8me br\\u00fbl\\u00e9e', '1.50', '12\" ruler']]\n";

// The text every tool case must produce: the title line T from --title=T, then one heading per
// row. A-1's quoted remark becomes its description line, A-2's empty description gives no line and
// the line break in its title becomes a blank, and A-3's accents come out as single bytes.
const std::string lamps_text = "T\r\n" + heading("A-1", "Lamp, brass", "24.95") +
                               "He said \"hi\"\r\n" + heading("A-2", "Two lines", "5") +
                               heading("A-3",
                                       "Cr\x8Ame br\x96l\x82"
                                       "e",
                                       "1.50") +
                               "12\" ruler\r\n";

// Each case writes lamps.csv with a real tool and imports it with the same marks and title; the
// cases differ in quoting, delimiter, byte-order mark with header, and encoding, each matched by
// the option the case adds.
TEST(ImportCsv, ReadsWhatPythonsCsvWriterAndSqliteWrite) {
  // The test is skipped rather than failed where either tool is missing.
  if (!testing::have_program("python3") || !testing::have_program("sqlite3"))
    GTEST_SKIP() << "needs python3 and sqlite3";
  struct Case {
    const char* name;
    std::string tool;  // writes lamps.csv: a Python script, or sqlite3's input
    std::vector<std::string> options;
  };
  // A Python script that writes lamps.csv, run as python3 gen.py.
  auto python = [](const std::string& open, const std::string& writer) {
    // The script imports csv, defines rows, opens the file with the given open expression and
    // calls writerows on the given writer; the header case appends a writerow call to its writer
    // expression, so the header row comes before the data rows.
    return std::string("import csv\n") + python_rows + "with " + open +
           " as f:\n    w = " + writer + "\n    w.writerows(rows)\n";
  };
  const std::string utf8_open = "open(\"lamps.csv\", \"w\", newline=\"\", encoding=\"utf-8\")";
  const Case cases[] = {
      {"minimal quoting", python(utf8_open, "csv.writer(f)"), {}},
      {"full quoting", python(utf8_open, "csv.writer(f, quoting=csv.QUOTE_ALL)"), {}},
      {"semicolons", python(utf8_open, "csv.writer(f, delimiter=\";\")"), {"--delimiter=;"}},
      {"tabs", python(utf8_open, "csv.writer(f, delimiter=\"\\t\")"), {"--delimiter=tab"}},
      {"a byte-order mark and a header row",
       python("open(\"lamps.csv\", \"w\", newline=\"\", encoding=\"utf-8-sig\")",
              "csv.writer(f); w.writerow([\"Number\", \"Title\", \"Price\", \"Text\"])"),
       {"--header"}},
      {"Windows-1252",
       python("open(\"lamps.csv\", \"w\", newline=\"\", encoding=\"cp1252\")", "csv.writer(f)"),
       {"--encoding=windows-1252"}},
      {"Latin-1",
       python("open(\"lamps.csv\", \"w\", newline=\"\", encoding=\"latin-1\")", "csv.writer(f)"),
       {"--encoding=latin1"}},
      {"sqlite3's .mode csv",
       "-- sqlite3\n"
       "create table t(n, d, p, l);\n"
       "insert into t values('A-1', 'Lamp, brass', '24.95', 'He said \"hi\"'),\n"
       "  ('A-2', 'Two' || char(10) || 'lines', '5', ''),\n"
       "  ('A-3', 'Cr\u00e8me br\u00fbl\u00e9e', '1.50', '12\" ruler');\n"
       ".mode csv\n"
       "select * from t;\n",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportDir dir;
    // The sqlite3 case is told apart by its first line, which sqlite3 reads as an SQL comment; it
    // builds the same three rows, with char(10) for A-2's line break, and prints them in .mode
    // csv.
    if (c.tool.starts_with("-- sqlite3")) {
      dir.write("gen.sql", c.tool);
      // sqlite3 works on an in-memory database with gen.sql as its input, and its standard output
      // becomes lamps.csv.
      ASSERT_TRUE(run_in(dir, "sqlite3 :memory: < gen.sql > lamps.csv"));
    } else {
      dir.write("gen.py", c.tool);
      ASSERT_TRUE(run_in(dir, "python3 gen.py"));
    }
    // N, D and P mark the order number, title and price, and 1 the first description line; each
    // case's own options follow these.
    std::vector<std::string> options = {"--csv", "--marks=N,D,P,1", "--title=T"};
    options.insert(options.end(), c.options.begin(), c.options.end());
    RunResult result = import_file(dir, "lamps.csv", options);
    // A zero status with empty standard output and standard error shows the import found nothing
    // to report in any tool's file.
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    // The output is named after the input with its extension replaced by .txt.
    EXPECT_EQ(dir.read("lamps.txt"), lamps_text);
  }
}

TEST(ImportCsv, DecidesTheEncodingAndSaysWhenItTookWindows1252) {
  struct Case {
    const char* name;
    std::string input;
    std::string text;
    std::string err;
  };
  const Case cases[] = {
      {"UTF-8 with CR LF", "1,Caf\xC3\xA9,2\r\n", heading("1", "Caf\x82", "2"), ""},
      {"Latin-1 without --encoding: Windows-1252 and one line about it", "1,Caf\xE9,2\n",
       heading("1", "Caf\x82", "2"),
       "c.csv is not UTF-8: it was read as Windows-1252; if that is wrong, name its encoding "
       "with --encoding=cp437 (or latin1).\n"},
      {"UTF-8 before a byte that is none: all of it as Windows-1252", "1,Caf\xC3\xA9,2\n2,\xE9,3\n",
       heading("1", "Caf??", "2") + heading("2", "\x82", "3"),
       "c.csv:1:6: U+00C3 '\xC3\x83' has no code page 437 form, read as '?'\n"
       "c.csv:1:7: U+00A9 '\xC2\xA9' has no code page 437 form, read as '?'\n"
       "c.csv is not UTF-8: it was read as Windows-1252; if that is wrong, name its encoding "
       "with --encoding=cp437 (or latin1).\n"},
      {"a Ctrl-Z before the last line end", "1,a,2\r\n\x1A\r\n", heading("1", "a", "2"), ""},
      {"a Ctrl-Z after it", "1,a,2\r\n\x1A", heading("1", "a", "2"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportDir dir;
    dir.write("c.csv", c.input);
    RunResult result = import_file(dir, "c.csv", {"--csv", "--marks=N,D,P"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, c.err);
    // No --title is given, so the text starts with an empty title line.
    EXPECT_EQ(dir.read("c.txt"), "\r\n" + c.text);
  }
}

TEST(ImportCsv, WrapsLongDescriptionsOnlyWhenAsked) {
  const std::string words = "brass lamp with a green glass shade and a long cord of braided linen";
  const std::string long_text = words + " " + words;  // 137 characters
  ImportDir dir;
  // The fifth field is the second description line; the first, 137 characters, is over the
  // 79-character limit unless --wrap is given.
  dir.write("w.csv", "1,Lamp,2,\"" + long_text + "\",next\n");
  RunResult refused = import_file(dir, "w.csv", {"--csv", "--marks=N,D,P,1,2"});
  // Without --wrap the import exits 1, names the record's line and leaves no w.txt at all.
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "w.csv:1: description line 1 is 137 characters, more than 79 (--wrap wraps it)\n"
            "Nothing was written.\n");
  EXPECT_FALSE(dir.exists("w.txt"));

  RunResult wrapped = import_file(dir, "w.csv", {"--csv", "--marks=N,D,P,1,2", "--wrap"});
  EXPECT_EQ(wrapped.status, 0) << wrapped.err;
  // The wrap breaks at the last blank that keeps a line within 79: words plus " brass lamp" is 68
  // + 11 = 79 characters and adding " with" would make 84, so the rest goes to the next line; the
  // next field stays a line of its own.
  EXPECT_EQ(dir.read("w.txt"), "\r\n" + heading("1", "Lamp", "2") + words +
                                   " brass lamp\r\nwith a green glass shade and a long cord of "
                                   "braided linen\r\nnext\r\n");
}

// Records of the standard form may grow: the marks given cover fields the first record lacks.
TEST(ImportCsv, MarksReachFieldsPastTheFirstRecord) {
  ImportDir dir;
  // The first record has four fields and the second six; marks 1, 2 and 3 take the second record's
  // three description fields, while the first record simply has no lines for 2 and 3.
  dir.write("g.csv", "D1,T,1.00,a\r\nD2,U,2.00,one,two,three\r\n");
  RunResult result = import_file(dir, "g.csv", {"--csv", "--marks=N,D,P,1,2,3"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(dir.read("g.txt"), "\r\n" + heading("D1", "T", "1.00") + "a\r\n" +
                                   heading("D2", "U", "2.00") + "one\r\ntwo\r\nthree\r\n");
}

// Every case fails before anything is written: f.txt keeps its earlier content and no other file
// appears.
TEST(ImportCsv, RefusesRecordsThatCannotBeWrittenWholeAndWritesNothing) {
  const std::string earlier = "Earlier\r\n";
  struct Case {
    const char* name;
    std::string input;
    std::string marks;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"a field no mark takes, on a later record", "1,a,2\n2,b,3,extra\n", "--marks=N,D,P", 1,
       "f.csv:2: field 4 holds text that no mark takes\nNothing was written.\n"},
      {"a heading line over 79 characters", "1," + std::string(80, 't') + ",2\n", "--marks=N,D,P",
       1,
       "f.csv:1: the heading line (order number, title and price) would be 87 characters, more "
       "than 79\nNothing was written.\n"},
      {"a control character",
       "1,a\x01"
       "b,2\n",
       "--marks=N,D,P", 1, "f.csv:1: field 2 holds a control character\nNothing was written.\n"},
      {"a quoted field still open at the end, told at its first line", "1,a,2\n3,\"b\nc\n",
       "--marks=N,D,P", 10, "f.csv:2: a quoted field is not closed before the end of the file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportDir dir;
    dir.write("f.csv", c.input);
    dir.write("f.txt", earlier);
    RunResult result = import_file(dir, "f.csv", {"--csv", c.marks});
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(dir.read("f.txt"), earlier);
    // The directory listing shows no output or leftover file beside the input, the earlier f.txt
    // and ventrel.ini.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"f.csv", "f.txt", "ventrel.ini"}));
  }
}

// A description field's line breaks give description lines again (whatever line end the file
// uses), each keeping its leading blanks; --wrap wraps only the line that is too long.
TEST(ImportCsv, LineBreaksInADescriptionFieldAreDescriptionLines) {
  const std::string words = "brass lamp with a green glass shade and a long cord of braided linen";
  ImportDir dir;
  dir.write("d.csv",
            "1,Lamp,2.00,\"first\r\n  Tin-lined.  \n\n" + words + " " + words + "\",next\n");
  RunResult result = import_file(dir, "d.csv", {"--csv", "--marks=N,D,P,1,2", "--wrap"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(dir.read("d.txt"), "\r\n" + heading("1", "Lamp", "2.00") +
                                   "first\r\n  Tin-lined.\r\n\r\n" + words +
                                   " brass lamp\r\nwith a green glass shade and a long cord of "
                                   "braided linen\r\nnext\r\n");
}

// What a catalog reader would take otherwise (an item mark at the start of a line, a blank
// inside an order number or price) is written in a form it reads back, named with its line,
// and refused with --strict; both readers.
TEST(ImportCsv, KeepsWhatAReaderWouldSplitNamesItAndStrictRefuses) {
  // Every case that moves a '~' reports this text after its file and line.
  const std::string mark_note =
      ": description line 1 puts '~' at the start of a line, which would begin a new item: "
      "written after a blank\n";
  // 76 characters, so in the --wrap case " ~bb" would make 80, over 79; the wrap starts the next
  // line with "~bb cc", and that line gets a leading blank.
  const std::string words(76, 'w');
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> options;
    std::string text;  // after the empty title line
    std::string err;
  };
  // In the blank cases the order number written is six characters, so the padding is 68 - (6 + 3 +
  // 4 + 3) = 52 blanks; the price "call us" keeps its length, with byte 255 in place of its blank.
  // The classic cases omit --csv and give the same text and reports.
  const Case cases[] = {
      {"a field starting with '~'",
       "1,a,2,~bb\n",
       {"--csv", "--marks=N,D,P,1"},
       heading("1", "a", "2") + " ~bb\r\n",
       "f.csv:1" + mark_note},
      {"a quoted field with '~' after a line break",
       "1,a,2\n3,b,4,\"x\r\n~bb\"\n",
       {"--csv", "--marks=N,D,P,1"},
       heading("1", "a", "2") + heading("3", "b", "4") + "x\r\n ~bb\r\n",
       "f.csv:2" + mark_note},
      {"--wrap puts '~' first",
       "1,a,2,\"" + words + " ~bb cc\"\n",
       {"--csv", "--marks=N,D,P,1", "--wrap"},
       heading("1", "a", "2") + words + "\r\n ~bb cc\r\n",
       "f.csv:1" + mark_note},
      {"the classic reader",
       "1,a,2,~bb\r\n",
       {"--marks=N,D,P,1"},
       heading("1", "a", "2") + " ~bb\r\n",
       "f.csv:1" + mark_note},
      {"blanks inside an order number and a price",
       "AB 100,Lamp,call us\n",
       {"--csv", "--marks=N,D,P"},
       "~AB\xFF"
       "100   Lamp " +
           blanks(52) + "call\xFFus\r\n",
       "f.csv:1: order number \"AB 100\" holds a blank, which would split it: written with a "
       "no-break space (byte 255) for each blank\n"
       "f.csv:1: price \"call us\" holds a blank, which would split it: written with a no-break "
       "space (byte 255) for each blank\n"},
      {"the same through the classic reader",
       "AB 100,Lamp,2\r\n",
       {"--marks=N,D,P"},
       "~AB\xFF"
       "100   Lamp " +
           blanks(52) + "2\r\n",
       "f.csv:1: order number \"AB 100\" holds a blank, which would split it: written with a "
       "no-break space (byte 255) for each blank\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportDir dir;
    dir.write("f.csv", c.input);
    RunResult written = import_file(dir, "f.csv", c.options);
    EXPECT_EQ(written.status, 0);
    EXPECT_EQ(written.err, c.err);
    // Each case still writes its text and exits 0; the report is only a notice.
    EXPECT_EQ(dir.read("f.txt"), "\r\n" + c.text);

    // f.txt is reset so the --strict run can show it left the earlier file untouched.
    dir.write("f.txt", "Earlier\r\n");
    std::vector<std::string> strict = c.options;
    strict.push_back("--strict");
    RunResult refused = import_file(dir, "f.csv", strict);
    EXPECT_EQ(refused.status, 1);
    // --strict prints the same report, then refuses and exits 1.
    EXPECT_EQ(refused.err, c.err + "Nothing was written (--strict).\n");
    EXPECT_EQ(dir.read("f.txt"), "Earlier\r\n");
  }
}

// A report of losses that can't be written (standard error full or closed) fails the import
// with the write fault's status; an import that loses nothing is not touched by it.
TEST(ImportClassic, AReportThatCantBeWrittenFailsTheImport) {
  // l.asc's doubled quotation marks give a report of a loss; w.asc gives none.
  ImportDir dir;
  dir.write("l.asc", "\"3\",\"He said \"\"hi\"\"\",4\r\n");
  dir.write("w.asc", "\"3\",\"Lamp\",4\r\n");
  for (const char* error_path : {"/dev/full", "-"}) {
    SCOPED_TRACE(error_path);
    const RunOptions options{.directory = dir.path(), .error_path = error_path};
    // Status 6 comes from the failed report write, since the import itself only loses text here.
    EXPECT_EQ(run_ventax({"-i", "l.asc", "--marks=N,D,P", "--force"}, options).status, 6);
    // With nothing to report the same error destination leaves the status at 0.
    EXPECT_EQ(run_ventax({"-i", "w.asc", "--marks=N,D,P", "--force"}, options).status, 0);
  }
}

TEST(ImportClassic, ReportsEachKindOfLossAndStrictWritesNothing) {
  ImportDir dir;
  const std::string input =
      "1,Lamp,2\r\n2,Desk,3,spare,more\r\n\"3\",\"He said \"\"hi\"\"\",4\r\n"
      "4,\"" +
      std::string(70, 'a') + " bbbbbbbbbb\",5\r\n";
  dir.write("l.asc", input);
  const std::string report =
      "l.asc: fields past the first record's 3 were dropped in 2 records (lines 2, 4)\n"
      "l.asc: texts over 77 characters went on in the next field in 1 record (line 4)\n"
      "l.asc: doubled quotation marks (\"\") were dropped in 1 record (line 3)\n"
      "Try --csv to read l.asc as standard CSV.\n";
  // No --csv, so the classic reader reads l.asc.
  RunResult result = import_file(dir, "l.asc", {"--marks=N,D,P"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, report);
  EXPECT_EQ(dir.read("l.txt"), "\r\n" + heading("1", "Lamp", "2") + heading("2", "Desk", "3") +
                                   heading("3", "He said hi", "4") +
                                   heading("4", std::string(70, 'a'), "bbbbbbbbbb"));

  dir.write("l.txt", "Earlier\r\n");
  // --strict gives the same report, exits 1 and leaves the reset l.txt as it was.
  RunResult strict = import_file(dir, "l.asc", {"--marks=N,D,P", "--strict"});
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.err, report + "Nothing was written (--strict).\n");
  EXPECT_EQ(dir.read("l.txt"), "Earlier\r\n");

  // A file that loses nothing passes --strict with no report.
  dir.write("ok.asc", "1,Lamp,2\r\n");
  RunResult clean = import_file(dir, "ok.asc", {"--marks=N,D,P", "--strict"});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.err, "");
}

}  // namespace
}  // namespace ventax::commands
