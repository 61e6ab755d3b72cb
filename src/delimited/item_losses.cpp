/*
 * Tracks, item by item, which parts of an item's text a delimited form would lose, and collects
 * them as Loss entries in the item's order. begin_item resets all state and checks the heading
 * fields. description_part and description_end are called for each line, and end_item adds the
 * whole-item losses and returns the list. The standard form skips everything except the line-count
 * check.
 */
#include "delimited/item_losses.h"

namespace ventax::delimited {

namespace {

bool holds(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

}  // namespace

void ItemLosses::heading_field(std::string_view text, bool bare, LossKind marks, LossKind commas,
                               LossKind long_text) {
  if (holds(text, '"')) lose(marks);
  if (bare && holds(text, ',')) lose(commas);
  if (text.size() > catalog::classic_field_length) lose(long_text);
}

void ItemLosses::begin_item(std::string_view order_number, std::string_view title,
                            std::string_view price) {
  losses_.clear();
  empty_lines_.clear();
  line_ = 1;
  text_started_ = leading_blanks_ = quotation_marks_ = any_quotation_marks_ = false;
  length_ = last_line_with_text_ = joined_length_ = 0;
  if (standard_) return;
  heading_field(order_number, switches_.bare_order_numbers, LossKind::order_number_marks,
                LossKind::order_number_commas, LossKind::order_number_long);
  // A title is always quoted: its commas stay.
  heading_field(title, false, LossKind::title_marks, LossKind::count, LossKind::title_long);
  heading_field(price, switches_.bare_prices, LossKind::price_marks, LossKind::price_commas,
                LossKind::price_long);
}

void ItemLosses::description_part(std::string_view text) {
  if (standard_) return;
  if (!text_started_) {
    const std::size_t first = text.find_first_not_of(' ');
    // An all-blank part gives npos, which is not 0, so its blanks count as leading and text stays
    // unstarted; e.g. parts "  " then "ab" set leading_blanks_ and add length 2.
    if (first != 0) leading_blanks_ = true;
    if (first == std::string_view::npos) return;
    text.remove_prefix(first);
    text_started_ = true;
  }
  length_ += text.size();
  quotation_marks_ = quotation_marks_ || holds(text, '"');
}

void ItemLosses::end_line() {
  if (switches_.one_description_field) {
    any_quotation_marks_ |= quotation_marks_;
    if (length_ > 0) last_line_with_text_ = line_;
    // Each line adds its length plus one for its joining blank, so lines of 40 and 37 characters
    // give 79, more than a 77-character field holds.
    joined_length_ += length_ + 1;
  } else {
    // The classic reader writes no line for an empty field: an empty line before a later line
    // with text is gone (empty lines at the end are the empty fields every record has).
    if (length_ == 0) {
      empty_lines_.push_back(line_);
    } else {
      // A line with text means the empty lines held before it are dropped; empty lines still held
      // at the item's end are never reported.
      for (const std::uint64_t empty : empty_lines_) lose(LossKind::empty_line, empty);
      empty_lines_.clear();
    }
    if (quotation_marks_) lose(LossKind::line_marks, line_);
    if (length_ > catalog::classic_field_length) lose(LossKind::line_long, line_);
  }
  if (leading_blanks_) lose(LossKind::leading_blanks, line_);
}

void ItemLosses::description_end() {
  if (!standard_) end_line();
  ++line_;
  text_started_ = leading_blanks_ = quotation_marks_ = false;
  length_ = 0;
}

const std::vector<Loss>& ItemLosses::end_item(std::uint64_t description_count) {
  if (!standard_ && switches_.one_description_field) {
    if (any_quotation_marks_) lose(LossKind::joined_marks);
    if (last_line_with_text_ > 1) {
      lose(LossKind::line_breaks);
    } else if (joined_length_ > catalog::classic_field_length) {
      lose(LossKind::joined_long);
    }
  }
  if (description_count > record_description_lines) {
    lose(LossKind::lines_past_twelve, description_count);
  }
  return losses_;
}

}  // namespace ventax::delimited
