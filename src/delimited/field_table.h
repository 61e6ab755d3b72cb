// The field table that the record readers fill: one record of a delimited file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "catalog/catalog_limits.h"

namespace ventax::delimited {

// Fields 0 to 14 of a record. Slots past the record's last field are empty.
//
// The classic reader keeps each field to 77 characters; last_field_index is the number of
// fields less one (0 to 15: a sixteenth field is counted but has no slot). The standard reader
// keeps up to kept_length characters, marks longer fields, and counts every field.
struct FieldTable {
  static constexpr int slot_count = catalog::record_field_count;
  static constexpr std::size_t max_field_length = catalog::classic_field_length;
  static constexpr std::size_t kept_length = 1024;

  std::array<std::string, slot_count> fields;
  int last_field_index = 0;

  // What the classic reader did to the record that a standard reader would not.
  struct ClassicLosses {
    bool text_split = false;              // a text over 77 characters went on in the next field
    bool sixteenth_field = false;         // the sixteenth field held text, which has no slot
    bool doubled_marks = false;           // doubled quotation marks ("") were dropped
    bool marks_dropped = false;           // a quotation mark with text after it was dropped
    std::array<bool, slot_count> bare{};  // the field was bare (not quoted)
    // The first field (1-based; 0: none) whose text a control character ended with text after
    // it, and that character.
    int control_cut_field = 0;
    char control_cut_character = 0;
  } classic;

  // The standard reader: every field of the record, a slot that held more than kept_length
  // characters (it keeps the first ones), a field past the slots that held text, and a slot
  // that held a control character it could not keep.
  std::uint64_t field_count = 1;
  std::array<bool, slot_count> overlong{};
  std::array<bool, slot_count> control_character{};
  bool text_past_slots = false;
  // The first field (1-based; 0: none) in which a tab became a blank.
  int tab_field = 0;
};

}  // namespace ventax::delimited
