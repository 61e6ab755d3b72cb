/*
 * Gathers the import's inputs from the run's state into an ImportContext, then ends the program
 * with the command end that commands::run_import returns. The compress callback uses
 * compress_catalog outside the script face and compress_file within it, and passes the imported
 * name either way.
 */
#include "shell/import_entry.h"

#include <iostream>

#include "commands/compress_command.h"
#include "program/program_exit.h"
#include "shell/main_window.h"

namespace ventax::shell {

void run_import(App& app, const std::string& name,
                const std::optional<commands::HeadlessImport>& headless,
                const commands::ImportOptions& options, const ImportStyle& style) {
  const commands::ImportContext context{
      .file_system = app.file_system,
      .console = app.console,
      .errors = std::cerr,
      .face = app.face,
      .display = app.display,
      .attr = static_cast<screen::Attr>(screen_attribute(app.colours) & 0xFF),
      .main_window = [&app]() -> screen::Window& {
        // The main window is opened only when the import asks for it; if the menu left it open,
        // setup_main_window just reapplies the main colours and keeps it.
        setup_main_window(app);
        return app.main_window;
      },
      .compress = [&app, &name](const std::string& text_name) -> commands::CommandEnd {
        if (!app.face.is_script())
          return commands::compress_catalog(app.file_system, app.console, text_name, 0, {name});
        return program::plain_end(
            commands::compress_file(app.file_system, app.console, text_name, 0, app.face, {name}));
      },
      .offer_standard_form = style.offer_standard_form,
  };
  program::end_with(commands::run_import(context, name, headless, options));
}

}  // namespace ventax::shell
