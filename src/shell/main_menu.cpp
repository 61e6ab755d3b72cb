#include "shell/main_menu.h"

#include <array>
#include <string>

#include "compress/compress_command.h"
#include "screen/cp437.h"
#include "shell/color_editor.h"
#include "shell/error_exit.h"
#include "shell/main_window.h"
#include "shell/pending_commands.h"
#include "shell/pick_list.h"
#include "transfer/convert_v1.h"
#include "transfer/file_picker.h"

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
PickListDefinition menu_list() {
  return make_pick_list({"File Compression  ", "Export a file     ", "Import a file     ",
                         "Convert v1 to v2  ", "Set Colors        ", "Leave             "});
}

// Titles of the main window while a command runs, and the one put back after it.
std::string command_title(const char* command) {
  return screen::to_cp437(std::string("═════[ VENTRELLO-SHOWKIT ") + command + " ]═════");
}

enum Entry { compress = 1, export_file, import_file, convert, colors, leave };

// Shows the command's title on the main window and asks for its file; true with a name.
bool pick_for(App& app, const char* command, transfer::PickCommand pick, std::string& name) {
  app.main_window.set_title(command_title(command));
  return transfer::pick_file(app, name, pick) == 1;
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
  PickListDefinition menu = menu_list();
  std::string name;  // filled by the file picker
  for (;;) {
    app.window_attribute = screen_attribute(app.colours);
    const auto attr = static_cast<screen::Attr>(app.window_attribute);
    std::optional<screen::Window> help = app.display.open_window(
        {.row = 2, .col = 2, .width = 52, .height = 6, .text_attr = attr, .border_attr = attr});
    if (!help) end_program(1);
    app.menu_help = std::move(*help);

    app.pick_list_mode = 1;
    const int result = pick_list(app, pick_style_bordered, 2, 58, 18, 6, app.window_attribute,
                                 app.window_attribute, menu, 1);
    app.pick_list_mode = 0;
    app.menu_help.close();

    name.clear();
    switch (result) {
      case compress:
        if (pick_for(app, "Compress", transfer::PickCommand::compress, name)) {
          compress::compress_catalog(name, tab_width, app.display, app.console);
        }
        break;
      case export_file:
        if (pick_for(app, "Export", transfer::PickCommand::export_catalog, name)) {
          app.main_window.close();
          export_catalog(app, name);
        }
        break;
      case import_file:
        if (pick_for(app, "Import", transfer::PickCommand::import, name)) {
          app.main_window.clear();
          run_import(app, name);
        }
        break;
      case convert:
        if (pick_for(app, "Convert", transfer::PickCommand::convert, name)) {
          app.main_window.clear();
          transfer::convert_v1_text(name);
        }
        break;
      case colors:
        app.main_window.set_title(command_title("Colors"));
        edit_colors(app);
        error_exit(0);
      case leave:
        error_exit(0);
      default:
        break;
    }
    name.clear();
    app.main_window.set_title(command_title("Companion"));
    if (result == pick_escape) error_exit(0);
  }
}

}  // namespace ventax::shell
