/*
 * Runs the full-screen main menu: a pick list built from the entries table beside a help window
 * that show_item_help refills as the highlight moves. Each pass opens the help window in the
 * current attribute, runs the list, closes the help window and calls the chosen entry's action. An
 * action may end the program itself or return a MenuNext. A leave, Esc or quit ends the program
 * with the success status; any other result restores the Companion title and loops. The list's
 * width and height come from the entries table.
 */
#include "shell/main_menu.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "commands/compress_command.h"
#include "commands/convert_command.h"
#include "commands/file_picker.h"
#include "program/program_exit.h"
#include "screen/pick_list.h"
#include "shell/color_editor.h"
#include "shell/export_entry.h"
#include "shell/import_entry.h"
#include "shell/main_window.h"
#include "text/cp437.h"

namespace ventax::shell {

namespace {

// Titles of the main window while a command runs, and the one put back after it.
std::string command_title(const char* command) {
  // Five double lines on each side let a new title cover the last one fully. The box-drawing
  // characters are converted to code page 437 for the screen, so 'Compress' gives ═════[
  // VENTRELLO-SHOWKIT Compress ]═════.
  return text::to_cp437(std::string("═════[ VENTRELLO-SHOWKIT ") + command + " ]═════");
}

// Shows the command's title on the main window and asks for its file.
std::optional<std::string> pick_for(App& app, const char* command, commands::PickCommand pick) {
  app.main_window.set_title(command_title(command));
  return commands::pick_file(app.display, app.file_system,
                             static_cast<screen::Attr>(app.window_attribute & 0xFF), pick);
}

MenuNext compress(App& app, int tab_width) {
  // If no name is picked, the entry returns to the menu; a pick ends the program with
  // compress_catalog's result, using the tab width given to main_menu.
  if (auto name = pick_for(app, "Compress", commands::PickCommand::compress)) {
    program::end_with(commands::compress_catalog(app.file_system, app.console, *name, tab_width));
  }
  return MenuNext::menu;
}

MenuNext export_file(App& app, int) {
  if (auto name = pick_for(app, "Export", commands::PickCommand::export_catalog)) {
    // The main window is closed before export_catalog, which never returns.
    app.main_window.close();
    export_catalog(app, *name);
  }
  return MenuNext::menu;
}

MenuNext import_file(App& app, int) {
  if (auto name = pick_for(app, "Import", commands::PickCommand::import)) {
    // The window stays open but blank, so the import's main_window callback finds it open and
    // reuses it; only this path offers the standard form.
    app.main_window.clear();
    run_import(app, *name, std::nullopt, {}, {.offer_standard_form = true});
  }
  return MenuNext::menu;
}

MenuNext convert(App& app, int) {
  if (auto name = pick_for(app, "Convert", commands::PickCommand::convert)) {
    // A conversion that gives no command end comes back to the menu.
    if (auto end = commands::convert_in_window(app.file_system, app.main_window, *name))
      program::end_with(*end);
  }
  return MenuNext::menu;
}

MenuNext colors(App& app, int) {
  app.main_window.set_title(command_title("Colors"));
  edit_colors(app);
  // Returning leave ends the program once the colour editor is done.
  return MenuNext::leave;
}

MenuNext leave(App&, int) { return MenuNext::leave; }

// The menu, declared once (MenuEntry).
constexpr MenuEntry entries[] = {
    {"File Compression  ",
     "[ Compress ]",
     {"Compresses an ascii file created in a word processor",
      "or text editor, or imported by VENTAX into a file",
      "readable by VENTREL.  Same as -c flag."},
     compress},
    {"Export a file     ",
     "[ Export a file ]",
     {"Converts a compressed \"catalog file\" to an ascii ",
      "delimited file with an .ASC extension.", nullptr},
     export_file},
    {"Import a file     ",
     "[ Import a file ]",
     {"Converts an ascii delimited file to an ascii text ",
      "file that you may compress using VENTREL's -c flag.", nullptr},
     import_file},
    {"Convert v1 to v2  ",
     "[ Convert ]",
     {"Converts an ascii text file formatted for Version",
      "1.0 or 1.1 to Version 2 format. You must then ",
      "call VENTAX with the -c option to compress it."},
     convert},
    {"Set Colors        ",
     "[ Colors ]",
     {"Change the colors in VENTRELLO-SHOWKIT", nullptr, nullptr},
     colors},
    {"Leave             ", "[ Leave ]", {"Return to DOS.", nullptr, nullptr}, leave},
};
constexpr int entry_count = static_cast<int>(std::size(entries));

// The list is as wide as the longest label.
constexpr int list_width() {
  // Every label is padded to 18 characters, for example 'File Compression  ', so the list is 18
  // wide.
  std::size_t width = 0;
  for (const MenuEntry& entry : entries) {
    width = std::max(width, std::char_traits<char>::length(entry.label));
  }
  return static_cast<int>(width);
}

screen::PickListDefinition menu_list() {
  std::vector<std::string> labels;
  for (const MenuEntry& entry : entries) labels.emplace_back(entry.label);
  return screen::make_pick_list(labels);
}

}  // namespace

std::span<const MenuEntry> menu_entries() { return entries; }

screen::WindowLayout menu_list_layout() {
  return {.row = 2, .col = 58, .width = list_width(), .height = entry_count};
}

screen::WindowLayout menu_help_layout() { return {.row = 2, .col = 2, .width = 52, .height = 6}; }

void show_item_help(App& app, int item) {
  // item counts from 1, one more than the list's highlight index; out-of-range items and a closed
  // window change nothing.
  if (item < 1 || item > entry_count || !app.menu_help.is_open()) return;
  const MenuEntry& entry = entries[item - 1];
  app.menu_help.clear();
  app.menu_help.set_title(entry.help_title);  // draws the top border plain first
  // Rows start at 1, and a null line leaves its row blank after the clear; entry 5, for example,
  // fills row 1 only.
  for (int line = 0; line < 3; ++line) {
    if (entry.help_lines[line] != nullptr) app.menu_help.write(line + 1, 0, entry.help_lines[line]);
  }
}

void main_menu(App& app, int tab_width) {
  setup_main_window(app);
  show_splash(app);
  screen::PickListDefinition menu = menu_list();
  screen::PickOptions options = list_options(app);
  options.on_highlight = [&app](int item) { show_item_help(app, item + 1); };
  for (;;) {
    app.window_attribute = screen_attribute(app.colours);
    const auto attr = static_cast<screen::Attr>(app.window_attribute);
    screen::WindowLayout help_layout = menu_help_layout();
    help_layout.text_attr = help_layout.border_attr = attr;
    // The help window opens before the list so that highlight moves can fill it. It is reopened on
    // each pass in the attribute of the moment, and if it cannot open the program ends with status
    // 1 and no message.
    std::optional<screen::Window> help = app.display.open_window(help_layout);
    if (!help) program::end_program(program::ExitStatus::failure);
    app.menu_help = std::move(*help);

    screen::WindowLayout list_layout = menu_list_layout();
    list_layout.text_attr = list_layout.border_attr = attr;
    const screen::PickResult result = screen::pick_list(app.display, list_layout, menu, options);
    // It is closed before any action runs, so show_item_help does nothing during a command.
    app.menu_help.close();

    MenuNext next = MenuNext::menu;
    switch (result.outcome) {
      case screen::PickOutcome::chosen:
        // A value outside 1..entry_count keeps next at menu.
        if (result.value >= 1 && result.value <= entry_count) {
          next = entries[result.value - 1].action(app, tab_width);
        }
        break;
      case screen::PickOutcome::escape:
      case screen::PickOutcome::quit: next = MenuNext::leave; break;
      default: break;  // F1, Alt-P and the paging keys bring the menu back
    }
    // Leave, Colours, Esc and quit all end the program here with the success status.
    if (next == MenuNext::leave) program::error_exit(program::ExitStatus::success);
    // Any title set by pick_for is replaced before the menu draws again.
    app.main_window.set_title(command_title("Companion"));
  }
}

}  // namespace ventax::shell
