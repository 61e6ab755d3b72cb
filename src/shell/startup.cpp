#include "shell/startup.h"

#include <exception>
#include <iostream>
#include <new>

#include "screen/curses_terminal.h"
#include "screen/display.h"
#include "screen/terminal.h"
#include "shell/app.h"
#include "shell/command_line.h"
#include "shell/error_exit.h"
#include "shell/interrupt.h"

namespace ventax::shell {

namespace {

// Gives the terminal back and prints the code's message: the user's screen is put back for
// every status but 1, which leaves the last picture visible.
int finish(App& app, const ProgramExit& exit) {
  if (exit.status == 1) {
    app.display.release();
  } else {
    app.display.shut_down();
  }
  if (exit.error_exit) {
    if (const char* message = error_message(exit.status)) app.console << message;
  }
  app.console.flush();
  return exit.status;
}

}  // namespace

int run_program(int argc, char** argv) {
  install_signal_handlers();
  screen::Display display(std::make_unique<screen::CursesTerminal>());
  App app{.console = std::cout, .display = display, .options = {}, .settings = {},
          .colours = {}, .main_window = {}, .menu_help = {}};
  try {
    apply_color_set(app.colours, app.settings, 4);
    load_settings(app.settings, app.display, app.console);
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    dispatch(app, read_arguments(app, arguments));
  } catch (const ProgramExit& exit) {
    return finish(app, exit);
  } catch (const screen::TerminalUnavailable& failure) {
    finish(app, ProgramExit{1, false});
    std::cerr << "VENTAX: " << failure.what() << "\n";
    return 1;
  } catch (const std::bad_alloc&) {
    return finish(app, ProgramExit{11, true});
  } catch (const std::exception& failure) {
    finish(app, ProgramExit{1, false});
    std::cerr << "VENTAX: " << failure.what() << "\n";
    return 1;
  }
}

}  // namespace ventax::shell
