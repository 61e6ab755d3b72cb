#include "delimited/record_reader.h"

#include <algorithm>

#include "catalog/price.h"
#include "text/text.h"

namespace ventax::delimited {

namespace {

// A Ctrl-Z with nothing but a line end after it ends the file.
constexpr int dos_end_of_file = 0x1A;

}  // namespace

RecordReader::RecordReader(files::InputFile& source, const InputEncoding& encoding,
                           std::size_t buffer_size)
    : source_(source, encoding, buffer_size) {
  for (int byte = 0; byte < 256; ++byte) {
    bool stops = byte == '"' || byte == '\n' || byte == dos_end_of_file ||
                 (source_.translates_high_bytes() && byte >= 0x80);
    ends_quoted_run_[byte] = stops;
    ends_bare_run_[byte] = stops || byte == ',';
  }
}

bool RecordReader::rewind() {
  line_ = 1;
  return source_.rewind();
}

ReadResult RecordReader::read(FieldTable& table) {
  fields_.start(table);
  const std::uint64_t record_line = line_;
  FieldState state;
  for (;;) {
    if (state.open && take_plain_run(state.bare)) continue;
    switch (take_byte(source_.next_byte(), state)) {
      case Step::go_on: break;
      case Step::line_ended: return end_record(false, state, record_line);
      case Step::input_ended: return end_record(true, state, record_line);
      case Step::too_many_fields:
        skip_rest_of_line();
        return {ReadStatus::too_many_fields, record_line};
    }
  }
}

// A run of bytes that are plain text in the open field is stored at once: the same as storing
// them one by one. False when the next byte is no plain text (or the field is full).
bool RecordReader::take_plain_run(bool bare) {
  const std::array<bool, 256>& ends_run = bare ? ends_bare_run_ : ends_quoted_run_;
  const std::uint8_t* run = source_.buffered();
  const std::size_t length = source_.plain_run(ends_run, fields_.room());
  if (length == 0) return false;
  fields_.append_run(run, length);
  source_.skip(length);
  return true;
}

RecordReader::Step RecordReader::take_byte(int byte, FieldState& state) {
  if (byte == '\n') {
    ++line_;
    return Step::line_ended;
  }
  if (byte < 0) return Step::input_ended;
  if (byte == dos_end_of_file && source_.only_line_end_remains()) {
    source_.skip_to_end();
    return Step::input_ended;
  }
  if (byte == ',') {
    if (!state.open || state.bare) return take_comma(state);
  } else if (byte == '"') {
    if (state.open) {
      Step step = take_mark(state);
      if (step != Step::go_on || !state.open) return step;
    } else {
      state.open = true;  // an opening mark: bare keeps its value
      fields_.forget_word();
    }
  } else if (!state.open && !state.bare && byte != '\r' && byte != '\t' && byte != ' ') {
    state.open = state.bare = true;  // the first byte of a bare field
    fields_.note_bare();
  }
  if (!state.open) return Step::go_on;
  return fields_.store(byte) ? Step::go_on : Step::too_many_fields;
}

// A comma outside a quoted field: a bare field ends as it was read, without the clean-up.
RecordReader::Step RecordReader::take_comma(FieldState& state) {
  state.open = state.bare = false;
  return fields_.next_field() ? Step::go_on : Step::too_many_fields;
}

// A quotation mark inside an open field: it closes the field, ends the line, or is dropped
// (the field stays open and the mark goes on to be stored, which only breaks a full field).
RecordReader::Step RecordReader::take_mark(FieldState& state) {
  switch (look_past_mark()) {
    case AfterMark::closes_field:
      fields_.clean_field();
      state.open = false;
      return fields_.next_field() ? Step::go_on : Step::too_many_fields;
    case AfterMark::ends_line: state.open = false; return Step::line_ended;
    case AfterMark::dropped: break;
  }
  return Step::go_on;
}

RecordReader::AfterMark RecordReader::look_past_mark() {
  const std::uint64_t mark = source_.position();
  source_.hold();
  AfterMark after = AfterMark::dropped;
  int c = source_.next_byte();  // this one is not looked at unless it is a comma or LF
  const bool doubled = c == '"';
  if (c != ',' && c != '\n') {
    do {
      c = source_.next_byte();
    } while (c == ' ' || c == '\r' || c == '\t');
  }
  if (c == ',') {
    after = AfterMark::closes_field;
  } else if (c == '\n') {
    ++line_;
    after = AfterMark::ends_line;
  }
  if (after == AfterMark::dropped) {
    source_.go_back_to(mark);
    // Text goes on after the mark, which is lost; a mark at the end of the input closed its
    // field as far as the text goes.
    if (doubled) {
      fields_.note_doubled_marks();
    } else if (c >= 0) {
      fields_.note_mark_dropped();
    }
  }
  source_.release();
  return after;
}

void RecordReader::skip_rest_of_line() {
  for (;;) {
    int b = source_.next_byte();
    if (b < 0) return;
    if (b == '\n') {
      ++line_;
      return;
    }
  }
}

ReadResult RecordReader::end_record(bool at_input_end, FieldState state,
                                    std::uint64_t record_line) {
  const bool pending_empty = fields_.pending_word_is_empty();
  if (at_input_end) {
    if (source_.failed()) return {ReadStatus::input_failed, record_line};
    if (fields_.field() == 0) {
      // A last line whose first field cleans to nothing is no record.
      fields_.clean_field();
      if (fields_.field_is_empty()) return {ReadStatus::end, record_line};
    }
  }
  fields_.clean_field();
  if (pending_empty) state.open = false;
  if (state.open && !state.bare) return {ReadStatus::unclosed_quotation, record_line};
  fields_.finish();
  return {ReadStatus::record, record_line};
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t digits_at(std::string_view text, std::size_t from) {
  std::size_t end = from;
  while (end < text.size() && is_digit(text[end])) ++end;
  return end - from;
}

// What follows the separator: three digits with or without decimals, or two decimals.
bool price_after_separator(std::string_view rest) {
  const std::size_t lead = digits_at(rest, 0);
  if (lead == rest.size()) return lead == 2 || lead == 3;
  return lead == 3 && rest[3] == '.' && digits_at(rest, 4) == rest.size() - 4;
}

std::string_view without_blanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

bool price_split_at_comma(const FieldTable& record, const FieldMap& map) {
  const std::optional<int> price = map[price_entry];
  if (!price || *price + 1 > std::min(record.last_field_index, FieldTable::slot_count - 1)) {
    return false;
  }
  const auto field = static_cast<std::size_t>(*price);
  if (!record.classic.bare[field] || !record.classic.bare[field + 1]) return false;
  const std::string_view before = without_blanks(record.fields[field]);
  const std::string_view after = without_blanks(record.fields[field + 1]);
  return price_after_separator(after) &&
         catalog::read_price(std::string(before) + "," + std::string(after)).looks_like_number();
}

}  // namespace ventax::delimited
