/*
 * Shows the four date formats as a pick list and turns the chosen number into the two date
 * settings; quitting from the list ends the program with the success status.
 */
#include "shell/date_format_list.h"

#include "program/program_exit.h"
#include "screen/pick_list.h"

namespace ventax::shell {

void date_format_list(App& app) {
  app.window_attribute = 7;
  screen::PickListDefinition formats = screen::make_pick_list(
      {"1 1-15-1992", "2 January 15-1992", "3 15-1-1992", "4 15-January-1992"});
  const screen::PickResult picked = screen::pick_list(
      app.display, {.row = 1, .col = 30, .width = 20, .height = 5}, formats, list_options(app));
  if (picked.outcome == screen::PickOutcome::quit)
    program::error_exit(program::ExitStatus::success);
  const int result = picked.chosen();
  // Result k: day first for 3 and 4, the month's name for 2 and 4.
  if (result >= 1 && result <= 4) {
    // For example, picking 3 gives date_order 2 and month_style 1 (3 is odd), and picking 2 gives
    // 1 and 2.
    app.settings.set(Setting::date_order, result <= 2 ? 1 : 2);
    app.settings.set(Setting::month_style, result % 2 == 1 ? 1 : 2);
  }
}

}  // namespace ventax::shell
