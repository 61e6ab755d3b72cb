#include "catalog/item_reader.h"

#include <limits>

#include "text/text.h"

namespace ventax::catalog {

namespace {

bool becomes_blank(char c) { return c == '\r' || c == '\n' || c == '\f'; }

// The text clean-up (text::clean_text) of `line`, written into `out` without first copying the
// parts that it drops: the line ends at its first control byte other than CR, LF and form feed,
// those three become blanks, and outer blanks go.
void assign_cleaned(std::string& out, std::string_view line) {
  std::size_t end = 0;
  std::size_t first_to_blank = std::string_view::npos;
  for (; end < line.size(); ++end) {
    const auto byte = static_cast<unsigned char>(line[end]);
    if (byte < 32 || byte == 127) {
      if (!becomes_blank(line[end])) break;
      if (first_to_blank == std::string_view::npos) first_to_blank = end;
    }
  }
  std::size_t start = 0;
  while (start < end && (line[start] == text::blank || becomes_blank(line[start]))) ++start;
  while (end > start && (line[end - 1] == text::blank || becomes_blank(line[end - 1]))) --end;
  out.assign(line.data() + start, end - start);
  if (first_to_blank < end) {
    for (char& c : out) {
      if (becomes_blank(c)) c = text::blank;
    }
  }
}

}  // namespace

void ItemReader::line(std::string_view text, bool complete) {
  const std::uint64_t number = line_number_++;
  if (number == 0) {
    handler_.title_line(text);
    return;
  }
  if (number == 1) {
    has_items_ = is_heading(text);
    if (!has_items_) return;
  } else if (!has_items_ || !complete) {
    return;
  }
  if (is_heading(text)) {
    hand_over_item();
    item_.heading = split_heading(without_item_mark(text));
    item_.description_count = 0;
    item_.kept_count = 0;
    item_open_ = true;
    return;
  }
  if (item_.description_count < std::numeric_limits<int>::max()) ++item_.description_count;
  if (item_.kept_count < kept_description_lines) {
    assign_cleaned(item_.kept_lines[static_cast<std::size_t>(item_.kept_count++)], text);
  }
}

void ItemReader::hand_over_item() {
  if (!item_open_) return;
  handler_.item(item_);
  ++item_count_;
  item_open_ = false;
}

std::uint64_t ItemReader::finish() {
  if (line_number_ == 0) handler_.title_line({});
  hand_over_item();
  return item_count_;
}

std::uint64_t read_items(files::ByteSource& input, ItemHandler& handler) {
  ItemReader reader(handler);
  expand_lines(input, reader);
  return reader.finish();
}

}  // namespace ventax::catalog
