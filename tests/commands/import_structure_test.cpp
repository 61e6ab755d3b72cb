// What the import changes on its way that is no plain copy of a record (a character the code
// page lacks, fields past the marks, a control character that cuts a text, an empty order
// number, the header row again): told with its line, and refused with --strict.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/scratch_dir.h"

namespace ventax::commands {
namespace {

using testing::run_ventax;
using testing::RunOptions;
using testing::RunResult;
using testing::ScratchDir;

// Each import runs in a fresh scratch directory that first gets a ventrel.ini of 724 bytes.
struct ImportDir : ScratchDir {
  ImportDir() { write("ventrel.ini", std::string(724, '\0')); }
};

// A heading line as the import writes it: the price at column 68 when it fits.
std::string heading(const std::string& order, const std::string& title, const std::string& price) {
  // For order "A-1" and title "Sofa" the line so far is 12 characters and w is 13, so 55 blanks
  // follow and the price starts at one-based column 68; once w reaches 68 the price follows the
  // single blank after the title.
  std::string line = "~" + order + "   " + title + " ";
  const std::size_t w = order.size() + 3 + title.size() + 3;
  if (w < 68) line += std::string(68 - w, ' ');
  return line + price + "\r\n";
}

// One import: a name for the trace, the input file's bytes, its extra options, the expected
// catalog text after the title line, and the expected standard error.
struct Case {
  const char* name;
  std::string input;
  std::vector<std::string> options;
  std::string text;  // the catalog text without --strict
  std::string err;
};

TEST(ImportStructure, TellsWhatItChangesAndStrictRefusesIt) {
  const Case cases[] = {
      {"a record with more fields than the header row names",
       "order_number,title,price\r\nA-1,Sofa,1,249.95\r\n",
       {"--csv", "--header"},
       heading("A-1", "Sofa", "1") + "249.95\r\n",
       "in.csv: fields past the 3 names of the header row were written as description lines in "
       "1 record (line 2 field 4)\n"},
      {"a classic record with more fields than the marks",
       "A-1,Sofa,249.95,extra\r\nA-2,Desk,2\r\n",
       {"--marks=N,D,P"},
       heading("A-1", "Sofa", "249.95") + "extra\r\n" + heading("A-2", "Desk", "2"),
       "in.csv: fields past the 3 marks were written as description lines in 1 record (line 1 "
       "field 4)\n"},
      {"a tab cuts a classic field; a TSV loses all but its first text",
       "A-1,\"Tall\tand bright\",2\r\nB-1\tLamp\t3\r\n",
       {"--marks=N,D,P"},
       heading("A-1", "Tall", "2") + heading("B-1", "", ""),
       "in.csv: a control character (a tab, say) ended a field's text and what followed it was "
       "dropped in 2 records (lines 1 field 2 U+0009, 2 field 1 U+0009)\n"},
      {"a tab in standard CSV becomes a blank",
       "A-1,Tall\tlamp,2\r\n",
       {"--csv", "--marks=N,D,P"},
       heading("A-1", "Tall lamp", "2"),
       "in.csv: a tab inside a field became a blank in 1 record (line 1 field 2)\n"},
      {"an empty order number is a no-break space, never the title's first word",
       ",Brass desk lamp,49.95\r\n",
       {"--csv", "--marks=N,D,P"},
       heading("\xFF", "Brass desk lamp", "49.95"),
       "in.csv: empty order numbers were written as a no-break space (byte 255), so that the "
       "title stays the title, in 1 record (line 1 field 1)\n"},
      {"characters without a form, in the file and in --title",
       "A-1,\xE2\x80\x9CLamp\xE2\x80\x9D \xE2\x82\xAC"
       "5,2\r\n",
       {"--csv", "--marks=N,D,P", "--title=Caf\xC3\xA9 \xE2\x80\x93 Bar"},
       heading("A-1", "\"Lamp\" ?5", "2"),
       "--title: character 6: U+2013 '\xE2\x80\x93' has no code page 437 form, read as '-'\n"
       "in.csv:1:5: U+201C '\xE2\x80\x9C' has no code page 437 form, read as '\"'\n"
       "in.csv:1:10: U+201D '\xE2\x80\x9D' has no code page 437 form, read as '\"'\n"
       "in.csv:1:12: U+20AC '\xE2\x82\xAC' has no code page 437 form, read as '?'\n"},
  };
  // Each case runs twice, plain and with --strict, in a directory of its own, so no in.txt is left
  // over from the other pass.
  for (const Case& c : cases) {
    for (const bool strict : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (strict ? ", --strict" : ""));
      ImportDir dir;
      dir.write("in.csv", c.input);
      std::vector<std::string> arguments = {"--import", "in.csv"};
      arguments.insert(arguments.end(), c.options.begin(), c.options.end());
      if (strict) arguments.push_back("--strict");
      // A case that gives its own --title keeps it; every other case gets --title=T, so its title
      // line is "T".
      const bool titled = std::any_of(c.options.begin(), c.options.end(), [](const std::string& o) {
        return o.starts_with("--title");
      });
      if (!titled) arguments.push_back("--title=T");
      RunResult result = run_ventax(arguments, RunOptions{.directory = dir.path()});
      // Under --strict only the failure status and the missing output file are checked, not the
      // messages.
      if (strict) {
        EXPECT_EQ(result.status, 1);
        EXPECT_FALSE(dir.exists("in.txt"));
        continue;
      }
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.err, c.err);
      // The output name comes from the input's, with .txt in place of .csv; the expected file is
      // the title line followed by the case's text.
      EXPECT_EQ(dir.read("in.txt"), (titled ? std::string("Caf\x82 - Bar\r\n") : "T\r\n") + c.text);
    }
  }
}

