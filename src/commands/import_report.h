// What an import could not carry over whole, gathered while it reads and told at its end.
//
// The classic reader's losses are counted by kind with the lines of their first records; the
// standard reader's refused records keep their messages, the first few in full, and so do the
// texts either reader's items were written with otherwise than the input holds them (a loss:
// told after the import, refused with --strict).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "delimited/field_table.h"

namespace ventax::commands {

class ImportReport {
 public:
  static constexpr std::size_t lines_named = 5;
  static constexpr std::size_t problems_named = 10;

  explicit ImportReport(std::string file_name) : file_name_(std::move(file_name)) {}

  // --verbose: every record of each kind is named, and every problem and change told, not only
  // the first ones.
  void name_every_line() { every_line_ = true; }

  // The classic reader's record at `line`; fields past `sample_last_field` that hold text were
  // dropped (the mapping knew only the first record's fields).
  void note_classic(const delimited::FieldTable& record, std::uint64_t line, int sample_last_field);
  // The classic reader's record at `line` whose price a comma split into the next field.
  void note_split_price(std::uint64_t line);
  // A record of the standard reader that can't be written whole.
  void note_problem(std::uint64_t line, const std::string& message);

  // A text of the record at `line` that was written otherwise than it stands (both readers).
  void note_change(std::uint64_t line, const std::string& message);

  bool has_losses() const;
  bool has_problems() const { return problem_count_ > 0; }

  // "FILE:LINE: message" for the first changes, and a count of the rest; then the lines that
  // tell the classic losses, ending with the hint to try --csv.
  std::vector<std::string> loss_lines(int sample_last_field) const;
  // "FILE:LINE: message" for the first problems, and a count of the rest.
  std::vector<std::string> problem_lines() const;

  // Starts again (the input is read again from its start).
  void clear();

 private:
  struct Kind {
    std::uint64_t records = 0;
    std::vector<std::uint64_t> lines;
    void note(std::uint64_t line, bool every_line);
  };
  enum { dropped_fields, split_texts, doubled_marks, dropped_marks, split_prices, kind_count };

  std::string file_name_;
  bool every_line_ = false;
  std::array<Kind, kind_count> kinds_{};
  std::vector<std::string> problems_;
  std::uint64_t problem_count_ = 0;
  std::vector<std::string> changes_;
  std::uint64_t change_count_ = 0;
};

}  // namespace ventax::commands
