// A catalog text out through the standard CSV writer and back in through the standard reader and
// the import's item mapping, in memory: every item comes back as the catalog reader gave it, or
// the mapping refused it or named what it wrote otherwise, or it had more than 12 description
// lines (which the export reports). Empty description lines at the end of an item are the empty
// fields every record has and may go. The first byte's bit 0 picks the one-field form (-a).
// The bytes become lines of printable characters; the first line gets the item mark when it has
// none, so that items are met at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_expander.h"
#include "catalog/item_reader.h"
#include "delimited/field_table.h"
#include "delimited/input_encoding.h"
#include "delimited/item_mapping.h"
#include "delimited/marks.h"
#include "delimited/standard_reader.h"
#include "delimited/standard_records.h"
#include "support/memory_file.h"

using namespace ventax;

namespace {

struct Item {
  std::string order_number, title, price;
  std::vector<std::string> lines;
  std::uint64_t description_count = 0;
};

// The items of a catalog text, written to `records` on the way when it is given.
class Items final : public catalog::ItemHandler {
 public:
  explicit Items(delimited::RecordStream* records) : records_(records) {}

  catalog::Flow item_begin(const catalog::HeadingParts& heading, std::uint64_t) override {
    items.push_back({heading.order_number, heading.description_title, heading.price, {}, 0});
    if (records_ != nullptr)
      records_->begin_record(heading.order_number, heading.description_title, heading.price);
    return catalog::Flow::go_on;
  }
  catalog::Flow description_part(std::string_view text) override {
    line_ += text;
    if (records_ != nullptr) records_->description_part(text);
    return catalog::Flow::go_on;
  }
  catalog::Flow description_end() override {
    items.back().lines.push_back(std::move(line_));
    line_.clear();
    if (records_ != nullptr) records_->end_description();
    return catalog::Flow::go_on;
  }
  catalog::Flow item_end(std::uint64_t description_count) override {
    items.back().description_count = description_count;
    if (records_ != nullptr) records_->end_record();
    return catalog::Flow::go_on;
  }

  std::vector<Item> items;

 private:
  delimited::RecordStream* records_;
  std::string line_;
};

std::vector<Item> read_items(const std::string& text, delimited::RecordStream* records) {
  Items items(records);
  catalog::ItemReader reader(items, /*keep_leading_blanks=*/true);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    reader.line_part(std::string_view(text).substr(at, end + 1 - at));
    reader.line_end(true);
    at = end + 1;
  }
  reader.finish();
  return std::move(items.items);
}

std::vector<std::string> settled(std::vector<std::string> lines) {
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string text = "Title\r\n";
  std::string line;
  bool first = true;
  auto end_line = [&] {
    if (first && !line.starts_with("~")) line.insert(0, "~");
    first = false;
    text += line + "\r\n";
    line.clear();
  };
  for (std::size_t k = 1; k < size; ++k) {
    const auto value = data[k];
    if (value == '\n') {
      end_line();
    } else if (value >= 0x20 && value != 0x7F) {
      line += static_cast<char>(value);
    }
  }
  end_line();

  delimited::StandardOptions options;
  options.one_description_field = (data[0] & 1) != 0;
  delimited::StandardRecords records(nullptr, options);
  records.begin_file();
  const std::vector<Item> items = read_items(text, &records);
  const std::string csv = records.take();

  ventax::testing::MemoryFile input(csv);
  delimited::StandardReader reader(
      input, delimited::start_input(input, delimited::Charset::utf8, delimited::Charset::utf8),
      ',');
  delimited::FieldTable names;
  if (reader.read(names).status != delimited::ReadStatus::record) std::abort();
  const delimited::HeaderMarks header = delimited::marks_from_header(names);
  if (header.marks.empty()) std::abort();  // the export's own header
  const std::optional<delimited::FieldMap> map =
      delimited::parse_marks(header.marks, names.last_field_index);
  if (!map) std::abort();

  for (std::size_t k = 0;; ++k) {
    delimited::FieldTable record;
    const delimited::ReadResult result = reader.read(record);
    if (result.status == delimited::ReadStatus::end) {
      if (k != items.size()) std::abort();  // a record for every item
      break;
    }
    if (result.status != delimited::ReadStatus::record || k >= items.size()) std::abort();
    std::string out;
    const delimited::WholeItem whole = delimited::append_whole_item(
        out, record, *map, static_cast<std::int64_t>(k) + 1, std::nullopt, false);
    const Item& item = items[k];
    if (!whole.problem.empty() || !whole.changes.empty() ||
        item.description_count > catalog::description_line_limit)
      continue;
    const std::vector<Item> back = read_items("Title\r\n" + out, nullptr);
    if (back.size() != 1 || back[0].order_number != item.order_number ||
        back[0].title != item.title || back[0].price != item.price ||
        settled(back[0].lines) != settled(item.lines))
      std::abort();
  }
  return 0;
}
