// The catalog expander: decodes a compressed catalog and hands its text to the caller one line
// at a time, with a progress event every 15 line ends.
//
// Lines are delivered whole and as stored, each with its line end (CR LF, or LF alone), at any
// length: nothing is cut and nothing is dropped. A last line without LF is delivered after the
// others, flagged as not complete; it is not counted as a line. Decoding stops cleanly wherever
// the input ends (inside a group, between the two bytes of a match): every byte decoded before
// that point is delivered. Every input is valid.
//
// Memory is fixed (the 4 KB ring, one input buffer, one output buffer) plus the longest line
// that spans two output buffers; it does not grow with the size of the catalog. Work is
// constant per byte of text and one handler call per line.
#pragma once

#include <cstdint>
#include <string_view>

#include "files/byte_stream.h"

namespace ventax::catalog {

// Complete lines between two progress marks.
inline constexpr int lines_per_progress_mark = 15;

class LineHandler {
 public:
  virtual ~LineHandler() = default;
  // The next line, as stored. `complete` is true when it ends with LF; it is false only for the
  // last line of a text that does not end with LF, and such a line is never empty. The view is
  // valid only during the call.
  virtual void line(std::string_view text, bool complete) = 0;
  // Called right after every 15th complete line.
  virtual void progress_mark() {}
};

// Decodes the whole of `input`, handing every line to `handler` in order. Returns the number
// of complete lines (LF bytes) in the text.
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
