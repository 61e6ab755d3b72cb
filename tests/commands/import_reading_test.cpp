// How the import reads its input, through the built program: the marks a header row gives,
// the encoding it decides on, bytes that are no UTF-8, byte-order marks inside a file, and
// what the classic reader can tell it lost.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "commands/import_reader.h"
#include "support/programs.h"
#include "support/run_binary.h"
#include "support/scratch_dir.h"

namespace ventax::commands {
namespace {

using testing::run_ventax;
using testing::RunOptions;
using testing::RunResult;
using testing::ScratchDir;

// Each test starts from a scratch directory holding a ventrel.ini of 724 zero bytes.
struct ImportDir : ScratchDir {
  ImportDir() { write("ventrel.ini", std::string(724, '\0')); }
};

// A heading line as the import writes it: the price at column 68 when it fits.
std::string heading(const std::string& order, const std::string& title, const std::string& price) {
  std::string line = "~" + order + "   " + title + " ";
  // w is one more than the line so far, so the padding leaves 67 characters before the price: for
  // order "A-1" and title "Lamp" w is 13 and 55 blanks follow.
  const std::size_t w = order.size() + 3 + title.size() + 3;
  if (w < 68) line += std::string(68 - w, ' ');
  return line + price + "\r\n";
}

RunResult run_in(const ScratchDir& dir, std::vector<std::string> arguments) {
  // Every run has the scratch directory as its working directory; the arguments go through
  // unchanged.
  return run_ventax(arguments, RunOptions{.directory = dir.path()});
}

// With --header and no --marks, names the export writes give the marks, matched in any column
// order and any letter case.
TEST(ImportHeader, TheStandardExportsNamesGiveTheMarks) {
  struct Case {
    const char* name;
    std::string input;
    std::string text;  // the catalog text after the title line
  };
  const Case cases[] = {
      {"the export's own header",
       "order_number,title,price,description_1,description_2\r\nA-1,Lamp,2.50,Tall,Green\r\n",
       heading("A-1", "Lamp", "2.50") + "Tall\r\nGreen\r\n"},
      {"any order and case, a catalog column and the joined description",
       "Catalog,DESCRIPTION,Price,Title,ORDER_NUMBER\nlamps,Tall,2.50,Lamp,A-1\n",
       heading("A-1", "Lamp", "2.50") + "Tall\r\n"},
      {"description lines in any order",
       "description_3,order_number,description_1\nthird,B,first\n",
       "~B   Item # 1 " + std::string(51, ' ') + "    0.00\r\nfirst\r\nthird\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportDir dir;
    dir.write("k.csv", c.input);
    RunResult result = run_in(dir, {"--import", "k.csv", "--csv", "--header", "--title=K"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // --title=K makes K the first line.
    EXPECT_EQ(dir.read("k.txt"), "K\r\n" + c.text);
  }
}

TEST(ImportHeader, OtherNamesStillNeedTheMarks) {
  ImportDir dir;
  dir.write("k.csv", "Number,Name,Cost\nA-1,Lamp,2.50\n");
  RunResult result = run_in(dir, {"--import", "k.csv", "--csv", "--header"});
  EXPECT_EQ(result.status, 1);
  // The message names the unknown name 'Number' with its field number; the search starts at "; "
  // since the line holds other text before it.
  EXPECT_NE(result.err.find("; k.csv gives no marks (its header row names 'Number' (field 1), "
                            "which --export --csv does not write), so give them: ventax -i FILE "
                            "--marks=LIST\n"),
            std::string::npos)
      << result.err;
  // One line end shows the whole error is one line.
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_FALSE(dir.exists("k.txt"));

  // The marks given win over the header's names.
  RunResult marked = run_in(dir, {"--import", "k.csv", "--csv", "--header", "--marks=N,D,P"});
  EXPECT_EQ(marked.status, 0) << marked.err;
  // The header row is skipped and the marks take the data row; with no --title the first line is
  // empty.
  EXPECT_EQ(dir.read("k.txt"), "\r\n" + heading("A-1", "Lamp", "2.50"));
}

// The source is run through -c, exported with --csv and imported with its header; the result must
// equal the source text byte for byte, including the quoted title, the quoted remark and the empty
// description line.
TEST(ImportHeader, AnExportComesBackWithoutMarks) {
  ImportDir dir;
  const std::string text = "Lamps\r\n" + heading("A-100", "Brass lamp, \"tall\"", "49.95") +
                           "Says \"hi\"\r\n\r\nGreen shade\r\n" + heading("B7", "Bulb", "1.00");
  dir.write("lamps.src", text);
  ASSERT_EQ(run_in(dir, {"-c", "lamps.src"}).status, 0);
  ASSERT_EQ(run_in(dir, {"--export", "lamps", "--csv"}).status, 0);
  RunResult imported = run_in(dir, {"--import", "lamps.csv", "--csv", "--header", "--title=Lamps"});
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.err, "");
  EXPECT_EQ(dir.read("lamps.txt"), text);
}

// A spreadsheet's CSV in Windows-1252, written by Python's csv module, needs no --encoding:
// every accent (the ones where Windows-1252 and Latin-1 differ too) comes out right.
TEST(ImportEncoding, AWindows1252CsvImportsWithEveryAccentRight) {
  if (!testing::have_program("python3")) GTEST_SKIP() << "needs python3";
  ImportDir dir;
  dir.write("gen.py",
            "import csv\n"
            "rows = [['A-1', 'Cr\\u00e8me br\\u00fbl\\u00e9e', '4.50', '\\u00bd kg at 30\\u00b0 "
            "\\u00b12, \\u0192 \\u00a3 \\u00c7a \\u00f1 \\u00e5 \\u00df']]\n"
            "with open('w.csv', 'w', newline='', encoding='cp1252') as f:\n"
            "    csv.writer(f).writerows(rows)\n");
  // Python writes w.csv in cp1252 with the accented characters listed in the script.
  ASSERT_EQ(std::system(("cd '" + dir.path() + "' && python3 gen.py").c_str()), 0);
  // Each accented character of the script appears as one byte in the expected text.
  const std::string text = "\r\n" +
                           heading("A-1",
                                   "Cr\x8Ame br\x96l\x82"
                                   "e",
                                   "4.50") +
                           "\xAB kg at 30\xF8 \xF1"
                           "2, \x9F \x9C \x80"
                           "a \xA4 \x86 \xE1\r\n";
  const std::string note =
      "w.csv is not UTF-8: it was read as Windows-1252; if that is wrong, name its encoding with "
      "--encoding=cp437 (or latin1).\n";
  RunResult result = run_in(dir, {"--import", "w.csv", "--csv", "--marks=N,D,P,1"});
  EXPECT_EQ(result.status, 0);
  // The encoding guess is reported once, on standard error, and the text is still written.
  EXPECT_EQ(result.err, note);
  EXPECT_EQ(dir.read("w.txt"), text);

  // --quiet drops the note and leaves the written text the same.
  RunResult quiet =
      run_in(dir, {"--import", "w.csv", "--csv", "--marks=N,D,P,1", "--quiet", "--force"});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(dir.read("w.txt"), text);
}

// Code page 437 only when asked; the classic form keeps it as its fallback.
TEST(ImportEncoding, CodePage437OnlyWhenAskedOrClassic) {
  ImportDir dir;
  // The title holds a byte that is not valid UTF-8.
  dir.write("c.csv", "1,Caf\x82,2\r\n");
  const std::string cp437_text = "\r\n" + heading("1", "Caf\x82", "2");
  // With --encoding=cp437 the byte is taken as it stands and nothing is reported.
  RunResult asked =
      run_in(dir, {"--import", "c.csv", "--csv", "--marks=N,D,P", "--encoding=cp437"});
  EXPECT_EQ(asked.status, 0);
  EXPECT_EQ(asked.err, "");
  EXPECT_EQ(dir.read("c.txt"), cp437_text);

  // The classic reader, without --csv, falls back to code page 437 too and stays silent.
  RunResult classic = run_in(dir, {"--import", "c.csv", "--marks=N,D,P", "--force"});
  EXPECT_EQ(classic.status, 0);
  EXPECT_EQ(classic.err, "");
  EXPECT_EQ(dir.read("c.txt"), cp437_text);
}

// Bytes that are no UTF-8 and byte-order marks inside the file are told with their places, once
// each (a classic look-ahead past a quotation mark reads the place twice), and --strict then
// writes nothing.
TEST(ImportEncoding, PlacesUtf8CannotTakeAreToldAndStrictRefusesThem) {
  struct Case {
    const char* name;
    std::string file;
    std::string input;
    std::vector<std::string> options;
    std::string text;
    std::string told;
  };
  const Case cases[] = {
      {"no UTF-8 where UTF-8 was named, classic",
       "f.asc",
       "1,\"ab\"\xC0\x80 c\",2\r\n2,\xED\xA0\x80,3\r\n",
       {"--encoding=utf-8"},
       heading("1", "ab? c", "2") + heading("2", "?", "3"),
       "f.asc:1:7: no UTF-8 (bytes C0 80), read as '?'\n"
       "f.asc:2:3: no UTF-8 (bytes ED A0 80), read as '?'\n"
       "f.asc: quotation marks inside a text were dropped in 1 record (line 1)\n"
       "Try --csv to read f.asc as standard CSV.\n"},
      {"no UTF-8 where UTF-8 was named, standard",
       "f.csv",
       "1,Caf\xE9,2\n",
       {"--csv", "--encoding=utf-8"},
       heading("1", "Caf?", "2"),
       "f.csv:1:6: no UTF-8 (bytes E9), read as '?'\n"},
      {"files joined end to end",
       "f.csv",
       "\xEF\xBB\xBF"
       "1,a,2\r\n\xEF\xBB\xBF"
       "3,b,4\r\n",
       {"--csv"},
       heading("1", "a", "2") + heading("3", "b", "4"),
       "f.csv:2:1: a byte-order mark past the start of the file, left out\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportDir dir;
    dir.write(c.file, c.input);
    std::vector<std::string> arguments = {"--import", c.file, "--marks=N,D,P"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    RunResult result = run_in(dir, arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, c.told);
    EXPECT_EQ(dir.read("f.txt"), "\r\n" + c.text);

    dir.write("f.txt", "Earlier\r\n");
    // The rerun adds --strict and --force to the same arguments and must leave f.txt as reset just
    // above.
    arguments.push_back("--strict");
    arguments.push_back("--force");
    RunResult strict = run_in(dir, arguments);
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.err, c.told + "Nothing was written (--strict).\n");
    EXPECT_EQ(dir.read("f.txt"), "Earlier\r\n");
  }
}

// An export whose layout cannot carry a text back (a price with a thousands separator written
// without quotation marks, quotation marks inside a quoted text) is told on import; --strict
// then writes nothing.
TEST(ImportClassicLosses, AnExportWithBarePricesIsToldWhatItSplitAndDropped) {
  ImportDir dir;
  // The source holds a price with a thousands separator and a description with quotation marks
  // inside it.
  dir.write("k.src",
            "Lamps\r\n~A-1 Lamp 1,249.00\r\nMakes the \"perfect\" light.\r\n~B-2 Bulb 2.00\r\n");
  ASSERT_EQ(run_in(dir, {"-c", "k.src"}).status, 0);
  ASSERT_EQ(run_in(dir, {"-e", "k", "-p"}).status, 1);  // the export's end
  ASSERT_TRUE(
      dir.read("k.asc").starts_with("\"A-1\", \"Lamp\", 1,249.00, \"Makes the \"perfect\""));
  const std::string report =
      "k.asc: fields past the 4 marks were written as description lines in 1 record (line 1 "
      "field 5)\n"
      "k.asc: quotation marks inside a text were dropped in 1 record (line 1)\n"
      "k.asc: prices with a comma outside quotation marks were split into the next field in 1 "
      "record (line 1)\n"
      "Try --csv to read k.asc as standard CSV.\n";
  RunResult result = run_in(dir, {"-i", "k.asc", "--marks=N,D,P,1"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, report);
  EXPECT_EQ(dir.read("k.txt"), "\r\n" + heading("A-1", "Lamp", "1") +
                                   "249.00\r\nMakes the perfect light.\r\n" +
                                   heading("B-2", "Bulb", "2.00"));

  dir.write("k.txt", "Earlier\r\n");
  // --strict gives the same report, exits 1 and leaves the reset k.txt as it was.
  RunResult strict = run_in(dir, {"-i", "k.asc", "--marks=N,D,P,1", "--strict"});
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.err, report + "Nothing was written (--strict).\n");
  EXPECT_EQ(dir.read("k.txt"), "Earlier\r\n");
}

TEST(ImportReader, ErrorsCarryTheExitStatusTheMessageAndTheLine) {
  // Too many fields exits 9, while an unclosed quotation exits 10 like a failed input; a record
  // read maps to 0, and the messages begin with a line end.
  EXPECT_EQ(program::to_int(reader_exit_status(delimited::ReadStatus::too_many_fields)), 9);
  EXPECT_EQ(reader_error_message(delimited::ReadStatus::too_many_fields), "\nToo many fields");
  EXPECT_EQ(program::to_int(reader_exit_status(delimited::ReadStatus::unclosed_quotation)), 10);
  EXPECT_EQ(reader_error_message(delimited::ReadStatus::unclosed_quotation),
            "\nError reading/making database");
  EXPECT_EQ(program::to_int(reader_exit_status(delimited::ReadStatus::input_failed)), 10);
  EXPECT_EQ(program::to_int(reader_exit_status(delimited::ReadStatus::record)), 0);
  // The location gives the line number in full and the file name as given, between line ends.
  EXPECT_EQ(error_location(1048576, "LAMPS.ASC"), "\nLine 1048576 of LAMPS.ASC.\n");
}

}  // namespace
}  // namespace ventax::commands
