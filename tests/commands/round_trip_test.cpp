// Export then import: a catalog compressed and exported in each of the eight delimited layouts,
// or in the standard form, comes back from a headless import as the same items.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "catalog/source_text.h"
#include "support/run_binary.h"
#include "support/scratch_dir.h"

namespace ventax::commands {
namespace {

struct Item {
  std::string order_number, description, price;
  std::vector<std::string> lines;
  bool operator==(const Item&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Item& item) {
  out << item.order_number << " | " << item.description << " | " << item.price;
  for (const std::string& line : item.lines) out << " / " << line;
  return out;
}

// The catalog source text of the items: a title line, then each heading line and its
// description lines.
std::string catalog_text(const std::vector<Item>& items) {
  std::string text = "Lamps\r\n";
  for (const Item& item : items) {
    text += "~" + item.order_number + " " + item.description + " " + item.price + "\r\n";
    for (const std::string& line : item.lines) text += line + "\r\n";
  }
  return text;
}

// The items of a catalog text: a heading line starts with '~'; description lines follow.
std::vector<Item> items_of(const std::string& text) {
  std::vector<Item> items;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);  // the title line
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("~")) {
      catalog::HeadingParts parts = catalog::split_heading(std::string_view(line).substr(1));
      items.push_back({parts.order_number, parts.description_title, parts.price, {}});
    } else {
      items.back().lines.push_back(line);
    }
  }
  return items;
}

TEST(ImportRoundTrip, EveryLayoutGivesBackTheItems) {
  std::vector<std::string> twelve;
  for (int k = 1; k <= 12; ++k) twelve.push_back("Line " + std::to_string(k) + ", with a comma");
  const std::vector<Item> items = {
      {"A-100", "Brass desk lamp", "49.95", {"Solid brass", "Green shade"}},
      {"B7", "Bulb", "1.00", {}},
      {"C-3", "Floor lamp", "129.00", twelve},
      {"D9", "Caf\x82 table lamp", "18.50", {"Accented: \x82\x8A"}},
  };
  // The layouts' switches as the export takes them from its flags, layouts 1 to 8.
  const std::vector<std::string> layouts[] = {
      {}, {"-o"}, {"-p"}, {"-o", "-p"}, {"-q"}, {"-o", "-q"}, {"-p", "-q"}, {"-o", "-p", "-q"}};
  for (int n = 0; n < 8; ++n) {
    SCOPED_TRACE("layout " + std::to_string(n + 1));
    testing::ScratchDir dir;
    dir.write("ventrel.ini", std::string(724, '\0'));
    dir.write("lamps.src", catalog_text(items));
    const testing::RunOptions options{.directory = dir.path()};
    ASSERT_EQ(testing::run_ventax({"-c", "lamps.src"}, options).status, 0);
    std::vector<std::string> export_arguments = {"-e", "lamps"};
    export_arguments.insert(export_arguments.end(), layouts[n].begin(), layouts[n].end());
    testing::RunResult exported = testing::run_ventax(export_arguments, options);
    ASSERT_EQ(exported.status, 1) << exported.out;  // the export's end
    ASSERT_TRUE(dir.exists("lamps.asc")) << exported.out;
    testing::RunResult imported = testing::run_ventax(
        {"-i", "lamps.asc", "--marks=N,D,P,1,2,3,4,5,6,7,8,9,10,11,12", "--title=Lamps"}, options);
    ASSERT_EQ(imported.status, 0) << imported.out;
    EXPECT_EQ(items_of(dir.read("lamps.txt")), items);
  }
}

