#include "shell/export_entry.h"

#include <iostream>

#include "commands/export_command.h"
#include "program/program_exit.h"

namespace ventax::shell {

namespace {

// The layout switches and the screens of an export, from the run's options and face.
commands::ExportScreens prepare(App& app, commands::ExportOptions& options) {
  options.switches = {.bare_order_numbers = app.options.bare_order_numbers != 0,
                      .bare_prices = app.options.bare_prices != 0,
                      .bare_empty_fields = app.options.bare_empty_fields != 0,
                      .one_description_field = app.options.one_description_field != 0};
  commands::ExportScreens export_screens;
  if (app.face.windows()) {
    export_screens.display = &app.display;
    // The progress window opens in the colours of the moment; the expander then turns to the
    // main colours, which the layout list uses.
    export_screens.progress_attr = static_cast<screen::Attr>(screen_attribute(app.colours));
    apply_color_set(app.colours, app.settings, ColorSet::main);
    export_screens.list_attr = static_cast<screen::Attr>(screen_attribute(app.colours));
    export_screens.list_options = list_options(app);
  }
  return export_screens;
}

}  // namespace

void export_catalog(App& app, const std::string& name, commands::ExportOptions options) {
  const commands::ExportScreens export_screens = prepare(app, options);
  program::end_with(commands::export_catalog(app.file_system, app.console, name, options,
                                             export_screens, std::cin, std::cerr, app.face));
}

void export_catalogs(App& app, const std::vector<std::string>& names,
                     commands::ExportOptions options) {
  const commands::ExportScreens export_screens = prepare(app, options);
  program::end_with(commands::export_catalogs(app.file_system, app.console, names, options,
                                              export_screens, std::cin, std::cerr, app.face));
}

}  // namespace ventax::shell
