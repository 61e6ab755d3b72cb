// The export command through the built program, without a terminal: the delimited file byte for
// byte, the console, the exit status and every file left behind. Catalogs are made by the
// program's own compress command.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <algorithm>
#include <array>
#include <atomic>
#include <random>
#include <string>
#include <vector>

#include "support/layout_model.h"
#include "support/run_binary.h"
#include "support/scratch_dir.h"

namespace ventax::commands {
namespace {

using testing::run_ventax;
using testing::RunOptions;
using testing::RunResult;
using testing::ScratchDir;

// Written as VENTREL.INI beside each catalog before compress runs; the names checks expect it to
// stay.
const std::string settings(724, '\0');
// Standard output of each -e run that wrote its file; such runs exit with status 1, not 0.
const std::string done = "\nDone!\n";

using Item = testing::ModelItem;

// The file of one item 1, A, 2 without description lines, in layout 1.
const std::string one_item_record =
    R"("1", "A", "2", "", "", "", "", "", "", "", "", "", "", "", "" )"
    "\r\n";

// Records, each followed by CR LF.
std::string lines(std::initializer_list<std::string_view> records) {
  // An empty list gives an empty string, which is the expected file for a catalog without exported
  // items.
  std::string file;
  for (std::string_view record : records) {
    file += record;
    file += "\r\n";
  }
  return file;
}

std::string replace_all(std::string text, const std::string& mark, const std::string& by) {
  // The search resumes just past the inserted text, so a replacement that contains the mark is not
  // scanned again: replacing "@L" with 300 x's continues 300 bytes on.
  for (std::size_t at = text.find(mark); at != std::string::npos;
       at = text.find(mark, at + by.size())) {
    text.replace(at, mark.size(), by);
  }
  return text;
}

// A scratch directory holding NAME.vx compressed from `text` by the program itself.
struct Catalog : ScratchDir {
  // The directory ends up holding only NAME.vx and VENTREL.INI: the source, ventrel.tl and
  // ventrel.fm are removed after compress, so each names check starts from those two.
  Catalog(const std::string& source_name, const std::string& text) {
    write("VENTREL.INI", settings);
    write(source_name, text);
    RunResult made = run_ventax({"-c", source_name}, RunOptions{.directory = path()});
    EXPECT_EQ(made.status, 0) << made.out;
    remove_file(source_name);
    remove_file("ventrel.tl");
    remove_file("ventrel.fm");
  }
  // The result of std::remove is not checked, so removing an absent file does nothing.
  void remove_file(const std::string& name) const { std::remove(file(name).c_str()); }
};

RunResult export_in(const ScratchDir& dir, std::vector<std::string> arguments,
                    std::optional<std::string> input = std::nullopt) {
  // Putting -e first makes each call the classic export form, with its "Done!" output and status
  // 1.
  arguments.insert(arguments.begin(), "-e");
  return run_ventax(arguments, RunOptions{.directory = dir.path(), .input = std::move(input)});
}

std::string lines_text(int count, const std::string& stem) {
  std::string text;
  for (int k = 1; k <= count; ++k) text += stem + std::to_string(k) + "\r\n";
  return text;
}

// Each case's Files holds layouts 1 to 8, then the same layouts with -a; the loop below reads row
// (-a ? 8 : 0) + layout - 1, so layout 3 with -a reads row 10.
TEST(ExportCommand, EveryLayoutWithAndWithoutTheOneFieldOption) {
  const std::string long_line(300, 'x');
  // The file in layouts 1 to 8, then in layouts 1 to 8 with -a.
  using Files = std::array<std::string, 16>;
  struct Case {
    const char* name;
    std::string source_name, text;
    Files files;
  };
  const Case cases[] = {
      {"the worked item",
       "LAMPS.TXT",
       "Lamps\r\n~1234 Text 12.95\r\nText\r\n\r\n",
       {
           lines(
               {R"("1234", "Text", "12.95", "Text", "", "", "", "", "", "", "", "", "", "", "" )"}),  // 1
           lines(
               {R"(1234, "Text", "12.95", "Text", "", "", "", "", "", "", "", "", "", "", "" )"}),  // 2
           lines(
               {R"("1234", "Text", 12.95, "Text", "", "", "", "", "", "", "", "", "", "", "" )"}),  // 3
           lines(
               {R"(1234, "Text", 12.95, "Text", "", "", "", "", "", "", "", "", "", "", "" )"}),  // 4
           lines({R"("1234", "Text", "12.95", "Text",,,,,,,,,,,,)"}),  // 5
           lines({R"(1234, "Text", "12.95", "Text",,,,,,,,,,,,)"}),    // 6
           lines({R"("1234", "Text", 12.95, "Text",,,,,,,,,,,,)"}),    // 7
           lines({R"(1234, "Text", 12.95, "Text",,,,,,,,,,,,)"}),      // 8
           lines({R"("1234", "Text", "12.95", "Text  ")"}),            // 1 -a
           lines({R"(1234, "Text", "12.95", "Text  ")"}),              // 2 -a
           lines({R"("1234", "Text", 12.95, "Text  ")"}),              // 3 -a
           lines({R"(1234, "Text", 12.95, "Text  ")"}),                // 4 -a
           lines({R"("1234", "Text", "12.95", "Text  ")"}),            // 5 -a
           lines({R"(1234, "Text", "12.95", "Text  ")"}),              // 6 -a
           lines({R"("1234", "Text", 12.95, "Text  ")"}),              // 7 -a
           lines({R"(1234, "Text", 12.95, "Text  ")"}),                // 8 -a
       }},
      {"quotes, commas, cleaned and empty lines, LF alone, a last line without LF",
       "ODD.TXT",
       "Odd \"things\"\n~  A-1 Say \"hi\", world 1,50\n \t\"quoted\", and, commas  \n   \n"
       "~B-2 Ends in a blank \r\n\x01starts with a control byte\r\n~C-3 9.95\r\n~D-4 Last "
       "1.00\r\nno LF",
       {
           lines(
               {R"("A-1", "Say "hi", world", "1,50", ""quoted", and, commas", "", "", "", "", "", "", "", "", "", "", "" )",
                R"("B-2", "Ends in a blank", "", "", "", "", "", "", "", "", "", "", "", "", "" )",
                R"("C-3", "", "9.95", "", "", "", "", "", "", "", "", "", "", "", "" )",
                R"("D-4", "Last", "1.00", "", "", "", "", "", "", "", "", "", "", "", "" )"}),  // 1
           lines(
               {R"(A-1, "Say "hi", world", "1,50", ""quoted", and, commas", "", "", "", "", "", "", "", "", "", "", "" )",
                R"(B-2, "Ends in a blank", "", "", "", "", "", "", "", "", "", "", "", "", "" )",
                R"(C-3, "", "9.95", "", "", "", "", "", "", "", "", "", "", "", "" )",
                R"(D-4, "Last", "1.00", "", "", "", "", "", "", "", "", "", "", "", "" )"}),  // 2
           lines(
               {R"("A-1", "Say "hi", world", 1,50, ""quoted", and, commas", "", "", "", "", "", "", "", "", "", "", "" )",
                R"("B-2", "Ends in a blank", , "", "", "", "", "", "", "", "", "", "", "", "" )",
                R"("C-3", "", 9.95, "", "", "", "", "", "", "", "", "", "", "", "" )",
                R"("D-4", "Last", 1.00, "", "", "", "", "", "", "", "", "", "", "", "" )"}),  // 3
           lines(
               {R"(A-1, "Say "hi", world", 1,50, ""quoted", and, commas", "", "", "", "", "", "", "", "", "", "", "" )",
                R"(B-2, "Ends in a blank", , "", "", "", "", "", "", "", "", "", "", "", "" )",
                R"(C-3, "", 9.95, "", "", "", "", "", "", "", "", "", "", "", "" )",
                R"(D-4, "Last", 1.00, "", "", "", "", "", "", "", "", "", "", "", "" )"}),  // 4
           lines({R"("A-1", "Say "hi", world", "1,50", ""quoted", and, commas",,,,,,,,,,,,)",
                  R"("B-2", "Ends in a blank", ,,,,,,,,,,,,,)", R"("C-3", ,"9.95", ,,,,,,,,,,,,)",
                  R"("D-4", "Last", "1.00", ,,,,,,,,,,,,)"}),  // 5
           lines({R"(A-1, "Say "hi", world", "1,50", ""quoted", and, commas",,,,,,,,,,,,)",
                  R"(B-2, "Ends in a blank", ,,,,,,,,,,,,,)", R"(C-3, ,"9.95", ,,,,,,,,,,,,)",
                  R"(D-4, "Last", "1.00", ,,,,,,,,,,,,)"}),  // 6
           lines({R"("A-1", "Say "hi", world", 1,50, ""quoted", and, commas",,,,,,,,,,,,)",
                  R"("B-2", "Ends in a blank", ,,,,,,,,,,,,,)", R"("C-3", ,9.95, ,,,,,,,,,,,,)",
                  R"("D-4", "Last", 1.00, ,,,,,,,,,,,,)"}),  // 7
           lines({R"(A-1, "Say "hi", world", 1,50, ""quoted", and, commas",,,,,,,,,,,,)",
                  R"(B-2, "Ends in a blank", ,,,,,,,,,,,,,)", R"(C-3, ,9.95, ,,,,,,,,,,,,)",
                  R"(D-4, "Last", 1.00, ,,,,,,,,,,,,)"}),  // 8
           lines({R"("A-1", "Say "hi", world", "1,50", ""quoted", and, commas  ")",
                  R"("B-2", "Ends in a blank", "", " ")", R"("C-3", "", "9.95", "")",
                  R"("D-4", "Last", "1.00", "")"}),  // 1 -a
           lines({R"(A-1, "Say "hi", world", "1,50", ""quoted", and, commas  ")",
                  R"(B-2, "Ends in a blank", "", " ")", R"(C-3, "", "9.95", "")",
                  R"(D-4, "Last", "1.00", "")"}),  // 2 -a
           lines({R"("A-1", "Say "hi", world", 1,50, ""quoted", and, commas  ")",
                  R"("B-2", "Ends in a blank", , " ")", R"("C-3", "", 9.95, "")",
                  R"("D-4", "Last", 1.00, "")"}),  // 3 -a
           lines({R"(A-1, "Say "hi", world", 1,50, ""quoted", and, commas  ")",
                  R"(B-2, "Ends in a blank", , " ")", R"(C-3, "", 9.95, "")",
                  R"(D-4, "Last", 1.00, "")"}),  // 4 -a
           lines({R"("A-1", "Say "hi", world", "1,50", ""quoted", and, commas  ")",
                  R"("B-2", "Ends in a blank", ," ")", R"("C-3", ,"9.95", "")",
                  R"("D-4", "Last", "1.00", "")"}),  // 5 -a
           lines({R"(A-1, "Say "hi", world", "1,50", ""quoted", and, commas  ")",
                  R"(B-2, "Ends in a blank", ," ")", R"(C-3, ,"9.95", "")",
                  R"(D-4, "Last", "1.00", "")"}),  // 6 -a
           lines({R"("A-1", "Say "hi", world", 1,50, ""quoted", and, commas  ")",
                  R"("B-2", "Ends in a blank", ," ")", R"("C-3", ,9.95, "")",
                  R"("D-4", "Last", 1.00, "")"}),  // 7 -a
           lines({R"(A-1, "Say "hi", world", 1,50, ""quoted", and, commas  ")",
                  R"(B-2, "Ends in a blank", ," ")", R"(C-3, ,9.95, "")",
                  R"(D-4, "Last", 1.00, "")"}),  // 8 -a
       }},
      {"no heading on line 2: an empty file", "EMPTY.TXT", "Title\r\n\r\n~1 A 2\r\n", Files{}},
      {"an order form: no limit on an item's lines, only 12 are written",
       "LONG.FRM",
       "Form\r\n~F-1 Form 0\r\n" + lines_text(14, "line "),
       {
           lines(
               {R"("F-1", "Form", "0", "line 1", "line 2", "line 3", "line 4", "line 5", "line 6", "line 7", "line 8", "line 9", "line 10", "line 11", "line 12" )"}),  // 1
           lines(
               {R"(F-1, "Form", "0", "line 1", "line 2", "line 3", "line 4", "line 5", "line 6", "line 7", "line 8", "line 9", "line 10", "line 11", "line 12" )"}),  // 2
           lines(
               {R"("F-1", "Form", 0, "line 1", "line 2", "line 3", "line 4", "line 5", "line 6", "line 7", "line 8", "line 9", "line 10", "line 11", "line 12" )"}),  // 3
           lines(
               {R"(F-1, "Form", 0, "line 1", "line 2", "line 3", "line 4", "line 5", "line 6", "line 7", "line 8", "line 9", "line 10", "line 11", "line 12" )"}),  // 4
           lines(
               {R"("F-1", "Form", "0", "line 1","line 2","line 3","line 4","line 5","line 6","line 7","line 8","line 9","line 10","line 11","line 12" )"}),  // 5
           lines(
               {R"(F-1, "Form", "0", "line 1","line 2","line 3","line 4","line 5","line 6","line 7","line 8","line 9","line 10","line 11","line 12" )"}),  // 6
           lines(
               {R"("F-1", "Form", 0, "line 1","line 2","line 3","line 4","line 5","line 6","line 7","line 8","line 9","line 10","line 11","line 12" )"}),  // 7
           lines(
               {R"(F-1, "Form", 0, "line 1","line 2","line 3","line 4","line 5","line 6","line 7","line 8","line 9","line 10","line 11","line 12" )"}),  // 8
           lines(
               {R"("F-1", "Form", "0", "line 1 line 2 line 3 line 4 line 5 line 6 line 7 line 8 line 9 line 10 line 11 line 12 ")"}),  // 1 -a
           lines(
               {R"(F-1, "Form", "0", "line 1 line 2 line 3 line 4 line 5 line 6 line 7 line 8 line 9 line 10 line 11 line 12 ")"}),  // 2 -a
           lines(
               {R"("F-1", "Form", 0, "line 1 line 2 line 3 line 4 line 5 line 6 line 7 line 8 line 9 line 10 line 11 line 12 ")"}),  // 3 -a
           lines(
               {R"(F-1, "Form", 0, "line 1 line 2 line 3 line 4 line 5 line 6 line 7 line 8 line 9 line 10 line 11 line 12 ")"}),  // 4 -a
           lines(
               {R"("F-1", "Form", "0", "line 1 line 2 line 3 line 4 line 5 line 6 line 7 line 8 line 9 line 10 line 11 line 12 ")"}),  // 5 -a
           lines(
               {R"(F-1, "Form", "0", "line 1 line 2 line 3 line 4 line 5 line 6 line 7 line 8 line 9 line 10 line 11 line 12 ")"}),  // 6 -a
           lines(
               {R"("F-1", "Form", 0, "line 1 line 2 line 3 line 4 line 5 line 6 line 7 line 8 line 9 line 10 line 11 line 12 ")"}),  // 7 -a
           lines(
               {R"(F-1, "Form", 0, "line 1 line 2 line 3 line 4 line 5 line 6 line 7 line 8 line 9 line 10 line 11 line 12 ")"}),  // 8 -a
       }},
      {"the manual: lines of any length, more lines than the old line store had", "manual.txt",
       "Manual\r\n~M-1 " + long_line + " 5\r\n" + long_line + "\r\n" +
           [] {
             // 300 items, N0 to N299, each followed by the description lines a and b: 900 lines
             // after the first item.
             std::string many;
             for (int k = 0; k < 300; ++k) many += "~N" + std::to_string(k) + " T 1\r\na\r\nb\r\n";
             return many;
           }(),
       [&] {
         // The first record with @L for the long line, then one for each of N0 to N299 (@N), each
         // followed by CR LF.
         const std::pair<std::string, std::string> templates[16] = {
             {R"("M-1", "@L", "5", "@L", "", "", "", "", "", "", "", "", "", "", "" )",
              R"("@N", "T", "1", "a", "b", "", "", "", "", "", "", "", "", "", "" )"},  // 1
             {R"(M-1, "@L", "5", "@L", "", "", "", "", "", "", "", "", "", "", "" )",
              R"(@N, "T", "1", "a", "b", "", "", "", "", "", "", "", "", "", "" )"},  // 2
             {R"("M-1", "@L", 5, "@L", "", "", "", "", "", "", "", "", "", "", "" )",
              R"("@N", "T", 1, "a", "b", "", "", "", "", "", "", "", "", "", "" )"},  // 3
             {R"(M-1, "@L", 5, "@L", "", "", "", "", "", "", "", "", "", "", "" )",
              R"(@N, "T", 1, "a", "b", "", "", "", "", "", "", "", "", "", "" )"},  // 4
             {R"("M-1", "@L", "5", "@L",,,,,,,,,,,,)",
              R"("@N", "T", "1", "a","b",,,,,,,,,,,)"},                                       // 5
             {R"(M-1, "@L", "5", "@L",,,,,,,,,,,,)", R"(@N, "T", "1", "a","b",,,,,,,,,,,)"},  // 6
             {R"("M-1", "@L", 5, "@L",,,,,,,,,,,,)", R"("@N", "T", 1, "a","b",,,,,,,,,,,)"},  // 7
             {R"(M-1, "@L", 5, "@L",,,,,,,,,,,,)", R"(@N, "T", 1, "a","b",,,,,,,,,,,)"},      // 8
             {R"("M-1", "@L", "5", "@L ")", R"("@N", "T", "1", "a b ")"},  // 1 -a
             {R"(M-1, "@L", "5", "@L ")", R"(@N, "T", "1", "a b ")"},      // 2 -a
             {R"("M-1", "@L", 5, "@L ")", R"("@N", "T", 1, "a b ")"},      // 3 -a
             {R"(M-1, "@L", 5, "@L ")", R"(@N, "T", 1, "a b ")"},          // 4 -a
             {R"("M-1", "@L", "5", "@L ")", R"("@N", "T", "1", "a b ")"},  // 5 -a
             {R"(M-1, "@L", "5", "@L ")", R"(@N, "T", "1", "a b ")"},      // 6 -a
             {R"("M-1", "@L", 5, "@L ")", R"("@N", "T", 1, "a b ")"},      // 7 -a
             {R"(M-1, "@L", 5, "@L ")", R"(@N, "T", 1, "a b ")"},          // 8 -a
         };
         // Each row is the first record with the 300-byte line put in, then one record for each of
         // N0 to N299, each record closed by CR LF.
         Files files;
         for (std::size_t k = 0; k < files.size(); ++k) {
           files[k] = replace_all(templates[k].first, "@L", long_line) + "\r\n";
           for (int n = 0; n < 300; ++n)
             files[k] += replace_all(templates[k].second, "@N", "N" + std::to_string(n)) + "\r\n";
         }
         return files;
       }()},
  };
  for (const Case& c : cases) {
    // A single compress per case; all 16 exports of the case run against the same catalog and
    // overwrite base.asc in turn.
    Catalog dir(c.source_name, c.text);
    // The text before the first dot names both catalog and output: "manual.txt" gives manual.vx
    // and manual.asc.
    std::string base = c.source_name.substr(0, c.source_name.find('.'));
    for (int layout = 1; layout <= 8; ++layout) {
      for (bool one_field : {false, true}) {
        // layout_flags turns the model's layout into command-line flags, so the flags tested are
        // the ones the model describes.
        std::vector<std::string> arguments =
            testing::layout_flags(testing::model_layout(layout, one_field));
        arguments.push_back(base);
        RunResult result = export_in(dir, arguments);
        const std::string label =
            std::string(c.name) + ", layout " + std::to_string(layout) + (one_field ? " -a" : "");
        EXPECT_EQ(result.out, done) << label;
        EXPECT_EQ(result.status, 1) << label;
        // In the empty-file case the expected bytes are empty, yet the names check below still
        // requires base.asc to exist.
        EXPECT_EQ(dir.read(base + ".asc"), c.files[(one_field ? 8 : 0) + layout - 1]) << label;
        // Sorted into the order the comparison with dir.names() needs; no other file, such as a
        // temporary one, may remain.
        std::vector<std::string> expected_names = {base + ".asc", base + ".vx", "VENTREL.INI"};
        std::sort(expected_names.begin(), expected_names.end());
        EXPECT_EQ(dir.names(), expected_names) << label;
      }
    }
  }
}

TEST(ExportCommand, WorkedRecordsByteForByte) {
  Catalog dir("LAMPS.TXT", "Lamps\r\n~1234 Text 12.95\r\nText\r\n\r\n");
  // The 11 empty fields and the closing blank; with the 4 filled fields they make the 15 fields of
  // layout 1.
  const std::string tail12 = R"(, "", "", "", "", "", "", "", "", "", "", "" )"
                             "\r\n";
  struct Case {
    std::vector<std::string> flags;
    std::string record;
  };
  // The flags are given by hand: -o with -q must give layout 6's record and -P with /o and -Q
  // layout 8's, so the upper-case and slash forms of the options are accepted too.
  const Case cases[] = {
      {{}, R"("1234", "Text", "12.95", "Text")" + tail12},
      {{"-o", "-q"},
       R"(1234, "Text", "12.95", "Text",,,,,,,,,,,,)"
       "\r\n"},
      {{"-P", "/o", "-Q"},
       R"(1234, "Text", 12.95, "Text",,,,,,,,,,,,)"
       "\r\n"},
      {{"-a"},
       R"("1234", "Text", "12.95", "Text  ")"
       "\r\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.flags;
    arguments.push_back("LAMPS");
    // Each run overwrites LAMPS.asc; only the file left by that run is compared.
    EXPECT_EQ(export_in(dir, arguments).status, 1);
    EXPECT_EQ(dir.read("LAMPS.asc"), c.record) << ::testing::PrintToString(c.flags);
  }
}

TEST(ExportCommand, AnyFormOfTheNameReadsNameVxAndReplacesNameAscInPlace) {
  Catalog dir("LAMPS.TXT", "Lamps\r\n~1 A 2\r\n");
  // Every form, with or without an ending and in either case, must read LAMPS.vx.
  for (const char* name : {"LAMPS", "LAMPS.TXT", "LAMPS.VX", "LAMPS.asc.old", "lamps.vx"}) {
    // The output's stem follows the case of the name given: "lamps.vx" writes lamps.asc, every
    // other form LAMPS.asc.
    const std::string written = name[0] == 'l' ? "lamps.asc" : "LAMPS.asc";
    RunResult result = export_in(dir, {name});
    EXPECT_EQ(result.status, 1) << name;
    EXPECT_EQ(dir.read(written), one_item_record) << name;
    // Removed, so the next name starts without an output file.
    dir.remove_file(written);
  }
  // An existing file in another case is the one replaced; no second file appears.
  dir.write("Lamps.ASC", "old");
  ::chmod(dir.file("Lamps.ASC").c_str(), 0640);
  // Exporting LAMPS must overwrite Lamps.ASC, not create LAMPS.asc; the mode check below shows the
  // replaced file keeps the 0640 set on it.
  EXPECT_EQ(export_in(dir, {"LAMPS"}).status, 1);
  EXPECT_EQ(dir.read("Lamps.ASC"), one_item_record);
  struct stat status {};
  ::stat(dir.file("Lamps.ASC").c_str(), &status);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"LAMPS.vx", "Lamps.ASC", "VENTREL.INI"}));
}

