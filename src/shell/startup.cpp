#include "shell/startup.h"

#include <exception>
#include <iostream>
#include <new>
#include <sstream>

#include "files/file_system.h"
#include "program/console.h"
#include "program/interrupt.h"
#include "program/locale.h"
#include "program/program_exit.h"
#include "screen/curses_terminal.h"
#include "screen/display.h"
#include "screen/terminal.h"
#include "shell/app.h"
#include "shell/command_line.h"
#include "shell/option_table.h"
#include "text/quote.h"

namespace ventax::shell {

void give_screen_back(screen::Display& display, int status) {
  if (program::screen_restored_at_end(status)) {
    display.shut_down();
  } else {
    display.release();
  }
}

namespace {

// Gives the terminal back by the one rule, then prints the code's message for an error exit.
int finish(App& app, const program::ProgramExit& exit) {
  give_screen_back(app.display, exit.status);
  if (exit.error_exit) {
    if (const char* message = program::error_message(exit.status)) app.console << message;
  }
  app.console.flush();
  return exit.status;
}

}  // namespace

namespace {

// Says a usage error on standard error, with the pointer to --help, and ends with status 1.
int refuse(App& app, const std::string& usage_error) {
  const int status = finish(app, program::plain_end(program::ExitStatus::failure));
  std::cerr << "VENTAX: " << text::escaped(usage_error)
            << "\nTry 'ventax --help' for more information.\n";
  return status;
}

// Reads the settings file and applies the settings flags. A quiet script form has no notes, the
// missing settings file's included; an unreadable one is still reported.
void read_settings(App& app) {
  apply_color_set(app.colours, app.settings, ColorSet::plain);
  std::ostringstream settings_message;
  program::Console settings_console(settings_message);
  app.settings_load = load_settings(app.file_system, app.settings, settings_console);
  const bool quiet = app.face.quiet();
  if (!settings_message.str().empty() && !(quiet && app.settings_load == SettingsLoad::missing)) {
    app.console << settings_message.str();
  }
  app.settings_as_read = app.settings;
  apply_ordered_flags(app);
}

}  // namespace

int run_program(int argc, char** argv) {
  // No message on standard error, whoever writes it, carries a control sequence to a terminal.
  program::EscapingStream escaped_errors(std::cerr);
  program::install_signal_handlers();
  program::adopt_user_locale();
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  // The command line is read once, before anything else: a line that can't be followed is
  // refused before the settings file is read, so that the refusal is all that is said. Reading
  // it only looks names up; no file is read.
  files::DiskFileSystem lookups;
  CommandLine line = read_command_line(lookups, arguments);
  screen::Display display(std::make_unique<screen::CursesTerminal>(line.options.use_mouse));
  // The face decides every stream of the run, the console's first; a refused line has the
  // original's.
  const OptionEntry& command = first_command(line.options);
  const commands::Face face =
      line.usage_error ? commands::Face::original(true) : command.speaks(line.options);
  program::Console console(face.console_stream());
  console.set_before_output([&display] { display.shut_down(); });
  // The screens show what was drawn before the program waits on the disk.
  files::DiskFileSystem disk([&display] { display.show_pending(); });
  App app(console, display, disk);
  app.options = std::move(line.options);
  app.face = face;
  if (line.usage_error) return refuse(app, *line.usage_error);
  try {
    // The commands that stand before the settings file have their output to themselves.
    if (!command.before_settings) read_settings(app);
    return finish(app, program::with_pending_signal(dispatch(app)));
  } catch (const program::ProgramExit& exit) {
    return finish(app, program::with_pending_signal(exit));
  } catch (const screen::TerminalUnavailable& failure) {
    const int status = finish(app, program::plain_end(program::ExitStatus::failure));
    std::cerr << "VENTAX: " << failure.what() << "\n";
    return status;
  } catch (const std::bad_alloc&) {
    return finish(app, program::error_end(program::ExitStatus::out_of_memory));
  } catch (const std::exception& failure) {
    const int status = finish(app, program::plain_end(program::ExitStatus::failure));
    std::cerr << "VENTAX: " << failure.what() << "\n";
    return status;
  }
}

}  // namespace ventax::shell
