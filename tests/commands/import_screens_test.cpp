#include "commands/import_screens.h"

#include <gtest/gtest.h>

#include "screen/keys.h"
#include "screen/screen_test_support.h"

#include <string>
#include <vector>

namespace ventax::commands {
namespace {

TEST(WrapReportLine, BreaksAtBlanksOrInsideAWordLongerThanARow) {
  struct Case {
    std::string line;
    std::vector<std::string> rows;
  } cases[] = {
      {"short", {"short"}},
      {"", {""}},
      {"one two three four", {"one two", "  three", "  four"}},
      {"abcdefghijkl mn", {"abcdefghij", "  kl mn"}},
      {"ab cdefghijklmnopq", {"ab", "  cdefghij", "  klmnopq"}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrap_report_line(c.line, 10), c.rows) << c.line;
}

// The offer to read a file as standard CSV: its three rows in the command's attribute, and
// yes only for Enter or y.
TEST(AskStandardForm, ShowsTheSignsAndTakesYesOrNo) {
  const screen::Attr attr = 0x1E;
  struct Case {
    screen::Key key;
    bool yes;
  } cases[] = {{screen::keys::enter, true}, {'y', true}, {'n', false}, {screen::keys::esc, false}};
  for (const Case& c : cases) {
    screen::testing::ScriptedDisplay d({c.key});
    EXPECT_EQ(ask_standard_form(d.display, attr, "a header row"), c.yes) << c.key;
    const screen::Screen& shown = d.keys.waits().back();
    EXPECT_TRUE(
        screen::testing::cells_are(shown, 11, 7, " This file looks like standard CSV: ", attr));
    EXPECT_TRUE(screen::testing::cells_are(shown, 12, 7, " a header row ", attr));
    EXPECT_TRUE(
        screen::testing::cells_are(shown, 13, 7, " Read it as standard CSV?  [Yes] ", attr));
    EXPECT_TRUE(screen::testing::text_is(shown, 10, 6, "╔═"));
  }
}

TEST(ReadTypedPrice, ReadsPricesAsPeopleWriteThemAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<double> price;
  } cases[] = {
      {"12.5", 12.5},
      {" 1249.95   ", 1249.95},
      {"7", 7.0},
      {"", 0.0},
      {"    ", 0.0},
      {"1,249.95", 1249.95},
      {"1.249,95", 1249.95},
      {"41,50", 41.5},
      {"1,249", {}},  // thousands or three decimals
      {".99", 0.99},
      {"$1,249.00", 1249.0},
      {"12.3456", {}},
      {"call us", {}},
      {".", {}},
      {"1 249", {}},
      {"1.5,0", {}},
      {"-3", {}},
      {"1234567890.5", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(read_typed_price(c.text), c.price) << c.text;
}

// A text the window can't read is refused with the hint and stays as typed: Esc then keeps the
// price typed last. A price written with a thousands separator is read whole.
TEST(PriceQuestion, RefusesWhatItCannotReadAndNeverCutsIt) {
  const screen::Attr attr = 0x07;
  screen::testing::ScriptedDisplay refused({'y'});
  refused.keys.type("call us");
  refused.keys.push({screen::keys::enter, screen::keys::esc});
  PriceQuestion question;
  question.last_typed = 3.5f;
  EXPECT_EQ(question.ask(refused.display, attr, 2), 3.5f);
  const screen::Screen& after = refused.keys.waits().back();
  EXPECT_TRUE(screen::testing::text_is(after, 17, 11, "Price for this item: call us"));
  bool hint_shown = false;
  for (int col = 0; col < 80 && !hint_shown; ++col) {
    hint_shown = screen::testing::text_is(after, 18, col, price_hint);
  }
  EXPECT_TRUE(hint_shown);

  screen::testing::ScriptedDisplay read({'y'});
  read.keys.type("1,249.95");
  read.keys.push(screen::keys::enter);
  PriceQuestion grouped;
  EXPECT_EQ(grouped.ask(read.display, attr, 2), 1249.95f);
}

}  // namespace
}  // namespace ventax::commands

namespace ventax::commands {
namespace {

// Whether some screen the keys waited on shows `text` on row `row`.
bool shown_on_row(const screen::testing::ScriptedDisplay& d, int row, const std::string& text) {
  for (const screen::Screen& shown : d.keys.waits()) {
    for (int col = 0; col + static_cast<int>(text.size()) <= 80; ++col)
      if (screen::testing::text_is(shown, row, col, text)) return true;
  }
  return false;
}

delimited::FieldTable fields_of(const std::vector<std::string>& texts) {
  delimited::FieldTable table;
  for (std::size_t k = 0; k < texts.size(); ++k) table.fields[k] = texts[k];
  table.last_field_index = static_cast<int>(texts.size()) - 1;
  table.field_count = texts.size();
  return table;
}

// A header row of the names the export writes fills the marks in: Enter takes them.
TEST(MapFields, FillsTheMarksOfARecognisedHeaderIn) {
  const delimited::FieldTable sample = fields_of({"A-1", "Lamp", "2.00"});
  const delimited::FieldTable names = fields_of({"price", "order_number", "title"});
  using screen::keys::enter;
  screen::testing::ScriptedDisplay d({enter, enter, enter, enter});
  auto window = d.display.open_window({.row = 0, .col = 0, .width = 78, .height = 23});
  const MappedFields mapped = map_fields(*window, sample, &names, 0x1E);
  EXPECT_EQ(mapped.map[delimited::price_entry], 0);
  EXPECT_EQ(mapped.map[delimited::order_number_entry], 1);
  EXPECT_EQ(mapped.map[delimited::description_entry], 2);
}

// A mark on two fields is refused with a hint that names it and both fields.
TEST(MapFields, NamesAMarkUsedTwice) {
  const delimited::FieldTable sample = fields_of({"A-1", "Lamp", "2.00"});
  using screen::keys::enter;
  screen::testing::ScriptedDisplay d(
      {'N', enter, 'N', enter, 'P', enter, enter, 'N', enter, 'D', enter, 'P', enter, enter});
  auto window = d.display.open_window({.row = 0, .col = 0, .width = 78, .height = 23});
  const MappedFields mapped = map_fields(*window, sample, nullptr, 0x1E);
  EXPECT_TRUE(shown_on_row(d, 24, "'N' marks fields 1 and 2: each mark takes one field"));
  EXPECT_EQ(mapped.map[delimited::description_entry], 1);
}

}  // namespace
}  // namespace ventax::commands
