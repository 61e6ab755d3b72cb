#include "catalog/item_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "text/text.h"

namespace ventax::catalog {

namespace {

// CR, LF and form feed become blanks in the text clean-up.
bool becomes_blank(char c) { return c == text::blank || c == '\r' || c == '\n' || c == '\f'; }

// A byte the clean-up keeps as it is: printable, or beyond ASCII.
bool kept_as_is(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte > 32 && byte != 127;
}

constexpr std::uint64_t ones = 0x0101010101010101;
constexpr std::uint64_t highs = 0x8080808080808080;

std::uint64_t word_at(std::string_view part, std::size_t at) {
  std::uint64_t word;
  std::memcpy(&word, part.data() + at, 8);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// Where the span of blanks and bytes kept as they are that goes on at `from` ends: eight bytes
// are looked at together. In the mask, a byte below 32 or equal to 127 sets its high bit; a byte
// of 128 or more never does, and the lowest byte marked is the first such byte.
std::size_t plain_span_end(std::string_view part, std::size_t from) {
  std::size_t at = from;
  for (; at + 8 <= part.size(); at += 8) {
    const std::uint64_t word = word_at(part, at);
    const std::uint64_t del = word ^ (ones * 127);
    const std::uint64_t stops = (((word - ones * 32) & ~word) | ((del - ones) & ~del)) & highs;
    if (stops != 0) return at + static_cast<std::size_t>(std::countr_zero(stops)) / 8;
  }
  while (at < part.size() && (kept_as_is(part[at]) || part[at] == text::blank)) ++at;
  return at;
}

// Where the run of blanks that goes on at `from` ends.
std::size_t blank_run_end(std::string_view part, std::size_t from) {
  std::size_t at = from;
  for (; at + 8 <= part.size(); at += 8) {
    const std::uint64_t others = word_at(part, at) ^ (ones * ' ');
    if (others != 0) return at + static_cast<std::size_t>(std::countr_zero(others)) / 8;
  }
  while (at < part.size() && part[at] == text::blank) ++at;
  return at;
}

// A heading line split as split_heading splits it, each part losing only its outer blanks and
// line end: no control byte ends a part.
HeadingParts split_heading_whole(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  HeadingParts parts;
  const std::size_t first = line.find(text::blank);
  if (first == std::string_view::npos) {
    parts.order_number = std::string(line);
    return parts;
  }
  const std::size_t last = line.rfind(text::blank);
  parts.order_number = std::string(line.substr(0, first));
  parts.description_title = std::string(line.substr(first, last - first));
  parts.price = std::string(line.substr(last + 1));
  text::trim_blanks(parts.order_number, text::trim_both);
  text::trim_blanks(parts.description_title, text::trim_both);
  text::trim_blanks(parts.price, text::trim_both);
  return parts;
}

}  // namespace

bool ItemReader::kept(char c) const {
  return kept_as_is(c) || (keep_control_bytes_ && !becomes_blank(c));
}

// Where the span of blanks and bytes kept that goes on at `from` ends.
std::size_t ItemReader::span_end(std::string_view part, std::size_t from) const {
  if (!keep_control_bytes_) return plain_span_end(part, from);
  std::size_t at = from;
  while (at < part.size() && (kept(part[at]) || part[at] == text::blank)) ++at;
  return at;
}

Flow ItemReader::answer(Flow flow) {
  if (flow == Flow::stop) stopped_ = true;
  return flow;
}

void ItemReader::start_line(char first) {
  line_started_ = true;
  const std::uint64_t number = line_number_;
  if (number == 0) {
    kind_ = LineKind::title;
    return;
  }
  if (number == 1) has_items_ = first == '~';
  if (!has_items_) {
    kind_ = LineKind::ignored;
  } else if (first == '~') {
    kind_ = LineKind::heading;
    heading_.clear();
    heading_too_long_ = false;
  } else if (description_count_ < static_cast<std::uint64_t>(description_line_limit)) {
    kind_ = LineKind::description;
    held_.clear();
    streaming_ = false;
    text_started_ = false;
    text_ended_ = false;
    pending_blanks_ = 0;
  } else {
    kind_ = LineKind::ignored;
  }
}

Flow ItemReader::line_part(std::string_view part) {
  if (!line_started_) start_line(part.empty() ? '\0' : part.front());
  switch (kind_) {
    case LineKind::title: return answer(handler_.title_part(part));
    case LineKind::heading:
      if (!heading_too_long_) {
        if (heading_.size() + part.size() > heading_line_limit) {
          heading_too_long_ = true;
          std::string().swap(heading_);
        } else {
          heading_ += part;
        }
      }
      return Flow::go_on;
    case LineKind::description: return clean_part(part);
    case LineKind::ignored: return Flow::go_on;
  }
  return Flow::go_on;
}

// The text clean-up, part by part: the text ends at its first control byte other than CR, LF
// and form feed, those three become blanks, and outer blanks go (inner ones are counted until
// the next kept byte, so a run of any length costs nothing to hold).
Flow ItemReader::clean_part(std::string_view part) {
  std::size_t i = 0;
  while (i < part.size() && !text_ended_) {
    const char c = part[i];
    if (c == text::blank) {
      const std::size_t end = blank_run_end(part, i + 1);
      if (text_started_ || keep_leading_blanks_) pending_blanks_ += end - i;
      i = end;
      continue;
    }
    if (becomes_blank(c)) {
      if (text_started_ || (keep_leading_blanks_ && c == text::blank)) ++pending_blanks_;
      ++i;
      continue;
    }
    if (!kept(c)) {
      text_ended_ = true;
      break;
    }
    while (pending_blanks_ > 0) {
      const auto count = static_cast<std::size_t>(
          std::min<std::uint64_t>(pending_blanks_, description_hold_limit));
      held_.append(count, text::blank);
      pending_blanks_ -= count;
      if (held_.size() >= description_hold_limit && hand_over_held() == Flow::stop) {
        return Flow::stop;
      }
    }
    // Up to the last byte kept in the span, the text is held at once: the blanks inside it
    // stay; those after it go on as pending blanks, which only later text keeps.
    std::size_t last = span_end(part, i + 1) - 1;
    while (part[last] == text::blank) --last;
    held_.append(part.data() + i, last + 1 - i);
    text_started_ = true;
    i = last + 1;
    if (held_.size() >= description_hold_limit && hand_over_held() == Flow::stop) {
      return Flow::stop;
    }
  }
  return Flow::go_on;
}

Flow ItemReader::hand_over_held() {
  if (held_.empty()) return Flow::go_on;
  streaming_ = true;
  const Flow flow = handler_.description_part(held_);
  held_.clear();
  return answer(flow);
}

Flow ItemReader::end_item() {
  if (!item_open_) return Flow::go_on;
  item_open_ = false;
  ++item_count_;
  return answer(handler_.item_end(description_count_));
}

Flow ItemReader::line_end(bool complete) {
  if (!line_started_) start_line('\0');
  line_started_ = false;
  const std::uint64_t number = line_number_++;
  switch (kind_) {
    case LineKind::title: return answer(handler_.title_end());
    case LineKind::heading: {
      if (number >= 2 && !complete) return Flow::go_on;  // an unended last line is no item
      if (heading_too_long_) return answer(handler_.line_too_long(number));
      if (end_item() == Flow::stop) return Flow::stop;
      const HeadingParts parts = keep_control_bytes_
                                     ? split_heading_whole(without_item_mark(heading_))
                                     : split_heading(without_item_mark(heading_));
      item_open_ = true;
      description_count_ = 0;
      return answer(handler_.item_begin(parts, number));
    }
    case LineKind::description:
      if (!complete) {
        // An unended last line is no description line; text already handed on can't be taken back.
        return streaming_ ? answer(handler_.line_too_long(number)) : Flow::go_on;
      }
      ++description_count_;
      if (hand_over_held() == Flow::stop) return Flow::stop;
      return answer(handler_.description_end());
    case LineKind::ignored:
      if (complete && has_items_ && number >= 2) ++description_count_;
      return Flow::go_on;
  }
  return Flow::go_on;
}

std::uint64_t ItemReader::finish() {
  if (stopped_) return item_count_;
  if (line_number_ == 0 && !line_started_ && handler_.title_end() == Flow::stop) {
    stopped_ = true;
    return item_count_;
  }
  end_item();
  return item_count_;
}

std::uint64_t read_items(files::ByteSource& input, ItemHandler& handler, bool keep_leading_blanks,
                         bool keep_control_bytes) {
  ItemReader reader(handler, keep_leading_blanks, keep_control_bytes);
  expand_lines(input, reader);
  return reader.finish();
}

}  // namespace ventax::catalog