TEST(ExportCommand, PasswordFromTheFirstLineOfStandardInput) {
  struct Case {
    const char* name;
    std::string title;                 // the catalog's title line
    std::optional<std::string> input;  // nothing: /dev/null
    bool accepted;
  };
  // The stored password is whatever follows the first bar, trimmed; the answer is trimmed,
  // compared without regard to case, taken from the first line only, and at most 20 characters are
  // accepted.
  const Case cases[] = {
      {"right", "Lamps | secret", "secret\n", true},
      {"right, CR LF", "Lamps | secret", "secret\r\nmore\n", true},
      {"right without a line end", "Lamps | secret", "secret", true},
      {"case", "Lamps | secret", "SeCrEt\n", true},
      {"blanks around the answer", "Lamps |  secret ", "   secret  \n", true},
      {"wrong", "Lamps | secret", "secrets\n", false},
      {"only the first line counts", "Lamps | secret", "\nsecret\n", false},
      {"no input", "Lamps | secret", std::nullopt, false},
      {"empty stored password, no input", "Lamps |", std::nullopt, true},
      {"empty stored password, blanks", "Lamps | ", "    \n", true},
      {"empty stored password, an answer", "Lamps |", "x\n", false},
      {"a second bar is part of the password", "Lamps | a|b", "a|b\n", true},
      {"longer than the 20-cell field", "Lamps | abcdefghijklmnopqrstu", "abcdefghijklmnopqrstu\n",
       false},
      {"twenty characters", "Lamps | abcdefghijklmnopqrst", "abcdefghijklmnopqrst\n", true},
      {"no bar: nothing is read", "Lamps", "anything\n", true},
  };
  for (const Case& c : cases) {
    Catalog dir("LAMPS.TXT", c.title + "\r\n~1 A 2\r\n");
    // A rejected answer must leave this earlier file untouched.
    dir.write("LAMPS.asc", "earlier export");
    RunResult result = export_in(dir, {"LAMPS"}, c.input);
    // Accepted: "Done!", status 1 and the one-item record. Rejected: "Password Failure" on
    // standard output, status 3, and no new bytes written.
    if (c.accepted) {
      EXPECT_EQ(result.out, done) << c.name;
      EXPECT_EQ(result.status, 1) << c.name;
      EXPECT_EQ(dir.read("LAMPS.asc"), one_item_record) << c.name;
    } else {
      EXPECT_EQ(result.out, "\nPassword Failure\n") << c.name;
      EXPECT_EQ(result.status, 3) << c.name;
      EXPECT_EQ(dir.read("LAMPS.asc"), "earlier export") << c.name;
    }
    // In both outcomes no other file is left behind.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LAMPS.asc", "LAMPS.vx", "VENTREL.INI"}))
        << c.name;
  }
}

