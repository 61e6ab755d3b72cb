// What a command could not carry over whole, kept as small codes while it runs and put into
// words only when told: a summary of a screenful at most, however many items lost text, and
// with --verbose every loss, one line each, in a form a script can read.
//
// A loss is noted with the line of the item (or record) it belongs to; the notes of one item
// come together, and an item counts once for each kind of loss it has, however often it has it.
//
// The summary gives one line per kind, in the order of the kinds below:
//
//   NAME: 20,000 items lose the leading blanks of description lines (lines 2, 4, 6, ...);
//   --csv keeps them
//
// (one line: the count with thousands separators, the first three item lines, "..." when there
// are more, then the form that would keep the text, when one would). --verbose tells each loss
// as it is noted:
//
//   NAME:LINE: the export loses the leading blanks of description line 2
//   NAME:LINE:COLUMN: ...                   (a loss noted with a column)
//
// Verbose lines are gathered and handed on in blocks of about 64 KiB; the block writer says
// whether the block was written, and the first failure is kept (a report that can't be written
// fails the run). Nothing here prints: the command gives the writer and writes the summary.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ventax::delimited {

// Every kind of loss any command reports. Each has its words in loss_report.cpp.
enum class LossKind : std::uint8_t {
  // The classic layouts of the export.
  order_number_marks,   // quotation marks in the order number
  order_number_commas,  // commas in an unquoted order number
  order_number_long,    // the order number beyond 77 characters
  title_marks,
  title_long,
  price_marks,
  price_commas,
  price_long,
  line_marks,      // quotation marks in description line `number`
  line_long,       // description line `number` beyond 77 characters
  empty_line,      // empty description line `number` before a later line with text
  leading_blanks,  // the leading blanks of description line `number`
  joined_marks,    // one field: quotation marks in the description
  line_breaks,     // one field: the breaks between description lines
  joined_long,     // one field: the joined description beyond 77 characters
  // Every form of the export but JSON, which carries control bytes.
  heading_control,  // a heading part's text after its control byte `character`
  line_control,     // description line `number`'s text after its control byte `character`
  // Every form of the export.
  lines_past_twelve,  // description lines 13 to `number` (the item's last)
  price_not_number,   // --price=number: `text` is not a number; written as it stands
  price_ambiguous,    // --price=number: `text` is the price and its two readings
  price_text_cell,    // --xlsx: `text` is a price no number format shows as written
  count
};

// One loss: its kind and what the kind's words need. Copied by value; no text of its own.
struct Loss {
  LossKind kind = LossKind::count;
  std::uint32_t number = 0;  // a description line, a field, a last line: as the kind says
  std::uint32_t column = 0;  // 1-based; 0 when the loss has no column
  char32_t character = 0;    // a character the loss names (shown as U+XXXX), 0 when none
};

// The words of one loss, as --verbose tells it after "the export loses " ("the leading blanks of
// description line 2"); `text` as for LossReport::note.
std::string loss_words(const Loss& loss, std::string_view text = {});

class LossReport {
 public:
  // Hands a block of verbose lines on; false when it could not be written.
  using BlockWriter = std::function<bool(std::string_view)>;

  // `file_name` begins every line (already as a message shows it); `unit` names what is
  // counted ("item", "record"): the summary adds "s" for more than one.
  LossReport(std::string file_name, std::string unit);

  // Every loss is put into words as it is noted and given to `writer` in large blocks.
  void tell_every_loss(BlockWriter writer);
  bool verbose() const { return static_cast<bool>(writer_); }

  // Notes `loss` of the item at `line` (1-based). `text` is what the kind's words quote
  // (a price); it is used at once and not kept.
  void note(std::uint64_t line, const Loss& loss, std::string_view text = {});

  // The items with at least one loss so far.
  std::uint64_t lossy_units() const;
  bool any() const { return lossy_units() > 0; }

  // Hands on the verbose lines still gathered; false when this or an earlier block could not be
  // written.
  bool flush();
  // The summary's lines, each without its line break; none when nothing was lost.
  std::vector<std::string> summary() const;

  // Forgets every loss (the input is read again from its start).
  void clear();

 private:
  static constexpr std::size_t kind_count = static_cast<std::size_t>(LossKind::count);
  static constexpr std::size_t lines_named = 3;
  static constexpr std::size_t block_size = 64 * 1024;
  struct Tally {
    std::uint64_t units = 0;
    std::array<std::uint64_t, lines_named> lines{};
  };

  void end_unit();
  // The tally of `kind` with the item being noted counted in.
  Tally tally_of(std::size_t kind) const;
  void tell(std::uint64_t line, const Loss& loss, std::string_view text);

  std::string file_name_;
  std::string unit_;
  std::array<Tally, kind_count> tallies_{};
  // The item being noted: its line, and the kinds it has had so far.
  std::uint64_t unit_line_ = 0;
  std::uint64_t unit_kinds_ = 0;
  std::uint64_t lossy_units_ = 0;
  BlockWriter writer_;
  std::string block_;
  bool write_failed_ = false;
};

static_assert(static_cast<std::size_t>(LossKind::count) <= 64, "a unit's kinds are a 64-bit set");

}  // namespace ventax::delimited
