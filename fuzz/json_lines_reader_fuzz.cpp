// The JSON Lines reader on arbitrary bytes: nothing may crash or read past a buffer, line
// numbers only grow, texts hold no control byte and items at most 12 description lines, and
// whatever it reads, the writer writes so that it reads back the same. The first byte picks the
// line limit, so that long lines are met often, and whether a valid header line comes before the
// bytes, so that the items are reached without the fuzzer finding a header first. With its bit 1
// set the bytes are instead an item's texts (split at LF, control bytes left out), which the
// writer writes and the reader must give back exactly.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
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

// Texts of code page 437 bytes, written and read back.
void round_trip(std::string_view bytes) {
  std::vector<std::string> texts(1);
  for (const char byte : bytes) {
    const auto value = static_cast<std::uint8_t>(byte);
    if (byte == '\n') {
      texts.emplace_back();
    } else if (value >= 0x20 && value != 0x7F) {
      texts.back() += byte;
    }
  }
  texts.resize(std::clamp<std::size_t>(texts.size(), 3, 3 + delimited::record_description_lines));
  delimited::JsonItem item{texts[0], texts[1], texts[2], {texts.begin() + 3, texts.end()}};
  delimited::JsonLinesRecords records(nullptr);
  records.begin_file("K", texts[1]);
  records.begin_record(item.order_number, item.title, item.price);
  for (const std::string& line : item.description) {
    records.description_part(line);
    records.end_description();
  }
  records.end_record();
  const Read read = read_all(records.take(), delimited::JsonLinesReader::default_line_limit);
  if (!read.header_read || read.header.title != texts[1] || read.items.size() != 1 ||
      !same(read.items[0], item))
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if ((data[0] & 2) != 0) {
    round_trip(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
  }
  const std::size_t line_limit = 8 + (data[0] >> 2) * 16;
  std::string bytes = (data[0] & 1) != 0 ? "{\"catalog\":\"K\",\"title\":\"T\"}\n" : "";
  bytes.append(reinterpret_cast<const char*>(data) + 1, size - 1);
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
