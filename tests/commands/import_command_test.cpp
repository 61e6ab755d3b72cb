// The headless import (-i FILE --marks=LIST) through the built program: the catalog text
// written, byte for byte, the console lines and exit statuses, and the files left behind on
// every way out.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A scratch directory with a settings file, so that start-up prints nothing.
struct ImportDir : ScratchDir {
  // Every ImportDir holds ventrel.ini, which is why each names() expectation below lists it.
  ImportDir() { write("ventrel.ini", std::string(724, '\0')); }
};

std::string blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

// The -i and the input name go in front, so the options given follow them; the program runs inside
// dir.
RunResult import_file(const ScratchDir& dir, const std::string& name,
                      std::vector<std::string> options) {
  options.insert(options.begin(), {"-i", name});
  return run_ventax(options, RunOptions{.directory = dir.path()});
}

struct HeadingCase {
  const char* name;
  std::string input;
  std::vector<std::string> options;
  std::string expected;  // the whole catalog text
};

// Each case writes items.asc and expects items.txt beside it, holding exactly the expected text.
TEST(ImportCommand, WritesTheCatalogTextOfEachMapping) {
  const std::string layout1 =
      "\"A-100\", \"Brass desk lamp\", \"49.95\", \"Tall\", \"\", \"\" \r\n";
  // 77 characters are enough to put w past 68, so that case's heading gets no padding before its
  // price.
  const std::string long_title(77, 'L');
  const HeadingCase cases[] = {
      {"order number, description and price mapped (w = 8 + 18)",
       layout1,
       {"--marks=N,D,P", "--title=Lamps"},
       "Lamps\r\n~A-100   Brass desk lamp " + blanks(42) + "49.95\r\nTall\r\n"},
      {"no field marked D: Item # and the record's number",
       "1234,Lamp,12.95\r\n9,Bulb,1.00\r\n",
       {"--marks=N,X,P"},
       "\r\n~1234   Item # 1 " + blanks(48) + "12.95\r\n~9   Item # 2 " + blanks(51) + "1.00\r\n"},
      {"no field marked N",
       "1234,Lamp,12.95\r\n",
       {"--marks=X,D,P"},
       "\r\n~ Lamp " + blanks(59) + "12.95\r\n"},
      {"no field marked P: 0.00 without a question",
       "1234,Lamp\r\n",
       {"--marks=N,D"},
       "\r\n~1234   Lamp " + blanks(54) + "    0.00\r\n"},
      {"a description that takes w past 68: no padding",
       "1,\"" + long_title + "\",5\r\n",
       {"--marks=N,D,P"},
       "\r\n~1   " + long_title + " 5\r\n"},
      {"empty marks become the lines after the highest numbered one",
       "1,T,2,two,three,four\r\n",
       {"--marks=N,D,P,2,,"},
       "\r\n~1   T " + blanks(60) + "2\r\ntwo\r\nthree\r\nfour\r\n"},
      {"X drops a field",
       "a,b,c,d\r\n",
       {"--marks=x,n,x,d"},
       "\r\n~b   d " + blanks(60) + "    0.00\r\n"},
      {"a mapped bare price keeps its trailing blank",
       "1,Lamp,12.95 ,x\r\n",
       {"--marks=N,D,P"},
       "\r\n~1   Lamp " + blanks(57) + "12.95 \r\nx\r\n"},
      {"a bare last field runs to the line end",
       "1234,\"Lamp\",12.95\r\n",
       {"--marks=N,D,P"},
       "\r\n~1234   Lamp " + blanks(54) + "12.95\r\n"},
      {"fewer fields than the map, and an empty line: the heading line is still complete",
       "1,Lamp,2,Tall\r\n5\r\n\r\n",
       {"--marks=N,D,P,1"},
       "\r\n~1   Lamp " + blanks(57) + "2\r\nTall\r\n~5    " + blanks(61) + "\r\n~    " +
           blanks(62) + "\r\n"},
      {"title and password",
       "1\r\n",
       {"--marks=X", "--title= Lamps ", "--password=secret"},
       "Lamps | secret\r\n~ Item # 1 " + blanks(53) + "    0.00\r\n"},
      {"an empty title with a password",
       "1\r\n",
       {"--marks=X", "--password=pw"},
       "| pw\r\n~ Item # 1 " + blanks(53) + "    0.00\r\n"},
      {"the longest title and password",
       "1\r\n",
       {"--marks=X", "--title=" + std::string(30, 'T'), "--password= " + std::string(20, 'p')},
       std::string(30, 'T') + " | " + std::string(20, 'p') + "\r\n~ Item # 1 " + blanks(53) +
           "    0.00\r\n"},
      {"UTF-8 behind a byte-order mark becomes code page 437",
       "\xEF\xBB\xBF"
       "7,Caf\xC3\xA9,1\r\n",
       {"--marks=N,D,P", "--title=Caf\xC3\xA9"},
       "Caf\x82\r\n~7   Caf\x82 " + blanks(57) + "1\r\n"},
      {"other bytes are taken as they are",
       "7,Caf\x82,1\r\n",
       {"--marks=N,D,P"},
       "\r\n~7   Caf\x82 " + blanks(57) + "1\r\n"},
  };
  // A successful import prints nothing on standard output and leaves only the input, its .txt text
  // and the settings file, so no working file survives.
  for (const HeadingCase& c : cases) {
    SCOPED_TRACE(c.name);
    ImportDir dir;
    dir.write("items.asc", c.input);
    RunResult result = import_file(dir, "items.asc", c.options);
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(dir.read("items.txt"), c.expected);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"items.asc", "items.txt", "ventrel.ini"}));
  }
}

