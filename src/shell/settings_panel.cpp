/*
 * Shows the current settings by turning the record's address, tax, currency and date words into
 * fixed text rows, each naming the flag that sets it. The rows are written into a bordered window
 * drawn in the app's current colours. The panel then waits for one key and closes the window.
 */
#include "shell/settings_panel.h"

#include <string>

#include "program/program_exit.h"
#include "text/cp437.h"

namespace ventax::shell {

namespace {

// The rows of the panel, each text written from column 5 of the inside.
constexpr int text_col = 5;

// Puts the character in place of every "%c" of a pattern.
std::string fill_in(std::string pattern, char c) {
  // Each replacement removes the "%c" it found, so every search starts again from the beginning. A
  // pattern without "%c" comes back unchanged.
  for (std::size_t at; (at = pattern.find("%c")) != std::string::npos;) {
    pattern.replace(at, 2, 1, c);
  }
  return pattern;
}

std::string address_row(int style) {
  switch (style) {
    case 1: return "US Style Address                    -nu";
    case 2: return "Canadian/European Style Address     -ne";
    // A value outside the listed ones gives an empty string, so the panel shows a blank line on
    // that row.
    default: return {};
  }
}

std::string tax_states_row(int value) {
  switch (value) {
    case 0: return "Tax One State Only                  -so";
    case 1: return "Tax All States                      -sa";
    default: return {};
  }
}

std::string tax_shipping_row(int value) {
  switch (value) {
    case 1: return "Tax on Merchandise AND S&H          -mb";
    case 0: return "Tax on Merchandise Only             -mo";
    default: return {};
  }
}

std::string date_row(int order, int month_style, char separator) {
  const char* pattern = nullptr;
  // Order 1 puts the month first, order 2 the day first; month style 1 is numeric, style 2 the
  // month's name. Example: order 2, style 1 and separator '-' give "15-1-1992".
  if (order == 1 && month_style == 1) pattern = "Date Format:  1%c15%c1992             -df";
  if (order == 1 && month_style == 2) pattern = "Date Format:  January 15%c1992       -df";
  if (order == 2 && month_style == 1) pattern = "Date Format:  15%c1%c1992             -df";
  if (order == 2 && month_style == 2) pattern = "Date Format:  15%cJanuary%c1992       -df";
  return pattern == nullptr ? std::string() : fill_in(pattern, separator);
}

// Only the low byte counts: the word 0x0024 gives '$'.
char low_byte(std::int16_t word) { return static_cast<char>(word & 0xFF); }

}  // namespace

void show_settings_panel(App& app) {
  const SettingsRecord& settings = app.settings;
  // The panel is drawn in app.colours as they stand, not in the record's main colours.
  auto attr = static_cast<screen::Attr>(screen_attribute(app.colours));
  std::optional<screen::Window> panel = app.display.open_window(
      {.row = 2, .col = 2, .width = 74, .height = 10, .text_attr = attr, .border_attr = attr});
  // The panel fits the screen, so it can only fail for want of memory; the list then goes on.
  if (!panel) return;
  panel->set_title(text::to_cp437("═════[ VENTRELLO-SHOWKIT Current Settings ]═════"));
  panel->set_bottom_text("[  Press Any Key ]");

  char currency = low_byte(settings.get(Setting::currency_char));
  char separator = low_byte(settings.get(Setting::date_separator));
  const std::string rows[] = {
      address_row(settings.get(Setting::address_style)),
      tax_states_row(settings.get(Setting::tax_all_states)),
      tax_shipping_row(settings.get(Setting::tax_shipping)),
      fill_in("Currency Symbol: %c                  -*_", currency),
      date_row(settings.get(Setting::date_order), settings.get(Setting::month_style), separator),
      fill_in("Date Separater:  %c                  -ds[char]", separator),
  };
  // The rows go to inside rows 1 to 6 in the array's order; an empty string still takes its row.
  for (int row = 1; const std::string& text : rows) panel->write(row++, text_col, text);

  // Any other key only closes the panel, and the key is consumed rather than passed on.
  if (app.display.read_key() == screen::keys::alt_x)
    program::error_exit(program::ExitStatus::success);
  panel->close();
}

}  // namespace ventax::shell
