// What a delimited form can't carry back of an item: the parts of its text that a reader of the
// file, this program's own included, would not find again. The export reports them per item.
//
// The eight classic layouts write texts unchanged, and their reader takes a quotation mark as
// the end of a field or drops it, ends an unquoted field at a comma, drops the blanks before a
// field's text and breaks a text longer than 77 characters into further fields. So they lose:
// - quotation marks anywhere (quoted or not);
// - commas in an unquoted order number or price;
// - the leading blanks of a description line (the layouts never write them);
// - with a field per line, an empty description line before a later line with text (the
//   reader writes no line for an empty field);
// - the text of a field beyond its 77th character (with the one-field option, of the joined
//   lines, each followed by its blank);
// - with the one-field option, the breaks between description lines (the lines are joined by
//   blanks), when more than one line has text or an empty line comes before text.
// The standard form carries every text whole. Every form holds at most 12 description lines;
// later ones are lost. Empty description lines at the end of an item are not counted as lost:
// the forms with one field per line write them as the empty fields every record has.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "catalog/catalog_limits.h"
#include "delimited/delimited_layout.h"
#include "delimited/loss_report.h"

namespace ventax::delimited {

class ItemLosses {
 public:
  // `standard`: the standard form (the switches are then not looked at).
  ItemLosses(bool standard, const LayoutSwitches& switches)
      : standard_(standard), switches_(switches) {}

  // The item's parts as the catalog holds them: description lines with their leading blanks,
  // each in parts, then description_end, for the first 12 lines.
  void begin_item(std::string_view order_number, std::string_view title, std::string_view price);
  void description_part(std::string_view text);
  void description_end();
  // What the form loses of the item, in the item's order (the quotation marks in the title,
  // the leading blanks of description line 2); empty when it carries the item whole. Valid
  // until the next begin_item. `description_count` counts all of the item's description lines.
  const std::vector<Loss>& end_item(std::uint64_t description_count);

 private:
  void heading_field(std::string_view text, bool bare, LossKind marks, LossKind commas,
                     LossKind long_text);
  void end_line();
  void lose(LossKind kind, std::uint64_t number = 0) {
    losses_.push_back({.kind = kind, .number = static_cast<std::uint32_t>(number)});
  }

  bool standard_;
  LayoutSwitches switches_;
  std::vector<Loss> losses_;
  // The description line being read: 1-based number, leading blanks, length after them, marks.
  std::uint64_t line_ = 1;
  bool text_started_ = false;
  bool leading_blanks_ = false;
  std::uint64_t length_ = 0;
  bool quotation_marks_ = false;
  // A field per line: the empty lines since the last line with text.
  std::vector<std::uint64_t> empty_lines_;
  // One field: the last line ended so far that holds text, the field's length (each line and
  // the blank after it), and marks in any line.
  std::uint64_t last_line_with_text_ = 0;
  std::uint64_t joined_length_ = 0;
  bool any_quotation_marks_ = false;
};

}  // namespace ventax::delimited