TEST(ImportCommand, LocatesTheCharactersThatBecameQuestionMarks) {
  ImportDir dir;
  dir.write("euro.csv", "1,5 \xE2\x82\xAC and 6 \xE2\x82\xAC,2\r\n");
  RunResult result = import_file(dir, "euro.csv", {"--marks=N,D,P"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err,
            "euro.csv:1:5: U+20AC '\xE2\x82\xAC' has no code page 437 form, read as '?'\n"
            "euro.csv:1:13: U+20AC '\xE2\x82\xAC' has no code page 437 form, read as '?'\n");
  EXPECT_EQ(dir.read("euro.txt"), "\r\n~1   5 ? and 6 ? " + blanks(50) + "2\r\n");
}

// What each failure leaves: the earlier catalog text byte for byte, and no other file.
struct FailureCase {
  const char* name;
  std::string input;
  std::vector<std::string> options;
  int status;
  std::string out;
  std::string err;
};

TEST(ImportCommand, FailuresKeepAnEarlierCatalogTextAndLeaveNoFile) {
  std::string seventeen_fields = "a";
  for (int i = 0; i < 16; ++i) seventeen_fields += ",a";
  const std::string earlier = "Earlier catalog\r\n~1 old 1.00\r\n";
  const FailureCase cases[] = {
      {"a seventeenth field on line 3",
       "1,a\r\n2,b\r\n" + seventeen_fields + "\r\n4,c\r\n",
       {"--marks=N,D"},
       9,
       "\nToo many fields\nLine 3 of lamps.asc.\n",
       ""},
      {"an unclosed quotation in the sample record",
       "\"abc\r\n",
       {"--marks=N"},
       10,
       "\nError reading/making database\nLine 1 of lamps.asc.\n",
       ""},
      {"refused marks",
       "1,a\r\n",
       {"--marks=N,Q"},
       1,
       "",
       "--marks: 'Q' (field 2) is no mark; each mark is one of N (order number), D (description "
       "title), P (price), 1-12 (a description line), X (not used) or nothing (the next free "
       "description line)\n"},
      {"a title of 31 characters",
       "1,a\r\n",
       {"--marks=N", "--title=" + std::string(31, 'T')},
       1,
       "",
       "A title holds at most 30 characters.\n"},
      {"a title with a '|'",
       "1,a\r\n",
       {"--marks=N", "--title=Spring sale | TOPSECRET"},
       1,
       "",
       "A title can't hold '|': it would start the password.\n"},
      {"a password of 21 characters",
       "1,a\r\n",
       {"--marks=N", "--password=" + std::string(21, 'p')},
       1,
       "",
       "A password holds at most 20 characters.\n"},
      {"more than 15 marks",
       "1,a\r\n",
       {"--marks=N,D,P,1,2,3,4,5,6,7,8,9,10,11,12,X"},
       1,
       "",
       "--marks holds 16 marks, more than the 15 fields a record can have marked\n"},
      {"a mark on two fields",
       "1,a\r\n",
       {"--marks=N,D,P,1,1"},
       1,
       "",
       "--marks: '1' marks fields 4 and 5, so one of them would be lost; N, D, P and each of "
       "1-12 mark one field\n"},
      {"an empty list",
       "1,a\r\n",
       {"--marks="},
       1,
       "",
       "--marks is empty: give the marks of fields 1, 2, 3 ... separated by commas, each one of "
       "N (order number), D (description title), P (price), 1-12 (a description line), X (not "
       "used) or nothing (the next free description line)\n"},
  };
  // Each failure must leave lamps.txt as it was and create nothing, whether it comes while reading
  // the file (statuses 9 and 10, on standard output) or from the options (status 1, on standard
  // error).
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    ImportDir dir;
    dir.write("lamps.asc", c.input);
    dir.write("lamps.txt", earlier);
    RunResult result = import_file(dir, "lamps.asc", c.options);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(dir.read("lamps.txt"), earlier);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"lamps.asc", "lamps.txt", "ventrel.ini"}));
  }
}

