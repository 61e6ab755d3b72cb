/*
 * Escapes control characters for messages, over a whole string or a stream of pieces. A byte gets
 * a look only if it is a C0 control, DEL or the UTF-8 lead byte C2; runs of other bytes are copied
 * whole. ControlEscaper carries one flag across feed calls for a C2 that ended a piece, and finish
 * must follow the last piece to release it.
 */
#include "text/quote.h"

namespace ventax::text {

namespace {

constexpr unsigned char utf8_c1_lead = 0xC2;

bool is_c0_or_delete(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }
bool is_c1_tail(unsigned char byte) { return byte >= 0x80 && byte <= 0x9F; }
// A control character, or the lead byte of a C1 control written in UTF-8.
bool needs_a_look(unsigned char byte) { return is_c0_or_delete(byte) || byte == utf8_c1_lead; }

void append_hex(std::string& out, unsigned char byte) {
  static constexpr char digits[] = "0123456789abcdef";
  out += "\\x";
  out += digits[byte >> 4];
  out += digits[byte & 0x0F];
}

void append_control(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\a': out += "\\a"; return;
    case '\b': out += "\\b"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\v': out += "\\v"; return;
    case '\f': out += "\\f"; return;
    case '\r': out += "\\r"; return;
    case 0x1B: out += "\\e"; return;
    default: append_hex(out, byte); return;
  }
}

}  // namespace

std::string escaped(std::string_view text) {
  // No control is kept here, and finish hands back a trailing C2 as it is.
  ControlEscaper escaper("");
  std::string out = escaper.feed(text);
  return out + escaper.finish();
}

std::string ControlEscaper::feed(std::string_view piece) {
  std::string out;
  out.reserve(piece.size());
  std::size_t at = 0;
  // A held C2 is settled by the first byte of the next non-empty piece: both are escaped if that
  // byte is 80-9F, else the C2 is written raw. Example: pieces "ab\xC2" and "\x85c" give "ab",
  // then "\xc2\x85c".
  if (held_lead_ && !piece.empty()) {
    held_lead_ = false;
    const auto byte = static_cast<unsigned char>(piece[0]);
    if (is_c1_tail(byte)) {
      append_hex(out, utf8_c1_lead);
      append_hex(out, byte);
      at = 1;
    } else {
      out += static_cast<char>(utf8_c1_lead);
    }
  }
  while (at < piece.size()) {
    // A run of bytes kept as they are goes in one piece.
    std::size_t end = at;
    while (end < piece.size() && !needs_a_look(static_cast<unsigned char>(piece[end]))) ++end;
    out.append(piece.data() + at, end - at);
    if (end == piece.size()) break;
    const auto byte = static_cast<unsigned char>(piece[end]);
    at = end + 1;
    // A C2 before a byte outside 80-9F starts an ordinary character and is kept; kept_ is
    // consulted only for C0 controls and DEL.
    if (byte == utf8_c1_lead) {
      if (at == piece.size()) {
        held_lead_ = true;
      } else if (is_c1_tail(static_cast<unsigned char>(piece[at]))) {
        append_hex(out, utf8_c1_lead);
        append_hex(out, static_cast<unsigned char>(piece[at]));
        ++at;
      } else {
        out += static_cast<char>(byte);
      }
    } else if (kept_.find(static_cast<char>(byte)) == std::string::npos) {
      append_control(out, byte);
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

std::string ControlEscaper::finish() {
  if (!held_lead_) return "";
  held_lead_ = false;
  return std::string(1, static_cast<char>(utf8_c1_lead));
}

}  // namespace ventax::text
