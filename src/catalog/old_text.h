// Old catalog text (versions 1.0 and 1.1: a title line, then items of exactly five lines
// without item marks) and its conversion into the current catalog source text.
#pragma once

#include <string>
#include <string_view>

#include "files/byte_stream.h"

namespace ventax::catalog {

// Converts old catalog text fed in chunks of any size into `out`: the title line as it stands,
// then per five-line item "~" and the heading line, then its non-empty description lines, each
// with its tabs expanded to blanks (stops every 8 columns), cleaned up and ended with CR LF.
// Lines are taken in pieces of at most 259 bytes, and every piece counts as a line. A text
// whose second line already begins with "~" is in the current format: already_converted()
// then tells, and nothing after the title line is written.
class V1Converter {
 public:
  explicit V1Converter(files::ByteSink& out) : out_(out) {}
  void feed(std::string_view bytes);
  // Writes what is left of a last line without a line end.
  void end();
  bool already_converted() const { return already_converted_; }

 private:
  void take_piece();

  files::ByteSink& out_;
  std::string piece_;
  bool title_done_ = false;
  bool headings_seen_ = false;
  bool already_converted_ = false;
  int position_ = 0;
};

// The whole conversion of `old_text` in memory (V1Converter).
std::string convert_v1_bytes(std::string_view old_text);

}  // namespace ventax::catalog