TEST(ImportCommand, WithoutATerminalOrMarksSaysSoAndWritesNothing) {
  ImportDir dir;
  dir.write("lamps.asc", "1,a\r\n");
  RunResult result = import_file(dir, "lamps.asc", {});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  // Exactly one line on standard error, naming the --marks= option, and no lamps.txt is created.
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_NE(result.err.find("--marks="), std::string::npos) << result.err;
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"lamps.asc", "ventrel.ini"}));
}

// An input whose catalog text would replace it (by its own name, through a link named like the
// catalog text, or as a second name of the file, a hard link) is refused before anything is
// written, a hard link as every command refuses an output that is its input.
TEST(ImportCommand, AnInputThatWouldBeItsOwnCatalogTextIsRefused) {
  const std::string input = "1,Lamp,2.00\r\n";
  const std::string refusal =
      " into itself: its catalog text is shop.txt. Rename it (to a name ending in .csv, say) "
      "and import that.\n";
  ImportDir dir;
  dir.write("shop.txt", input);
  // The input's own name is its catalog text name, so this is refused and the file is left as it
  // was.
  RunResult same_name = import_file(dir, "shop.txt", {"--marks=N,D,P"});
  EXPECT_EQ(same_name.out, "Can't import shop.txt" + refusal);
  EXPECT_EQ(same_name.status, 1);
  EXPECT_EQ(dir.read("shop.txt"), input);

  ::rename(dir.file("shop.txt").c_str(), dir.file("shop.asc").c_str());
  ::symlink("shop.asc", dir.file("shop.txt").c_str());
  RunResult through_link = import_file(dir, "shop.asc", {"--marks=N,D,P"});
  EXPECT_EQ(through_link.out, "Can't import shop.asc" + refusal);
  EXPECT_EQ(through_link.status, 1);
  EXPECT_EQ(dir.read("shop.asc"), input);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"shop.asc", "shop.txt", "ventrel.ini"}));

  ::unlink(dir.file("shop.txt").c_str());
  ::link(dir.file("shop.asc").c_str(), dir.file("shop.txt").c_str());
  RunResult hard_link = import_file(dir, "shop.asc", {"--marks=N,D,P"});
  EXPECT_EQ(hard_link.out + hard_link.err,
            "VENTAX: shop.txt: the output is the input shop.asc itself; nothing written\n");
  EXPECT_EQ(hard_link.status, 1);
  EXPECT_EQ(dir.read("shop.asc"), input);
  EXPECT_EQ(dir.read("shop.txt"), input);
}

