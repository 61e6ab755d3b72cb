// The catalog expander: decodes a compressed catalog and hands its text to the caller line by
// line, with a progress event every 15 line ends.
//
// Lines are delivered as stored, each with its line end (CR LF, or LF alone), at any length,
// in one part or more: nothing is cut, nothing is dropped and nothing is gathered. A last line
// without LF is ended as not complete; it is not counted as a line. Decoding stops cleanly
// wherever the input ends (inside a group, between the two bytes of a match): every byte
// decoded before that point is delivered. Every input is valid. The handler may say stop at any
// call; decoding then ends and the handler hears nothing more.
//
// Memory is fixed (the 4 KB ring, one input buffer, one output buffer) whatever the catalog and
// its lines. Work is constant per byte of text and a few handler calls per line.
#pragma once

#include <cstdint>
#include <string_view>

#include "files/byte_stream.h"

namespace ventax::catalog {

// Complete lines between two progress marks.
inline constexpr int lines_per_progress_mark = 15;

// What a handler answers to each call: go on decoding, or stop here.
enum class Flow { go_on, stop };

class LineHandler {
 public:
  virtual ~LineHandler() = default;
  // The next part of the current line, as stored, never empty. A complete line's last part
  // ends with its LF, and no other part holds one. The view is valid only during the call.
  virtual Flow line_part(std::string_view part) = 0;
  // The current line has ended, after at least one part. `complete` is true when it ended with
  // LF; it is false only for the last line of a text that does not end with LF.
  virtual Flow line_end(bool complete) = 0;
  // Called right after every 15th complete line.
  virtual Flow progress_mark() { return Flow::go_on; }
};

// Decodes `input`, handing every line to `handler` in order, until the input ends or the
// handler says stop. Returns the number of complete lines (LF bytes) handed over.
std::uint64_t expand_lines(files::ByteSource& input, LineHandler& handler);

// What to draw for one progress mark on the progress window's mark row, which is 37 columns
// wide.
struct MarkStep {
  bool clear_row;  // blank the whole row first
  int column;      // where the mark goes: 0 to 37
  bool visible;    // false for column 37, which lies just outside the row
};

// The marks' column rule: each mark moves one column to the right, starting at column 1; a
// mark that would pass column 37 clears the row and goes to column 0 instead.
class ProgressMarks {
 public:
  static constexpr int row_width = 37;
  MarkStep next();

 private:
  int column_ = 0;
};

}  // namespace ventax::catalog
