#include "commands/export_items.h"

#include "catalog/price.h"
#include "commands/expand_command.h"
#include "commands/export_naming.h"
#include "program/interrupt.h"
#include "text/cp437.h"
#include "text/text.h"

namespace ventax::commands {

using catalog::Flow;

ExportItems::ExportItems(const std::string& catalog_name, const ExportOptions& options,
                         const ExportForm& form, delimited::LossReport* losses, AtTitle at_title)
    : catalog_name_(catalog_name),
      options_(options),
      form_(form),
      report_(losses),
      at_title_(std::move(at_title)),
      losses_(form.standard_form, form.switches) {}

void ExportItems::start(ExportRecords records) { records_ = std::move(records); }

Flow ExportItems::title_part(std::string_view part) {
  title_.feed(part);
  keep_title(part);
  return Flow::go_on;
}

Flow ExportItems::title_end() {
  if (!at_title_) return Flow::go_on;
  stop_ = at_title_(title_, *this);
  return stop_ ? Flow::stop : Flow::go_on;
}

namespace {

// The first control byte of `text` (0 to 31 or 127), or npos.
std::size_t first_control_byte(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 32 || byte == 127) return i;
  }
  return std::string_view::npos;
}

}  // namespace

// The forms but JSON write a heading part as the clean-up leaves it: ended at its first
// control byte other than CR, LF and form feed (which become blanks). What is cut is lost.
void ExportItems::cut_heading_part(std::string& part) {
  for (const char byte : part) {
    const auto code = static_cast<unsigned char>(byte);
    if ((code >= 32 && code != 127) || byte == '\r' || byte == '\n' || byte == '\f') continue;
    control_losses_.push_back({.kind = delimited::LossKind::heading_control, .character = code});
    break;
  }
  text::clean_text(part);
}

Flow ExportItems::item_begin(const catalog::HeadingParts& whole, std::uint64_t line_number) {
  item_line_ = line_number;
  write_json_header();
  control_losses_.clear();
  line_cut_ = false;
  catalog::HeadingParts heading = whole;
  if (!form_.json) {
    cut_heading_part(heading.order_number);
    cut_heading_part(heading.description_title);
    cut_heading_part(heading.price);
  }
  if (form_.workbook && !price_is_number_cell(heading.price)) {
    ++price_texts_;
    if (report_ != nullptr) {
      report_->note(item_line_ + 1, {.kind = delimited::LossKind::price_text_cell},
                    text::to_utf8(heading.price));
    }
  }
  losses_.begin_item(heading.order_number, heading.description_title, heading.price);
  // JSON Lines turn a price into a number themselves, from the text the catalog holds.
  const std::string price = price_as_written(heading.price);
  records_.stream->begin_record(heading.order_number, heading.description_title,
                                records_.json != nullptr ? heading.price : price);
  line_text_started_ = false;
  return went_well();
}

Flow ExportItems::description_part(std::string_view text) {
  if (line_cut_) return Flow::go_on;
  // The forms but JSON end a description line at its first control byte, as the clean-up did.
  if (const std::size_t at = first_control_byte(text); !form_.json && at != std::string::npos) {
    control_losses_.push_back({.kind = delimited::LossKind::line_control,
                               .number = static_cast<std::uint32_t>(losses_line_),
                               .character = static_cast<unsigned char>(text[at])});
    line_cut_ = true;
    text = text.substr(0, at);
    while (!text.empty() && text.back() == text::blank) text.remove_suffix(1);
    if (text.empty()) return Flow::go_on;
  }
  losses_.description_part(text);
  // The classic layouts never wrote a line's leading blanks; the standard form keeps them.
  if (!form_.standard_form && !line_text_started_) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return Flow::go_on;
    text.remove_prefix(first);
    line_text_started_ = true;
  }
  records_.stream->description_part(text);
  return went_well();
}

Flow ExportItems::description_end() {
  losses_.description_end();
  ++losses_line_;
  line_cut_ = false;
  records_.stream->end_description();
  line_text_started_ = false;
  return went_well();
}

