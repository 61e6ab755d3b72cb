// The catalog check: every problem at once, and agreement with the compress command on what it
// refuses and at which line.
#include "catalog/catalog_check.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "files/byte_stream.h"
#include "support/memory_file.h"
#include "support/run_binary.h"
#include "support/scratch_dir.h"

namespace ventax::catalog {
namespace {

using testing::run_ventax;
using testing::RunOptions;
using testing::ScratchDir;

// The problems as "LINE:COLUMN: error: message" and "LINE:COLUMN: warning: message" lines.
std::string problems_of(const std::string& text, const std::string& name = "CAT.TXT",
                        int tab_width = 0) {
  // The catalog is read from memory, under the kinds that catalog_names gives for the name:
  // "CAT.FRM" and "manual.txt" are checked differently from "CAT.TXT".
  testing::MemoryFile source(
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  std::string out;
  // Problems are appended in the order they are reported, so an empty result means the check found
  // nothing.
  check_catalog(source, catalog_names(name), tab_width, [&](const CatalogProblem& problem) {
    out += std::to_string(problem.line) + ":" + std::to_string(problem.column) +
           (problem.severity == Severity::error ? ": error: " : ": warning: ") + problem.message +
           "\n";
  });
  return out;
}

// An item is a "~" heading line followed by numbered description lines, each ending in CR LF;
// item(12) is 13 lines.
std::string item(int description_lines, const std::string& heading = "A-1 Lamp 9.95") {
  std::string text = "~" + heading + "\r\n";
  for (int k = 0; k < description_lines; ++k) text += "line " + std::to_string(k) + "\r\n";
  return text;
}

TEST(CatalogCheck, ReportsEveryProblemWithItsPlace) {
  struct Case {
    const char* what;
    std::string text;
    std::string name;
    std::string problems;
  };
  // The title line carries a password after '|', as the case with the 21-character password shows.
  const std::string title = "Lamps | pw\r\n";
  const Case cases[] = {
      {"a clean catalog", title + item(12) + item(0), "CAT.TXT", ""},
      {"an item over 13 lines", title + item(13) + item(2), "CAT.TXT",
       "15:1: error: item is longer than 13 lines (its heading is line 2)\n"},
      {"each long item once", title + item(14) + item(14), "CAT.TXT",
       "15:1: error: item is longer than 13 lines (its heading is line 2)\n"
       "30:1: error: item is longer than 13 lines (its heading is line 17)\n"},
      {"order forms have no item limit and no items", "Form\r\n" + std::string(20, '\n'), "CAT.FRM",
       ""},
      {"a long line, after tab expansion",
       title + item(0) + "\t\t\t\t\t\t\t\t\t\tx\r\n" + std::string(77, 'y') + "\r\n", "CAT.TXT",
       "3:80: error: line is longer than 79 characters\n"},
      {"no heading on the second line", title + "A-1 Lamp 9.95\r\n", "CAT.TXT",
       "2:1: error: second line is not a heading line, so the catalog exports no items\n"},
      {"only a title: no items, nothing lost", "Lamps\r\n", "CAT.TXT",
       "2:1: warning: second line is not a heading line, so the catalog exports no items\n"},
      {"heading without blank or price", title + "~A-1\r\n~  B-2 Shade \r\n", "CAT.TXT",
       "2:1: warning: heading line has no blank, so all of it is the order number\n"
       "3:13: warning: heading line has no price\n"},
      {"control bytes, but not tab or CR",
       title + item(0) +
           "a\x1a"
           "b\x01\r\n\tok\r\n",
       "CAT.TXT", "3:2: error: control byte 0x1A\n"},
      {"a CR inside a line is a control byte", title + item(0) + "a\rb\r\n", "CAT.TXT", ""},
      {"a password that can't be typed", "Lamps | 123456789012345678901\r\n" + item(0), "CAT.TXT",
       "1:9: error: password is longer than 20 characters and can never be typed at export\n"},
      {"a quotation mark before a comma", title + item(1) + "He said \"no\", then\r\n", "CAT.TXT",
       "4:12: warning: quotation mark followed by a comma: an import would end the field here\n"},
      {"a description over 77 characters", title + item(0) + " " + std::string(78, 'd') + "\r\n",
       "CAT.TXT", "3:79: warning: field is longer than 77 characters: an import would split it\n"},
      {"a price with a blank, placed at the price column as the import places it",
       title + "~1   Lamp" + std::string(59, ' ') + "call us\r\n~2   Lamp" + std::string(59, ' ') +
           "1,249.00\r\n~3 Lamp, written by hand with single blanks " + "call 2\r\n",
       "CAT.TXT",
       "2:69: warning: text at the price column holds a blank: only \"us\" of \"call us\" is read "
       "as the "
       "price\n"},
      {"a price that may be either of two numbers",
       title + item(0, "A-1 Lamp 1,249") + item(0, "B-2 Bulb 1,249.00") + item(0, "C-3 Cap 12.5"),
       "CAT.TXT",
       "2:11: warning: price \"1,249\" may be 1249 or 1.249: thousands or three decimals\n"},
      {"lines after the twelfth are not exported", title + item(12) + std::string(78, 'd'),
       "CAT.TXT", ""},
  };
  // The case's name is printed when it fails, so a failure shows which case.
  for (const Case& c : cases) EXPECT_EQ(problems_of(c.text, c.name), c.problems) << c.what;
}

// A UTF-8 text is measured in characters and each character code page 437 lacks is named;
// any other text is code page 437, byte for byte, even when it looks like UTF-8 at first.
TEST(CatalogCheck, ReadsAUtf8TextAsCharacters) {
  struct Case {
    const char* what;
    std::string text;
    std::string problems;
  };
  std::string e_acute;
  // Each "\xC3\xA9" is one two-byte character, so 79 of them make a 158-byte line of 79
  // characters.
  for (int k = 0; k < 79; ++k) e_acute += "\xC3\xA9";
  // The tab moves to column 9 (stops every eight columns), where the first character stands; " and
  // " takes columns 10 to 14, so the second is at 15. The lone "\x82" in the last case is no
  // UTF-8, so the whole text counts byte for byte and the 158-byte first line is over 79.
  const Case cases[] = {
      {"79 characters of two bytes fit a line", e_acute + "\r\n" + item(0), ""},
      {"80 do not", e_acute + "\xC3\xA9\r\n" + item(0),
       "1:80: error: line is longer than 79 characters\n"},
      {"characters without a code page 437 form, after a tab",
       "T\r\n" + item(0) + "\t\xE2\x82\xAC and \xF0\x9F\x98\x80\r\n",
       "3:9: error: character U+20AC has no code page 437 form and is stored as '?'\n"
       "3:15: error: character U+1F600 has no code page 437 form and is stored as '?'\n"},
      {"a byte-order mark opening the text takes no column",
       "\xEF\xBB\xBFLamps | 123456789012345678901\r\n" + item(0),
       "1:9: error: password is longer than 20 characters and can never be typed at export\n"},
      {"a byte-order mark inside the text is told, and takes no column",
       "T\r\n" + item(0) + "\xEF\xBB\xBF" + e_acute.substr(0, 2 * 77) + "\r\n",
       "3:1: warning: a byte-order mark inside the text is left out\n"},
      {"one byte that is no UTF-8 makes all of it code page 437",
       e_acute + "\r\n" + item(0) + "\xE2\x82\xAC \x82\r\n",
       "1:80: error: line is longer than 79 characters\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(problems_of(c.text), c.problems) << c.what;
}

TEST(CatalogCheck, TheManualHasNoCatalogLimit) {
  std::string text = "Manual\r\n" + item(0);
  for (int k = 0; k < 800; ++k) text += item(0);
  EXPECT_EQ(problems_of(text, "manual.txt"), "");
  EXPECT_EQ(problems_of(text, "other.txt"), "797:1: error: catalog is longer than 796 lines\n");
}

// True when one of the problem lines starts with `place` and holds `words`.
bool has_problem(const std::string& problems, const std::string& place, const std::string& words) {
  std::istringstream lines(problems);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(place) && line.find(words) != std::string::npos) return true;
  }
  return false;
}

// What the compress command refuses, the check reports at the same line; what the check
// passes, the compress command takes.
TEST(CatalogCheck, AgreesWithTheCompressCommand) {
  // A fixed seed makes the random catalogs the same on every run, so a failure can be reproduced.
  std::mt19937 random(11);
  std::vector<std::pair<std::string, std::string>> files = {
      {"A.TXT", "T\r\n" + item(13)},
      {"B.TXT", "T\r\n" + item(12) + item(13) + item(1)},
      {"C.TXT", "T\r\n" + item(2) + "a ~ in a description line starts the count again\r\n" +
                    item(0).substr(1) + std::string(13 * 7, '\n')},
      {"D.FRM", "Form\r\n" + std::string(30, '\n')},
      {"E.TXT", std::string(14, '\n')},
  };
  for (int n = 0; n < 12; ++n) {
    std::string text = "Random\r\n";
    while (text.size() < 5000) {
      // The first six catalogs can draw up to 14 description lines, which makes an item 15 lines
      // long; the rest draw at most 12.
      text += item(static_cast<int>(random() % (n < 6 ? 15 : 13)));
      // The stray line begins with a tab, not '~', so it adds to the item before it and can push
      // that item past 13 lines.
      if (random() % 5 == 0) text += "\tstray ~ mark\r\n";
    }
    files.emplace_back("R" + std::to_string(n) + ".TXT", text);
  }
  int refused = 0, taken = 0;
  for (const auto& [name, text] : files) {
    ScratchDir dir;
    dir.write(name, text);
    auto compressed = run_ventax({"-c", name}, RunOptions{.directory = dir.path()});
    const std::string problems = problems_of(text, name);
    const std::size_t at = compressed.out.find("Exiting on line #");
    if (at != std::string::npos) {
      // 17 is the length of "Exiting on line #"; the line number runs from there to the next '.',
      // and the check must report that same line.
      const std::string line =
          compressed.out.substr(at + 17, compressed.out.find('.', at) - at - 17);
      EXPECT_TRUE(has_problem(problems, line + ":1: ", "longer than 13 lines"))
          << name << " line " << line << "\n"
          << problems;
      EXPECT_EQ(compressed.status, 1);
      ++refused;
    } else if (compressed.out.find("File too long") != std::string::npos) {
      EXPECT_TRUE(has_problem(problems, "797:1: ", "longer than 796 lines")) << name;
    } else {
      EXPECT_EQ(compressed.status, 0) << name << compressed.out;
      EXPECT_EQ(problems.find("longer than 13 lines"), std::string::npos) << name << problems;
      EXPECT_EQ(problems.find("longer than 796 lines"), std::string::npos) << name << problems;
      ++taken;
    }
  }
  // At least five of each outcome makes sure the comparison covered both refusals and files that
  // were taken.
  EXPECT_GE(refused, 5);
  EXPECT_GE(taken, 5);
}

TEST(CatalogCheck, CommandListsProblemsOfEveryFileAndChangesNothing) {
  ScratchDir dir;
  dir.write("GOOD.TXT", "Lamps\r\n" + item(2));
  dir.write("BAD.TXT", "Lamps\r\nA-1 Lamp 9.95\r\n");
  const auto before = dir.names();
  auto clean = run_ventax({"--check", "GOOD.TXT"}, RunOptions{.directory = dir.path()});
  // A file with no problem prints nothing and exits 0.
  EXPECT_EQ(clean.out, "");
  EXPECT_EQ(clean.status, 0);

  auto bad = run_ventax({"--check", "GOOD.TXT", "BAD.TXT"}, RunOptions{.directory = dir.path()});
  // Only the failing file is listed, each problem prefixed with the file's name.
  EXPECT_EQ(
      bad.out,
      "BAD.TXT:2:1: error: second line is not a heading line, so the catalog exports no items\n");
  EXPECT_EQ(bad.err, "");
  EXPECT_EQ(bad.status, 1);

  // Warnings alone leave status 0; --strict fails on them.
  dir.write("WARN.TXT", "Lamps\r\n~A-1\r\n~B-2 Shade \r\n");
  // The second column is 11, where the trailing blank of "~B-2 Shade " stands; the earlier "~  B-2
  // Shade " has two more blanks, so it gave 13.
  const std::string warnings =
      "WARN.TXT:2:1: warning: heading line has no blank, so all of it is the order number\n"
      "WARN.TXT:3:11: warning: heading line has no price\n";
  auto warned =
      run_ventax({"--check", "WARN.TXT", "GOOD.TXT"}, RunOptions{.directory = dir.path()});
  EXPECT_EQ(warned.out, warnings);
  EXPECT_EQ(warned.status, 0);
  auto strict = run_ventax({"--check", "--strict", "GOOD.TXT", "WARN.TXT"},
                           RunOptions{.directory = dir.path()});
  EXPECT_EQ(strict.out, warnings);
  EXPECT_EQ(strict.status, 1);
  auto both = run_ventax({"--check", "WARN.TXT", "BAD.TXT"}, RunOptions{.directory = dir.path()});
  // Problems come in the order the files are named, and any error makes the status 1.
  EXPECT_EQ(both.out,
            warnings +
                "BAD.TXT:2:1: error: second line is not a heading line, so the catalog exports no "
                "items\n");
  EXPECT_EQ(both.status, 1);

  auto nothing = run_ventax({"--check"}, RunOptions{.directory = dir.path()});
  EXPECT_EQ(nothing.status, 1);
  // A --check with no file names is a usage error on stderr, status 1.
  EXPECT_TRUE(nothing.err.starts_with("VENTAX: --check needs")) << nothing.err;

  auto missing =
      run_ventax({"--check", "BAD.TXT", "NONE.TXT"}, RunOptions{.directory = dir.path()});
  EXPECT_EQ(missing.err, "VENTAX: NONE.TXT: No such file or directory\n");
  // A file that can't be opened gives status 2 and is reported on stderr, even though BAD.TXT has
  // errors.
  EXPECT_EQ(missing.status, 2);

  // -t sets the tab stops the line length is measured with.
  dir.write("TABS.TXT", "T\r\n~A b 1\r\n\t\t\t\t\t\t\t\t\tx\r\n");
  EXPECT_EQ(run_ventax({"--check", "TABS.TXT"}, RunOptions{.directory = dir.path()}).status, 0);
  // Nine tabs at nine-column stops put x at column 82, so column 80 is the first past 79; with the
  // default eight, x is at 73 and passes.
  auto wide = run_ventax({"--check", "-t9", "TABS.TXT"}, RunOptions{.directory = dir.path()});
  EXPECT_EQ(wide.out, "TABS.TXT:3:80: error: line is longer than 79 characters\n");
  // Only WARN.TXT and TABS.TXT were added, and TABS.TXT is unchanged, so the check wrote nothing.
  EXPECT_EQ(dir.names().size(), before.size() + 2);
  EXPECT_EQ(dir.read("TABS.TXT"), "T\r\n~A b 1\r\n\t\t\t\t\t\t\t\t\tx\r\n");
}

}  // namespace
}  // namespace ventax::catalog
