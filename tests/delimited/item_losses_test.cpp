/*
 * Tests ItemLosses, which lists what a delimited layout would lose of one item. A check gets
 * begin_item with the order number, title and price. Each description line then arrives in parts
 * closed by description_end. end_item gets the item's count of description lines and returns the
 * losses, which loss_words turns into text. The standard form and the layout switches decide what
 * counts as lost.
 */
#include "delimited/item_losses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ventax::delimited {
namespace {

// description_count goes to end_item apart from lines, so a case can claim more lines than it
// feeds, as "past the twelfth" does.
struct Item {
  std::string order_number, title, price;
  std::vector<std::string> lines;
  std::uint64_t description_count;
};

std::vector<std::string> losses(bool standard, const LayoutSwitches& switches, const Item& item) {
  ItemLosses check(standard, switches);
  check.begin_item(item.order_number, item.title, item.price);
  for (const std::string& line : item.lines) {
    // In two parts, as long lines come.
    const std::size_t half = line.size() / 2;
    // An empty line sends no part, only description_end, and a one-character line sends its one
    // part as the second half.
    if (half > 0) check.description_part(std::string_view(line).substr(0, half));
    if (line.size() > half) check.description_part(std::string_view(line).substr(half));
    check.description_end();
  }
  std::vector<std::string> words;
  for (const Loss& loss : check.end_item(item.description_count)) words.push_back(loss_words(loss));
  return words;
}

// The edges of what the layouts carry: 77 characters fit a field and 78 do not (with -a each
// line brings its blank), commas only matter unquoted, empty lines only before text.
TEST(ItemLosses, EdgesOfWhatTheLayoutsCarry) {
  // quoted is the default layout. bare leaves order numbers and prices unquoted, so commas there
  // are lost. one_field writes all lines as one description.
  const LayoutSwitches quoted{}, bare{.bare_order_numbers = true, .bare_prices = true};
  const LayoutSwitches one_field{.one_description_field = true};
  using Losses = std::vector<std::string>;
  struct Case {
    const char* name;
    LayoutSwitches switches;
    Item item;
    Losses expected;
  };
  // l77 is the longest title or line a field takes. Under one_field each line adds a blank, so l76
  // is the longest line there.
  const std::string l77(77, 'x'), l76(76, 'x');
  const Case cases[] = {
      {"commas quoted", quoted, {"A,1", "T, t", "1,249", {"a, b"}, 1}, {}},
      {"commas bare",
       bare,
       {"A,1", "T", "1,249", {}, 0},
       {"the commas in the unquoted order number", "the commas in the unquoted price"}},
      {"a mark anywhere",
       bare,
       {"A\"1", "T", "9", {"", "say \"hi\""}, 2},
       {"the quotation marks in the order number", "the empty description line 1",
        "the quotation marks in description line 2"}},
      {"empty lines between texts",
       quoted,
       {"A", "T", "9", {"a", "", "", "b", ""}, 5},
       {"the empty description line 2", "the empty description line 3"}},
      {"77 characters fit", quoted, {"A", l77, "9", {l77}, 1}, {}},
      {"78 do not",
       quoted,
       {"A", l77 + "y", "9", {l77 + "y"}, 1},
       {"the title beyond 77 characters", "description line 1 beyond 77 characters"}},
      {"blanks before text",
       quoted,
       {"A", "T", "9", {"  a", "b"}, 2},
       {"the leading blanks of description line 1"}},
      {"-a: one line and its blank fit in 77", one_field, {"A", "T", "9", {l76}, 1}, {}},
      {"-a: a line of 77 and its blank do not",
       one_field,
       {"A", "T", "9", {l77}, 1},
       {"the description beyond 77 characters"}},
      {"-a: empty lines after the text", one_field, {"A", "T", "9", {"a", "", ""}, 3}, {}},
      {"-a: an empty line before it",
       one_field,
       {"A", "T", "9", {"", "b"}, 2},
       {"the line breaks between description lines"}},
      {"-a: marks in a line",
       one_field,
       {"A", "T", "9", {"\"a\""}, 1},
       {"the quotation marks in the description"}},
      {"past the twelfth", quoted, {"A", "T", "9", {}, 14}, {"description lines 13 to 14"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(losses(false, c.switches, c.item), c.expected) << c.name;
  }
  // The standard form carries all of it but lines past the twelfth.
  EXPECT_EQ(losses(true, bare, {"A\"1,", "\"T\"", "1,249", {"  \"a\"", l77 + "y"}, 13}),
            Losses{"description line 13"});
}

}  // namespace
}  // namespace ventax::delimited
