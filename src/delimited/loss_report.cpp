/*
 * Turns the loss records noted during a run into text: a summary per kind and, when a block writer
 * is given, one verbose line per loss. note groups consecutive notes with the same line into one
 * open item, holding its kinds as bits of a 64-bit set. end_unit folds that set into the per-kind
 * tallies when a different line arrives. tally_of and lossy_units count the still-open item
 * without closing it, so summary can stay const. Verbose lines gather in block_ and go to the
 * writer through flush once they pass block_size; lines still gathered go out only on a further
 * call to flush.
 */
#include "delimited/loss_report.h"

#include <algorithm>
#include <bit>
#include <charconv>

#include "text/quote.h"

namespace ventax::delimited {

namespace {

// The words of a kind. In `every`, "{n}" stands for the loss's number, "{r}" for "line N" or
// "lines 13 to N" (the lines past the twelfth), "{t}" for its text and "{c}" for its character.
struct Words {
  std::string_view one;   // the summary's verb and object for one item
  std::string_view many;  // ... for several
  std::string_view every;
  std::string_view hint;  // the summary's advice, after a semicolon; empty for none
  // The last three kinds set lead to empty, so their verbose line starts directly with `every`
  // ("the price "x" is not a number") and not with "the export loses ".
  std::string_view lead = "the export loses ";  // before `every` in a line of its own
};

constexpr std::string_view csv_keeps = "--csv keeps them";

// Indexed by the LossKind value, so the entries must stay in the enum's order; its size is tied to
// LossKind::count.
constexpr std::array<Words, static_cast<std::size_t>(LossKind::count)> words{{
    {"loses the quotation marks in the order number",
     "lose the quotation marks in the order number", "the quotation marks in the order number",
     csv_keeps},
    {"loses the commas in the unquoted order number",
     "lose the commas in the unquoted order number", "the commas in the unquoted order number",
     csv_keeps},
    {"loses the order number beyond 77 characters", "lose the order number beyond 77 characters",
     "the order number beyond 77 characters", csv_keeps},
    {"loses the quotation marks in the title", "lose the quotation marks in the title",
     "the quotation marks in the title", csv_keeps},
    {"loses the title beyond 77 characters", "lose the title beyond 77 characters",
     "the title beyond 77 characters", csv_keeps},
    {"loses the quotation marks in the price", "lose the quotation marks in the price",
     "the quotation marks in the price", csv_keeps},
    {"loses the commas in the unquoted price", "lose the commas in the unquoted price",
     "the commas in the unquoted price", csv_keeps},
    {"loses the price beyond 77 characters", "lose the price beyond 77 characters",
     "the price beyond 77 characters", csv_keeps},
    {"loses the quotation marks in description lines",
     "lose the quotation marks in description lines", "the quotation marks in description line {n}",
     csv_keeps},
    {"loses description lines beyond 77 characters", "lose description lines beyond 77 characters",
     "description line {n} beyond 77 characters", csv_keeps},
    {"loses empty description lines before text", "lose empty description lines before text",
     "the empty description line {n}", csv_keeps},
    {"loses the leading blanks of description lines",
     "lose the leading blanks of description lines", "the leading blanks of description line {n}",
     csv_keeps},
    {"loses the quotation marks in the description", "lose the quotation marks in the description",
     "the quotation marks in the description", csv_keeps},
    {"loses the line breaks between description lines",
     "lose the line breaks between description lines", "the line breaks between description lines",
     csv_keeps},
    {"loses the description beyond 77 characters", "lose the description beyond 77 characters",
     "the description beyond 77 characters", csv_keeps},
    {"loses the text after a control byte in its heading",
     "lose the text after a control byte in their heading",
     "the heading's text after the control byte {c}", "--json keeps it"},
    {"loses the text after a control byte in description lines",
     "lose the text after a control byte in description lines",
     "the text of description line {n} after the control byte {c}", "--json keeps it"},
    {"loses description lines past the twelfth", "lose description lines past the twelfth",
     "description {r}", "no form keeps them"},
    {"has a price that is not a number", "have a price that is not a number",
     "the price \"{t}\" is not a number", "written as it stands", ""},
    {"has a price that may be read two ways", "have a price that may be read two ways",
     "the price {t}; written as it is", "written as it stands", ""},
    {"has a price written as a text cell", "have a price written as a text cell",
     "the price \"{t}\" goes as a text cell: no number format shows it as written",
     "its text is kept", ""},
}};

// The largest std::uint64_t has 20 decimal digits, so to_chars into 24 bytes always fits.
void append_number(std::string& out, std::uint64_t number) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}

// 20000 as "20,000".
void append_grouped(std::string& out, std::uint64_t number) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  const auto size = static_cast<std::size_t>(end - digits);
  // A comma goes before each digit that has a multiple of three digits after it, never before the
  // first: for 1234567 (size 7) before i = 1 and i = 4, giving "1,234,567".
  for (std::size_t i = 0; i < size; ++i) {
    if (i > 0 && (size - i) % 3 == 0) out += ',';
    out += digits[i];
  }
}

void append_character(std::string& out, char32_t character) {
  static constexpr char hex[] = "0123456789ABCDEF";
  out += "U+";
  // Four hex digits up to 0xFFFF, five up to 0xFFFFF, six beyond: 0x7F gives "U+007F", 0x1F600
  // gives "U+1F600".
  const int digits = character > 0xFFFF ? (character > 0xFFFFF ? 6 : 5) : 4;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += hex[(character >> shift) & 0xF];
}

