// Arbitrary bytes as a compressed catalog through the line expander and the item reader: the
// lines must join to exactly the decoder's text, and the items must be those that index_items
// and split_heading find in a line store of that text. Every record layout must accept them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "catalog/catalog_expander.h"
#include "catalog/decoder.h"
#include "catalog/item_reader.h"
#include "catalog/source_text.h"
#include "delimited/delimited_layout.h"
#include "files/byte_stream.h"
#include "support/memory_file.h"
#include "text/text.h"

using namespace ventax;

namespace {

struct Joiner final : catalog::LineHandler {
  void line(std::string_view text, bool complete) override {
    if (text.empty() || ended || (text.find('\n') == text.size() - 1) != complete) std::abort();
    if (!complete) ended = true;
    all += text;
  }
  std::string all;
  bool ended = false;
};

struct Checker final : catalog::ItemHandler {
  void title_line(std::string_view line) override { title = std::string(line); }
  void item(const catalog::CatalogItem& item) override {
    if (next >= expected.size()) std::abort();
    const catalog::ItemEntry& entry = expected[next++];
    const catalog::HeadingParts parts = catalog::split_heading(store.lines[entry.heading_line]);
    if (parts.order_number != item.heading.order_number ||
        parts.description_title != item.heading.description_title ||
        parts.price != item.heading.price || entry.description_count != item.description_count) {
      std::abort();
    }
    const auto kept = item.description_lines();
    if (kept.size() != static_cast<std::size_t>(
                           std::min(entry.description_count, catalog::kept_description_lines)))
      std::abort();
    for (std::size_t i = 0; i < kept.size(); ++i) {
      std::string line = store.lines[entry.heading_line + 1 + static_cast<int>(i)];
      text::clean_text(line);
      if (line != kept[i]) std::abort();
    }
    for (int layout = 1; layout <= 8; ++layout) {
      delimited::LayoutSwitches switches = delimited::layout_switches(layout);
      switches.one_description_field = layout == 8;
      delimited::write_record(records, switches, item.heading.order_number,
                              item.heading.description_title, item.heading.price, kept);
    }
    records.clear();
  }

  catalog::LineStore store;
  std::vector<catalog::ItemEntry> expected;
  std::size_t next = 0;
  std::string title;
  std::string records;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  const std::vector<std::uint8_t> decoded = catalog::decode_bytes(input);
  const std::string text(decoded.begin(), decoded.end());

  ventax::testing::MemoryFile source(input);
  Joiner joiner;
  const std::uint64_t count = catalog::expand_lines(source, joiner);
  if (joiner.all != text) std::abort();
  if (count != static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'))) std::abort();

  Checker checker;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t lf = text.find('\n', start);
    if (lf == std::string::npos) {
      checker.store.lines.push_back(text.substr(start));
      break;
    }
    checker.store.lines.push_back(text.substr(start, lf + 1 - start));
    ++checker.store.line_count;
    start = lf + 1;
  }
  const std::string title = checker.store.lines.empty() ? std::string() : checker.store.lines[0];
  checker.expected = catalog::index_items(checker.store);
  ventax::testing::MemoryFile again(input);
  if (catalog::read_items(again, checker) != checker.expected.size() ||
      checker.next != checker.expected.size()) {
    std::abort();
  }
  if (checker.title != title) std::abort();
  return 0;
}
