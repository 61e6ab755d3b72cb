#include "delimited/record_reader.h"

#include <algorithm>
#include <cstring>

#include "text/text.h"

namespace ventax::delimited {

namespace {

constexpr std::size_t smallest_buffer = 16;
constexpr int last_field_allowed = 15;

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

RecordReader::RecordReader(files::InputFile& source, const InputEncoding& encoding,
                           std::size_t buffer_size)
    : source_(source),
      encoding_(encoding),
      utf8_(encoding.utf8),
      buffer_(std::max(buffer_size, smallest_buffer)) {
  for (int byte = 0; byte < 256; ++byte) {
    bool stops = byte == '"' || byte == '\n' || (utf8_ && byte >= 0x80);
    ends_quoted_run_[byte] = stops;
    ends_bare_run_[byte] = stops || byte == ',';
  }
  sixteenth_field_.reserve(FieldTable::max_field_length + 1);
  carried_word_.reserve(FieldTable::max_field_length + 1);
  rewind();
}

bool RecordReader::rewind() {
  holding_ = false;
  hold_lost_ = false;
  line_ = 1;
  next_ = end_ = 0;
  base_ = encoding_.bom_length;
  source_ended_ = false;
  seek_failed_ = false;
  if (!source_.seek(encoding_.bom_length)) {
    seek_failed_ = true;
    source_ended_ = true;
    return false;
  }
  return true;
}

bool RecordReader::fill(std::size_t wanted) {
  if (end_ - next_ >= wanted) return true;
  if (source_ended_) return false;
  std::size_t keep = next_;
  if (holding_ && !hold_lost_) {
    std::size_t hold_index = static_cast<std::size_t>(hold_ - base_);
    if (end_ - hold_index <= buffer_.size() / 2) {
      keep = hold_index;
    } else {
      hold_lost_ = true;
    }
  }
  std::size_t kept = end_ - keep;
  std::memmove(buffer_.data(), buffer_.data() + keep, kept);
  base_ += keep;
  next_ -= keep;
  end_ = kept;
  while (end_ - next_ < wanted) {
    std::size_t count = source_.read(std::span(buffer_).subspan(end_));
    if (count == 0) {
      source_ended_ = true;
      break;
    }
    end_ += count;
  }
  return end_ - next_ >= wanted;
}

int RecordReader::next_byte_slow() {
  if (next_ >= end_ && !fill(1)) return -1;
  std::uint8_t lead = buffer_[next_];
  if (lead < 0x80 || !utf8_) {
    ++next_;
    return lead;
  }
  // A character the first pass did not see (the file changed since) becomes '?' too.
  std::size_t length = utf8_sequence_length(lead);
  if (length == 0 || !fill(length)) {
    ++next_;
    return '?';
  }
  std::optional<char32_t> character = decode_utf8_sequence(&buffer_[next_], length);
  if (!character) {
    ++next_;
    return '?';
  }
  next_ += length;
  return cp437_kept_byte(*character).value_or('?');
}

void RecordReader::go_back_to(std::uint64_t offset) {
  if (!hold_lost_ && offset >= base_ && offset <= base_ + end_) {
    next_ = static_cast<std::size_t>(offset - base_);
    return;
  }
  next_ = end_ = 0;
  base_ = offset;
  source_ended_ = false;
  if (!source_.seek(offset)) {
    seek_failed_ = true;
    source_ended_ = true;
  }
}

RecordReader::AfterMark RecordReader::look_past_mark() {
  const std::uint64_t mark = position();
  holding_ = true;
  hold_lost_ = false;
  hold_ = mark;
  AfterMark after = AfterMark::dropped;
  int c = next_byte();  // this one is not looked at unless it is a comma or LF
  if (c == ',') {
    after = AfterMark::closes_field;
  } else if (c == '\n') {
    ++line_;
    after = AfterMark::ends_line;
  } else {
    do {
      c = next_byte();
    } while (c == ' ' || c == '\r' || c == '\t');
    if (c == ',') {
      after = AfterMark::closes_field;
    } else if (c == '\n') {
      ++line_;
      after = AfterMark::ends_line;
    }
  }
  if (after == AfterMark::dropped) go_back_to(mark);
  holding_ = false;
  hold_lost_ = false;
  return after;
}

void RecordReader::skip_rest_of_line() {
  for (;;) {
    int b = next_byte();
    if (b < 0) return;
    if (b == '\n') {
      ++line_;
      return;
    }
  }
}

ReadResult RecordReader::read(FieldTable& table) {
  for (std::string& slot : table.fields) slot.clear();
  sixteenth_field_.clear();
  table.last_field_index = 0;

  const std::uint64_t record_line = line_;
  int field = 0;
  std::string* slot = &table.fields[0];
  std::size_t pending = 0;  // the pending word: the last `pending` bytes of the current field
  bool field_open = false;
  bool bare_field = false;

  auto start_next_field = [&]() {
    if (field == last_field_allowed) return false;
    ++field;
    slot = field < FieldTable::slot_count ? &table.fields[field] : &sixteenth_field_;
    pending = 0;
    return true;
  };
  auto too_many_fields = [&]() {
    skip_rest_of_line();
    return ReadResult{ReadStatus::too_many_fields, record_line};
  };

  bool at_end = false;
  for (;;) {
    if (field_open && next_ < end_ && slot->size() < FieldTable::max_field_length) {
      // A run of bytes that are plain text in the open field is stored at once: the same as
      // storing them one by one below.
      const std::array<bool, 256>& ends_run = bare_field ? ends_bare_run_ : ends_quoted_run_;
      const std::uint8_t* run = &buffer_[next_];
      std::size_t most = std::min(end_ - next_, FieldTable::max_field_length - slot->size());
      std::size_t length = 0;
      while (length < most && !ends_run[run[length]]) ++length;
      if (length > 0) {
        const void* blank = ::memrchr(run, ' ', length);
        pending = blank ? static_cast<std::size_t>(run + length -
                                                   static_cast<const std::uint8_t*>(blank) - 1)
                        : pending + length;
        slot->append(reinterpret_cast<const char*>(run), length);
        next_ += length;
        continue;
      }
    }
    int b = next_byte();
    if (b == '\n') {
      ++line_;
      break;
    }
    if (b < 0) {
      at_end = true;
      break;
    }
    if (b == ',') {
      if (!field_open || bare_field) {
        field_open = bare_field = false;
        if (!start_next_field()) return too_many_fields();
        continue;
      }
    } else if (b == '"') {
      if (!field_open) {
        field_open = true;
        pending = 0;
      } else {
        AfterMark after = look_past_mark();
        if (after == AfterMark::closes_field) {
          text::clean_text(*slot);
          field_open = false;
          if (!start_next_field()) return too_many_fields();
          continue;
        }
        if (after == AfterMark::ends_line) {
          field_open = false;
          break;
        }
      }
    } else if (!field_open && !bare_field && b != '\r' && b != '\t' && b != ' ') {
      field_open = bare_field = true;
    }
    if (!field_open) continue;

    if (slot->size() >= FieldTable::max_field_length) {
      // Break the full field at the blank before the pending word; that word begins the next.
      std::size_t size = slot->size();
      bool cut = pending > 0 && size > pending && (*slot)[size - pending - 1] == ' ';
      if (cut) {
        carried_word_.assign(slot->data() + size - pending, pending);
        slot->resize(size - pending - 1);
      }
      text::clean_text(*slot);
      if (!start_next_field()) return too_many_fields();
      if (cut) slot->assign(carried_word_);
    } else if (b == ' ') {
      pending = 0;
    } else if (b != '"') {
      ++pending;
    }
    if (b != '"') slot->push_back(static_cast<char>(b));
  }

  // The end of the record.
  const bool pending_empty =
      cleans_to_empty(std::string_view(*slot).substr(slot->size() - pending));
  if (at_end) {
    if (source_.error() != 0 || seek_failed_) return {ReadStatus::input_failed, record_line};
    if (field == 0) {
      text::clean_text(table.fields[0]);
      if (table.fields[0].empty()) return {ReadStatus::end, record_line};
    }
  }
  text::clean_text(*slot);
  if (pending_empty) field_open = false;
  if (field_open && !bare_field) return {ReadStatus::unclosed_quotation, record_line};

  table.last_field_index = field;
  // A slot is a text: it ends at a NUL byte that a bare field carried in.
  for (int f = 0; f <= std::min(field, FieldTable::slot_count - 1); ++f) {
    std::size_t nul = table.fields[f].find('\0');
    if (nul != std::string::npos) table.fields[f].erase(nul);
  }
  return {ReadStatus::record, record_line};
}

program::ExitStatus exit_status(ReadStatus status) {
  switch (status) {
    case ReadStatus::too_many_fields: return program::ExitStatus::too_many_fields;
    case ReadStatus::unclosed_quotation:
    case ReadStatus::input_failed: return program::ExitStatus::database_error;
    case ReadStatus::record:
    case ReadStatus::end: break;
  }
  return program::ExitStatus::success;
}

std::string_view error_message(ReadStatus status) {
  switch (status) {
    case ReadStatus::too_many_fields: return too_many_fields_message;
    case ReadStatus::unclosed_quotation:
    case ReadStatus::input_failed: return database_error_message;
    case ReadStatus::record:
    case ReadStatus::end: break;
  }
  return {};
}

std::string error_location(std::uint64_t line, std::string_view file_name) {
  std::string text = "\nLine " + std::to_string(line) + " of ";
  text += file_name;
  text += ".\n";
  return text;
}

}  // namespace ventax::delimited
