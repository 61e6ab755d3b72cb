// The settings record shared with the main program, and the screen colours derived from it.
//
// The record is exactly 724 bytes: 16-bit little-endian words and code page 437 text at fixed
// offsets, with no header. Reserved bytes are carried through unchanged.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/directory_lock.h"
#include "files/file_system.h"
#include "program/console.h"

namespace ventax::shell {

inline constexpr std::size_t settings_size = 724;
inline constexpr std::size_t help_bar_offset = 564;
inline constexpr std::size_t help_bar_capacity = 74;  // characters, then a NUL

// The byte offsets of the record's words.
enum class Setting : std::size_t {
  main_foreground = 0,
  main_background = 2,
  main_intensity = 4,
  help_foreground = 6,
  help_background = 8,
  help_intensity = 10,
  highlight_foreground = 12,
  highlight_background = 14,
  highlight_intensity = 16,
  address_style = 24,
  help_bar_on = 26,
  tax_all_states = 28,
  tax_shipping = 30,
  currency_char = 32,
  date_order = 36,
  month_style = 38,
  date_separator = 40,
};

struct SettingsRecord {
  std::array<std::uint8_t, settings_size> bytes{};

  std::int16_t get(Setting field) const;
  void set(Setting field, std::int16_t value);

  // The help-bar text up to its NUL (at most 74 characters).
  std::string help_bar_text() const;
  // Stores at most 74 characters and a NUL; the rest of the 75-byte field is zeroed.
  void set_help_bar_text(std::string_view text);
};

// The settings file's name: an existing file is found in any case, a new one gets this name.
inline constexpr const char* settings_file_name = "ventrel.ini";

// The record a run starts from when there is no settings file to read: main light grey on blue,
// help black on cyan, highlight yellow on black, US address, one state taxed on merchandise
// only, '$', the date as 1-15-1992 with '/', the help bar off and empty.
SettingsRecord default_settings();

enum class SettingsLoad {
  loaded,      // the file's bytes are in the record
  missing,     // there is no settings file; the record holds the defaults
  unreadable,  // the file exists but can't be read; the record holds the defaults
};

// Reads the settings file of the current directory (its name in any case) into the record:
// up to 724 bytes at the start, the rest left as it was. A missing file prints the "Can't find
// VENTREL files" message; one that exists but can't be read prints "Can't read NAME: reason"
// with its name as found. Neither ends the program.
SettingsLoad load_settings(files::FileSystem& file_system, SettingsRecord& record,
                           program::Console& console);

// Replaces the settings file with the record's 724 bytes (a new file written beside it, then
// renamed over it). When it can't be written, takes the error exit with code 4.
void save_settings(files::FileSystem& file_system, const SettingsRecord& record);

// `theirs` with the changes that lead from `base` to `mine`: each word, the help-bar text and
// each further byte that `mine` changed is taken from `mine`, everything else from `theirs`.
SettingsRecord merge_settings(const SettingsRecord& base, const SettingsRecord& mine,
                              const SettingsRecord& theirs);

// Takes `lock` on the current directory for the settings file, once for a run that saves, and
// before anything is said or written: "Waiting for another run to finish with ventrel.ini" while
// the user's other run holds it; error exit 4 after "Can't lock ventrel.ini: REASON" when it
// never comes.
void lock_settings_file(files::DirectoryLock& lock, program::Console& console);

// Writes what this run changed in the settings (the difference between `as_read`, the record as
// last read or written, and `record`) into the settings file as it is now, so that another run
// that changed other settings meanwhile keeps its change. The caller holds `lock`
// (lock_settings_file) from before this call to after it: the read and the rename happen under
// it, and it is not taken again here. Afterwards both records hold what was written. Error exit
// 4 when the file can't be read or written, and, after the failure line of
// commands/output_target.h, when the settings file leads to a menu file. Returns true when
// there was no settings file and this call created it.
bool save_settings_changes(files::FileSystem& file_system, program::Console& console,
                           SettingsRecord& record, SettingsRecord& as_read,
                           const files::DirectoryLock& lock);

// The colours windows are drawn in. Set 4 (light grey on black) until a set is applied.
struct ScreenColours {
  int foreground = 7;
  int background = 0;
  int intensity = 0;
};

enum class ColorSet { main = 1, help = 2, highlight = 3, plain = 4 };

// Main, help and highlighted colours are copied from the record; plain is light grey on black.
void apply_color_set(ScreenColours& colours, const SettingsRecord& record, ColorSet set);

// The attribute of the record's main colours: background << 4 | foreground | intensity,
// without the blink bit.
int main_attribute(const SettingsRecord& record);

// background << 4 | foreground | intensity, as an 8-bit attribute without the blink bit.
int screen_attribute(const ScreenColours& colours);

}  // namespace ventax::shell
