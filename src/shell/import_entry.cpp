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
      .display = app.display,
      .attr = static_cast<screen::Attr>(screen_attribute(app.colours) & 0xFF),
      .main_window = [&app]() -> screen::Window& {
        setup_main_window(app);
        return app.main_window;
      },
      .compress =
          [&app, style](const std::string& text_name) {
            if (!style.script)
              commands::compress_catalog(app.file_system, app.console, text_name, 0);
            program::end_program(commands::compress_file(app.file_system, app.console, text_name, 0,
                                                         {.script = true, .quiet = style.quiet}));
          },
      .quiet = style.quiet,
      .progress_bar = style.script,
      .replace_only_with_force = style.script,
      .offer_standard_form = style.offer_standard_form,
      .long_form = style.script,
  };
  commands::run_import(context, name, headless, options);
}

}  // namespace ventax::shell