// The answer on standard input is read up to a bound, so an endless input neither fills memory
// nor keeps the program waiting, and a signal ends the program while it waits for the answer.
TEST(ExportCommand, PasswordInputIsBoundedAndASignalEndsTheWait) {
#if defined(__SANITIZE_ADDRESS__)
  const long memory_limit = -1;  // the address sanitizer's own memory does not fit a limit
#else
  // 64 << 20 is 67,108,864 bytes; the run reading /dev/zero must give up within this much memory.
  const long memory_limit = 64L << 20;
#endif
  Catalog dir("LAMPS.TXT", "Lamps | secret\r\n~1 A 2\r\n");
  // /dev/zero never ends a line or the input, so this run passes only if the read stops at a bound
  // and the partial answer is rejected.
  RunResult endless = run_ventax(
      {"-e", "LAMPS"},
      RunOptions{.directory = dir.path(), .input_path = "/dev/zero", .memory_limit = memory_limit});
  EXPECT_EQ(endless.out, "\nPassword Failure\n");
  EXPECT_EQ(endless.status, 3);

  // A 5006-byte answer is still accepted once its trailing blanks are dropped; this run also
  // writes the LAMPS.asc the last names check expects.
  RunResult long_line = export_in(dir, {"LAMPS"}, "secret" + std::string(5000, ' ') + "\n");
  EXPECT_EQ(long_line.out, done);

  ASSERT_EQ(::mkfifo(dir.file("answer").c_str(), 0600), 0);
  // A writer that sends the start of an answer and never its end. Once the program has taken
  // those bytes it is waiting for the rest: then the signal comes.
  const int held = ::open(dir.file("answer").c_str(), O_RDWR);
  ASSERT_EQ(::write(held, "sec", 3), 3);
  // FIONREAD counts the bytes still in the FIFO: 0 means the program has taken "sec", and -1 marks
  // a failed ioctl, which also ends the wait loop.
  auto unread = [held] {
    int count = 0;
    return ::ioctl(held, FIONREAD, &count) == 0 ? count : -1;
  };
  // Set once run_ventax returns, so the thread stops polling and sends no signal to a program that
  // has already ended.
  std::atomic<bool> ended{false};
  std::thread terminator;
  RunResult stopped = run_ventax(
      {"-e", "LAMPS"},
      RunOptions{
          .directory = dir.path(), .input_path = dir.file("answer"), .on_start = [&](int pid) {
            // on_start gives the child's pid; the thread polls every millisecond until the three
            // bytes are read, then sends SIGTERM.
            terminator = std::thread([&, pid] {
              while (unread() > 0 && !ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
              if (!ended) ::kill(pid, SIGTERM);
            });
          }});
  ended = true;
  // The thread reads `held` through unread(), so it is joined before `held` is closed.
  terminator.join();
  EXPECT_EQ(unread(), 0);  // the program was waiting for the answer when it was stopped
  ::close(held);
  EXPECT_EQ(stopped.out, "");
  // A process ended by a signal is reported as 128 plus the signal number, for example 143 where
  // SIGTERM is 15.
  EXPECT_EQ(stopped.status, 128 + SIGTERM);
  // LAMPS.asc comes from the long-answer run; the stopped run added nothing, and the FIFO was made
  // by the test.
  EXPECT_EQ(dir.names(),
            (std::vector<std::string>{"LAMPS.asc", "LAMPS.vx", "VENTREL.INI", "answer"}));
}

TEST(ExportCommand, MissingAndUnreadableCatalogsWriteNothing) {
  ScratchDir dir;
  dir.write("VENTREL.INI", settings);
  // The .TXT ending is replaced, so the program looks for LAMPS.vx; failures here are reported on
  // standard output with status 2.
  RunResult missing = export_in(dir, {"-o", "LAMPS.TXT"});
  EXPECT_EQ(missing.out, "Can't find LAMPS.vx\nError during code expansion\n");
  EXPECT_EQ(missing.status, 2);

  ::mkdir(dir.file("DIR.vx").c_str(), 0755);
  // A directory named like a catalog is refused as not a regular file.
  RunResult directory = export_in(dir, {"DIR"});
  EXPECT_EQ(directory.out, "Can't read DIR.vx: not a regular file\nError during code expansion\n");
  EXPECT_EQ(directory.status, 2);

  ::chmod(dir.path().c_str(), 0755);
  ::chmod(dir.file("VENTREL.INI").c_str(), 0644);
  // The directory and VENTREL.INI are opened up first so an unprivileged run can reach them;
  // privileges are dropped because a root process could open a mode-0 file anyway.
  dir.write("LOCKED.vx",
            "\xff"
            "abcdefgh");
  ::chmod(dir.file("LOCKED.vx").c_str(), 0);
  RunResult locked =
      run_ventax({"-e", "LOCKED"}, RunOptions{.directory = dir.path(), .drop_privileges = true});
  EXPECT_EQ(locked.out, "Can't read LOCKED.vx: Permission denied\nError during code expansion\n");
  EXPECT_EQ(locked.status, 2);
  // None of the three failures left an .asc file.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"DIR.vx", "LOCKED.vx", "VENTREL.INI"}));
}

TEST(ExportCommand, FullDiskAndUnwritableDirectoryLeaveTheOldFileWhole) {
  std::string text = "Big\r\n";
  // 390 records, each of 15 fields with at least 60 bytes, make an export over the 20000-byte file
  // size limit below.
  for (int k = 0; k < 390; ++k)
    text += "~" + std::to_string(k) + " Item " + std::to_string(k) + " 1.00\r\nabc\r\n";
  Catalog dir("BIG.TXT", text);
  dir.write("BIG.asc", "earlier export");

  // The write fails part way with "File too large" and status 6, yet BIG.asc keeps its earlier
  // bytes, so the new records never went into it directly.
  RunResult full =
      run_ventax({"-e", "BIG"}, RunOptions{.directory = dir.path(), .file_size_limit = 20000});
  EXPECT_EQ(full.out, "Can't write BIG.asc: File too large\n");
  EXPECT_EQ(full.status, 6);
  EXPECT_EQ(dir.read("BIG.asc"), "earlier export");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"BIG.asc", "BIG.vx", "VENTREL.INI"}));

  ::chmod(dir.path().c_str(), 0555);
  // With the directory at mode 0555 and privileges dropped, no new file can be made; the mode is
  // restored right after the run so the later reads work.
  RunResult unwritable =
      run_ventax({"-e", "BIG"}, RunOptions{.directory = dir.path(), .drop_privileges = true});
  ::chmod(dir.path().c_str(), 0755);
  // This failure gives "Can't open" with status 1, not the full-disk case's status 6.
  EXPECT_EQ(unwritable.out, "Can't open BIG.asc.\n");
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(dir.read("BIG.asc"), "earlier export");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"BIG.asc", "BIG.vx", "VENTREL.INI"}));
}

