// The records of a delimited file (extension "asc"): one record per catalog item, fields
// separated by commas, in one of eight layouts chosen by three switches, with an option that
// puts all description lines into one field.
//
// Record fields: order number, description title, price, then description lines 1 to 12 (or,
// with the one-field option, one field holding all of them). Texts are written unchanged: no
// character is escaped or doubled. Every record ends with CR LF.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "catalog/catalog_limits.h"
#include "files/byte_stream.h"

namespace ventax::delimited {

// Description lines a record holds; later lines of an item are never written.
inline constexpr auto record_description_lines =
    static_cast<std::size_t>(catalog::description_line_limit);

struct LayoutSwitches {
  bool bare_order_numbers = false;     // O: order numbers without quotation marks
  bool bare_prices = false;            // P: prices without quotation marks
  bool bare_empty_fields = false;      // Q: an empty field is nothing between its commas
  bool one_description_field = false;  // A: all description lines in one field
  friend bool operator==(const LayoutSwitches&, const LayoutSwitches&) = default;
};

// Appends one record to `out`. Description lines are present when the item has them (a present
// line may be empty); lines after the twelfth are ignored. Never fails.
void write_record(std::string& out, const LayoutSwitches& switches, std::string_view order_number,
                  std::string_view description_title, std::string_view price,
                  std::span<const std::string> description_lines);

// The eight layouts as the export's layout list shows them: layout n is row n - 1, each row 65
// characters, trailing blanks included.
inline constexpr std::size_t layout_count = 8;
inline constexpr std::size_t layout_row_width = 65;
extern const std::array<std::string_view, layout_count> layout_rows;

// The O, P and Q switches of layout 1 to 8; any other number gives layout 1 (all off). The
// one-field option is never set by a layout.
LayoutSwitches layout_switches(int layout);
// The layout (1 to 8) whose O, P and Q switches these are; the one-field option is ignored.
int layout_number(const LayoutSwitches& switches);

// Writes a delimited file record by record and each record field by field, so that no field
// needs to be held whole: a description line of any length can be handed over in parts.
// Per record: begin_record, then for each of the item's description lines (at most 12) its
// text in parts (none for an empty line) and end_description, then end_record.
//
// Records are buffered and go to the sink in large chunks, whole, after the record that fills
// the buffer; only a record longer than a megabyte goes out in pieces. flush() writes out the
// rest; the destructor does not, so a caller that stops early writes nothing more. Without a
// sink everything stays in the buffer (take()). Write errors are the sink's to keep.
class RecordStream {
 public:
  explicit RecordStream(files::ByteSink* sink, std::size_t buffer_size = 64 * 1024);
  virtual ~RecordStream() = default;
  RecordStream(const RecordStream&) = delete;
  RecordStream& operator=(const RecordStream&) = delete;

  virtual void begin_record(std::string_view order_number, std::string_view description_title,
                            std::string_view price) = 0;
  virtual void description_part(std::string_view text) = 0;
  virtual void end_description() = 0;
  virtual void end_record() = 0;

  void flush();
  // What is buffered, which the stream forgets.
  std::string take();

 protected:
  // Called by the formats after each step: writes out a full buffer (a record end, or a
  // record too long to hold).
  void written(bool record_ended);
  std::string out_;

 private:
  files::ByteSink* sink_;
  std::size_t buffer_size_;
};

// The eight layouts and the one-field option, byte for byte as write_record writes them.
class LayoutRecords final : public RecordStream {
 public:
  LayoutRecords(files::ByteSink* sink, const LayoutSwitches& switches,
                std::size_t buffer_size = 64 * 1024)
      : RecordStream(sink, buffer_size), switches_(switches) {}

  void begin_record(std::string_view order_number, std::string_view description_title,
                    std::string_view price) override;
  void description_part(std::string_view text) override;
  void end_description() override;
  void end_record() override;

 private:
  void append_missing_fields();

  LayoutSwitches switches_;
  std::size_t line_index_ = 0;  // description lines ended in this record
  bool line_open_ = false;      // the current line's opening quotation mark is written
};

}  // namespace ventax::delimited
