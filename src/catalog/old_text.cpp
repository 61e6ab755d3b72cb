/*
 * Converts old-format catalog text into the current line form. Bytes are cut into pieces that end
 * at LF or at 259 bytes; the first piece is the title, copied as is, and after it every fifth
 * piece becomes a '~' heading line and the four between become description lines, tab-expanded,
 * cleaned and ended with CR LF, empty ones dropped.
 */
#include "catalog/old_text.h"

#include <algorithm>

#include "catalog/source_text.h"
#include "text/text.h"

namespace ventax::catalog {

namespace {

constexpr std::size_t piece_size = 259;
// Old text has its tab stops every 8 columns, counted from the start of each piece.
constexpr int tab_stop = 8;

}  // namespace

void V1Converter::feed(std::string_view bytes) {
  while (!bytes.empty() && !already_converted_) {
    std::size_t room = piece_size - piece_.size();
    std::size_t end = bytes.substr(0, room).find('\n');
    std::size_t take = end == std::string_view::npos ? std::min(room, bytes.size()) : end + 1;
    piece_.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    if (piece_.back() == '\n' || piece_.size() == piece_size) take_piece();
  }
}

void V1Converter::end() {
  if (!piece_.empty() && !already_converted_) take_piece();
}

void V1Converter::take_piece() {
  if (!title_done_) {
    out_.write_text(piece_);
    title_done_ = true;
  } else {
    // A '~' where the first heading would go means the text already has this form: nothing after
    // the title is written.
    if (position_ == 0 && !headings_seen_ && piece_.starts_with('~')) {
      already_converted_ = true;
      piece_.clear();
      return;
    }
    std::string line = expand_tabs(piece_, tab_stop);
    text::clean_text(line);
    if (position_ == 0) {
      out_.write_text("~" + line + "\r\n");
      headings_seen_ = true;
    } else if (!line.empty()) {
      out_.write_text(line + "\r\n");
    }
    position_ = (position_ + 1) % 5;
  }
  piece_.clear();
}

std::string convert_v1_bytes(std::string_view old_text) {
  files::VectorSink sink;
  V1Converter converter(sink);
  converter.feed(old_text);
  converter.end();
  return std::string(sink.data.begin(), sink.data.end());
}

}  // namespace ventax::catalog
