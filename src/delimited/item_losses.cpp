#include "delimited/item_losses.h"

namespace ventax::delimited {

namespace {

bool holds(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

}  // namespace

void ItemLosses::heading_field(std::string_view name, std::string_view text, bool bare) {
  const std::string of = std::string(name);
  if (holds(text, '"')) losses_.push_back("the quotation marks in the " + of);
  if (bare && holds(text, ',')) losses_.push_back("the commas in the unquoted " + of);
  if (text.size() > catalog::classic_field_length) {
    losses_.push_back("the " + of + " beyond " + std::to_string(catalog::classic_field_length) +
                      " characters");
  }
}

void ItemLosses::begin_item(std::string_view order_number, std::string_view title,
                            std::string_view price) {
  losses_.clear();
  empty_lines_.clear();
  line_ = 1;
  text_started_ = leading_blanks_ = quotation_marks_ = any_quotation_marks_ = false;
  length_ = last_line_with_text_ = joined_length_ = 0;
  if (standard_) return;
  heading_field("order number", order_number, switches_.bare_order_numbers);
  heading_field("title", title, false);
  heading_field("price", price, switches_.bare_prices);
}

void ItemLosses::description_part(std::string_view text) {
  if (standard_) return;
  if (!text_started_) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first != 0) leading_blanks_ = true;
    if (first == std::string_view::npos) return;
    text.remove_prefix(first);
    text_started_ = true;
  }
  length_ += text.size();
  quotation_marks_ |= holds(text, '"');
}

void ItemLosses::end_line() {
  const std::string line = "description line " + std::to_string(line_);
  if (switches_.one_description_field) {
    any_quotation_marks_ |= quotation_marks_;
    if (length_ > 0) last_line_with_text_ = line_;
    joined_length_ += length_ + 1;
  } else {
    // The classic reader writes no line for an empty field: an empty line before a later line
    // with text is gone (empty lines at the end are the empty fields every record has).
    if (length_ == 0) {
      empty_lines_.push_back(line_);
    } else {
      for (const std::uint64_t empty : empty_lines_) {
        losses_.push_back("the empty description line " + std::to_string(empty));
      }
      empty_lines_.clear();
    }
    if (quotation_marks_) losses_.push_back("the quotation marks in " + line);
    if (length_ > catalog::classic_field_length) {
      losses_.push_back(line + " beyond " + std::to_string(catalog::classic_field_length) +
                        " characters");
    }
  }
  if (leading_blanks_) losses_.push_back("the leading blanks of " + line);
}

void ItemLosses::description_end() {
  if (!standard_) end_line();
  ++line_;
  text_started_ = leading_blanks_ = quotation_marks_ = false;
  length_ = 0;
}

std::vector<std::string> ItemLosses::end_item(std::uint64_t description_count) {
  if (!standard_ && switches_.one_description_field) {
    if (any_quotation_marks_) losses_.push_back("the quotation marks in the description");
    if (last_line_with_text_ > 1) {
      losses_.push_back("the line breaks between description lines");
    } else if (joined_length_ > catalog::classic_field_length) {
      losses_.push_back("the description beyond " + std::to_string(catalog::classic_field_length) +
                        " characters");
    }
  }
  if (description_count > record_description_lines) {
    const std::string first = std::to_string(record_description_lines + 1);
    losses_.push_back(description_count == record_description_lines + 1
                          ? "description line " + first
                          : "description lines " + first + " to " +
                                std::to_string(description_count));
  }
  return std::move(losses_);
}

}  // namespace ventax::delimited
