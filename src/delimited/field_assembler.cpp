#include "delimited/field_assembler.h"

#include <algorithm>
#include <cstring>

#include "text/text.h"

namespace ventax::delimited {

namespace {

// The sixteenth field (index 15) is counted without a slot; a seventeenth is an error.
constexpr int last_field_allowed = FieldTable::slot_count;

// Whether the text clean-up would leave nothing of the text.
bool cleans_to_empty(std::string_view text) {
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte == ' ' || byte == '\r' || byte == '\n' || byte == '\f') continue;
    return byte < 32 || byte == 127;
  }
  return true;
}

}  // namespace

FieldAssembler::FieldAssembler() {
  sixteenth_field_.reserve(FieldTable::max_field_length + 1);
  carried_word_.reserve(FieldTable::max_field_length + 1);
}

void FieldAssembler::start(FieldTable& table) {
  for (std::string& slot : table.fields) slot.clear();
  sixteenth_field_.clear();
  table.last_field_index = 0;
  table.classic = {};
  table_ = &table;
  field_ = 0;
  slot_ = &table.fields[0];
  pending_ = 0;
}

bool FieldAssembler::next_field() {
  if (field_ == last_field_allowed) return false;
  ++field_;
  slot_ = field_ < FieldTable::slot_count ? &table_->fields[field_] : &sixteenth_field_;
  pending_ = 0;
  return true;
}

bool FieldAssembler::break_full_field() {
  std::size_t size = slot_->size();
  bool cut = pending_ > 0 && size > pending_ && (*slot_)[size - pending_ - 1] == ' ';
  if (cut) {
    carried_word_.assign(slot_->data() + size - pending_, pending_);
    slot_->resize(size - pending_ - 1);
  }
  text::clean_text(*slot_);
  table_->classic.text_split = true;
  if (!next_field()) return false;
  if (cut) slot_->assign(carried_word_);
  return true;
}

void FieldAssembler::clean_field() {
  note_cut(*slot_);
  text::clean_text(*slot_);
}

// A control character (other than CR, LF and form feed, which become blanks) with text after
// it: the clean-up ends the text there.
void FieldAssembler::note_cut(std::string_view text) {
  if (table_->classic.control_cut_field != 0 || field_ >= FieldTable::slot_count) return;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const auto byte = static_cast<unsigned char>(text[k]);
    if (byte == '\r' || byte == '\n' || byte == '\f' || (byte >= 32 && byte != 127)) continue;
    for (std::size_t after = k + 1; after < text.size(); ++after) {
      const auto c = static_cast<unsigned char>(text[after]);
      if (c > 32 && c != 127) {
        table_->classic.control_cut_field = field_ + 1;
        table_->classic.control_cut_character = static_cast<char>(byte);
        break;
      }
    }
    return;
  }
}

bool FieldAssembler::pending_word_is_empty() const {
  return cleans_to_empty(std::string_view(*slot_).substr(slot_->size() - pending_));
}

void FieldAssembler::finish() {
  table_->last_field_index = field_;
  if (field_ == FieldTable::slot_count && !sixteenth_field_.empty()) {
    text::clean_text(sixteenth_field_);
    table_->classic.sixteenth_field = !sixteenth_field_.empty();
  }
  // A slot is a text: it ends at a NUL byte that a bare field carried in.
  for (int f = 0; f <= std::min(field_, FieldTable::slot_count - 1); ++f) {
    std::string& slot = table_->fields[static_cast<std::size_t>(f)];
    std::size_t nul = slot.find('\0');
    if (nul == std::string::npos) continue;
    if (table_->classic.control_cut_field == 0 &&
        slot.find_first_not_of(' ', nul + 1) != std::string::npos) {
      table_->classic.control_cut_field = f + 1;
      table_->classic.control_cut_character = '\0';
    }
    slot.erase(nul);
  }
}

}  // namespace ventax::delimited
