/*
 * Reads one record per read call as a state machine over decoded bytes: field_start, bare, quoted,
 * and after_mark after a mark inside quotes. take_run copies plain stretches in one go using the
 * byte tables built in the constructor. Other bytes go through store, store_line_break and
 * end_field, which write into the table that start_record set. Each slot is cut at kept_length,
 * and fields past the slots are only flagged when they hold non-blank text.
 */
#include "delimited/standard_reader.h"

#include <algorithm>
#include <cstdint>

#include "text/text.h"

namespace ventax::delimited {

namespace {

constexpr int dos_end_of_file = 0x1A;

// TAB, CR and LF count as control too, which is why store turns TAB into a blank before this
// check.
bool is_control(int byte) { return byte < 32 || byte == 127; }

}  // namespace

StandardReader::StandardReader(files::InputFile& source, const InputEncoding& encoding,
                               char delimiter, std::size_t buffer_size)
    : source_(source, encoding, buffer_size), delimiter_(static_cast<std::uint8_t>(delimiter)) {
  // Any control byte ends a run, and so does any high byte when the source translates them, so
  // those are read one by one through next_byte. A mark ends a quoted run and the delimiter ends a
  // bare run, but a mark inside a bare field is plain text.
  for (int byte = 0; byte < 256; ++byte) {
    bool stops =
        is_control(byte) || byte == '"' || (source_.translates_high_bytes() && byte >= 0x80);
    ends_quoted_run_[byte] = stops;
    ends_bare_run_[byte] = (stops && byte != '"') || byte == delimiter_;
  }
}

bool StandardReader::rewind() {
  line_ = 1;
  return source_.rewind();
}

void StandardReader::start_record(FieldTable& table) {
  for (std::string& slot : table.fields) slot.clear();
  table.last_field_index = 0;
  table.classic = {};
  table.field_count = 1;
  table.overlong.fill(false);
  table.control_character.fill(false);
  table.text_past_slots = false;
  table.tab_field = 0;
  table_ = &table;
  field_ = 0;
}

ReadResult StandardReader::read(FieldTable& table) {
  start_record(table);
  std::uint64_t record_line = line_;
  State state = State::field_start;
  bool started = false;  // the record has a byte that is no line end
  for (;;) {
    if ((state == State::bare || state == State::quoted) && take_run(state)) continue;
    int byte = source_.next_byte();
    // Ctrl-Z inside quotes is text; elsewhere, with at most a line end after it, it becomes the
    // end of input (-1).
    if (byte == dos_end_of_file && state != State::quoted && source_.only_line_end_remains()) {
      source_.skip_to_end();
      byte = -1;
    }
    if (state == State::quoted) {
      if (byte == '"') {
        state = State::after_mark;
      } else if (byte < 0) {
        // End of input inside quotes is unclosed_quotation unless the source failed; record_line
        // stays the line where the record began.
        return {source_.failed() ? ReadStatus::input_failed : ReadStatus::unclosed_quotation,
                record_line};
      } else if (ends_line(byte)) {
        store_line_break();
      } else {
        store(byte);
      }
      continue;
    }
    // A second mark is a literal mark and the field stays quoted. Any other byte falls through and
    // is stored bare, so "ab"c gives abc.
    if (state == State::after_mark && byte == '"') {
      store('"');
      state = State::quoted;
      continue;
    }
    if (state == State::field_start && byte == '"') {
      state = State::quoted;
      started = true;
      continue;
    }
    if (byte == delimiter_) {
      end_field();
      state = State::field_start;
      started = true;
      continue;
    }
    // An empty line is skipped and the record's line moves past it; at end of input with nothing
    // started the result is end.
    if (byte < 0 || ends_line(byte)) {
      if (!started) {
        if (byte < 0) {
          return {source_.failed() ? ReadStatus::input_failed : ReadStatus::end, record_line};
        }
        record_line = line_;  // an empty line is no record
        continue;
      }
      end_field();
      table.field_count = field_;
      // The 0-based index of the last field, capped at the 15th slot: 20 fields give field_count
      // 20 and last_field_index 14.
      table.last_field_index = static_cast<int>(std::min<std::uint64_t>(field_ - 1, 14));
      if (byte < 0 && source_.failed()) return {ReadStatus::input_failed, record_line};
      return {ReadStatus::record, record_line};
    }
    store(byte);
    state = State::bare;
    started = true;
  }
}

// A line end: LF, CR LF or CR. Counts the line.
bool StandardReader::ends_line(int byte) {
  // CR takes a following LF with it, so CR LF counts as one line.
  if (byte == '\r') {
    source_.take_if('\n');
  } else if (byte != '\n') {
    return false;
  }
  ++line_;
  return true;
}

// Stores a run of plain bytes of a bare or quoted field at once; false when the next byte is
// none.
bool StandardReader::take_run(State state) {
  const std::array<bool, 256>& ends_run = state == State::bare ? ends_bare_run_ : ends_quoted_run_;
  const std::uint8_t* run = source_.buffered();
  const std::size_t length = source_.plain_run(ends_run, SIZE_MAX);
  if (length == 0) return false;
  // room is what kept_length leaves in this slot; bytes past it are dropped and the slot is marked
  // overlong. Past the slots only non-blank text is noted.
  if (field_ < FieldTable::slot_count) {
    std::string& slot = table_->fields[field_];
    std::size_t room = FieldTable::kept_length - std::min(slot.size(), FieldTable::kept_length);
    if (length > room) table_->overlong[field_] = true;
    slot.append(reinterpret_cast<const char*>(run), std::min(length, room));
  } else if (std::any_of(run, run + length, [](std::uint8_t b) { return b != ' '; })) {
    table_->text_past_slots = true;
  }
  source_.skip(length);
  return true;
}

void StandardReader::store(int byte) {
  // A TAB becomes a blank before the control check, and the first field holding one is remembered
  // 1-based (tab_field 0 means none).
  if (byte == '\t') {
    byte = ' ';
    if (table_->tab_field == 0 && field_ < FieldTable::slot_count)
      table_->tab_field = static_cast<int>(field_) + 1;
  }
  if (field_ >= FieldTable::slot_count) {
    if (byte != ' ') table_->text_past_slots = true;
    return;
  }
  // Other control bytes are dropped and flagged on their field.
  if (is_control(byte)) {
    table_->control_character[field_] = true;
    return;
  }
  std::string& slot = table_->fields[field_];
  if (slot.size() < FieldTable::kept_length) {
    slot.push_back(static_cast<char>(byte));
  } else {
    table_->overlong[field_] = true;
  }
}

// A line break inside a quoted field, whatever line end the file uses, is kept as one LF.
void StandardReader::store_line_break() {
  if (field_ >= FieldTable::slot_count) return;
  std::string& slot = table_->fields[field_];
  if (slot.size() < FieldTable::kept_length) {
    slot.push_back('\n');
  } else {
    table_->overlong[field_] = true;
  }
}

// Only trailing blanks go; field_ grows past the slots too, so field_count counts every field.
void StandardReader::end_field() {
  if (field_ < FieldTable::slot_count)
    text::trim_blanks(table_->fields[field_], text::trim_trailing);
  ++field_;
}

}  // namespace ventax::delimited
