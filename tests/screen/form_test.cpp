/*
 * Tests run_form, which edits a list of TextFields in turn and then waits for a key on a confirm
 * line on screen row 24. MarkForm builds a 78x23 window holding three two-cell fields that share
 * one help text, and runs them with a scripted key list. texts() collects each field's text after
 * the run. The checks read d.keys.waits() snapshots, one per key read, for cursor positions and
 * the confirm line.
 */
#include "screen/form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/screen_test_support.h"

namespace ventax::screen {
namespace {

using testing::cells_are;
using testing::ScriptedDisplay;
using testing::text_is;

// Three two-cell mark fields down column 1, as on a mapping screen.
struct MarkForm {
  // Fields at window rows 3 to 5, column 1 appear at screen rows 4 to 6, column 2 in the
  // snapshots.
  explicit MarkForm(std::initializer_list<Key> script) : d(script) {
    window = d.display.open_window({.row = 0, .col = 0, .width = 78, .height = 23});
    for (int i = 0; i < 3; ++i) {
      fields.push_back(TextField{.row = 3 + i,
                                 .col = 1,
                                 .width = 2,
                                 .help = "Choose N (umber), D (escription), P (rice), or 1-12"});
    }
  }
  // Returns the key that ended the form: Enter on the confirm line, or Esc.
  Key run() { return run_form(*window, fields); }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const TextField& f : fields) out.push_back(f.text);
    return out;
  }

  ScriptedDisplay d;
  std::optional<Window> window;
  std::vector<TextField> fields;
};

using Texts = std::vector<std::string>;

TEST(Form, ShowsAllFieldsEditsInTurnAndAcceptsWithEnterOnTheConfirmLine) {
  using namespace keys;
  // A letter then Enter in field 1, a letter then Tab in field 2, a letter then Down in field 3,
  // and Enter on the confirm line make seven keys and so seven waits.
  MarkForm form({0x314E, enter, 0x2064, tab, 0x1950, down, enter});
  Screen before = form.d.screen();
  EXPECT_EQ(form.run(), enter);
  EXPECT_EQ(form.texts(), (Texts{"N ", "d ", "P "}));

  const auto& waits = form.d.keys.waits();
  ASSERT_EQ(waits.size(), 7u);
  for (int row = 4; row <= 6; ++row) EXPECT_TRUE(text_is(waits[0], row, 2, "░░"));
  EXPECT_EQ(waits[0].cursor, (Cursor{4, 2, true}));
  EXPECT_EQ(waits[2].cursor, (Cursor{5, 2, true}));
  EXPECT_EQ(waits[4].cursor, (Cursor{6, 2, true}));
  // Only the first 46 columns of row 24 are replaced by the prompt; the row is restored when the
  // form returns.
  EXPECT_TRUE(
      cells_are(waits[6], 24, 0, "[Press ENTER to Accept, any other key to Edit]", help_line_attr));
  EXPECT_TRUE(text_is(waits[6], 24, 46, "══"));  // the rest of the row stays
  EXPECT_EQ(form.d.screen().row_text(24), before.row_text(24));
}

TEST(Form, UpAndShiftTabGoBackButNotBeforeTheFirstField) {
  using namespace keys;
  // Up on the first field stays there. Each later move starts on the field's first cell, so after
  // Shift-Tab the '3' overwrites the '1'. Field 3 is visited but left empty, so it comes back
  // padded as "  ".
  MarkForm form({up, 0x0231, down, 0x0332, shift_tab, 0x0433, tab, tab, enter, enter});
  EXPECT_EQ(form.run(), enter);
  // Each visit starts on the field's first cell: the 3 went over the 1.
  EXPECT_EQ(form.texts(), (Texts{"3 ", "2 ", "  "}));
}

TEST(Form, AnyOtherKeyOnTheConfirmLineEditsAgainFromTheFirstField) {
  using namespace keys;
  // Three Enters reach the confirm line. The next key there restarts at field 1 and is not typed,
  // so the following key makes "X ". waits()[4] is the first wait after the restart.
  MarkForm form({enter, enter, enter, 0x2D78, 0x2D58, enter, enter, enter, enter});
  EXPECT_EQ(form.run(), enter);
  EXPECT_EQ(form.texts(), (Texts{"X ", "  ", "  "}));
  EXPECT_EQ(form.d.keys.waits()[4].cursor, (Cursor{4, 2, true}));
}

TEST(Form, EscInAFieldOrOnTheConfirmLineCancels) {
  using namespace keys;
  MarkForm in_field({0x314E, enter, esc});
  EXPECT_EQ(in_field.run(), esc);
  // Esc stops at field 2, so field 3 keeps its unpadded empty text; the three waits are one per
  // key.
  EXPECT_EQ(in_field.texts(), (Texts{"N ", "  ", ""}));  // the third was never edited
  EXPECT_EQ(in_field.d.keys.waits().size(), 3u);

  MarkForm on_confirm({enter, enter, enter, esc});
  EXPECT_EQ(on_confirm.run(), esc);
  EXPECT_EQ(on_confirm.d.screen().row_text(24)[0], '\xC8');  // the confirm line is gone
}

TEST(Form, F1InAFieldShowsItsHelpAndTheFormGoesOn) {
  using namespace keys;
  // This Esc only closes the help and does not cancel; the four Enters then pass the three fields
  // and the confirm line.
  MarkForm form({f1, esc, enter, enter, enter, enter});
  EXPECT_EQ(form.run(), enter);
  EXPECT_TRUE(text_is(form.d.keys.waits()[1], 24, 0, "Choose N (umber)"));
}

}  // namespace
}  // namespace ventax::screen
