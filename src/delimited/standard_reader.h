// The standard reader: comma-separated values as spreadsheets, databases and Python's csv module
// write them. A field is bare, or quoted when it starts with a quotation mark; a quoted field
// may hold the delimiter, line breaks and doubled quotation marks (one mark each). Text after a
// closing mark up to the next delimiter is kept. Records end at CR LF, LF or CR; a line break
// inside a quoted field is kept as one LF; an empty line is no record; a Ctrl-Z with at most a
// line end after it ends the input. Every field loses its trailing blanks and keeps its
// leading ones; a TAB becomes a blank.
//
// A record may have any number of fields: the first 15 go into the field table, each with up to
// FieldTable::kept_length characters; the table says which were longer, which held a control
// character (dropped), and whether a field past the slots held text. Memory does not grow with
// the input, its lines or its fields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "delimited/decoding_source.h"
#include "delimited/field_table.h"
#include "delimited/record_reader.h"

namespace ventax::delimited {

class StandardReader {
 public:
  StandardReader(files::InputFile& source, const InputEncoding& encoding, char delimiter,
                 std::size_t buffer_size = RecordReader::default_buffer_size);

  // Reads the next record: record, end, unclosed_quotation (the input ended inside a quoted
  // field; its line is the record's first) or input_failed.
  ReadResult read(FieldTable& table);
  bool rewind();
  // From the next record on, each record's first field goes to FieldTable::set_aside and the
  // slots hold the fields after it (field_count and last_field_index count those alone).
  void set_aside_first_field() { aside_ = 1; }
  DecodingSource& source() { return source_; }

 private:
  enum class State { field_start, bare, quoted, after_mark };

  void start_record(FieldTable& table);
  bool take_run(State state);
  void store(int byte);
  void end_field();
  bool ends_line(int byte);
  void store_line_break();

  DecodingSource source_;
  std::uint8_t delimiter_;
  FieldTable* table_ = nullptr;
  std::uint64_t field_ = 0;
  std::uint64_t aside_ = 0;  // 1: the first field is set aside
  // The slot of the current field, or -1 for the field set aside.
  std::int64_t slot() const {
    return static_cast<std::int64_t>(field_) - static_cast<std::int64_t>(aside_);
  }
  // The string the current field goes to: its slot, the field set aside, or none past the
  // slots.
  std::string* target();
  void mark_overlong();
  std::uint64_t line_ = 1;
  std::array<bool, 256> ends_bare_run_{};
  std::array<bool, 256> ends_quoted_run_{};
};

}  // namespace ventax::delimited
