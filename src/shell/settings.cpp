/*
 * Keeps the 724-byte settings record as raw bytes, read and written as little-endian words through
 * get and set, with the help-bar text as a NUL-ended field inside it. load_settings fills the
 * record from the file or falls back to the defaults. save_settings_changes rereads the file under
 * the caller's lock, merges this run's changes into it with merge_settings, writes it with
 * save_settings, and leaves both records holding the result. apply_color_set and screen_attribute
 * turn the colour words into a display attribute.
 */
#include "shell/settings.h"

#include <algorithm>
#include <utility>

#include "commands/output_target.h"
#include "files/find_file.h"
#include "program/interrupt.h"
#include "program/program_exit.h"

namespace ventax::shell {

std::int16_t SettingsRecord::get(Setting field) const {
  auto offset = static_cast<std::size_t>(field);
  // The word is built low byte first, so bytes 0x07, 0x00 give 7. A high byte of 0xFF gives a
  // negative value after the cast.
  return static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

void SettingsRecord::set(Setting field, std::int16_t value) {
  auto offset = static_cast<std::size_t>(field);
  auto word = static_cast<std::uint16_t>(value);
  // The word is split low byte first, so get returns what set stored. -1 is stored as 0xFF 0xFF.
  bytes[offset] = static_cast<std::uint8_t>(word & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>(word >> 8);
}

std::string SettingsRecord::help_bar_text() const {
  const auto* start = bytes.data() + help_bar_offset;
  // Reading stops at the first NUL or after 74 bytes, so a field with no NUL still yields at most
  // 74 characters.
  const auto* end = std::find(start, start + help_bar_capacity, 0);
  return std::string(start, end);
}

void SettingsRecord::set_help_bar_text(std::string_view text) {
  auto* start = bytes.data() + help_bar_offset;
  // All 75 bytes are zeroed first, so a shorter text leaves no tail of the old one. A text over 74
  // characters is cut at 74, and the last byte stays 0.
  std::fill(start, start + help_bar_capacity + 1, 0);
  std::copy_n(text.begin(), std::min(text.size(), help_bar_capacity), start);
}

SettingsRecord default_settings() {
  SettingsRecord record;
  const std::pair<Setting, std::int16_t> words[] = {
      {Setting::main_foreground, 7},      {Setting::main_background, 1},
      {Setting::main_intensity, 0},       {Setting::help_foreground, 0},
      {Setting::help_background, 3},      {Setting::help_intensity, 0},
      {Setting::highlight_foreground, 6}, {Setting::highlight_background, 0},
      {Setting::highlight_intensity, 8},  {Setting::address_style, 1},
      {Setting::help_bar_on, 0},          {Setting::tax_all_states, 0},
      {Setting::tax_shipping, 0},         {Setting::currency_char, '$'},
      {Setting::date_order, 1},           {Setting::month_style, 1},
      {Setting::date_separator, '/'},
  };
  // Every byte not listed stays zero, the reserved words and the help-bar field included, so the
  // help bar starts empty.
  for (auto [field, value] : words) record.set(field, value);
  return record;
}

SettingsLoad load_settings(files::FileSystem& file_system, SettingsRecord& record,
                           program::Console& console) {
  // An existing file is used under whatever case it has; otherwise the lowercase name is used.
  const std::string name = files::existing_name_ignore_case(file_system, settings_file_name)
                               .value_or(settings_file_name);
  files::WholeFile whole = files::read_file(file_system, name, settings_size);
  if (whole.status.missing()) {
    console << "\nCan't find VENTREL files.  \nVENTREL.INI is looked for in the current directory; "
               "the defaults are used.\n";
    record = default_settings();
    return SettingsLoad::missing;
  }
  if (!whole.status.ok()) {
    console << files::cant_read(name, whole.status) << "\n";
    record = default_settings();
    return SettingsLoad::unreadable;
  }
  // A file shorter than 724 bytes overwrites only the record's leading bytes; the rest keeps what
  // the record held before.
  std::copy(whole.bytes.begin(), whole.bytes.end(), record.bytes.begin());
  return SettingsLoad::loaded;
}

void save_settings(files::FileSystem& file_system, const SettingsRecord& record) {
  std::string name = files::existing_name_ignore_case(file_system, settings_file_name)
                         .value_or(settings_file_name);
  files::StartedFile file = file_system.start_replacing(name);
  // A file that can't be started or committed ends the program with the settings-file status, so
  // this never returns on failure.
  if (!file.file) program::error_exit(program::ExitStatus::settings_file);
  file.file->write(record.bytes);
  if (!file.file->commit().ok()) program::error_exit(program::ExitStatus::settings_file);
}

SettingsRecord merge_settings(const SettingsRecord& base, const SettingsRecord& mine,
                              const SettingsRecord& theirs) {
  // The merge starts from theirs, so any byte this run left as in base keeps the other run's
  // value. Example: base main_foreground 7, theirs 2, mine 7 gives 2; mine 4 gives 4.
  SettingsRecord merged = theirs;
  auto take_changed = [&](std::size_t begin, std::size_t end) {
    if (!std::equal(mine.bytes.begin() + begin, mine.bytes.begin() + end,
                    base.bytes.begin() + begin)) {
      std::copy(mine.bytes.begin() + begin, mine.bytes.begin() + end, merged.bytes.begin() + begin);
    }
  };
  // Below the help bar the record is compared two bytes at a time. Each word is then taken whole
  // from one side, never half from each.
  for (std::size_t offset = 0; offset < help_bar_offset; offset += 2)
    take_changed(offset, offset + 2);
  const std::size_t help_bar_end = help_bar_offset + help_bar_capacity + 1;
  // The 75-byte help-bar field is one unit. If this run changed it at all, its whole text replaces
  // theirs, so two texts are never mixed.
  take_changed(help_bar_offset, help_bar_end);
  // Bytes 639 to 723 follow the field and hold no known words, so they are merged one byte at a
  // time.
  for (std::size_t offset = help_bar_end; offset < settings_size; ++offset)
    take_changed(offset, offset + 1);
  return merged;
}

void lock_settings_file(files::DirectoryLock& lock, program::Console& console) {
  if (files::Status locked = commands::lock_shared_file(lock, settings_file_name, console);
      !locked.ok()) {
    // When the lock wait was stopped, check_interrupt gets to act on the interrupt before the
    // failure line is printed.
    if (locked.code() == files::Status::Code::stopped) program::check_interrupt();
    console << locked.message() << "\n";
    program::error_exit(program::ExitStatus::settings_file);
  }
}

bool save_settings_changes(files::FileSystem& file_system, program::Console& console,
                           SettingsRecord& record, SettingsRecord& as_read,
                           const files::DirectoryLock& /*lock: held by the caller*/) {
  const std::string name = files::existing_name_ignore_case(file_system, settings_file_name)
                               .value_or(settings_file_name);
  // The refusal is checked before the file is read or written, so a refused target is left
  // untouched.
  if (const std::optional<std::string> refusal =
          commands::output_refusal(file_system, name, commands::OutputKind::settings, {})) {
    console << *refusal;
    program::error_exit(program::ExitStatus::settings_file);
  }
  files::WholeFile whole = files::read_file(file_system, name, settings_size);
  // theirs starts as as_read. With no file, base equals theirs, and the merge yields exactly
  // record.
  SettingsRecord theirs = as_read;
  if (whole.status.ok()) {
    std::copy(whole.bytes.begin(), whole.bytes.end(), theirs.bytes.begin());
  } else if (!whole.status.missing()) {
    program::error_exit(program::ExitStatus::settings_file);  // writing it would lose what it holds
  }
  record = merge_settings(as_read, record, theirs);
  save_settings(file_system, record);
  // as_read now holds what was written, so a later call merges only changes made after this one.
  as_read = record;
  return whole.status.missing();
}

void apply_color_set(ScreenColours& colours, const SettingsRecord& record, ColorSet set) {
  switch (set) {
    case ColorSet::main:
      colours = {record.get(Setting::main_foreground), record.get(Setting::main_background),
                 record.get(Setting::main_intensity)};
      break;
    case ColorSet::help:
      colours = {record.get(Setting::help_foreground), record.get(Setting::help_background),
                 record.get(Setting::help_intensity)};
      break;
    case ColorSet::highlight:
      colours = {record.get(Setting::highlight_foreground),
                 record.get(Setting::highlight_background),
                 record.get(Setting::highlight_intensity)};
      break;
    // The plain set ignores the record.
    case ColorSet::plain: colours = {7, 0, 0}; break;
  }
}

int main_attribute(const SettingsRecord& record) {
  ScreenColours colours;
  apply_color_set(colours, record, ColorSet::main);
  return screen_attribute(colours);
}

int screen_attribute(const ScreenColours& colours) {
  // Example: the default main colours 7 on 1 with intensity 0 give (1 << 4) | 7 = 0x17. The
  // highlight 6 on 0 with intensity 8 gives 0x0E. The mask drops bit 7, the blink bit.
  return ((colours.background << 4) | colours.foreground | colours.intensity) & 0x7F;
}

}  // namespace ventax::shell
