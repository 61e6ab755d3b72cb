#include "shell/settings.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>

#include "files/atomic_file.h"
#include "files/find_file.h"
#include "screen/text_layer.h"
#include "shell/error_exit.h"

namespace ventax::shell {

std::int16_t SettingsRecord::get(Setting field) const {
  auto offset = static_cast<std::size_t>(field);
  return static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

void SettingsRecord::set(Setting field, std::int16_t value) {
  auto offset = static_cast<std::size_t>(field);
  auto word = static_cast<std::uint16_t>(value);
  bytes[offset] = static_cast<std::uint8_t>(word & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>(word >> 8);
}

std::string SettingsRecord::help_bar_text() const {
  const auto* start = bytes.data() + help_bar_offset;
  const auto* end = std::find(start, start + help_bar_capacity, 0);
  return std::string(start, end);
}

void SettingsRecord::set_help_bar_text(std::string_view text) {
  auto* start = bytes.data() + help_bar_offset;
  std::fill(start, start + help_bar_capacity + 1, 0);
  std::copy_n(text.begin(), std::min(text.size(), help_bar_capacity), start);
}

bool load_settings(SettingsRecord& record, screen::TextLayer& text_layer, std::ostream& console) {
  std::string name = files::existing_name_ignore_case("VENTREL.INI").value_or("VENTREL.INI");
  std::ifstream file(name, std::ios::binary);
  if (!file || !files::is_regular_file(name)) {
    text_layer.shut_down();
    console << "\nCan't find VENTREL files.  \nMake sure you have set the VENTREL environment variable.\n";
    return false;
  }
  file.read(reinterpret_cast<char*>(record.bytes.data()), settings_size);
  return true;
}

void save_settings(const SettingsRecord& record) {
  std::string name = files::existing_name_ignore_case(settings_file_name).value_or(settings_file_name);
  files::AtomicFile file;
  if (!file.open(name)) error_exit(4);
  file.write(record.bytes);
  if (!file.commit()) error_exit(4);
}

void apply_color_set(ScreenColours& colours, const SettingsRecord& record, int set) {
  switch (set) {
    case 1:
      colours = {record.get(Setting::main_foreground), record.get(Setting::main_background),
                 record.get(Setting::main_intensity)};
      break;
    case 2:
      colours = {record.get(Setting::help_foreground), record.get(Setting::help_background),
                 record.get(Setting::help_intensity)};
      break;
    case 3:
      colours = {record.get(Setting::highlight_foreground), record.get(Setting::highlight_background),
                 record.get(Setting::highlight_intensity)};
      break;
    case 4:
      colours = {7, 0, 0};
      break;
    default:
      break;
  }
}

int screen_attribute(const ScreenColours& colours) {
  return ((colours.background << 4) | colours.foreground | colours.intensity) & 0x7F;
}

}  // namespace ventax::shell
