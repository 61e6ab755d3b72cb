// Arbitrary bytes as a compressed catalog through the line expander and the item reader: the
// lines must join to exactly the decoder's text, and the items must be those that index_items
// and split_heading find in a line store of that text. Every record layout must accept them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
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

// Checks the line handler's contract while rebuilding the text: parts are never empty, nothing
// follows a part that ended in LF, and only the final line may be incomplete.
struct Joiner final : catalog::LineHandler {
  catalog::Flow line_part(std::string_view part) override {
    if (part.empty() || ended || line.ends_with('\n')) std::abort();
    line += part;
    return catalog::Flow::go_on;
  }
  catalog::Flow line_end(bool complete) override {
    // The first LF must be the line's last byte exactly when the line is complete: "ab\n" passes
    // with complete true, and "ab" passes with complete false.
    if (line.empty() || ended || (line.find('\n') == line.size() - 1) != complete) std::abort();
    // Once an incomplete line has been ended, any further part or end aborts.
    if (!complete) ended = true;
    all += line;
    line.clear();
    return catalog::Flow::go_on;
  }
  std::string all;
  std::string line;
  bool ended = false;
};

// Compares each item with the line store's, and writes it in every layout, streamed.
struct Checker final : catalog::ItemHandler {
  catalog::Flow title_part(std::string_view part) override {
    title += part;
    return catalog::Flow::go_on;
  }
  catalog::Flow item_begin(const catalog::HeadingParts& heading, std::uint64_t) override {
    // Aborts if the item reader reports more items than index_items found in the line store.
    if (next >= expected.size()) std::abort();
    const catalog::ItemEntry& entry = expected[next];
    // The streamed heading must equal what split_heading gives for the stored heading line.
    const catalog::HeadingParts parts = catalog::split_heading(store.lines[entry.heading_line]);
    if (parts.order_number != heading.order_number ||
        parts.description_title != heading.description_title || parts.price != heading.price) {
      std::abort();
    }
    kept.clear();
    // Every layout streams the item alongside, so its output can later be compared with a record
    // written in one call.
    for (auto& records : layouts) {
      records->begin_record(heading.order_number, heading.description_title, heading.price);
    }
    return catalog::Flow::go_on;
  }
  catalog::Flow description_part(std::string_view text) override {
    line += text;
    for (auto& records : layouts) records->description_part(text);
    return catalog::Flow::go_on;
  }
  catalog::Flow description_end() override {
    kept.push_back(std::move(line));
    line.clear();
    for (auto& records : layouts) records->end_description();
    return catalog::Flow::go_on;
  }
  catalog::Flow item_end(std::uint64_t description_count) override {
    const catalog::ItemEntry& entry = expected[next++];
    if (static_cast<std::uint64_t>(entry.description_count) != description_count) std::abort();
    // Only up to description_line_limit lines are streamed, while the reported count may be
    // larger.
    if (kept.size() != static_cast<std::size_t>(
                           std::min(entry.description_count, catalog::description_line_limit)))
      std::abort();
    for (std::size_t i = 0; i < kept.size(); ++i) {
      // Each streamed line must equal the stored line after the heading once clean_text has been
      // applied.
      std::string stored = store.lines[entry.heading_line + 1 + static_cast<int>(i)];
      text::clean_text(stored);
      if (stored != kept[i]) std::abort();
    }
    const catalog::HeadingParts parts = catalog::split_heading(store.lines[entry.heading_line]);
    for (int layout = 1; layout <= 8; ++layout) {
      delimited::LayoutSwitches switches = delimited::layout_switches(layout);
      // Layout 8 reuses layout 8's switches with the one-description-field form turned on, so
      // eight writers are checked.
      switches.one_description_field = layout == 8;
      std::string whole;
      delimited::write_record(whole, switches, parts.order_number, parts.description_title,
                              parts.price, kept);
      auto& records = *layouts[static_cast<std::size_t>(layout - 1)];
      records.end_record();
      // take() must give back exactly the record that write_record builds from the same parts and
      // kept lines.
      if (records.take() != whole) std::abort();
    }
    return catalog::Flow::go_on;
  }

  Checker() {
    for (int layout = 1; layout <= 8; ++layout) {
      delimited::LayoutSwitches switches = delimited::layout_switches(layout);
      switches.one_description_field = layout == 8;
      // Each writer gets nullptr as its first argument; its output is collected through take().
      layouts.push_back(std::make_unique<delimited::LayoutRecords>(nullptr, switches));
    }
  }

  catalog::LineStore store;
  std::vector<catalog::ItemEntry> expected;
  std::size_t next = 0;
  std::string title;
  std::vector<std::string> kept;
  std::string line;
  std::vector<std::unique_ptr<delimited::LayoutRecords>> layouts;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  // The one-shot decoder gives the reference text that both the expander and the item reader are
  // checked against.
  const std::vector<std::uint8_t> decoded = catalog::decode_bytes(input);
  const std::string text(decoded.begin(), decoded.end());

  ventax::testing::MemoryFile source(input);
  Joiner joiner;
  const std::uint64_t count = catalog::expand_lines(source, joiner);
  if (joiner.all != text) std::abort();
  // Only LF-terminated lines are counted, so a final line without LF does not add to the count.
  if (count != static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'))) std::abort();

  Checker checker;
  // Splits the text into lines that keep their LF; line_count counts only lines that ended in LF.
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
  // The expected title is the whole first line, including its line end.
  const std::string title = checker.store.lines.empty() ? std::string() : checker.store.lines[0];
  checker.expected = catalog::index_items(checker.store);
  // A fresh source over the same input is used for the second pass through the data.
  ventax::testing::MemoryFile again(input);
  // read_items must return the number of items index_items found, and the checker must have
  // consumed every one of them.
  if (catalog::read_items(again, checker) != checker.expected.size() ||
      checker.next != checker.expected.size()) {
    std::abort();
  }
  if (checker.title != title) std::abort();
  return 0;
}
