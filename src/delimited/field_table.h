// The field table that the record reader fills: one record of a delimited file.
#pragma once

#include <array>
#include <string>

namespace ventax::delimited {

// Fields 0 to 14 of a record, each at most 77 characters. Slots past the record's last field
// are empty. last_field_index is the number of fields less one (0 to 15: a sixteenth field is
// counted but has no slot).
struct FieldTable {
  static constexpr int slot_count = 15;
  static constexpr std::size_t max_field_length = 77;

  std::array<std::string, slot_count> fields;
  int last_field_index = 0;
};

}  // namespace ventax::delimited
