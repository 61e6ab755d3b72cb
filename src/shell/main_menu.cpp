#include "shell/main_menu.h"

#include <array>
#include <string>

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

struct ItemHelp {
  const char* title;
  std::array<const char*, 3> lines;  // rows 1 to 3; null for none
};

const ItemHelp item_help[] = {
    {"[ Compress ]",
     {"Compresses an ascii file created in a word processor",
      "or text editor, or imported by VENTAX into a file",
      "readable by VENTREL.  Same as -c flag."}},
    {"[ Export a file ]",
     {"Converts a compressed \"catalog file\" to an ascii ",
      "delimited file with an .ASC extension.", nullptr}},
    {"[ Import a file ]",
     {"Converts an ascii delimited file to an ascii text ",
      "file that you may compress using VENTREL's -c flag.", nullptr}},
    {"[ Convert ]",
     {"Converts an ascii text file formatted for Version",
      "1.0 or 1.1 to Version 2 format. You must then ",
      "call VENTAX with the -c option to compress it."}},
    {"[ Colors ]", {"Change the colors in VENTRELLO-SHOWKIT", nullptr, nullptr}},
    {"[ Leave ]", {"Return to DOS.", nullptr, nullptr}},
};

// The entries, padded to the list's width so that the highlight fills the row.
screen::PickListDefinition menu_list() {
  return screen::make_pick_list({"File Compression  ", "Export a file     ", "Import a file     ",
                                 "Convert v1 to v2  ", "Set Colors        ", "Leave             "});
}

// Titles of the main window while a command runs, and the one put back after it.
std::string command_title(const char* command) {
  return text::to_cp437(std::string("═════[ VENTRELLO-SHOWKIT ") + command + " ]═════");
}

enum Entry { compress = 1, export_file, import_file, convert, colors, leave };

// Shows the command's title on the main window and asks for its file.
std::optional<std::string> pick_for(App& app, const char* command, commands::PickCommand pick) {
  app.main_window.set_title(command_title(command));
  return commands::pick_file(app.display, app.file_system,
                             static_cast<screen::Attr>(app.window_attribute & 0xFF), pick);
}

}  // namespace

void show_item_help(App& app, int item) {
  if (item < 1 || item > 6 || !app.menu_help.is_open()) return;
  const ItemHelp& help = item_help[item - 1];
  app.menu_help.clear();
  app.menu_help.set_title(help.title);  // draws the top border plain first
  for (int line = 0; line < 3; ++line) {
    if (help.lines[line] != nullptr) app.menu_help.write(line + 1, 0, help.lines[line]);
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
    std::optional<screen::Window> help = app.display.open_window(
        {.row = 2, .col = 2, .width = 52, .height = 6, .text_attr = attr, .border_attr = attr});
    if (!help) program::end_program(program::ExitStatus::failure);
    app.menu_help = std::move(*help);

    const screen::PickResult result = screen::pick_list(
        app.display,
        {.row = 2, .col = 58, .width = 18, .height = 6, .text_attr = attr, .border_attr = attr},
        menu, options);
    app.menu_help.close();

    switch (result.chosen()) {
      case compress:
        if (auto name = pick_for(app, "Compress", commands::PickCommand::compress)) {
          commands::compress_catalog(app.file_system, app.console, *name, tab_width);
        }
        break;
      case export_file:
        if (auto name = pick_for(app, "Export", commands::PickCommand::export_catalog)) {
          app.main_window.close();
          export_catalog(app, *name, true);
        }
        break;
      case import_file:
        if (auto name = pick_for(app, "Import", commands::PickCommand::import)) {
          app.main_window.clear();
          run_import(app, *name, std::nullopt, {}, {.offer_standard_form = true});
        }
        break;
      case convert:
        if (auto name = pick_for(app, "Convert", commands::PickCommand::convert)) {
          commands::convert_in_window(app.file_system, app.main_window, *name);
        }
        break;
      case colors:
        app.main_window.set_title(command_title("Colors"));
        edit_colors(app);
        program::error_exit(program::ExitStatus::success);
      case leave: program::error_exit(program::ExitStatus::success);
      default: break;
    }
    app.main_window.set_title(command_title("Companion"));
    if (result.outcome == screen::PickOutcome::escape)
      program::error_exit(program::ExitStatus::success);
  }
}

}  // namespace ventax::shell
