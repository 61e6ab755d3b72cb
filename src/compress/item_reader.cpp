#include "compress/item_reader.h"

#include "text/text.h"

namespace ventax::compress {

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
  ++item_.description_count;
  if (item_.kept_count < kept_description_lines) {
    std::string& kept = item_.kept_lines[static_cast<std::size_t>(item_.kept_count++)];
    kept.assign(text);
    text::clean_text(kept);
  }
}

void ItemReader::hand_over_item() {
  if (!item_open_) return;
  handler_.item(item_);
  ++item_count_;
  item_open_ = false;
}

std::uint64_t ItemReader::finish() {
  // An empty input still gives the handler an empty title line.
  if (line_number_ == 0) handler_.title_line({});
  hand_over_item();
  return item_count_;
}

std::uint64_t read_items(files::ByteSource& input, ItemHandler& handler) {
  ItemReader reader(handler);
  expand_lines(input, reader);
  return reader.finish();
}

}  // namespace ventax::compress
