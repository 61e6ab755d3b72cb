// The JSON Lines reader on arbitrary bytes: nothing may crash or read past a buffer, line
// numbers only grow, texts hold no control byte and items at most 12 description lines, and
// whatever it reads, the writer writes so that it reads back the same. The first byte picks the
// line limit, so that long lines are met often.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "delimited/json_lines_reader.h"
#include "delimited/json_lines_writer.h"
#include "support/memory_file.h"

using namespace ventax;

namespace {

void check_text(const std::string& text) {
  for (const char byte : text) {
    const auto value = static_cast<std::uint8_t>(byte);
    if (value < 0x20 || value == 0x7F) std::abort();
  }
}

struct Read {
  bool header_read = false;
  delimited::JsonHeader header;
  std::vector<delimited::JsonItem> items;
};

Read read_all(const std::string& bytes, std::size_t line_limit) {
  ventax::testing::MemoryFile input(bytes);
  delimited::JsonLinesReader reader(input, line_limit);
  Read read;
  delimited::JsonRead result = reader.read_header(read.header);
  if (result.status != delimited::JsonStatus::read) return read;
  read.header_read = true;
  check_text(read.header.title);
  std::uint64_t last_line = result.line;
  for (;;) {
    delimited::JsonItem item;
    result = reader.read_item(item);
    if (result.line <= last_line) std::abort();
    last_line = result.line;
    if (result.status == delimited::JsonStatus::end) return read;
    if (result.status == delimited::JsonStatus::input_failed) std::abort();
    if (result.status == delimited::JsonStatus::refused) {
      if (result.reason.empty()) std::abort();
      continue;
    }
    if (item.description.size() > delimited::record_description_lines) std::abort();
    for (const std::string* text : {&item.order_number, &item.title}) check_text(*text);
    for (const std::string& line : item.description) check_text(line);
    read.items.push_back(std::move(item));
  }
}

bool same(const delimited::JsonItem& a, const delimited::JsonItem& b) {
  return a.order_number == b.order_number && a.title == b.title && a.price == b.price &&
         a.description == b.description;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t line_limit = 8 + data[0] * 4;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const Read first = read_all(bytes, line_limit);
  if (!first.header_read) return 0;

  delimited::JsonLinesRecords records(nullptr);
  records.begin_file(first.header.catalog, first.header.title);
  for (const delimited::JsonItem& item : first.items) {
    records.begin_record(item.order_number, item.title, item.price);
    for (const std::string& line : item.description) {
      records.description_part(line);
      records.end_description();
    }
    records.end_record();
  }
  const std::string written = records.take();
  const Read again = read_all(written, delimited::JsonLinesReader::default_line_limit);
  if (!again.header_read || again.header.title != first.header.title ||
      again.header.catalog != first.header.catalog || again.items.size() != first.items.size())
    std::abort();
  for (std::size_t k = 0; k < first.items.size(); ++k)
    if (!same(first.items[k], again.items[k])) std::abort();
  return 0;
}
