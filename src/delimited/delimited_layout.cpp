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

void write_record(std::string& out, const LayoutSwitches& switches, std::string_view order_number,
                  std::string_view description_title, std::string_view price,
                  std::span<const std::string> description_lines) {
  const bool q = switches.bare_empty_fields;

  append_heading_field(out, order_number, switches.bare_order_numbers, q);
  append_heading_field(out, description_title, false, q);
  append_heading_field(out, price, switches.bare_prices, q);

  const std::size_t present = std::min(description_lines.size(), record_description_lines);
  if (switches.one_description_field) {
    out += '"';
    for (std::size_t i = 0; i < present; ++i) {
      out += description_lines[i];
      out += ' ';
    }
    out += '"';
  } else {
    for (std::size_t i = 0; i < record_description_lines; ++i) {
      const bool last = i + 1 == record_description_lines;
      if (i < present && !description_lines[i].empty()) {
        append_quoted(out, description_lines[i]);
        if (last) {
          out += ' ';
        } else {
          out += q ? "," : ", ";
        }
      } else if (q) {
        out += ',';
      } else {
        out += last ? "\"\" " : "\"\", ";
      }
    }
  }
  out += "\r\n";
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

RecordWriter::RecordWriter(files::ByteSink& sink, std::size_t buffer_size)
    : sink_(sink), buffer_size_(buffer_size) {
  buffer_.reserve(buffer_size_ + 1024);
}

void RecordWriter::write(const LayoutSwitches& switches, std::string_view order_number,
                         std::string_view description_title, std::string_view price,
                         std::span<const std::string> description_lines) {
  write_record(buffer_, switches, order_number, description_title, price, description_lines);
  if (buffer_.size() >= buffer_size_) flush();
}

void RecordWriter::flush() {
  if (buffer_.empty()) return;
  sink_.write(std::span(reinterpret_cast<const std::uint8_t*>(buffer_.data()), buffer_.size()));
  buffer_.clear();
}

}  // namespace ventax::delimited