// Random catalogs through compress and then export give the records of their items.
TEST(ExportCommand, RandomCatalogsRoundTrip) {
  // Fixed seed: the 12 rounds are the same on every run.
  std::mt19937 random(20270801);
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const std::string alphabet = "abcXYZ019 \",.;'|~-";
  auto word = [&](int min_length) {
    std::string w;
    for (int k = pick(min_length, 8); k > 0; --k) {
      char c = alphabet[static_cast<std::size_t>(pick(0, static_cast<int>(alphabet.size()) - 1))];
      // A blank becomes '_', so a word never holds a blank and the item line splits back into
      // order number, title words and price.
      w += c == ' ' ? '_' : c;
    }
    return w;
  };
  for (int round = 0; round < 12; ++round) {
    std::string text = word(1) + (pick(0, 1) ? "" : " | ") + "\r\n";
    // The alphabet includes '|', so any title with a bar, from " | " or from a word, is replaced
    // by "Open".
    if (text.find('|') != std::string::npos) text = "Open\r\n";  // a password has its own test
    std::vector<Item> items;
    for (int n = pick(0, 30); n > 0; --n) {
      Item item{word(1), "", word(1), {}};
      for (int w = pick(0, 3); w > 0; --w) item.title += (item.title.empty() ? "" : " ") + word(1);
      // Zero to two blanks after '~' check that blanks before the order number are skipped; an
      // empty title adds no second blank.
      text += "~" + std::string(static_cast<std::size_t>(pick(0, 2)), ' ') + item.order_number +
              " " + item.title + (item.title.empty() ? "" : " ") + item.price + "\r\n";
      for (int d = pick(0, 12); d > 0; --d) {
        // One line in five is empty; the others are two words of 0 to 8 characters joined by a
        // blank, so they may begin or end with that blank.
        std::string line = pick(0, 4) == 0 ? "" : word(0) + " " + word(0);
        // A leading '~' would start a new item, so it becomes '='.
        if (!line.empty() && line[0] == '~') line[0] = '=';
        text += std::string(static_cast<std::size_t>(pick(0, 2)), ' ') + line + "\r\n";
        // The model expects each line trimmed at both ends, so " ab", from an empty first word
        // plus source blanks, becomes "ab".
        std::string cleaned = line;
        while (!cleaned.empty() && cleaned.back() == ' ') cleaned.pop_back();
        while (!cleaned.empty() && cleaned.front() == ' ') cleaned.erase(0, 1);
        item.lines.push_back(cleaned);
      }
      items.push_back(item);
    }
    Catalog dir("R.TXT", text);
    const int layout = pick(1, 8);
    const bool one_field = pick(0, 1) == 1;
    std::vector<std::string> arguments =
        testing::layout_flags(testing::model_layout(layout, one_field));
    arguments.push_back("R");
    RunResult result = export_in(dir, arguments);
    EXPECT_EQ(result.status, 1) << text;
    // classic_records builds the expected file from the same items and layout, so the program must
    // match the model byte for byte.
    EXPECT_EQ(dir.read("R.asc"),
              testing::classic_records(items, testing::model_layout(layout, one_field)))
        << "layout " << layout << "\n"
        << text;
  }
}

}  // namespace
}  // namespace ventax::commands

