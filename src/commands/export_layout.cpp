/*
 * Turns the export options into a form, lets the user change that form from the layout list, and
 * builds the record stream that writes it. pick_layout starts from form_asked and changes only
 * what the picked row decides; make_records then chooses JSON Lines first, then the standard form,
 * else a layout.
 */
#include "commands/export_layout.h"

#include <vector>

#include "text/cp437.h"
#include "text/utf8.h"

namespace ventax::commands {

namespace {

bool any_switch(const delimited::LayoutSwitches& s) {
  return s.bare_order_numbers || s.bare_prices || s.bare_empty_fields || s.one_description_field;
}

}  // namespace

ExportForm form_asked(const ExportOptions& options) {
  // --json sets standard_form too, since JSON Lines carries every text whole; workbook is left
  // false here.
  return {options.switches, options.standard || options.json, options.json};
}

bool layout_list_wanted(const ExportOptions& options) {
  // Only the four layout switches, --csv and --json are looked at; any of them on means the
  // command line chose the form.
  return !any_switch(options.switches) && !options.standard && !options.json;
}

PickedLayout pick_layout(const ExportScreens& screens, const ExportOptions& options) {
  // The eight layout rows come first and the standard form's row last, so the standard row is the
  // final one.
  std::vector<std::string> rows(delimited::layout_rows.begin(), delimited::layout_rows.end());
  rows.emplace_back(standard_form_row);
  screen::PickListDefinition list = screen::make_pick_list(rows);
  screen::PickOptions list_options = screens.list_options;
  list_options.close_on_enter = true;
  list_options.bottom_text = layout_list_bottom_text;
  const screen::PickResult result =
      screen::pick_list(*screens.display,
                        {.row = 1,
                         .col = 7,
                         .width = static_cast<int>(delimited::layout_row_width),
                         .height = static_cast<int>(rows.size()),
                         .text_attr = screens.list_attr,
                         .border_attr = screens.list_attr},
                        list, list_options);
  PickedLayout picked{.form = form_asked(options)};
  if (result.outcome == screen::PickOutcome::quit) {
    picked.answer = LayoutAnswer::quit;
  } else if (result.chosen() == static_cast<int>(rows.size())) {
    picked.answer = LayoutAnswer::standard;
    picked.form.standard_form = true;
  } else {
    picked.form.switches = delimited::layout_switches(result.chosen());
    // The picked layout sets its own switches, but -a from the command line is kept over them.
    picked.form.switches.one_description_field = options.switches.one_description_field;
  }
  return picked;
}

ExportRecords make_records(files::ByteSink& sink, const ExportOptions& options,
                           const ExportForm& form, const std::optional<std::string>& label,
                           bool header_row) {
  ExportRecords made;
  if (form.json) {
    auto records = std::make_unique<delimited::JsonLinesRecords>(&sink);
    if (label) records->name_catalog(*label);
    records->prices_as_numbers(options.standard_options.price_number);
    made.json = records.get();
    made.stream = std::move(records);
  } else if (form.standard_form) {
    delimited::StandardOptions standard = options.standard_options;
    standard.one_description_field = form.switches.one_description_field;
    auto records = std::make_unique<delimited::StandardRecords>(&sink, standard);
    if (label) {
      // A UTF-8 label is turned into CP437 bytes; any other label is passed on as its bytes stand.
      records->name_catalog(text::is_utf8(*label) ? text::to_cp437(*label, text::Cp437Bytes::text)
                                                  : *label);
    }
    if (header_row) records->begin_file();
    made.standard = records.get();
    made.stream = std::move(records);
  } else {
    made.stream = std::make_unique<delimited::LayoutRecords>(&sink, form.switches);
  }
  return made;
}

}  // namespace ventax::commands
