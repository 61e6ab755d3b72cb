#include "shell/date_format_list.h"

#include "shell/pick_list.h"

namespace ventax::shell {

void date_format_list(App& app) {
  app.window_attribute = 7;
  PickListDefinition formats = make_pick_list(
      {"1 1-15-1992", "2 January 15-1992", "3 15-1-1992", "4 15-January-1992"});
  app.pick_list_mode = 0;
  const int result = pick_list(app, pick_style_bordered, 1, 30, 20, 5, 7, 7, formats, 1);
  // Result k: day first for 3 and 4, the month's name for 2 and 4.
  if (result >= 1 && result <= 4) {
    app.settings.set(Setting::date_order, result <= 2 ? 1 : 2);
    app.settings.set(Setting::month_style, result % 2 == 1 ? 1 : 2);
  }
}

}  // namespace ventax::shell