namespace ventax::commands {
namespace {

// Unlike export_in this adds no -e, so each case names its own form, -e or --export.
RunResult run_in(const ScratchDir& dir, std::vector<std::string> arguments) {
  return run_ventax(arguments, RunOptions{.directory = dir.path()});
}

// What the chosen form can't carry back is summed up on standard error, a line per kind of loss
// with the number of items, their first lines and the form that keeps it; -e keeps its standard
// output and status, and the records stay as they always were.
TEST(ExportCommand, LossesAreSummedUpPerKind) {
  std::string text =
      "Odd\r\n"
      "~A-1 Say \"hi\" 1,50\r\n"
      "    Tin-lined.\r\n"
      "~B-2 Plain 2.00\r\n"
      "ok\r\n"
      "~C\"3 Mark 3\r\n"
      "~D-4 Long 4\r\n" +
      std::string(78, 'x') + "\r\n" + lines_text(12, "line ");
  Catalog dir("TOTAL.TXT", text);  // a reserved name: no limit on an item's lines
  const std::string order =
      "TOTAL.vx: 1 item loses the quotation marks in the order number "
      "(line 6); --csv keeps them\n";
  const std::string title =
      "TOTAL.vx: 1 item loses the quotation marks in the title (line 2); --csv keeps them\n";
  const std::string long_line =
      "TOTAL.vx: 1 item loses description lines beyond 77 characters (line 7); --csv keeps "
      "them\n";
  const std::string blanks =
      "TOTAL.vx: 1 item loses the leading blanks of description lines "
      "(line 2); --csv keeps them\n";
  // The 78-character line plus 12 more gives D-4 13 description lines, one past the 12 a record
  // holds.
  const std::string past =
      "TOTAL.vx: 1 item loses description lines past the twelfth (line 7); "
      "no form keeps them\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  const Case cases[] = {
      // --verbose: every loss first, one line each, as FILE:LINE: ...
      {{"-e", "TOTAL", "--verbose"},
       "TOTAL.vx:2: the export loses the quotation marks in the title\n"
       "TOTAL.vx:2: the export loses the leading blanks of description line 1\n"
       "TOTAL.vx:6: the export loses the quotation marks in the order number\n"
       "TOTAL.vx:7: the export loses description line 1 beyond 77 characters\n"
       "TOTAL.vx:7: the export loses description line 13\n" +
           order + title + long_line + blanks + past},
      {{"-e", "TOTAL"}, order + title + long_line + blanks + past},
      {{"-e", "TOTAL", "-o", "-p"},
       order + title +
           "TOTAL.vx: 1 item loses the commas in the unquoted price (line 2); --csv keeps them\n" +
           long_line + blanks + past},
      {{"-e", "TOTAL", "-a"},
       order + title + blanks +
           "TOTAL.vx: 1 item loses the line breaks between description lines (line 7); --csv "
           "keeps them\n" +
           past},
      {{"--export", "TOTAL", "--quiet", "-q", "--force"},
       order + title + long_line + blanks + past},
      {{"--export", "TOTAL", "--csv", "--quiet"}, past},
      {{"--export", "TOTAL", "--csv", "-a", "--quiet", "--force"}, past},
  };
  for (const Case& c : cases) {
    const RunResult result = run_in(dir, c.arguments);
    const std::string label = ::testing::PrintToString(c.arguments);
    const bool classic = c.arguments[0] == "-e";
    // The classic form keeps its status 1 and "Done!"; the long form, always quiet here, exits 0
    // with nothing on standard output.
    EXPECT_EQ(result.status, classic ? 1 : 0) << label;
    EXPECT_EQ(result.out, classic ? done : "") << label;
    EXPECT_EQ(result.err, c.err) << label;
  }
  // The records are those the layout always wrote (layout 5 last): leading blanks gone.
  const std::string asc = dir.read("TOTAL.asc");
  // Only A-1's record is checked: the blanks before "Tin-lined." are gone and the empty fields are
  // bare commas.
  EXPECT_EQ(asc.substr(0, asc.find('\n') + 1),
            R"("A-1", "Say "hi"", "1,50", "Tin-lined.",,,,,,,,,,,,)"
            "\r\n");
}

// However many items lose text, the summary is a line per kind: the count, the first three
// lines and "..." for the rest.
TEST(ExportCommand, TheSummaryStaysShortForManyItems) {
  std::string text = "Many\r\n";
  for (int item = 0; item < 1200; ++item) {
    text += "~N" + std::to_string(item) + " Lamp 1.00\r\n  indented\r\n";
  }
  text += "~Q \"a\" 2.00\r\n";
  Catalog dir("MANUAL.TXT", text);  // the manual: no limit on the catalog's lines
  const RunResult result = run_in(dir, {"--export", "MANUAL", "--quiet"});
  EXPECT_EQ(result.status, 0);
  // The count carries a thousands comma, and only the first three item lines are listed before
  // "...".
  EXPECT_EQ(result.err,
            "MANUAL.vx: 1 item loses the quotation marks in the title (line 2402); --csv keeps "
            "them\n"
            "MANUAL.vx: 1,200 items lose the leading blanks of description lines (lines 2, 4, 6, "
            "...); --csv keeps them\n");
}

// A report that can't be written (standard error full or closed) fails the export with the
// write fault's status, and the earlier output stays; an export that loses nothing has nothing
// to report and succeeds.
TEST(ExportCommand, AReportThatCantBeWrittenFailsTheExport) {
  Catalog dir("Q.TXT", "Q\r\n~A-1 \"Marked\" 1.00\r\n");
  dir.write("Q.asc", "earlier");
  // The two error paths stand for the full and the closed standard error named in the comment
  // above.
  for (const char* error_path : {"/dev/full", "-"}) {
    SCOPED_TRACE(error_path);
    const RunResult classic =
        run_ventax({"-e", "Q"}, {.directory = dir.path(), .error_path = error_path});
    // Standard error can't take the report, so the failure goes to standard output with status 6.
    EXPECT_EQ(classic.status, 6);
    EXPECT_EQ(classic.out, "Can't write the report of what the export loses\n");
    const RunResult long_form = run_ventax({"--export", "Q", "--force", "--quiet", "--verbose"},
                                           {.directory = dir.path(), .error_path = error_path});
    EXPECT_EQ(long_form.status, 6);
    // Checked after both runs: neither replaced the earlier file.
    EXPECT_EQ(dir.read("Q.asc"), "earlier");
  }
  // --csv loses nothing here, so the full standard error is never written and the export succeeds.
  const RunResult whole = run_ventax({"--export", "Q", "--csv", "--quiet"},
                                     {.directory = dir.path(), .error_path = "/dev/full"});
  EXPECT_EQ(whole.status, 0);
}

// --strict writes nothing when anything would be lost, and sums the losses up first.
TEST(ExportCommand, StrictRefusesALossyExportAndKeepsTheEarlierFile) {
  // Only B-2 loses text; A-1's loss-free record does not let the export through.
  Catalog dir("Q.TXT", "Q\r\n~A-1 Fine 1.00\r\n~B-2 \"Marked\" 2.00\r\n");
  dir.write("Q.asc", "earlier");
  const RunResult classic = run_in(dir, {"-e", "Q", "--strict"});
  EXPECT_EQ(classic.status, 12);
  // The classic form puts the refusal on standard output, after the summary on standard error.
  EXPECT_EQ(classic.out, "Can't export Q.vx whole: 1 item would lose text; nothing written\n");
  EXPECT_EQ(classic.err,
            "Q.vx: 1 item loses the quotation marks in the title (line 3); --csv keeps them\n");
  EXPECT_EQ(dir.read("Q.asc"), "earlier");
  const RunResult long_form = run_in(dir, {"--export", "Q", "--strict", "--force"});
  EXPECT_EQ(long_form.status, 12);
  // The long form puts the same refusal on standard error after the summary, and --force does not
  // override --strict.
  EXPECT_EQ(long_form.err, classic.err + classic.out);
  EXPECT_EQ(dir.read("Q.asc"), "earlier");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"Q.asc", "Q.vx", "VENTREL.INI"}));
  // The standard form carries it: --strict lets it through.
  const RunResult standard = run_in(dir, {"--export", "Q", "--csv", "--strict", "--quiet"});
  EXPECT_EQ(standard.status, 0) << standard.err;
  EXPECT_EQ(standard.err, "");
}