// Without --delimiter the standard reader takes the delimiter of the first line, and says so
// when it is no comma.
TEST(ImportStructure, FindsTheDelimiterAndSaysWhichItTook) {
  // The first line uses ';', so the comma inside "Lamp, brass" and the one in "1,50" stay inside
  // their fields instead of splitting them.
  ImportDir dir;
  dir.write("in.csv", "order_number;title;price\r\nA-1;Lamp, brass;1,50\r\n");
  // --header takes the names from the first line, so no marks are given and the record lands as
  // order number, title and price.
  RunResult result = run_ventax({"--import", "in.csv", "--csv", "--header", "--title=T"},
                                RunOptions{.directory = dir.path()});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err,
            "in.csv: its fields are separated by ';', found from its first line; --delimiter= "
            "names another.\n");
  // The price "1,50" is copied as written into the heading line, not read as a number.
  EXPECT_EQ(dir.read("in.txt"), "T\r\n" + heading("A-1", "Lamp, brass", "1,50"));
}

// Without a terminal and without marks, the hint for a file of another delimiter names it.
TEST(ImportStructure, TheHintWithoutATerminalNamesTheDelimiter) {
  ImportDir dir;
  dir.write("in.csv", "order_number;title;price\r\nA-1;Lamp;1,50\r\n");
  // With -i alone there is no --csv and no marks, and the run has no terminal to ask on, so it
  // stops with status 1 and writes nothing.
  RunResult result = run_ventax({"-i", "in.csv"}, RunOptions{.directory = dir.path()});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(
      result.err.find("in.csv has fields separated by ';', so give them: ventax -i FILE --csv "
                      "--delimiter=';' --marks=LIST"),
      std::string::npos)
      << result.err;
  EXPECT_FALSE(dir.exists("in.txt"));
}

// Two exports joined end to end: the second header row is no item.
TEST(ImportStructure, SkipsTheHeaderRowAgainWithANote) {
  // Both passes share this one directory, so the strict pass starts with in.txt from the plain
  // pass already there; --force is passed in both.
  ImportDir dir;
  const std::string header = "order_number,title,price\r\n";
  dir.write("in.csv", header + "A-1,Lamp,2\r\n" + header + "B-1,Desk,3\r\n");
  for (const bool strict : {false, true}) {
    std::vector<std::string> arguments = {"--import", "in.csv",    "--csv",
                                          "--header", "--title=T", "--force"};
    if (strict) arguments.push_back("--strict");
    // Unlike the changes in the first test, a repeated header row is not refused by --strict: both
    // passes give status 0, the same note and the same two items.
    RunResult result = run_ventax(arguments, RunOptions{.directory = dir.path()});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err,
              "in.csv: the header row came again and was skipped in 1 record (line 3)\n");
    EXPECT_EQ(dir.read("in.txt"),
              "T\r\n" + heading("A-1", "Lamp", "2") + heading("B-1", "Desk", "3"));
  }
}

}  // namespace
}  // namespace ventax::commands
