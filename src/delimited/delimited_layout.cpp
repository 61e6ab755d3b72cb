/*
 * Writes catalog items as comma-separated records in eight layouts. A table maps layout numbers 1
 * to 8 to the O, P and Q switches and back. LayoutRecords appends each record's fields to the
 * buffer that RecordStream holds, and RecordStream hands that buffer to a sink at a record end
 * once it reaches its size, or mid-record once it reaches a megabyte. write_record runs one record
 * through a LayoutRecords with no sink and takes the buffer as its result.
 */
#include "delimited/delimited_layout.h"

#include <algorithm>

namespace ventax::delimited {

namespace {

void append_quoted(std::string& out, std::string_view text) {
  out += '"';
  out += text;
  out += '"';
}

// One of the three heading fields: a lone comma when it is empty and empty fields are written
// as nothing; otherwise the text (quoted unless bare), a comma and a blank.
void append_heading_field(std::string& out, std::string_view text, bool bare,
                          bool empty_as_nothing) {
  // Under Q an empty field is only its comma, with no blank after it. For example, an empty quoted
  // price gives two quotation marks and ", " without Q, and just "," with Q.
  if (empty_as_nothing && text.empty()) {
    out += ',';
    return;
  }
  if (bare) {
    out += text;
  } else {
    append_quoted(out, text);
  }
  out += ", ";
}

// Layout n (1 to 8) in the order of the layout list.
struct LayoutEntry {
  bool bare_order_numbers;
  bool bare_prices;
  bool bare_empty_fields;
};
// Row i is layout i + 1. O flips every row, P every two rows and Q every four, so the eight rows
// hold each combination once, which layout_number relies on.
constexpr std::array<LayoutEntry, layout_count> layout_table = {{
    {false, false, false},
    {true, false, false},
    {false, true, false},
    {true, true, false},
    {false, false, true},
    {true, false, true},
    {false, true, true},
    {true, true, true},
}};

}  // namespace

// This is display text for the layout list; no code here reads these rows when writing a record.
const std::array<std::string_view, layout_count> layout_rows = {
    "1 Default Reg:     \"1234\", \"Text\", \"12.95\", \"Text\", \"\", \"\"       ",
    "2 Default O#:      1234, \"Text\",  \"12.95\",\"Text\", \"\", \"\"         ",
    "3 Default P:       \"1234\", \"Text\", 12.95, \"Text\", \"\", \"\"         ",
    "4 Default Both:    1234, \"Text\", 12.95, \"Text\", \"\", \"\"           ",
    "5 Commas Reg:      \"1234\", \"Text\", \"12.95\",\"Text\",,,             ",
    "6 Commas O#:       1234, \"Text\", \"12.95\",\"Text\",,,               ",
    "7 Commas P:        \"1234\", \"Text\", 12.95,\"Text\",,,               ",
    "8 Commas Both:     1234, \"Text\",\"Text\",12.95,,,                  ",
};

// With no sink the stream never flushes, so take() returns the whole record. Each present line is
// ended, even an empty one, and end_record fills the rest. For example, two lines with Q off give
// two fields and then ten empty quoted ones.
void write_record(std::string& out, const LayoutSwitches& switches, std::string_view order_number,
                  std::string_view description_title, std::string_view price,
                  std::span<const std::string> description_lines) {
  LayoutRecords records(nullptr, switches);
  records.begin_record(order_number, description_title, price);
  const std::size_t present = std::min(description_lines.size(), record_description_lines);
  for (std::size_t i = 0; i < present; ++i) {
    if (!description_lines[i].empty()) records.description_part(description_lines[i]);
    records.end_description();
  }
  records.end_record();
  out += records.take();
}

LayoutSwitches layout_switches(int layout) {
  LayoutSwitches switches;
  if (layout < 1 || layout > static_cast<int>(layout_count)) return switches;
  const LayoutEntry& entry = layout_table[static_cast<std::size_t>(layout - 1)];
  switches.bare_order_numbers = entry.bare_order_numbers;
  switches.bare_prices = entry.bare_prices;
  switches.bare_empty_fields = entry.bare_empty_fields;
  return switches;
}

int layout_number(const LayoutSwitches& switches) {
  for (std::size_t i = 0; i < layout_count; ++i) {
    const LayoutEntry& entry = layout_table[i];
    if (entry.bare_order_numbers == switches.bare_order_numbers &&
        entry.bare_prices == switches.bare_prices &&
        entry.bare_empty_fields == switches.bare_empty_fields) {
      return static_cast<int>(i) + 1;
    }
  }
  return 1;  // not reached: the table holds every combination
}

namespace {

// A record still being written goes out in pieces only beyond this size.
constexpr std::size_t unended_record_limit = 1 << 20;

}  // namespace

RecordStream::RecordStream(files::ByteSink* sink, std::size_t buffer_size)
    : sink_(sink), buffer_size_(buffer_size) {
  if (sink_ != nullptr) out_.reserve(buffer_size_ + 1024);
}

void RecordStream::written(bool record_ended) {
  if (sink_ == nullptr) return;
  // At a record end the buffer goes out once it reaches buffer_size, and mid-record only once it
  // reaches 1 MiB. With a 64 KiB buffer, for example, a record ending at 70,000 bytes goes out
  // whole.
  if (out_.size() >= (record_ended ? buffer_size_ : unended_record_limit)) flush();
}

void RecordStream::flush() {
  if (out_.empty() || sink_ == nullptr) return;
  sink_->write(std::span(reinterpret_cast<const std::uint8_t*>(out_.data()), out_.size()));
  out_.clear();
}

std::string RecordStream::take() {
  std::string taken;
  taken.swap(out_);
  return taken;
}

void LayoutRecords::begin_record(std::string_view order_number, std::string_view description_title,
                                 std::string_view price) {
  // Each heading field ends in ", ", or is a lone comma under Q, and the title is always quoted.
  // With the one-field option, the shared quotation mark opens here and closes only in end_record.
  const bool q = switches_.bare_empty_fields;
  append_heading_field(out_, order_number, switches_.bare_order_numbers, q);
  append_heading_field(out_, description_title, false, q);
  append_heading_field(out_, price, switches_.bare_prices, q);
  if (switches_.one_description_field) out_ += '"';
  line_index_ = 0;
  line_open_ = false;
}

void LayoutRecords::description_part(std::string_view text) {
  // Parts after the twelfth line and empty parts add nothing, so a line handed over only as empty
  // parts is written as an empty field.
  if (line_index_ >= record_description_lines || text.empty()) return;
  if (!switches_.one_description_field && !line_open_) out_ += '"';
  line_open_ = true;
  out_ += text;
  written(false);
}

// The separator after description field `index` (0 to 11), and the form of an empty one.
void LayoutRecords::end_description() {
  if (line_index_ >= record_description_lines) return;
  // In one-field mode each line ends with a blank inside the shared quotes. Otherwise an open line
  // is closed and followed by a comma, plus a blank without Q, or by a blank alone after the
  // twelfth line.
  const bool last = line_index_ + 1 == record_description_lines;
  if (switches_.one_description_field) {
    out_ += ' ';
  } else if (line_open_) {
    out_ += '"';
    if (last) {
      out_ += ' ';
    } else {
      out_ += switches_.bare_empty_fields ? "," : ", ";
    }
  } else if (switches_.bare_empty_fields) {
    out_ += ',';
  } else {
    out_ += last ? "\"\" " : "\"\", ";
  }
  line_open_ = false;
  ++line_index_;
}

// The fields of the lines the item lacks, empty, in one piece: each a lone comma, or two
// quotation marks and a comma and blank, the last with a blank alone.
void LayoutRecords::append_missing_fields() {
  static constexpr std::string_view quoted_empties =
      R"("", "", "", "", "", "", "", "", "", "", "", "" )";
  // missing is 1 to 12 here, and the tail taken is 4 characters per field, less one. For example,
  // missing 1 starts at 44 of the 47 characters and gives two quotation marks and a blank.
  if (line_index_ >= record_description_lines) return;
  const std::size_t missing = record_description_lines - line_index_;
  if (switches_.bare_empty_fields) {
    out_.append(missing, ',');
  } else {
    out_ += quoted_empties.substr(quoted_empties.size() + 1 - 4 * missing);
  }
  line_index_ = record_description_lines;
}

void LayoutRecords::end_record() {
  if (switches_.one_description_field) {
    out_ += '"';
  } else {
    // A line whose parts were written without end_description is closed first, so it counts before
    // the missing fields are filled.
    if (line_open_) end_description();
    append_missing_fields();
  }
  out_ += "\r\n";
  written(true);
}

}  // namespace ventax::delimited