// `every` with its stand-ins filled.
void append_words(std::string& out, std::string_view every, const Loss& loss,
                  std::string_view text) {
  for (std::size_t brace = every.find('{'); brace != std::string_view::npos;
       brace = every.find('{')) {
    out.append(every.substr(0, brace));
    switch (every[brace + 1]) {
      case 'n': append_number(out, loss.number); break;
      case 't': out += text::escaped(text); break;
      case 'c': append_character(out, loss.character); break;
      default:
        out += loss.number == 13 ? "line 13" : "lines 13 to ";
        if (loss.number != 13) append_number(out, loss.number);
        break;
    }
    every.remove_prefix(brace + 3);
  }
  out.append(every);
}

}  // namespace

std::string loss_words(const Loss& loss, std::string_view text) {
  std::string out;
  append_words(out, words[static_cast<std::size_t>(loss.kind)].every, loss, text);
  return out;
}

LossReport::LossReport(std::string file_name, std::string unit)
    : file_name_(std::move(file_name)), unit_(std::move(unit)) {}

// Giving a writer is what turns verbose on, since verbose() tests writer_. The extra 1 KiB lets
// the block pass block_size by a line before tell flushes it, usually without growing.
void LossReport::tell_every_loss(BlockWriter writer) {
  writer_ = std::move(writer);
  block_.reserve(block_size + 1024);
}

void LossReport::note(std::uint64_t line, const Loss& loss, std::string_view text) {
  // A new line closes the previous item into the tallies. The notes of one item must come one
  // after another: a line seen again after another line starts a fresh item and counts once more.
  if (line != unit_line_) {
    end_unit();
    unit_line_ = line;
  }
  // A set, so an item noted twice with one kind still counts once for that kind; the static_assert
  // in the header keeps the shift below 64.
  unit_kinds_ |= std::uint64_t{1} << static_cast<unsigned>(loss.kind);
  if (writer_) tell(line, loss, text);
}

void LossReport::end_unit() {
  if (unit_kinds_ == 0) return;
  ++lossy_units_;
  // kinds &= kinds - 1 clears the lowest set bit, and countr_zero gives its position, which is the
  // kind: bits 0 and 5 update tallies 0 and 5. Only the first lines_named items of a kind keep
  // their lines; units counts every item.
  for (std::uint64_t kinds = unit_kinds_; kinds != 0; kinds &= kinds - 1) {
    Tally& tally = tallies_[static_cast<std::size_t>(std::countr_zero(kinds))];
    if (tally.units < lines_named) tally.lines[tally.units] = unit_line_;
    ++tally.units;
  }
  unit_kinds_ = 0;
}

LossReport::Tally LossReport::tally_of(std::size_t kind) const {
  Tally tally = tallies_[kind];
  // Counts the open item in a copy only, so summary sees it while a later note for the same line
  // can still join it.
  if ((unit_kinds_ >> kind & 1) != 0) {
    if (tally.units < lines_named) tally.lines[tally.units] = unit_line_;
    ++tally.units;
  }
  return tally;
}

void LossReport::tell(std::uint64_t line, const Loss& loss, std::string_view text) {
  block_ += file_name_;
  block_ += ':';
  append_number(block_, line);
  // Column 0 means none, giving "NAME:LINE: ..."; otherwise the line reads "NAME:LINE:COLUMN:
  // ...".
  if (loss.column != 0) {
    block_ += ':';
    append_number(block_, loss.column);
  }
  block_ += ": ";
  const Words& said = words[static_cast<std::size_t>(loss.kind)];
  block_ += said.lead;
  append_words(block_, said.every, loss, text);
  block_ += '\n';
  // The block is flushed once it reaches block_size, so every block handed on ends at a line
  // break.
  if (block_.size() >= block_size) flush();
}

// The open item counts once when it has any kind.
std::uint64_t LossReport::lossy_units() const { return lossy_units_ + (unit_kinds_ != 0 ? 1 : 0); }

bool LossReport::flush() {
  // After the first failure the writer is not called again. The block is cleared either way, so
  // lines gathered after a failure are dropped and every later flush returns false.
  if (!block_.empty() && writer_ && !write_failed_) write_failed_ = !writer_(block_);
  block_.clear();
  return !write_failed_;
}

std::vector<std::string> LossReport::summary() const {
  std::vector<std::string> lines;
  for (std::size_t kind = 0; kind < kind_count; ++kind) {
    const Tally tally = tally_of(kind);
    if (tally.units == 0) continue;
    const Words& said = words[kind];
    std::string line = file_name_ + ": ";
    append_grouped(line, tally.units);
    line += ' ';
    line += unit_;
    line += tally.units == 1 ? " " : "s ";
    line += tally.units == 1 ? said.one : said.many;
    line += tally.units == 1 ? " (line " : " (lines ";
    const std::size_t named = std::min<std::uint64_t>(tally.units, lines_named);
    for (std::size_t i = 0; i < named; ++i) {
      if (i > 0) line += ", ";
      append_number(line, tally.lines[i]);
    }
    line += tally.units > named ? ", ...)" : ")";
    if (!said.hint.empty()) {
      line += "; ";
      line += said.hint;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// The writer and any kept write failure stay as they were; only the tallies, the open item, the
// count and the gathered lines are forgotten.
void LossReport::clear() {
  tallies_ = {};
  unit_line_ = 0;
  unit_kinds_ = 0;
  lossy_units_ = 0;
  block_.clear();
}

}  // namespace ventax::delimited
