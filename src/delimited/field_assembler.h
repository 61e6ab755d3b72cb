// Builds the fields of one record of the classic reader in the field table: texts of at most
// 77 characters, a full field broken at the blank before its last word (the word begins the
// next field), a sixteenth field counted but kept out of the table, and no seventeenth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "delimited/field_table.h"

namespace ventax::delimited {

class FieldAssembler {
 public:
  FieldAssembler();

  // Empties the table and starts field 0.
  void start(FieldTable& table);

  // Starts the next field. False when it would be the seventeenth.
  [[nodiscard]] bool next_field();
  // Stores a byte of an open field: a full field is broken first (false when that would make
  // a seventeenth); a quotation mark is not stored but may still break a full field.
  [[nodiscard]] bool store(int byte) {
    if (slot_->size() >= FieldTable::max_field_length) {
      if (!break_full_field()) return false;
    } else if (byte == ' ') {
      pending_ = 0;
    } else if (byte != '"') {
      ++pending_;
    }
    if (byte != '"') slot_->push_back(static_cast<char>(byte));
    return true;
  }
  // Stores a run of plain bytes (no blank at the cut, no quotation mark) that fits in the room.
  void append_run(const std::uint8_t* run, std::size_t length) {
    const void* blank = ::memrchr(run, ' ', length);
    pending_ =
        blank ? static_cast<std::size_t>(run + length - static_cast<const std::uint8_t*>(blank) - 1)
              : pending_ + length;
    slot_->append(reinterpret_cast<const char*>(run), length);
  }
  // How many characters the current field can still take before it must break.
  std::size_t room() const { return FieldTable::max_field_length - slot_->size(); }

  // An opening quotation mark: the pending word starts afresh.
  void forget_word() { pending_ = 0; }
  void note_doubled_marks() { table_->classic.doubled_marks = true; }
  void note_mark_dropped() { table_->classic.marks_dropped = true; }
  // The current field is bare.
  void note_bare() {
    if (field_ < FieldTable::slot_count)
      table_->classic.bare[static_cast<std::size_t>(field_)] = true;
  }
  // Applies the text clean-up to the current field, noting a control character that cuts text
  // off (FieldTable::ClassicLosses::control_cut_field).
  void clean_field();
  // Whether the pending word (the text since the field's last blank) cleans to nothing.
  bool pending_word_is_empty() const;
  int field() const { return field_; }
  bool field_is_empty() const { return slot_->empty(); }

  // Sets the last field index and ends each slot at a NUL byte that a bare field carried in.
  void finish();

 private:
  // Cuts the full field at the blank before the pending word and starts the next field with
  // that word. False when that would make a seventeenth field.
  bool break_full_field();
  void note_cut(std::string_view text);

  FieldTable* table_ = nullptr;
  int field_ = 0;
  std::string* slot_ = nullptr;
  std::size_t pending_ = 0;  // the pending word: the last `pending_` bytes of the current field
  std::string sixteenth_field_;
  std::string carried_word_;
};

}  // namespace ventax::delimited
