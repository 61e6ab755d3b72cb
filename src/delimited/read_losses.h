// What the import's reading changed in the structure of the records, or noticed about it, kept
// as data (a kind, the record's line, the field, the character) and told as text only when the
// import reports: per kind the number of records and the lines of the first ones.
//
// Kinds that change what is written (every kind but header_row_again) are losses: the import
// tells them after it writes, and --strict refuses them with nothing written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ventax::delimited {

enum class ReadLoss : std::uint8_t {
  more_fields_than_marks,  // the record has fields past the marks (or the header row's names)
  control_cut,             // a control character ended a field's text; what followed was dropped
  tab_as_blank,            // a tab inside a field was stored as a blank
  control_dropped,         // a control character inside a field was left out
  empty_order_number,      // written as a no-break space, so that the title stays the title
  header_row_again,        // a record equal to the header row, skipped (a note, no loss)
  unknown_member,          // a JSON member the import does not know, ignored
};
inline constexpr std::size_t read_loss_kinds = 7;

struct ReadLossPlace {
  ReadLoss kind;
  std::uint64_t line;      // of the record
  int field = 0;           // 1-based; 0 when the kind is about the whole record
  char32_t character = 0;  // control_cut, control_dropped: the character
  std::string name = {};   // unknown_member: the member's name (UTF-8)
};

class ReadLosses {
 public:
  static constexpr std::size_t places_kept = 5;

  // How many fields the marks (or the header row) name, for more_fields_than_marks, and whether
  // the header row named them.
  void set_marked_fields(std::size_t count, bool from_header) {
    marked_fields_ = count;
    from_header_ = from_header;
  }
  // Keeps every place (for --verbose), not only the first ones of each kind.
  void keep_all() { keep_all_ = true; }

  void note(ReadLossPlace place);
  std::uint64_t count(ReadLoss kind) const { return kinds_[index(kind)].count; }
  const std::vector<ReadLossPlace>& places(ReadLoss kind) const {
    return kinds_[index(kind)].places;
  }
  // Whether any kind that changes what is written was noted.
  bool any_loss() const;
  // One line per kind noted, losses first: "FILE: 2 records (lines 3, 9) ...".
  std::vector<std::string> lines(std::string_view file_name) const;
  void clear() { kinds_ = {}; }

 private:
  struct Kind {
    std::uint64_t count = 0;
    std::vector<ReadLossPlace> places;
  };
  static std::size_t index(ReadLoss kind) { return static_cast<std::size_t>(kind); }

  std::array<Kind, read_loss_kinds> kinds_{};
  std::size_t marked_fields_ = 0;
  bool from_header_ = false;
  bool keep_all_ = false;
};

}  // namespace ventax::delimited
