// The delimited record reader: splits each line of a comma-delimited file into the field
// table. A field is bare (its bytes as they come; blanks, tabs and CRs before it are skipped)
// or quoted (it may hold commas; a quotation mark inside it is dropped unless a comma or the
// line end follows it, blanks, tabs and CRs between not counting, after one byte that is not
// looked at). A text longer than 77 characters is broken at its last blank into further
// fields; a sixteenth field is counted but dropped. Quoted and broken fields and the last field
// get the text clean-up; a bare field ended by a comma keeps its bytes (trailing blanks too).
//
// Records end at LF (so CR LF and LF both end a line); Ctrl-Z is otherwise an ordinary byte. A last
// line without a line end is a record; one whose first field is empty after the clean-up is not. A
// bare last field that runs to the line end (1234,"Lamp",12.95 CR LF) is read.
//
// Each record says what this reading lost that a standard reader would not (a text split at 77
// characters, a sixteenth field's text, doubled quotation marks dropped). A Ctrl-Z with at most
// a line end after it ends the input.
//
// The input is read through one buffer, translated as its InputEncoding says; memory does not
// grow with the input or the length of its lines.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "delimited/decoding_source.h"
#include "delimited/field_assembler.h"
#include "delimited/field_table.h"
#include "delimited/input_encoding.h"
#include "delimited/marks.h"
#include "files/file_system.h"

namespace ventax::delimited {

enum class ReadStatus {
  record,              // a record was read into the field table
  end,                 // there is no further record
  too_many_fields,     // a seventeenth field, from a comma or from breaking a long text
  unclosed_quotation,  // the line ended inside a quoted field, with text after its last blank
  input_failed,        // the input could not be read or moved back
};

struct ReadResult {
  ReadStatus status;
  std::uint64_t line;  // 1-based line number of the record (for end: the line after the last)
};

class RecordReader {
 public:
  static constexpr std::size_t default_buffer_size = 64 * 1024;

  // Reads the source from its start (past the byte-order mark). The source must outlive the
  // reader. Buffers smaller than 16 bytes are made 16 (tests use small ones).
  RecordReader(files::InputFile& source, const InputEncoding& encoding,
               std::size_t buffer_size = default_buffer_size);

  // Reads the next record. After an error the reader stands at the start of the next line.
  ReadResult read(FieldTable& table);

  // Goes back to the first record. False when the source can't move back.
  bool rewind();

  DecodingSource& source() { return source_; }

 private:
  enum class AfterMark { closes_field, ends_line, dropped };
  // What a byte did to the record being read.
  enum class Step { go_on, line_ended, input_ended, too_many_fields };
  // Whether the current field is open (its bytes are stored) and whether it is bare.
  struct FieldState {
    bool open = false;
    bool bare = false;
  };

  bool take_plain_run(bool bare);
  Step take_byte(int byte, FieldState& state);
  Step take_comma(FieldState& state);
  Step take_mark(FieldState& state);
  AfterMark look_past_mark();
  ReadResult end_record(bool at_input_end, FieldState state, std::uint64_t record_line);
  void skip_rest_of_line();

  DecodingSource source_;
  FieldAssembler fields_;
  std::uint64_t line_ = 1;
  // Bytes that end a run of plain text in a bare and in a quoted field.
  std::array<bool, 256> ends_bare_run_{};
  std::array<bool, 256> ends_quoted_run_{};
};

// Whether the mapped price of a classic record looks like a number that a comma outside
// quotation marks split into it and the next field ("1,249.00" read as "1" and "249.00", or
// "41,50" as "41" and "50"): both fields bare, the next field three digits with or without
// decimals, or two, and the two joined by a comma a price (catalog/price.h) or one that may
// be either of two numbers ("1,249").
bool price_split_at_comma(const FieldTable& record, const FieldMap& map);

}  // namespace ventax::delimited