// The standard form both ways: texts with commas, semicolons, quotation marks, code page 437
// accents and empty lines between description lines come back as they were stored.
TEST(ImportRoundTrip, StandardFormGivesBackTheItems) {
  std::vector<std::string> twelve;
  for (int k = 1; k <= 12; ++k)
    twelve.push_back(k % 3 == 0 && k < 12 ? "" : "Line " + std::to_string(k));
  const std::vector<Item> items = {
      {"A-100", "Brass lamp, \"tall\"", "49.95", {"Says \"hi\", then; left", "", "Green shade"}},
      {"B7", "Bulb", "1.00", {}},
      {"C-3", "Floor lamp", "129.00", twelve},
      {"D9", "Caf\x82 table lamp", "18.50", {"\"Quoted\" first", "Accents: \x82\x8A\x87"}},
  };
  const std::string all_lines = "--marks=N,D,P,1,2,3,4,5,6,7,8,9,10,11,12";
  struct Case {
    const char* name;
    std::vector<std::string> export_options;
    std::vector<std::string> import_options;
    const std::vector<Item>& expected;
  } cases[] = {
      {"comma", {}, {all_lines}, items},
      {"semicolon", {"--delimiter=;"}, {"--delimiter=;", all_lines}, items},
      // All description lines in one field: each line break starts a description line again.
      {"one description field", {"-a"}, {"--marks=N,D,P,1"}, items},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScratchDir dir;
    dir.write("ventrel.ini", std::string(724, '\0'));
    dir.write("lamps.src", catalog_text(items));
    const testing::RunOptions options{.directory = dir.path()};
    ASSERT_EQ(testing::run_ventax({"-c", "lamps.src"}, options).status, 0);
    std::vector<std::string> export_arguments = {"-e", "lamps", "--csv"};
    export_arguments.insert(export_arguments.end(), c.export_options.begin(),
                            c.export_options.end());
    testing::RunResult exported = testing::run_ventax(export_arguments, options);
    ASSERT_EQ(exported.status, 1) << exported.out << exported.err;  // the export's end
    ASSERT_TRUE(dir.exists("lamps.csv")) << exported.out;
    std::vector<std::string> import_arguments = {"-i", "lamps.csv", "--csv", "--header",
                                                 "--title=Lamps"};
    import_arguments.insert(import_arguments.end(), c.import_options.begin(),
                            c.import_options.end());
    testing::RunResult imported = testing::run_ventax(import_arguments, options);
    ASSERT_EQ(imported.status, 0) << imported.out << imported.err;
    EXPECT_EQ(imported.err, "");
    const std::string text = dir.read("lamps.txt");
    EXPECT_TRUE(text.starts_with("Lamps\r\n")) << text;
    EXPECT_EQ(items_of(text), c.expected);
  }
}

// A catalog the check accepts comes back from the standard forms: a heading line of 79
// characters, written with single blanks, is written back narrower than the import's usual
// padding, never refused.
TEST(ImportRoundTrip, HeadingsThatFitComeBackFromTheStandardForms) {
  const std::vector<Item> items = {
      {"A-1", std::string(68, 't'), "49.95", {"Seventy-nine characters in all."}},
      {"B-22", std::string(59, 'u'), "1234567890.12", {}},
      {"C-3", std::string(62, 'v'), "9.95", {}},
      {"D", "Lamp", "123456789012345.5", {}},
  };
  const std::string text = catalog_text(items);
  struct Case {
    const char* name;
    std::vector<std::string> export_options, import_options;
  } cases[] = {
      {"csv", {"--csv", "--output=lamps.csv"}, {"lamps.csv", "--csv", "--header", "--title=Lamps"}},
      {"json", {"--json", "--output=lamps.jsonl"}, {"lamps.jsonl", "--json"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScratchDir dir;
    dir.write("ventrel.ini", std::string(724, '\0'));
    dir.write("lamps.src", text);
    const testing::RunOptions options{.directory = dir.path()};
    const testing::RunResult checked = testing::run_ventax({"--check", "lamps.src"}, options);
    ASSERT_EQ(checked.status, 0) << checked.out;
    ASSERT_EQ(checked.out, "");
    ASSERT_EQ(testing::run_ventax({"-c", "lamps.src"}, options).status, 0);
    std::vector<std::string> arguments = {"--export", "lamps", "--quiet"};
    arguments.insert(arguments.end(), c.export_options.begin(), c.export_options.end());
    ASSERT_EQ(testing::run_ventax(arguments, options).status, 0);
    arguments = {"--import", "--quiet"};
    arguments.insert(arguments.end(), c.import_options.begin(), c.import_options.end());
    const testing::RunResult imported = testing::run_ventax(arguments, options);
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(items_of(dir.read("lamps.txt")), items);
    const testing::RunResult again = testing::run_ventax({"--check", "lamps.txt"}, options);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.status, 0);
  }
}

}  // namespace
}  // namespace ventax::commands