Flow ExportItems::item_end(std::uint64_t description_count) {
  records_.stream->end_record();
  ++items_;
  const std::vector<delimited::Loss>& lost = losses_.end_item(description_count);
  if (!lost.empty() || !control_losses_.empty()) {
    ++lossy_items_;
    if (report_ != nullptr) {
      for (const delimited::Loss& loss : control_losses_) report_->note(item_line_ + 1, loss);
      for (const delimited::Loss& loss : lost) report_->note(item_line_ + 1, loss);
    }
  }
  losses_line_ = 1;
  return went_well();
}

Flow ExportItems::line_too_long(std::uint64_t line_number) {
  too_long_line_ = line_number;
  return Flow::stop;
}

Flow ExportItems::progress_mark() {
  if (program::pending_signal() == 0) return Flow::go_on;
  stop_ = Stop{program::interrupt_end(), {}};
  return Flow::stop;
}

// The price, or with price_number its plain number; a price that is not one, or may be either
// of two, is written as it is and reported.
std::string ExportItems::price_as_written(const std::string& price) {
  if (!form_.standard_form || !options_.standard_options.price_number || price.empty())
    return price;
  const catalog::PriceReading reading = catalog::read_price(price);
  if (reading.is_number()) return catalog::plain_number(reading.amount);
  ++unread_prices_;
  if (report_ == nullptr) return price;
  const std::string shown = text::to_utf8(price);
  if (reading.kind == catalog::PriceKind::ambiguous) {
    report_->note(item_line_ + 1, {.kind = delimited::LossKind::price_ambiguous},
                  "\"" + shown + "\" may be " + catalog::plain_number(reading.grouped) + " or " +
                      catalog::plain_number(reading.amount));
  } else {
    report_->note(item_line_ + 1, {.kind = delimited::LossKind::price_not_number}, shown);
  }
  return price;
}

// Stops at the first character the chosen encoding can't write.
Flow ExportItems::went_well() const {
  return records_.standard != nullptr && records_.standard->unencodable() ? Flow::stop
                                                                          : Flow::go_on;
}

// The title before the password's '|', for the JSON header: at most a few kilobytes, however
// long the stored line.
void ExportItems::keep_title(std::string_view part) {
  for (const char byte : part) {
    if (byte == '|' || byte == '\r' || byte == '\n') title_text_ended_ = true;
    if (title_text_ended_ || title_text_.size() >= 4096) return;
    if (byte != ' ' || !title_text_.empty()) title_text_ += byte;
  }
}

// The JSON header, once, when the title line has been read: before the first item, or at the
// end of a catalog without items.
void ExportItems::write_json_header() {
  if ((records_.json == nullptr && records_.workbook == nullptr) || json_header_written_) return;
  json_header_written_ = true;
  text::trim_blanks(title_text_, text::trim_both);
  if (records_.workbook != nullptr) {
    records_.workbook->begin_sheet(catalog_label(catalog_name_), title_text_,
                                   title_.protected_by_password());
    return;
  }
  records_.json->begin_file(catalog_label(catalog_name_), title_text_,
                            title_.protected_by_password());
}

StepEnd ExportItems::check_whole(const std::string& output_shown) const {
  const auto refused = [](std::string message) {
    return Stop{program::plain_end(program::ExitStatus::not_exportable), std::move(message)};
  };
  if (too_long_line_) {
    return refused("Can't export " + catalog_name_ + ": line " +
                   std::to_string(*too_long_line_ + 1) +
                   " is too long to be read as part of an item\n");
  }
  if (records_.standard != nullptr && records_.standard->unencodable()) {
    return refused("Can't write " + output_shown + ": the item on line " +
                   std::to_string(item_line_ + 1) + " of " + catalog_name_ + " holds " +
                   character_without_form(*records_.standard->unencodable(),
                                          options_.standard_options.encoding) +
                   "\n");
  }
  if (options_.strict && lossy_items_ > 0) {
    return refused("Can't export " + catalog_name_ + " whole: " + std::to_string(lossy_items_) +
                   (lossy_items_ == 1 ? " item" : " items") +
                   " would lose text; nothing written\n");
  }
  if (options_.strict && unread_prices_ > 0) {
    return refused("Can't export " + catalog_name_ + ": " + std::to_string(unread_prices_) +
                   (unread_prices_ == 1 ? " price is" : " prices are") +
                   " not a plain number; nothing written\n");
  }
  return std::nullopt;
}

void ExportItems::finish() {
  write_json_header();
  records_.stream->flush();
}

}  // namespace ventax::commands
