/*
 * Drives show_settings_panel over a scripted display and checks what it draws and how it leaves.
 * One test sets the shown setting words to listed and unlisted values and compares every cell of
 * the framed panel, top border on row 2 to bottom border on row 13, with rows built by inside_row.
 * Another checks that any key restores the screen beneath, and the last that Alt-X ends the
 * program.
 */
#include "shell/settings_panel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "program/program_exit.h"
#include "shell/test_app.h"

namespace ventax::shell {
namespace {

using screen::Attr;
using screen::keys::alt_x;
using screen::testing::cells_are;
using testing::TestApp;

// The panel's colours come from the screen colours: bright white on blue here.
constexpr Attr panel_attr = 0x1F;

// One combination of setting words, applied to a fresh app, and the six text rows the panel should
// show for it.
struct PanelCase {
  std::map<Setting, int> words;
  const char* rows[6];  // the texts from column 5 of the inside rows 1 to 6 ("" for an empty row)
};

std::string repeat(const std::string& text, int times) {
  std::string out;
  while (times-- > 0) out += text;
  return out;
}

// Builds one inside row as the panel draws it: the text indented by five blanks, padded with
// blanks to the 74 cells between columns 3 and 76; an empty text gives 74 blanks.
std::string inside_row(const std::string& text) {
  std::string row = text.empty() ? "" : "     " + text;
  // The padding is measured on the to_cp437 form, so a character such as £, two bytes in UTF-8,
  // counts as one cell.
  return row + std::string(74 - text::to_cp437(row).size(), ' ');
}

TEST(SettingsPanel, ShowsEachSettingAndItsFlag) {
  // Two cases with all values listed, then unlisted address, tax and shipping values giving empty
  // rows, address 3 alone leaving its row empty, and month style 3 emptying the date row; date
  // order 2 puts the day first.
  const PanelCase cases[] = {
      {{{Setting::address_style, 1},
        {Setting::tax_all_states, 0},
        {Setting::tax_shipping, 1},
        {Setting::currency_char, '$'},
        {Setting::date_order, 1},
        {Setting::month_style, 1},
        {Setting::date_separator, '-'}},
       {"US Style Address                    -nu", "Tax One State Only                  -so",
        "Tax on Merchandise AND S&H          -mb", "Currency Symbol: $                  -*_",
        "Date Format:  1-15-1992             -df",
        "Date Separater:  -                  -ds[char]"}},
      {{{Setting::address_style, 2},
        {Setting::tax_all_states, 1},
        {Setting::tax_shipping, 0},
        {Setting::currency_char, 156},
        {Setting::date_order, 1},
        {Setting::month_style, 2},
        {Setting::date_separator, '/'}},
       {"Canadian/European Style Address     -ne", "Tax All States                      -sa",
        "Tax on Merchandise Only             -mo", "Currency Symbol: £                  -*_",
        "Date Format:  January 15/1992       -df",
        "Date Separater:  /                  -ds[char]"}},
      // Values outside those listed leave their rows empty; the currency shows its low byte.
      {{{Setting::address_style, 0},
        {Setting::tax_all_states, 2},
        {Setting::tax_shipping, -1},
        {Setting::currency_char, 0x0124},
        {Setting::date_order, 2},
        {Setting::month_style, 1},
        {Setting::date_separator, '.'}},
       {"", "", "", "Currency Symbol: $                  -*_",
        "Date Format:  15.1.1992             -df",
        "Date Separater:  .                  -ds[char]"}},
      {{{Setting::address_style, 3},
        {Setting::tax_all_states, 1},
        {Setting::tax_shipping, 1},
        {Setting::currency_char, 'E'},
        {Setting::date_order, 2},
        {Setting::month_style, 2},
        {Setting::date_separator, '-'}},
       {"", "Tax All States                      -sa", "Tax on Merchandise AND S&H          -mb",
        "Currency Symbol: E                  -*_", "Date Format:  15-January-1992       -df",
        "Date Separater:  -                  -ds[char]"}},
      {{{Setting::address_style, 1},
        {Setting::tax_all_states, 0},
        {Setting::tax_shipping, 0},
        {Setting::currency_char, '$'},
        {Setting::date_order, 1},
        {Setting::month_style, 3},
        {Setting::date_separator, '-'}},
       {"US Style Address                    -nu", "Tax One State Only                  -so",
        "Tax on Merchandise Only             -mo", "Currency Symbol: $                  -*_", "",
        "Date Separater:  -                  -ds[char]"}},
  };
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    SCOPED_TRACE("case " + std::to_string(n));
    // The one space key lets the panel's wait return, so each case ends with the call returning.
    TestApp t({screen::key_for_char(' ')});
    // Foreground 7 plus intensity 8 gives 0xF and background 1 gives 0x10, hence panel_attr 0x1F.
    t.app.colours = {.foreground = 7, .background = 1, .intensity = 8};
    for (auto [field, value] : cases[n].words) {
      // Values go in as 16-bit words; every value in the cases, 156 and -1 included, fits.
      t.app.settings.set(field, static_cast<std::int16_t>(value));
    }
    show_settings_panel(t.app);

    // The screen while the key was awaited still shows the panel; once the call returns the panel
    // is gone.
    const screen::Screen& shown = t.at_key(0);
    EXPECT_TRUE(cells_are(shown, 2, 2,
                          "╔" + repeat("═", 13) +
                              "═════[ VENTRELLO-SHOWKIT Current Settings ]═════" + repeat("═", 13) +
                              "╗",
                          panel_attr));
    EXPECT_TRUE(cells_are(shown, 13, 2,
                          "╚" + repeat("═", 28) + "[  Press Any Key ]" + repeat("═", 28) + "╝",
                          panel_attr));
    // Inside row 0 stays empty; the six settings rows fill screen rows 4 to 9, and inside rows 7
    // to 9 (screen rows 10 to 12) stay empty.
    EXPECT_TRUE(cells_are(shown, 3, 3, inside_row(""), panel_attr));
    for (int row = 1; row <= 6; ++row) {
      EXPECT_TRUE(cells_are(shown, 3 + row, 3, inside_row(cases[n].rows[row - 1]), panel_attr));
    }
    for (int row = 7; row <= 9; ++row) {
      EXPECT_TRUE(cells_are(shown, 3 + row, 3, inside_row(""), panel_attr));
    }
    EXPECT_TRUE(cells_are(shown, 4, 2, "║", panel_attr));
    EXPECT_TRUE(cells_are(shown, 4, 77, "║", panel_attr));
  }
}

TEST(SettingsPanel, AnyKeyPutsBackWhatItCovered) {
  for (screen::Key key : {screen::keys::enter, screen::keys::esc, screen::keys::f1,
                          screen::keys::alt_r, screen::key_for_char('x')}) {
    TestApp t({key});
    // A window with its own colours and text under the panel, so restoring is checked against real
    // content rather than a blank screen.
    auto below = t.d.display.open_window(
        {.row = 0, .col = 0, .width = 78, .height = 23, .text_attr = 0x4E, .border_attr = 0x4F});
    below->write(5, 10, "under the panel");
    screen::Screen before = t.screen();
    show_settings_panel(t.app);
    EXPECT_EQ(t.screen(), before) << screen::key_name(key);
    // Only the window below remains: the panel closed its own.
    EXPECT_EQ(t.d.display.open_windows(), 1);
    // The panel took exactly the one scripted key.
    EXPECT_EQ(t.d.keys.keys_left(), 0u);
  }
}

TEST(SettingsPanel, AltXEndsTheProgramWithStatusZero) {
  TestApp t({alt_x});
  try {
    show_settings_panel(t.app);
    // Reached only if the panel returned instead of throwing ProgramExit.
    FAIL() << "the panel returned";
  } catch (const program::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
    EXPECT_TRUE(exit.error_exit);  // the error exit: the screen saved at start-up comes back
  }
}

}  // namespace
}  // namespace ventax::shell
