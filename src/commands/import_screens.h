// The import command's screens: the title window, the mapping screen, the item echo with its
// pauses, the price question and the compress question. Windows and entry fields open in the
// command's attribute; a window that can't open ends the program as each function says.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "delimited/field_table.h"
#include "delimited/marks.h"
#include "screen/display.h"

namespace ventax::commands {

// Waits for an answer key without echo: Enter, y or Y give 1; Esc, n or N give 0; '^' gives
// 94. Every other key, function and cursor keys included, is ignored.
int ask_yes_no(screen::Display& display);

struct TitleAnswer {
  std::string title;  // without outer blanks
  std::string password;
};

// The hints on the title window's bottom border for an entry it refuses: a '|' in the title
// (it would start the password) and a password longer than export can ever be given.
inline constexpr const char* title_bar_hint = "[ No '|' in a title: it starts the password ]";
inline constexpr const char* password_length_hint = "[ A password holds at most 20 characters ]";

// The window at row 8, column 12 (inside 56 x 2) with the entries "Title for This Category:  "
// and "    Password (optional):  ", 30 cells each; `open_main_window` is called once the
// window is open, and the window stays in front of it. The key that ends an entry does not
// matter. A title with a '|' or a password of more than 20 characters (outer blanks aside)
// brings its hint and that entry again. Error exit 1 when the window can't open.
TitleAnswer ask_title(screen::Display& display, screen::Attr attr,
                      const std::function<void()>& open_main_window);

struct MappedFields {
  delimited::FieldMap map;
  std::vector<std::string> marks;  // as typed, one per field shown
};

// The mapping screen on the main window: the header, the first record's fields 1 to 15 with
// their samples (beside the field names of a header row, when there is one), the two legend
// rows and a form of marks. Marks that are no codes bring the hint on the bottom border and the
// screen again with empty marks. Returns the field map of accepted marks; Esc ends the program
// with status 0. The mark cells are in `attr`.
MappedFields map_fields(screen::Window& main_window, const delimited::FieldTable& sample,
                        const delimited::FieldTable* names, screen::Attr attr);

// Clears the main window, shows the lines from its first row, and waits for a key. A line
// wider than the window goes on, indented, on the next rows (broken at a blank where it has
// one), so no line number is lost at the edge; a report longer than the window comes in pages.
void show_report(screen::Window& main_window, const std::vector<std::string>& lines);

// The rows of one report line in `width` cells: broken at the last blank that fits (or at the
// width, in a word longer than a row), each following row indented by two blanks.
std::vector<std::string> wrap_report_line(std::string_view line, std::size_t width);

// The item echo on the main window: each item on the next row; once 23 rows are filled, the
// "[ --Press Any Key -- ]" pause, and the window is cleared for the next row 0.
class ItemEcho {
 public:
  explicit ItemEcho(screen::Window& main_window) : window_(main_window) {}

  // Moves to the next row, pausing first when the window is full. Returns the row.
  int next_row();
  int row() const { return row_; }
  // Echoes the order number (column 0) and description title (column 10) of an item at the
  // current row, when they are mapped.
  void show_heading(const delimited::FieldTable& record, const delimited::FieldMap& map);
  // Echoes its price: the mapped field's text at column 68, a typed price as "%8.2f\r\n" at
  // column 68 (the line end scrolls the window on its last row), or "0.00" at column 72.
  void show_price(const delimited::FieldTable& record, const delimited::FieldMap& map,
                  std::optional<float> typed_price);
  // The pause after the last item.
  void pause();

 private:
  screen::Window& window_;
  int row_ = -1;
};

// Reads the text typed in the price window: the amount, or nothing when the text is no price
// it can read.
using PriceReader = std::function<std::optional<double>(std::string_view text)>;

// The window's reading: a price as people write it (catalog::read_price: "1,249.95",
// "1.249,95", "41,50" and ".99" are 1249.95, 1249.95, 41.50 and 0.99), with at most two
// decimals and nine digits before them; a text of blanks only is 0. Anything else ("call us",
// "12.3456", "-3", and "1,249", which may be 1249 or 1.249) is nothing, so the window refuses
// it rather than cut or guess it.
std::optional<double> read_typed_price(std::string_view text);

// The highest price the window takes: the heading line writes it as "%8.2f".
inline constexpr double highest_typed_price = 99999.99;

// The hint on the price window's bottom border for a text it can't read as a price.
inline constexpr const char* price_hint = "[ Not a price I can read: type it as 1249.95 ]";

// The price question for an item without a price field while asking is on. Returns the price
// typed for the item (Esc in the entry keeps the price typed last, 0 before any), or nothing
// for 0.00; "Leave ALL prices at 0.00?" answered yes turns ask_again off. The entry
// "Price for this item: " takes 12 cells of text, read by `read_price` when it ends: a text
// that is no price, or one over highest_typed_price, is refused with price_hint and edited
// again as typed; nothing is ever cut to fit. Error exit 11 when the window can't open.
struct PriceQuestion {
  bool ask_again = true;
  float last_typed = 0.0f;
  PriceReader read_price = read_typed_price;

  std::optional<float> ask(screen::Display& display, screen::Attr attr, int item_row);
};

// The offer to read a file with signs of standard CSV as such: "This file looks like standard
// CSV:", the signs (StandardFormSigns::described) and "Read it as standard CSV?  [Yes]" in a
// shadowed window at row 10, column 6 (inside 66 x 3); true only for yes (Enter, y). Error
// exit 11 when the window can't open.
bool ask_standard_form(screen::Display& display, screen::Attr attr, std::string_view signs);

// "Compress this file?  [Yes]" in a shadowed window; true only for yes (Enter, y).
bool ask_compress(screen::Display& display, screen::Attr attr);

}  // namespace ventax::commands
