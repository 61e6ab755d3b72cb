// A standard CSV export taken into a spreadsheet program run headless (gnumeric's ssconvert),
// saved as a workbook, saved back as CSV and imported: texts come back whole (leading blanks,
// quotation marks, commas, accents, the line breaks of the one-field form), and a price the
// spreadsheet reads as a number comes back as the same number in its own form.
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

struct Item {
  std::string order_number, title, price;
  std::vector<std::string> lines;
};

// Heading lines: the order number up to the first blank, the price after the last, the title
// between; trailing blanks of lines gone, empty lines at an item's end too.
std::vector<Item> read_catalog_text(const std::string& text) {
  std::vector<Item> items;
  std::size_t at = text.find('\n') + 1;  // past the title line
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    std::string line = text.substr(at, end - at);
    at = end + 1;
    line.erase(line.find_last_not_of(" \r") + 1);
    if (line.starts_with("~")) {
      const std::size_t first = line.find(' '), last = line.rfind(' ');
      std::string title = line.substr(first, last - first);
      title.erase(0, title.find_first_not_of(' '));
      title.erase(title.find_last_not_of(' ') + 1);
      items.push_back({line.substr(1, first - 1), title, line.substr(last + 1), {}});
    } else {
      items.back().lines.push_back(line);
    }
  }
  for (Item& item : items) {
    while (!item.lines.empty() && item.lines.back().empty()) item.lines.pop_back();
  }
  return items;
}

// "1,249.00" and "1249" are one number; a text that is no number stays itself.
std::string as_number(const std::string& price) {
  std::string digits;
  for (const char c : price) {
    if (c != ',') digits += c;
  }
  char* end = nullptr;
  const double value = std::strtod(digits.c_str(), &end);
  if (digits.empty() || *end != '\0') return price;
  return std::to_string(value);
}

TEST(SpreadsheetRoundTrip, TextsComeBackWholeAndPricesAsTheSameNumbers) {
  if (!testing::have_program("ssconvert")) {
    GTEST_SKIP() << "ssconvert (Debian package gnumeric) is missing: the spreadsheet round trip "
                    "is NOT tested; tests/run_all.sh installs it";
  }
  // Code page 437: 0x82 is e with an acute accent.
  const std::vector<Item> items = {
      {"AB-100",
       "Brass desk lamp",
       "1,249.00",
       {"    Tin-lined \"perfect\" shade.", "", "Second line, with a comma; caf\x82."}},
      {"KX7", "Jam jar, \"Old style\"", "12.50", {" One blank first."}},
      {"Q-9", "Gift card", "call", {}},
      {"PX2", "Tea towel", "0.99", {"", "", "After two empty lines"}},
  };
  std::string text = "Spreadsheet\r\n";
  for (const Item& item : items) {
    text += "~" + item.order_number + " " + item.title + " " + item.price + "\r\n";
    for (const std::string& line : item.lines) text += line + "\r\n";
  }
  ScratchDir dir;
  dir.write("VENTREL.INI", std::string(724, '\0'));
  dir.write("SHOP.TXT", text);
  auto run = [&](std::vector<std::string> arguments) {
    return testing::run_ventax(arguments, RunOptions{.directory = dir.path()});
  };
  ASSERT_EQ(run({"-c", "SHOP.TXT"}).status, 0);

  for (const std::string form : {"fields", "joined"}) {
    SCOPED_TRACE(form);
    std::vector<std::string> arguments = {"--export", "SHOP", "--csv", "--output=" + form + ".csv"};
    if (form == "joined") arguments.push_back("-a");
    ASSERT_EQ(run(arguments).status, 0);
    const std::string convert = "cd '" + dir.path() + "' && ssconvert " + form + ".csv " + form +
                                ".xlsx >/dev/null 2>&1 && ssconvert " + form + ".xlsx " + form +
                                "back.csv >/dev/null 2>&1";
    ASSERT_EQ(std::system(convert.c_str()), 0);
    const RunResult imported =
        run({"--import", form + "back.csv", "--csv", "--header", "--quiet", "--strict"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    const std::vector<Item> back = read_catalog_text(dir.read(form + "back.txt"));
    ASSERT_EQ(back.size(), items.size());
    for (std::size_t k = 0; k < items.size(); ++k) {
      EXPECT_EQ(back[k].order_number, items[k].order_number);
      EXPECT_EQ(back[k].title, items[k].title);
      EXPECT_EQ(back[k].lines, items[k].lines);
      EXPECT_EQ(as_number(back[k].price), as_number(items[k].price)) << back[k].price;
    }
  }
}

}  // namespace
}  // namespace ventax::commands