// The long form never replaces a file it was not named (in any case) without --force; --output
// names it; -e replaces as it always did.
TEST(ExportCommand, AnExistingOutputIsReplacedOnlyWhenNamedOrForced) {
  const std::string record = one_item_record;
  // The standard form's header and the item's row, each closed by CR LF, with bare fields.
  const std::string csv =
      "order_number,title,price,description_1,description_2,description_3,description_4,"
      "description_5,description_6,description_7,description_8,description_9,description_10,"
      "description_11,description_12\r\n1,A,2,,,,,,,,,,,,\r\n";
  struct Case {
    std::string existing;  // the file there before, holding "earlier"
    std::vector<std::string> arguments;
    int status;
    std::string err;
    std::string after;  // the existing file's bytes afterwards
  };
  const Case cases[] = {
      {"lamps.ASC",
       {"--export", "LAMPS"},
       1,
       "lamps.ASC exists; add --force to replace it\n",
       "earlier"},
      {"LAMPS.csv",
       {"--export", "LAMPS", "--csv"},
       1,
       "LAMPS.csv exists; add --force to replace it\n",
       "earlier"},
      {"lamps.CSV", {"--export", "LAMPS", "--csv", "--force", "--quiet"}, 0, "", csv},
      {"LAMPS.csv", {"--export", "LAMPS", "--csv", "--output=LAMPS.csv", "--quiet"}, 0, "", csv},
      {"LAMPS.asc", {"-e", "LAMPS"}, 1, "", record},
  };
  // Each case gets a new catalog and one existing file whose name differs from the default output
  // at most in case.
  for (const Case& c : cases) {
    Catalog dir("LAMPS.TXT", "Lamps\r\n~1 A 2\r\n");
    dir.write(c.existing, "earlier");
    const RunResult result = run_in(dir, c.arguments);
    const std::string label = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(result.status, c.status) << label;
    EXPECT_EQ(result.err, c.err) << label;
    // Refused runs leave "earlier"; replacing runs leave the new bytes under the existing name as
    // it was spelled.
    EXPECT_EQ(dir.read(c.existing), c.after) << label;
    // The existing name appears once, with no second output beside it.
    std::vector<std::string> names = {c.existing, "LAMPS.vx", "VENTREL.INI"};
    std::ranges::sort(names);
    EXPECT_EQ(dir.names(), names) << label;
  }
}

}  // namespace
}  // namespace ventax::commands
