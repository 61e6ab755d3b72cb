// Export then import: a catalog's items written in each of the eight delimited layouts come
// back from a headless import with the marks N,D,P,1..12 as the same items.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "compress/source_text.h"
#include "support/run_binary.h"
#include "support/scratch_dir.h"

namespace ventax::import {
namespace {

// One catalog item as the test compares it: the three heading fields and up to twelve description
// lines, compared member by member.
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

// Three switches that give the eight layouts: whether order numbers and prices are written
// unquoted, and whether an empty field is written as a lone comma.
struct Layout {
  bool bare_order_numbers, bare_prices, bare_empty_fields;
};

// One record as the export writes it in a layout (without the one-field option).
std::string export_record(const Item& item, const Layout& layout) {
  auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
  std::string out;
  // A head field ends with a comma and a space. With bare_empty_fields an empty field is a lone
  // comma with no space, whatever its bare flag.
  auto head_field = [&](const std::string& text, bool bare) {
    if (layout.bare_empty_fields && text.empty()) {
      out += ",";
    } else {
      out += (bare ? text : quoted(text)) + ", ";
    }
  };
  head_field(item.order_number, layout.bare_order_numbers);
  head_field(item.description, false);
  head_field(item.price, layout.bare_prices);
  // Every record has exactly twelve line fields, padded with empty ones: an item with two lines
  // gives two quoted lines and ten empty fields.
  for (std::size_t k = 0; k < 12; ++k) {
    const std::string line = k < item.lines.size() ? item.lines[k] : "";
    const bool last = k == 11;
    if (!line.empty()) {
      // The last field ends with a space in place of a comma. Others end with a comma, followed by
      // a space unless the layout writes empty fields bare.
      out += quoted(line) + (last ? " " : layout.bare_empty_fields ? "," : ", ");
    } else {
      out += layout.bare_empty_fields ? "," : (last ? "\"\" " : "\"\", ");
    }
  }
  // Each record ends with CR LF.
  return out + "\r\n";
}

// The items of a catalog text: a heading line starts with '~'; description lines follow.
std::vector<Item> items_of(const std::string& text) {
  std::vector<Item> items;
  std::istringstream in(text);
  std::string line;
  // The first line is the title, not an item, so it is skipped.
  std::getline(in, line);  // the title line
  while (std::getline(in, line)) {
    // getline keeps the CR of a CR LF ending, so it is dropped before the line is matched or
    // stored.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("~")) {
      compress::HeadingParts parts = compress::split_heading(std::string_view(line).substr(1));
      items.push_back({parts.order_number, parts.description_title, parts.price, {}});
    } else {
      // A line that is not a heading belongs to the most recent item.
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
  const Layout layouts[] = {{false, false, false}, {true, false, false}, {false, true, false},
                            {true, true, false},   {false, false, true}, {true, false, true},
                            {false, true, true},   {true, true, true}};
  // The trace numbers the layouts from 1, so a failure names which of the eight went wrong.
  for (int n = 0; n < 8; ++n) {
    SCOPED_TRACE("layout " + std::to_string(n + 1));
    testing::ScratchDir dir;
    dir.write("ventrel.ini", std::string(724, '\0'));
    std::string exported;
    for (const Item& item : items) exported += export_record(item, layouts[n]);
    dir.write("lamps.asc", exported);
    // The fifteen marks name the fields in the order export_record writes them: three head fields,
    // then twelve lines.
    testing::RunResult result = testing::run_ventax(
        {"-i", "lamps.asc", "--marks=N,D,P,1,2,3,4,5,6,7,8,9,10,11,12", "--title=Lamps"},
        testing::RunOptions{.directory = dir.path()});
    ASSERT_EQ(result.status, 0) << result.out;
    // The import writes lamps.txt beside lamps.asc, and its items must equal those exported, in
    // order.
    EXPECT_EQ(items_of(dir.read("lamps.txt")), items);
  }
}

}  // namespace
}  // namespace ventax::import
