/*
 * Draws and runs the import's interactive screens on a screen::Display and its windows. The
 * mapping screen shows the first record's fields and reads a form of marks until parse_marks
 * accepts them. ItemEcho then writes each item on the next row of the main window, pausing every
 * 23 rows. PriceQuestion asks for a price when no field holds one, and keeps the last typed price
 * and whether to keep asking between calls. All yes/no answers go through ask_yes_no, and a window
 * that fails to open ends the program through program::error_exit.
 */
#include "commands/import_screens.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "catalog/price.h"
#include "catalog/source_text.h"
#include "commands/import_command.h"
#include "program/program_exit.h"
#include "screen/fields.h"
#include "screen/form.h"
#include "screen/shadow.h"
#include "text/text.h"

namespace ventax::commands {

namespace {

constexpr int window_rows = 23;  // inside height of the main window
// Index of the last field drawn, so at most fields 1 to 15 of the sample appear whatever its
// last_field_index.
constexpr int last_shown_field = 14;
constexpr std::string_view press_any_key = "[ --Press Any Key -- ]";
constexpr std::string_view price_question =
    "There is no price for this item.  Enter a price? [Yes] ";
constexpr std::string_view leave_all_question = "Leave ALL prices at 0.00? [Yes] ";

int length(std::string_view text) { return static_cast<int>(text.size()); }

// A field's text on one row: a line break of a standard CSV field shows as a blank.
std::string one_row(std::string_view text) {
  std::string row(text);
  std::replace(row.begin(), row.end(), '\n', ' ');
  return row;
}

// Writes the texts of the mapping screen for the sample record.
void draw_mapping_screen(screen::Window& window, const delimited::FieldTable& sample,
                         const delimited::FieldTable* names) {
  constexpr int name_width = 20;
  const int shown = std::min(sample.last_field_index, last_shown_field);
  window.write(2, 1, names ? "M  F   Name                  S" : "M  F   S");
  for (int field = 0; field <= shown; ++field) {
    char label[16];  // room for any int, though fields stop at 15
    std::snprintf(label, sizeof label, "F%2d:", field + 1);
    window.write(field + 3, 4, label);
    const std::size_t slot = static_cast<std::size_t>(field);
    // With a header row the sample moves right past the 20-cell name column: names start at column
    // 9, samples at 9 + 20 + 2 = 31.
    if (names) {
      window.write(field + 3, 9, one_row(names->fields[slot]).substr(0, name_width));
      window.write(field + 3, 9 + name_width + 2, one_row(sample.fields[slot]));
    } else {
      window.write(field + 3, 9, one_row(sample.fields[slot]));
    }
    // The two mark cells at column 1 are pre-filled with field_fill characters, the cells the form
    // of marks later edits.
    window.write(field + 3, 1, std::string(2, static_cast<char>(screen::field_fill)));
  }
  // The legend follows the last field's row: for last_field_index 3 the fields end on row 6 and
  // the legend takes rows 8 and 9.
  window.write(sample.last_field_index + 5, 5,
               "M=Mark (Use Codes Below)    F=Field Number   S=Sample From 1st Record");
  window.write(sample.last_field_index + 6, 11,
               "Codes:  <N>umber, <D>escription of Product, <P>rice, or 1-12");
}

}  // namespace

int ask_yes_no(screen::Display& display) {
  for (;;) {
    const screen::Key key = display.read_key();
    // Only the key's low byte is compared; 27 is Esc.
    switch (key & 0xFF) {
      case '\r':
      case 'y':
      case 'Y': return 1;
      case 27:
      case 'n':
      case 'N': return 0;
      case '^': return 94;
      default: break;
    }
  }
}

TitleAnswer ask_title(screen::Display& display, screen::Attr attr,
                      const std::function<void()>& open_main_window) {
  std::optional<screen::Window> window = display.open_window(
      {.row = 8, .col = 12, .width = 56, .height = 2, .text_attr = attr, .border_attr = attr});
  if (!window) program::error_exit(program::ExitStatus::failure);
  // The main window opens only after this window exists, and to_front then puts this window back
  // on top of it.
  open_main_window();
  window->to_front();
  screen::TextField title{
      .row = 0, .col = 0, .prompt = "Title for This Category:  ", .width = 30, .attr = attr};
  screen::TextField password{
      .row = 1, .col = 0, .prompt = "    Password (optional):  ", .width = 30, .attr = attr};
  screen::edit_field(*window, title);
  screen::edit_field(*window, password);
  // A refused entry is edited again under its hint until both can be stored.
  for (;;) {
    // Blanks are trimmed only on this copy for the length check; the returned password is the
    // field text as edited.
    std::string typed_password = password.text;
    text::trim_blanks(typed_password, text::trim_both);
    // The title is checked first, so a bad title is edited again before the password length is
    // looked at. The loop ends only when both pass.
    if (title.text.find('|') != std::string::npos) {
      window->set_bottom_text(title_bar_hint);
      screen::edit_field(*window, title);
    } else if (typed_password.size() > catalog::typed_password_limit) {
      window->set_bottom_text(password_length_hint);
      screen::edit_field(*window, password);
    } else {
      break;
    }
  }
  window->close();
  return {title.text, password.text};
}

namespace {

// The hint for marks the screen refuses: a mark on two fields is named with them.
std::string refused_marks_hint(const std::vector<std::string>& typed) {
  std::string list;
  for (std::size_t k = 0; k < typed.size(); ++k) {
    std::string mark = typed[k];
    text::trim_blanks(mark, text::trim_both);
    list += (k == 0 ? "" : ",") + mark;
  }
  // The marks are joined by commas and checked as --marks would check them. Only a problem
  // starting with the prefix and containing ", so one of them" is reused; anything else gets the
  // general marks_hint.
  const std::optional<std::string> problem = delimited::marks_option_problem(list);
  constexpr std::string_view prefix = "--marks: '";
  const std::size_t twice = problem ? problem->find(", so one of them") : std::string::npos;
  if (!problem || !problem->starts_with(prefix) || twice == std::string::npos) return marks_hint;
  // Keeps the text from the prefix's opening quote (index 9) up to just before ", so one of them",
  // then adds the rule.
  return problem->substr(prefix.size() - 1, twice - prefix.size() + 1) +
         ": each mark takes one field";
}

}  // namespace

MappedFields map_fields(screen::Window& main_window, const delimited::FieldTable& sample,
                        const delimited::FieldTable* names, screen::Attr attr) {
  const int shown = std::min(sample.last_field_index, last_shown_field);
  // A header row of the names the standard export writes fills the marks in; they can be changed.
  std::vector<std::string> filled;
  // The header's marks are the starting values on every pass, so a refused form comes back with
  // these rather than with what was typed.
  if (names != nullptr) filled = delimited::marks_from_header(*names).marks;
  for (;;) {
    draw_mapping_screen(main_window, sample, names);
    std::vector<screen::TextField> marks;
    for (int field = 0; field <= shown; ++field) {
      marks.push_back({.row = field + 3, .col = 1, .width = 2, .attr = attr, .help = marks_hint});
      if (const auto at = static_cast<std::size_t>(field); at < filled.size())
        marks.back().text = filled[at];
    }
    // Esc leaves the program with success status.
    if (screen::run_form(main_window, marks) == screen::keys::esc)
      program::error_exit(program::ExitStatus::success);
    std::vector<std::string> typed;
    for (const screen::TextField& mark : marks) typed.push_back(mark.text);
    // Only marks that parse_marks accepts against the sample's last_field_index end the loop.
    if (std::optional<delimited::FieldMap> map =
            delimited::parse_marks(typed, sample.last_field_index))
      return {*map, typed};
    main_window.set_bottom_text(refused_marks_hint(typed));
  }
}

int ItemEcho::next_row() {
  // row_ starts at -1, so the first call gives row 0. Reaching 23 shows the hint and waits for a
  // key, then covers the hint with char 205 repeated over its width, clears, and restarts at row
  // 0.
  if (++row_ == window_rows) {
    window_.set_bottom_text(press_any_key);
    window_.display()->read_key();
    window_.set_bottom_text(std::string(press_any_key.size(), static_cast<char>(205)));
    window_.clear();
    row_ = 0;
  }
  return row_;
}

void ItemEcho::show_heading(const delimited::FieldTable& record, const delimited::FieldMap& map) {
  if (map[delimited::order_number_entry]) {
    window_.write(
        row_, 0,
        one_row(record.fields[static_cast<std::size_t>(*map[delimited::order_number_entry])]));
  }
  if (map[delimited::description_entry]) {
    window_.write(
        row_, 10,
        one_row(record.fields[static_cast<std::size_t>(*map[delimited::description_entry])]));
  }
}

void ItemEcho::show_price(const delimited::FieldTable& record, const delimited::FieldMap& map,
                          std::optional<float> typed_price) {
  if (map[delimited::price_entry]) {
    window_.write(row_, 68,
                  one_row(record.fields[static_cast<std::size_t>(*map[delimited::price_entry])]));
  } else if (typed_price) {
    // The line end moves the cursor down, scrolling the window on its last row.
    window_.move_cursor(row_, 68);
    window_.print("%8.2f\r\n", static_cast<double>(*typed_price));
  } else {
    // "0.00" at column 72 ends at column 75, the same last cell as the 8-wide "%8.2f" written at
    // 68.
    window_.write(row_, 72, "0.00");
  }
}

void ItemEcho::pause() {
  window_.set_bottom_text(press_any_key);
  window_.display()->read_key();
}

std::vector<std::string> wrap_report_line(std::string_view line, std::size_t width) {
  constexpr std::string_view indent = "  ";
  std::vector<std::string> rows;
  std::string_view prefix;
  // For example, width 10 and "abc defgh ijk": the last blank within 10 cells is at index 9,
  // giving "abc defgh", and the rest fits as "  ijk".
  while (prefix.size() + line.size() > width) {
    const std::size_t room = width - prefix.size();
    std::size_t cut = line.rfind(' ', room);
    // With no blank, or a blank only at the row's start, the cut falls at the full room, so each
    // pass still shortens the line.
    if (cut == std::string_view::npos || cut == 0) cut = room;
    rows.push_back(std::string(prefix) + std::string(line.substr(0, cut)));
    line.remove_prefix(cut);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    prefix = indent;
  }
  // An empty line still yields one empty row, so it takes a row on the screen.
  if (!line.empty() || rows.empty()) rows.push_back(std::string(prefix) + std::string(line));
  return rows;
}

void show_report(screen::Window& main_window, const std::vector<std::string>& lines) {
  main_window.clear();
  int row = 0;
  for (const std::string& line : lines) {
    for (const std::string& part :
         wrap_report_line(line, static_cast<std::size_t>(main_window.width()))) {
      // A page is full when row reaches the window's height: the hint, a key, the border restored,
      // and a fresh page from row 0.
      if (row == main_window.height()) {
        main_window.set_bottom_text(press_any_key);
        main_window.display()->read_key();
        main_window.set_bottom_text(std::string(press_any_key.size(), static_cast<char>(205)));
        main_window.clear();
        row = 0;
      }
      main_window.write(row++, 0, part);
    }
  }
  // The last page waits for a key too, so even an empty report shows a blank window and a pause.
  main_window.set_bottom_text(press_any_key);
  main_window.display()->read_key();
}

std::optional<double> read_typed_price(std::string_view text) {
  // An empty or all-blank entry reads as 0, a price rather than a refusal.
  if (text.find_first_not_of(' ') == std::string_view::npos) return 0.0;
  const catalog::PriceReading reading = catalog::read_price(text);
  const catalog::PriceAmount& amount = reading.amount;
  // On top of what read_price reads, negative amounts, more than 9 whole digits and more than 2
  // decimals are refused; "12.3456" fails on its 4 decimals.
  if (!reading.is_number() || amount.negative || amount.whole.size() > 9 ||
      amount.fraction.size() > 2) {
    return std::nullopt;
  }
  return catalog::price_value(amount);
}

std::optional<float> PriceQuestion::ask(screen::Display& display, screen::Attr attr, int item_row) {
  std::optional<screen::ShadowedWindow> shadowed =
      screen::open_with_shadow(display, {.row = item_row < 11 ? 15 : 3,
                                         .col = 10,
                                         .width = 60,
                                         .height = 2,
                                         .text_attr = attr,
                                         .border_attr = attr});
  if (!shadowed) program::error_exit(program::ExitStatus::out_of_memory);
  screen::Window& window = shadowed->window;
  window.write(0, 0, price_question);
  std::optional<float> price;
  // Any non-zero answer counts as yes here, so '^' (94) leads to the price entry, while the second
  // question below needs exactly 1.
  if (ask_yes_no(display) != 0) {
    window.write(0, length(price_question), "Yes");
    screen::TextField entry{
        .row = 1, .col = 0, .prompt = "Price for this item: ", .width = 12, .attr = attr};
    for (;;) {
      if (screen::edit_field(window, entry) == screen::keys::esc) break;
      const std::optional<double> read = read_price(entry.text);
      // A reading outside 0 to highest_typed_price is refused like an unreadable one, and the loop
      // edits the same text again under price_hint.
      if (read && *read >= 0 && *read <= highest_typed_price) {
        last_typed = static_cast<float>(*read);
        break;
      }
      window.set_bottom_text(price_hint);
    }
    // After Esc this is the price typed for an earlier item (0 before any), so a yes always
    // returns a value; only a no returns nothing.
    price = last_typed;
  } else {
    window.write(0, length(price_question), "NO");
    window.write(1, 0, leave_all_question);
    if (ask_yes_no(display) == 1) {
      window.write(1, length(leave_all_question), "Yes");
      ask_again = false;
    } else {
      window.write(1, length(leave_all_question), "No");
    }
  }
  shadowed->close();
  return price;
}

bool ask_standard_form(screen::Display& display, screen::Attr attr, std::string_view signs) {
  std::optional<screen::ShadowedWindow> shadowed = screen::open_with_shadow(
      display,
      {.row = 10, .col = 6, .width = 66, .height = 3, .text_attr = attr, .border_attr = attr});
  if (!shadowed) program::error_exit(program::ExitStatus::out_of_memory);
  shadowed->window.write(0, 1, "This file looks like standard CSV:");
  shadowed->window.write(1, 1, signs);
  shadowed->window.write(2, 1, "Read it as standard CSV?  [Yes]");
  // Only 1 counts as yes, so '^' answers no here.
  const bool yes = ask_yes_no(display) == 1;
  shadowed->close();
  return yes;
}

bool ask_compress(screen::Display& display, screen::Attr attr) {
  std::optional<screen::ShadowedWindow> shadowed = screen::open_with_shadow(
      display,
      {.row = 11, .col = 25, .width = 28, .height = 1, .text_attr = attr, .border_attr = attr});
  if (!shadowed) program::error_exit(program::ExitStatus::out_of_memory);
  shadowed->window.write(0, 1, "Compress this file?  [Yes]");
  const bool yes = ask_yes_no(display) == 1;
  shadowed->close();
  return yes;
}

}  // namespace ventax::commands