// --import replaces no catalog text the user did not name, whatever the case of its name;
// --force replaces that very file; -i replaces NAME.txt as it always did.
TEST(ImportCommand, TheLongFormReplacesAnExistingTextOnlyWithForce) {
  const std::string earlier = "Earlier\r\n";
  const std::string imported = "\r\n~1   Lamp " + blanks(57) + "2.00\r\n";
  struct Case {
    const char* name;
    const char* existing;
    std::vector<std::string> arguments;
    int status;
    std::string err;
    std::vector<std::string> names;
    std::string text;  // of `existing` afterwards
  };
  // The refusal names GOURMET.txt, the text's own spelling, even when the file in the way is
  // GOURMET.TXT.
  const std::string refusal = "GOURMET.txt exists; add --force to replace it\n";
  const Case cases[] = {
      {"another case",
       "GOURMET.TXT",
       {"--import", "GOURMET.csv", "--marks=N,D,P"},
       1,
       refusal,
       {"GOURMET.TXT", "GOURMET.csv", "ventrel.ini"},
       earlier},
      {"the same case",
       "GOURMET.txt",
       {"--import", "GOURMET.csv", "--marks=N,D,P"},
       1,
       refusal,
       {"GOURMET.csv", "GOURMET.txt", "ventrel.ini"},
       earlier},
      {"--force replaces the file of the other case",
       "GOURMET.TXT",
       {"--import", "GOURMET.csv", "--marks=N,D,P", "--force"},
       0,
       "",
       {"GOURMET.TXT", "GOURMET.csv", "ventrel.ini"},
       imported},
      {"-i replaces as before",
       "GOURMET.txt",
       {"-i", "GOURMET.csv", "--marks=N,D,P"},
       0,
       "",
       {"GOURMET.csv", "GOURMET.txt", "ventrel.ini"},
       imported},
  };
  // In the refusing cases the existing file keeps its earlier text; with --force or -i it holds
  // the imported one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportDir dir;
    dir.write("GOURMET.csv", "1,Lamp,2.00\r\n");
    dir.write(c.existing, earlier);
    RunResult result = run_ventax(c.arguments, RunOptions{.directory = dir.path()});
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(dir.names(), c.names);
    EXPECT_EQ(dir.read(c.existing), c.text);
  }

  // The text's name in another case may be the input itself: --force never replaces it.
  ImportDir dir;
  // GOURMET.Txt differs from its text name GOURMET.txt only in case, so replacing the text would
  // replace the input.
  dir.write("GOURMET.Txt", "1,Lamp,2.00\r\n");
  RunResult itself = run_ventax({"--import", "GOURMET.Txt", "--marks=N,D,P", "--force"},
                                RunOptions{.directory = dir.path()});
  EXPECT_EQ(itself.status, 1);
  // This refusal goes to standard error, while the -i refusals above appear on standard output.
  EXPECT_EQ(itself.err,
            "Can't import GOURMET.Txt into itself: its catalog text is GOURMET.txt. Rename it (to "
            "a name ending in .csv, say) and import that.\n");
  EXPECT_EQ(dir.read("GOURMET.Txt"), "1,Lamp,2.00\r\n");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"GOURMET.Txt", "ventrel.ini"}));
}

TEST(ImportCommand, FilesThatCannotBeOpened) {
  ImportDir dir;
  RunResult missing = import_file(dir, "none.asc", {"--marks=N"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "Can't open none.asc.\n");

  // The catalog text of a.b.asc is a.txt, not a.b.txt, as the message below shows.
  dir.write("a.b.asc", "1\r\n");
  ::chmod(dir.file("a.b.asc").c_str(), 0644);
  ::chmod(dir.path().c_str(), 0555);
  RunResult read_only = run_ventax({"-i", "a.b.asc", "--marks=N"},
                                   RunOptions{.directory = dir.path(), .drop_privileges = true});
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(read_only.status, 1);
  EXPECT_EQ(read_only.out, "Can't open a.txt.\n");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.b.asc", "ventrel.ini"}));
}

TEST(ImportCommand, CompressesWhenAsked) {
  ImportDir dir;
  dir.write("lamps.asc", "1,Lamp,2.00\r\n");
  RunResult result =
      import_file(dir, "lamps.asc", {"--marks=N,D,P", "--title=Lamps", "--compress"});
  EXPECT_EQ(result.status, 0) << result.out;
  // --compress runs the compression step after the import; it creates lamps.vx and adds the title
  // Lamps to ventrel.tl.
  EXPECT_TRUE(result.out.starts_with("Checking file and expanding tabs.\n")) << result.out;
  EXPECT_TRUE(dir.exists("lamps.vx"));
  EXPECT_NE(dir.read("ventrel.tl").find("Lamps"), std::string::npos);
}

}  // namespace
}  // namespace ventax::commands
