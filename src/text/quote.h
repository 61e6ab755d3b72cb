// The one rule for showing a file name, or a text read from a file, in a message: every control
// character becomes a visible escape, so that no name or file can move the cursor, retitle,
// clear or recolour the terminal of the person reading the message, nor break a message in two.
//
//   BEL BS TAB LF VT FF CR ESC   ->  \a \b \t \n \v \f \r \e
//   other bytes 0-31 and DEL     ->  \xHH (two lower-case hex digits: NUL is \x00)
//   C1 controls written in UTF-8 (bytes C2 80 to C2 9F)
//                                ->  \xc2\x80 to \xc2\x9f
//
// Every other byte is kept: printable ASCII, the backslash itself, valid UTF-8, and the bytes
// 128 to 255 that stand alone (in code page 437 they are letters such as "é"). The result holds
// no control character, and applying the rule twice gives what applying it once gave.
#pragma once

#include <string>
#include <string_view>

namespace ventax::text {

// `text` with every control character escaped by the rule above.
std::string escaped(std::string_view text);

// The same rule for a stream of message text that arrives in pieces, with the control characters
// in `kept` passed through (the line break a message ends with, a progress bar's carriage
// return). A C1 control split between two pieces is still caught: a trailing byte C2 is held
// back until the next piece, or finish(), shows what it begins.
class ControlEscaper {
 public:
  explicit ControlEscaper(std::string_view kept) : kept_(kept) {}

  // The escaped form of `piece`, less a trailing C2 byte held back.
  std::string feed(std::string_view piece);
  // What is still held back, as it is.
  std::string finish();

 private:
  std::string kept_;
  bool held_lead_ = false;
};

}  // namespace ventax::text
