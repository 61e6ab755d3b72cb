/*
 * Turns catalog records into delimited rows: begin_record writes the fixed fields,
 * description_part and end_description build the description fields, and end_record finishes the
 * row with CR LF. A description field is held in field_ until it reaches the hold, and after that
 * it is streamed out quoted. Once put meets a byte it can't encode, the record methods write
 * nothing more.
 */
#include "delimited/standard_records.h"

#include <string>

#include "catalog/item_reader.h"

namespace ventax::delimited {

namespace {

constexpr std::size_t field_hold = catalog::description_hold_limit;

}  // namespace

// Appends text, encoded, its quotation marks doubled when it stands inside quotation marks.
void StandardRecords::put(std::string_view text, bool quoted) {
  // Quoted text is split at each quotation mark, and each mark goes out doubled: a"b gives a, then
  // "", then b.
  while (!text.empty() && !unencodable_) {
    const std::size_t quote = quoted ? text.find('"') : std::string_view::npos;
    const std::string_view piece = text.substr(0, quote);
    const std::size_t bad = text::append_encoded(out_, piece, options_.encoding);
    if (bad != std::string_view::npos) {
      unencodable_ = static_cast<std::uint8_t>(piece[bad]);
      return;
    }
    if (quote == std::string_view::npos) return;
    out_ += "\"\"";
    text.remove_prefix(quote + 1);
  }
}

StandardRecords::StandardRecords(files::ByteSink* sink, const StandardOptions& options,
                                 std::size_t buffer_size)
    : RecordStream(sink, buffer_size), options_(options) {
  // The table is indexed as unsigned char, so bytes 128 to 255 stay in range.
  quote_calling_[static_cast<unsigned char>(options_.delimiter)] = true;
  quote_calling_['"'] = quote_calling_['\r'] = quote_calling_['\n'] = true;
}

bool StandardRecords::needs_quotes(std::string_view text) const {
  if (text.empty()) return false;
  if (text.front() == ' ' || text.back() == ' ') return true;
  bool found = false;
  for (const char c : text) found |= quote_calling_[static_cast<unsigned char>(c)];
  return found;
}

void StandardRecords::whole_field(std::string_view text) {
  if (needs_quotes(text)) {
    out_ += '"';
    put(text, true);
    out_ += '"';
  } else {
    put(text, false);
  }
}

// The catalog column appears only when a catalog was named before this call.
void StandardRecords::begin_file() {
  if (!options_.header) return;
  const char d = options_.delimiter;
  if (catalog_) {
    out_ += "catalog";
    out_ += d;
  }
  out_ += "order_number";
  out_ += d;
  out_ += "title";
  out_ += d;
  out_ += "price";
  if (options_.one_description_field) {
    out_ += d;
    out_ += "description";
  } else {
    for (std::size_t k = 1; k <= record_description_lines; ++k) {
      out_ += d;
      out_ += "description_" + std::to_string(k);
    }
  }
  out_ += "\r\n";
  written(true);
}

void StandardRecords::begin_record(std::string_view order_number,
                                   std::string_view description_title, std::string_view price) {
  if (unencodable_) return;
  if (catalog_) {
    whole_field(*catalog_);
    out_ += options_.delimiter;
  }
  whole_field(order_number);
  out_ += options_.delimiter;
  whole_field(description_title);
  out_ += options_.delimiter;
  whole_field(price);
  line_index_ = 0;
  line_break_due_ = false;
  field_.clear();
  field_streaming_ = false;
}

// Text is held until the field ends or reaches the hold, since only the whole field shows whether
// it needs quotes. Past the hold, pieces go out directly, and end_description or end_record writes
// the closing quote.
void StandardRecords::field_text(std::string_view text) {
  if (field_streaming_) {
    put(text, true);
    written(false);
    return;
  }
  field_ += text;
  if (field_.size() >= field_hold) {
    out_ += options_.delimiter;
    out_ += '"';
    put(field_, true);
    field_.clear();
    field_streaming_ = true;
    written(false);
  }
}

// A line's LF is written only when something follows it, either a part or another line's end. So
// lines are joined by LF, with none after the last.
void StandardRecords::description_part(std::string_view text) {
  if (unencodable_ || line_index_ >= record_description_lines || text.empty()) return;
  if (line_break_due_) {
    line_break_due_ = false;
    field_text("\n");
  }
  field_text(text);
}

// A line counts even when it had no parts; with one field, only its LF is deferred here.
void StandardRecords::end_description() {
  if (unencodable_ || line_index_ >= record_description_lines) return;
  ++line_index_;
  if (options_.one_description_field) {
    if (line_break_due_) field_text("\n");
    line_break_due_ = true;
    return;
  }
  if (field_streaming_) {
    out_ += '"';
  } else {
    out_ += options_.delimiter;
    whole_field(field_);
  }
  field_.clear();
  field_streaming_ = false;
}

void StandardRecords::end_record() {
  if (unencodable_) return;
  if (options_.one_description_field) {
    if (field_streaming_) {
      out_ += '"';
    } else {
      out_ += options_.delimiter;
      whole_field(field_);
    }
  } else {
    // Lines that were never ended still get an empty field each, so every row has the same field
    // count: 3 ended of 12 leaves 9 delimiters.
    for (; line_index_ < record_description_lines; ++line_index_) out_ += options_.delimiter;
  }
  out_ += "\r\n";
  written(true);
}

}  // namespace ventax::delimited
