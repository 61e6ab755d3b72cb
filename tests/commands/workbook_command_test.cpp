// --export --xlsx and --import --xlsx through the program: a catalog goes to a workbook and comes
// back item for item with its title (also after gnumeric saved the workbook again), several
// catalogs as several texts, and what the form refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/programs.h"
#include "support/run_binary.h"
#include "support/scratch_dir.h"

namespace ventax::commands {
namespace {

using testing::RunOptions;
using testing::RunResult;
using testing::ScratchDir;

// Compared whole through the defaulted equality, so one EXPECT_EQ can check the title and item
// list read from two texts.
struct Item {
  std::string order_number, title, price;
  std::vector<std::string> lines;
  friend bool operator==(const Item&, const Item&) = default;
};

// The title line, then the items: heading lines split at their first and last blank runs,
// trailing blanks of lines gone, empty lines at an item's end too.
std::pair<std::string, std::vector<Item>> read_catalog_text(const std::string& text) {
  std::vector<Item> items;
  std::size_t at = text.find('\n') + 1;
  // The title is everything before the first carriage return. For shop_text that is "Spring lamps
  // | secret", which the text written back must reproduce.
  std::string title = text.substr(0, text.find('\r'));
  while (at < text.size()) {
    // Every line, the last one too, is expected to end with a line break, as each line of
    // shop_text does.
    const std::size_t end = text.find('\n', at);
    std::string line = text.substr(at, end - at);
    at = end + 1;
    // Drops trailing blanks and the carriage return. A line holding only these, such as "\r",
    // becomes empty: find_last_not_of gives npos, and npos + 1 wraps to 0.
    line.erase(line.find_last_not_of(" \r") + 1);
    if (line.starts_with("~")) {
      // The order number runs from after the tilde to the first blank, and the price from after
      // the last blank. For "~=SUM(1) =2+3 1,249.95" that gives "=SUM(1)", the heading "=2+3" and
      // the price "1,249.95".
      const std::size_t first = line.find(' '), last = line.rfind(' ');
      std::string heading = line.substr(first, last - first);
      // Trimming the blank runs around the heading lets a text padded with extra blanks between
      // its fields compare equal to the single-blank original.
      heading.erase(0, heading.find_first_not_of(' '));
      heading.erase(heading.find_last_not_of(' ') + 1);
      items.push_back({line.substr(1, first - 1), heading, line.substr(last + 1), {}});
    } else {
      // Description lines join the last heading, so the first line after the title must be a
      // heading.
      items.back().lines.push_back(line);
    }
  }
  // Only empty lines at an item's end go. The empty line in the middle of the second item's
  // description stays.
  for (Item& item : items) {
    while (!item.lines.empty() && item.lines.back().empty()) item.lines.pop_back();
  }
  return {title, items};
}

// Texts a spreadsheet would take for something else, accents and box characters (code page
// 437), leading blanks, and prices in the forms a number format shows and one it does not.
const std::string shop_text =
    "Spring lamps | secret\r\n"
    "~007 1E5 12.95\r\n"
    "  two leading blanks\r\n"
    "3/4\r\n"
    "2027-03\r\n"
    "~=SUM(1) =2+3 1,249.95\r\n"
    "caf\x82 \xC9\xCD\xBB\r\n"
    "\r\n"
    "after an empty line\r\n"
    "~A-3 Gift card \x9C"
    "1.50\r\n"
    "~B-4 Plain 1249\r\n";

struct Scene {
  ScratchDir dir;
  Scene() {
    dir.write("VENTREL.INI", std::string(724, '\0'));
    dir.write("SHOP.TXT", shop_text);
    // A failed compile is recorded but does not stop construction; the tests then fail on their
    // own checks.
    EXPECT_EQ(run({"-c", "SHOP.TXT"}).status, 0);
  }
  // Runs the program in the scene's directory, with input as its standard input; most calls give
  // none.
  RunResult run(std::vector<std::string> arguments, std::string input = "") {
    return testing::run_ventax(arguments, RunOptions{.directory = dir.path(), .input = input});
  }
};

TEST(WorkbookCommand, ACatalogComesBackItemForItemWithItsTitle) {
  Scene scene;
  // Standard input carries the same word that the imports below give with --password=.
  const RunResult exported = scene.run({"--export", "SHOP", "--xlsx"}, "secret\n");
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.err,
            "SHOP.vx: 1 item has a price written as a text cell (line 10); its text is kept\n"
            "Exported 4 items to SHOP.xlsx\n");
  // --force is needed because the first export already wrote SHOP.xlsx. --verbose adds one line
  // per text-cell price ahead of the same summary.
  const RunResult verbose =
      scene.run({"--export", "SHOP", "--xlsx", "--verbose", "--force"}, "secret\n");
  EXPECT_EQ(verbose.err,
            "SHOP.vx:10: the price \"\xC2\xA3"
            "1.50\" goes as a text cell: no number format shows it as written\n"
            "SHOP.vx: 1 item has a price written as a text cell (line 10); its text is kept\n"
            "Exported 4 items to SHOP.xlsx\n");
  std::vector<std::string> forms = {"SHOP.xlsx"};
  // The workbook as ssconvert saves it again is read as a second form. Without the program, the
  // test still checks SHOP.xlsx but is marked failed rather than skipped.
  if (testing::have_program("ssconvert")) {
    const std::string convert =
        "cd '" + scene.dir.path() + "' && ssconvert SHOP.xlsx SAVED.xlsx >/dev/null 2>&1";
    ASSERT_EQ(std::system(convert.c_str()), 0);
    forms.push_back("SAVED.xlsx");
  } else {
    ADD_FAILURE() << "ssconvert (gnumeric) is missing: the workbook gnumeric saves is NOT read";
  }
  const auto expected = read_catalog_text(shop_text);
  for (const std::string& form : forms) {
    SCOPED_TRACE(form);
    // The text read back for SHOP.xlsx is SHOP.TXT, which already exists, hence --force.
    // --password supplies what the workbook does not keep.
    const RunResult imported = scene.run(
        {"--import", form, "--xlsx", "--strict", "--password=secret", "--force", "--quiet"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    // The name before the first dot: "SAVED.xlsx" gives "SAVED", which is read back from
    // SAVED.txt.
    std::string name = form.substr(0, form.find('.'));
    EXPECT_EQ(read_catalog_text(scene.dir.read(name == "SHOP" ? "SHOP.TXT" : name + ".txt")),
              expected);
  }
}

TEST(WorkbookCommand, TwoCatalogsAreTwoSheetsAndComeBackAsTwoTexts) {
  Scene scene;
  scene.dir.write("BULBS.TXT", "Bulbs\r\n~B-1 Bulb 2.50\r\nwarm\r\n");
  ASSERT_EQ(scene.run({"-c", "BULBS.TXT"}).status, 0);
  // Both catalogs go into the one workbook named by --output.
  const RunResult exported = scene.run(
      {"--export", "SHOP", "BULBS", "--xlsx", "--output=both.xlsx", "--quiet"}, "secret\n");
  ASSERT_EQ(exported.status, 0) << exported.err;
  // A fresh directory holding only the workbook, so the file list below shows just what the import
  // created.
  ScratchDir back;
  back.write("both.xlsx", scene.dir.read("both.xlsx"));
  const RunResult imported =
      testing::run_ventax({"--import", "both.xlsx", "--xlsx", "--password=secret", "--quiet"},
                          RunOptions{.directory = back.path()});
  ASSERT_EQ(imported.status, 0) << imported.err;
  // One text per catalog, named after it with .txt, beside the workbook.
  EXPECT_EQ(back.names(), (std::vector<std::string>{"BULBS.txt", "SHOP.txt", "both.xlsx"}));
  EXPECT_EQ(read_catalog_text(back.read("SHOP.txt")), read_catalog_text(shop_text));
  // Only the catalog that had a password gets it again.
  EXPECT_EQ(read_catalog_text(back.read("BULBS.txt")),
            read_catalog_text("Bulbs\r\n~B-1 Bulb 2.50\r\nwarm\r\n"));
}

TEST(WorkbookCommand, RefusesWhatItCannotDoAndWritesNothing) {
  Scene scene;
  // --output=- sends the workbook to standard output. An xlsx workbook is a zip archive, and a zip
  // archive begins with these four bytes.
  ASSERT_EQ(scene.run({"--export", "SHOP", "--xlsx", "--output=-", "--quiet"}, "secret\n")
                .out.substr(0, 4),
            "PK\x03\x04");
  // Leaves SHOP.xlsx in place for the cases that find it existing or import it.
  ASSERT_EQ(scene.run({"--export", "SHOP", "--xlsx", "--quiet"}, "secret\n").status, 0);
  // A CSV file handed to the workbook import, to be refused as no zip archive.
  scene.dir.write("NOT.csv", "order_number,title,price\r\n1,Lamp,2.50\r\n");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string err;
  };
  // Option clashes stop with status 1 and the usage hint, while reading a file that is no workbook
  // gives 10. An empty err means the message is not compared.
  const Case cases[] = {
      {{"--export", "SHOP", "--xlsx", "--csv"},
       1,
       "VENTAX: --xlsx and --csv exclude each other\nTry 'ventax --help' for more information.\n"},
      {{"--import", "SHOP.xlsx", "--xlsx", "--delimiter=;"},
       1,
       "VENTAX: --delimiter needs --csv\nTry 'ventax --help' for more information.\n"},
      {{"--export", "SHOP", "--xlsx"}, 1, "SHOP.xlsx exists; add --force to replace it\n"},
      {{"--import", "SHOP.xlsx", "--xlsx", "--output=x"}, 1, ""},
      {{"--import", "SHOP.xlsx", "--xlsx"},
       1,
       "Can't import SHOP.xlsx: the catalog SHOP was protected by a password, which a workbook "
       "does not keep; give it with --password=\n"},
      {{"--import", "NOT.csv", "--xlsx"}, 10, "NOT.csv:1: not a workbook (Not a zip archive)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1] + " " + c.arguments.back());
    const RunResult result = scene.run(c.arguments);
    EXPECT_EQ(result.status, c.status) << result.err;
    if (!c.err.empty()) {
      EXPECT_EQ(result.err, c.err);
    }
    // Whatever a case refuses, the source text stays byte for byte the same and no text is made
    // from NOT.csv.
    EXPECT_EQ(scene.dir.read("SHOP.TXT"), shop_text);
    EXPECT_FALSE(scene.dir.exists("NOT.txt"));
  }
}

}  // namespace
}  // namespace ventax::commands
