#include "shell/color_editor.h"

#include <string>

#include "screen/keys.h"

namespace ventax::shell {

const std::array<std::string_view, 16> color_names = {
    "Black        ", "Blue         ", "Green        ", "Cyan         ",
    "Red          ", "Magenta      ", "Brown        ", "White        ",
    "Gray         ", "Light Blue   ", "Bright Green ", "Light Cyan   ",
    "Bright Red   ", "Light Magenta", "Yellow       ", "Bright White ",
};

namespace {

constexpr int name_col = 35;
constexpr int bright = 8;  // the intensity word of a bright foreground

// The value a name position stores in a colour word: its brightness lives in the intensity word.
constexpr int color_value(int position) { return position % 8; }

// The intensity word of a foreground's colour set lies two words after it.
Setting intensity_of(Setting foreground) {
  return static_cast<Setting>(static_cast<std::size_t>(foreground) + 4);
}

struct Entry {
  const char* label;
  int row;
  Setting colour_word;
  bool foreground;
};

constexpr Entry entries[] = {
    {"1. Main Screen Foreground:", 2, Setting::main_foreground, true},
    {"2. Main Screen Background:", 3, Setting::main_background, false},
    {"3. Help Screen Foreground:", 4, Setting::help_foreground, true},
    {"4. Help Screen Background:", 5, Setting::help_background, false},
    {"5. Hilighted Text Foreground:", 6, Setting::highlight_foreground, true},
    {"6. Hilighted Text Background:", 7, Setting::highlight_background, false},
};

}  // namespace

EntryEnd edit_color_entry(App& app, int row, Setting colour_word, bool foreground) {
  SettingsRecord& settings = app.settings;
  const screen::Window& window = app.main_window;
  const int positions = foreground ? 16 : 8;
  // The position of the stored colour (0-7; any other word by its low three bits), moved to the
  // bright names when its set's intensity word is exactly 8.
  int position = settings.get(colour_word) & 7;
  if (foreground && settings.get(intensity_of(colour_word)) == bright) position += bright;

  // A foreground's intensity word follows the name shown at once.
  auto move_to = [&](int next) {
    position = next;
    if (foreground) settings.set(intensity_of(colour_word), position >= bright ? bright : 0);
  };

  for (;;) {
    app.main_window.write(row, name_col, color_names[position]);
    const screen::Input input = app.display.read_input();
    screen::Key key = input.key;
    if (input.mouse) {
      // The wheel steps through the names like the arrows but stops at the first and the last;
      // a press on the entry's row accepts it as Enter does, a press anywhere else does nothing.
      switch (input.mouse->action) {
        case screen::MouseEvent::Action::wheel_up:
          if (position > 0) move_to(position - 1);
          continue;
        case screen::MouseEvent::Action::wheel_down:
          if (position < positions - 1) move_to(position + 1);
          continue;
        case screen::MouseEvent::Action::press: {
          const int inside_row = input.mouse->row - window.screen_row();
          const int inside_col = input.mouse->col - window.screen_col();
          if (inside_row != row || inside_col < 0 || inside_col >= window.width()) continue;
          key = screen::keys::enter;
          break;
        }
      }
    }
    if (key == screen::keys::right || key == screen::keys::left) {
      move_to((position + (key == screen::keys::right ? 1 : positions - 1)) % positions);
      continue;
    }
    switch (screen::char_code(key)) {
      case screen::chars::enter:
        settings.set(colour_word, static_cast<std::int16_t>(color_value(position)));
        return EntryEnd::accepted;
      case screen::chars::esc:
        // Later windows take the record's main colours as they now stand.
        app.window_attribute = main_attribute(settings);
        app.main_window.set_text_attr(static_cast<screen::Attr>(app.window_attribute));
        return EntryEnd::abandoned;
      case '^': return EntryEnd::skipped;
      default: break;  // every other key, extended ones included, does nothing
    }
  }
}

void edit_colors(App& app) {
  screen::Window& window = app.main_window;
  window.clear();
  std::string keys_line =
      "                       %c and %c To Change, %c%c to Accept                       ";
  for (char c : {'\x1A', '\x1B', '\x1B', '\xD9'}) keys_line.replace(keys_line.find("%c"), 2, 1, c);
  window.write(19, 0, keys_line);

  for (const Entry& entry : entries) {
    window.write(entry.row, 1, entry.label);
    if (edit_color_entry(app, entry.row, entry.colour_word, entry.foreground) ==
        EntryEnd::abandoned) {
      window.clear();
      return;
    }
  }
  store_settings(app);
  apply_color_set(app.colours, app.settings, ColorSet::main);
  window.set_text_attr(static_cast<screen::Attr>(screen_attribute(app.colours)));
}

}  // namespace ventax::shell
