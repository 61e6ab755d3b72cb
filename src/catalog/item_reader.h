// Reads a catalog's items from its lines, as the expander delivers them, without keeping the
// catalog or any whole line: the items found are those index_items finds in a line store
// holding the same text, each heading split as split_heading splits it and each description
// line cleaned as the text clean-up cleans it.
//
// Line 0 is the title line. Items exist only when line 1 is a heading line ('~' in its first
// column), whether or not line 1 is complete; then every later complete line either starts the
// next item (a heading line) or is a description line of the item before it. A last line
// without LF belongs to no item unless it is line 1.
//
// Memory: a heading line is held while it is read, up to heading_line_limit bytes; a
// description line's cleaned text is held up to description_hold_limit bytes and then handed
// on in parts as it comes. What can't be read that way is reported (line_too_long): a heading
// line longer than its limit, and an unended last line whose text was already handed on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/catalog_expander.h"
#include "catalog/catalog_limits.h"
#include "catalog/source_text.h"
#include "files/byte_stream.h"

namespace ventax::catalog {

// The longest heading line a reader holds: far beyond the 79 characters of a catalog line.
inline constexpr std::size_t heading_line_limit = 64 * 1024;
// The cleaned text of a description line held before it is handed on in parts.
inline constexpr std::size_t description_hold_limit = 64 * 1024;

// Every call may answer stop; the reader then stops the expansion and calls nothing more.
class ItemHandler {
 public:
  virtual ~ItemHandler() = default;
  // Line 0 as stored (line end and password shift included), in parts; then title_end, once,
  // also for an empty catalog.
  virtual Flow title_part(std::string_view) { return Flow::go_on; }
  virtual Flow title_end() { return Flow::go_on; }
  // The next item begins: its heading line split, and the line's number (0 is the title line).
  virtual Flow item_begin(const HeadingParts& heading, std::uint64_t line_number) = 0;
  // One of the item's first 12 description lines: its cleaned text in parts (none when it is
  // empty), then description_end.
  virtual Flow description_part(std::string_view) { return Flow::go_on; }
  virtual Flow description_end() { return Flow::go_on; }
  // The item ends; `description_count` counts all its description lines, kept or not.
  virtual Flow item_end(std::uint64_t description_count) = 0;
  // A line that could not be read within the reader's memory (see above): the reading must
  // not go on as if it had been. Stops unless the handler says otherwise.
  virtual Flow line_too_long(std::uint64_t line_number) {
    static_cast<void>(line_number);
    return Flow::stop;
  }
  // The expander's progress event: after every 15th complete line.
  virtual Flow progress_mark() { return Flow::go_on; }
};

// Turns lines into items. Feed it the lines of one catalog in order (as a LineHandler of
// expand_lines), then call finish() once.
class ItemReader final : public LineHandler {
 public:
  // With `keep_leading_blanks`, a description line's blanks before its text are handed on too
  // (the export's standard form keeps them); the other rules of the clean-up stay. With
  // `keep_control_bytes` a control byte (other than CR, LF and form feed, which become blanks)
  // is text like any other and ends nothing, in description lines and in the heading's parts,
  // which then lose only their outer blanks: every byte of the text is handed on (JSON carries
  // them all).
  explicit ItemReader(ItemHandler& handler, bool keep_leading_blanks = false,
                      bool keep_control_bytes = false)
      : handler_(handler),
        keep_leading_blanks_(keep_leading_blanks),
        keep_control_bytes_(keep_control_bytes) {}

  Flow line_part(std::string_view part) override;
  Flow line_end(bool complete) override;
  Flow progress_mark() override { return answer(handler_.progress_mark()); }
  // Ends the title line when no line came, and the last item. Returns the number of items
  // handed over in all (begun and ended).
  std::uint64_t finish();
  // True when the handler said stop.
  bool stopped() const { return stopped_; }

 private:
  enum class LineKind { title, heading, description, ignored };

  void start_line(char first);
  Flow clean_part(std::string_view part);
  Flow hand_over_held();
  Flow end_item();
  Flow answer(Flow flow);

  bool kept(char c) const;
  std::size_t span_end(std::string_view part, std::size_t from) const;

  ItemHandler& handler_;
  bool keep_leading_blanks_;
  bool keep_control_bytes_;
  std::uint64_t line_number_ = 0;
  bool line_started_ = false;
  LineKind kind_ = LineKind::title;
  std::uint64_t item_count_ = 0;
  bool has_items_ = false;  // line 1 is a heading line
  bool item_open_ = false;
  std::uint64_t description_count_ = 0;
  bool stopped_ = false;

  // The heading line being read, and whether it outgrew heading_line_limit.
  std::string heading_;
  bool heading_too_long_ = false;

  // The description line being read: its text clean-up as it goes.
  std::string held_;           // cleaned text not yet handed on
  bool streaming_ = false;     // parts of this line were handed on already
  bool text_started_ = false;  // a byte other than a blank was kept
  bool text_ended_ = false;    // a control byte ended the text
  std::uint64_t pending_blanks_ = 0;
};

// Expands `input` (expand_lines) and hands its title line and items to `handler`. Returns the
// number of items. `keep_leading_blanks` and `keep_control_bytes` as for ItemReader.
std::uint64_t read_items(files::ByteSource& input, ItemHandler& handler,
                         bool keep_leading_blanks = false, bool keep_control_bytes = false);

}  // namespace ventax::catalog
