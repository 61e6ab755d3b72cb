/*
 * Tests text-mode windows drawn on a scripted terminal. A window opens only where its frame fits
 * the 80-by-25 screen, draws a double border in its border attribute, and on closing restores what
 * it covered, in any closing order. Writes, teletype output with wrapping and scrolling, titles,
 * bottom-border texts and shadow strips are checked cell by cell. The Display tests cover when the
 * terminal is started, released and shut down, what each key wait shows, and that a pending Ctrl-C
 * ends the program at the key wait.
 */
#include "screen/display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <string>

#include "program/interrupt.h"
#include "program/program_exit.h"
#include "screen/screen_test_support.h"
#include "screen/shadow.h"

namespace ventax::screen {
namespace {

using testing::cells_are;
using testing::ScriptedDisplay;
using testing::text_is;

// Repeats a multi-byte UTF-8 character such as a border line, which std::string(count, char) can't
// do.
std::string repeat(std::string_view utf8, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += utf8;
  return out;
}

TEST(Window, OpensWithADoubleBorderInItsAttributeAndABlankInside) {
  ScriptedDisplay d;
  // Width and height count only the inside. The border adds one cell on each side, so this frame
  // spans rows 2 to 9 and columns 58 to 77.
  auto window = d.display.open_window(
      {.row = 2, .col = 58, .width = 18, .height = 6, .text_attr = 0x1E, .border_attr = 0x4F});
  ASSERT_TRUE(window);
  const Screen& s = d.screen();
  EXPECT_TRUE(cells_are(s, 2, 58, "╔" + repeat("═", 18) + "╗", 0x4F));
  for (int row = 3; row <= 8; ++row) {
    EXPECT_TRUE(cells_are(s, row, 58, "║", 0x4F));
    EXPECT_TRUE(cells_are(s, row, 59, std::string(18, ' '), 0x1E));
    EXPECT_TRUE(cells_are(s, row, 77, "║", 0x4F));
  }
  EXPECT_TRUE(cells_are(s, 9, 58, "╚" + repeat("═", 18) + "╝", 0x4F));
  // Around it the screen is as it was.
  EXPECT_TRUE(cells_are(s, 2, 57, " ", plain_attr));
  EXPECT_TRUE(cells_are(s, 10, 58, " ", plain_attr));
  EXPECT_TRUE(cells_are(s, 5, 78, " ", plain_attr));
  // Window coordinates start at the inside's top-left, one row and one column in from the frame
  // corner.
  EXPECT_EQ(window->screen_row(), 3);
  EXPECT_EQ(window->screen_col(), 59);
}

TEST(Window, OpensOnlyWhereItFitsTheScreen) {
  struct Case {
    WindowLayout layout;
    bool opens;
  };
  const Case cases[] = {
      {{.row = 0, .col = 0, .width = 78, .height = 23}, true},
      {{.row = 0, .col = 0, .width = 79, .height = 23}, false},
      {{.row = 0, .col = 0, .width = 78, .height = 24}, false},
      {{.row = 1, .col = 0, .width = 78, .height = 23}, false},
      {{.row = 0, .col = 1, .width = 78, .height = 23}, false},
      {{.row = -1, .col = 0, .width = 5, .height = 1}, false},
      {{.row = 0, .col = -1, .width = 5, .height = 1}, false},
      {{.row = 0, .col = 0, .width = 0, .height = 1}, false},
      {{.row = 0, .col = 0, .width = 1, .height = 0}, false},
      {{.row = 24, .col = 0, .width = 80, .height = 1, .border = Border::none}, true},
      {{.row = 24, .col = 0, .width = 80, .height = 2, .border = Border::none}, false},
      {{.row = 24, .col = 1, .width = 80, .height = 1, .border = Border::none}, false},
  };
  for (const Case& c : cases) {
    ScriptedDisplay d;
    auto window = d.display.open_window(c.layout);
    EXPECT_EQ(window.has_value(), c.opens)
        << "row " << c.layout.row << " col " << c.layout.col << " inside " << c.layout.width
        << " x " << c.layout.height
        << (c.layout.border == Border::none ? " unbordered" : " bordered");
    // A refused window must leave no trace: the screen stays blank and no window is counted as
    // open.
    if (!c.opens) {
      EXPECT_EQ(d.screen(), Screen{});
      EXPECT_EQ(d.display.open_windows(), 0);
    }
  }
}

// Three overlapping windows with text in each, closed in every order: whatever closes, the
// screen shows the windows still open as they were, and at the end the screen is blank again.
TEST(Window, ClosingInAnyOrderPutsBackWhatEachWindowCovered) {
  const WindowLayout layouts[3] = {
      {.row = 0, .col = 0, .width = 78, .height = 23, .text_attr = 0x17, .border_attr = 0x1F},
      {.row = 5, .col = 10, .width = 30, .height = 8, .text_attr = 0x70, .border_attr = 0x71},
      {.row = 9,
       .col = 30,
       .width = 20,
       .height = 6,
       .text_attr = 0x4E,
       .border_attr = 0x4F,
       .border = Border::none},
  };
  // Starting from the sorted order, next_permutation visits all six closing orders.
  std::array<int, 3> order = {0, 1, 2};
  do {
    ScriptedDisplay d;
    std::array<std::optional<Window>, 3> windows;
    std::array<Screen, 3> with_first;  // the screen with windows 0..i open
    for (int i = 0; i < 3; ++i) {
      windows[i] = d.display.open_window(layouts[i]);
      ASSERT_TRUE(windows[i]);
      for (int row = 0; row < layouts[i].height; ++row) {
        windows[i]->write(row, 0, std::string(layouts[i].width, static_cast<char>('a' + i)));
      }
      with_first[i] = d.screen();
    }
    std::array<bool, 3> open = {true, true, true};
    for (int closing : order) {
      windows[closing]->close();
      open[closing] = false;
      // The expected picture: open the windows still open, in their order, on a fresh display.
      ScriptedDisplay fresh;
      std::array<std::optional<Window>, 3> again;
      for (int i = 0; i < 3; ++i) {
        if (!open[i]) continue;
        again[i] = fresh.display.open_window(layouts[i]);
        for (int row = 0; row < layouts[i].height; ++row) {
          again[i]->write(row, 0, std::string(layouts[i].width, static_cast<char>('a' + i)));
        }
      }
      ASSERT_EQ(d.screen(), fresh.screen()) << "closing order " << order[0] << order[1] << order[2]
                                            << ", after closing " << closing << "\n"
                                            << d.screen().dump();
    }
    // Once all three are closed, the screen is back to the blank start.
    EXPECT_EQ(d.screen(), Screen{});
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(Window, WritingIntoACoveredWindowShowsOnlyWhereItIsUncovered) {
  ScriptedDisplay d;
  // Under's inside covers columns 1 to 20 and over's frame starts at column 10, so over's left
  // border hides under's tenth character and over's inside hides the rest.
  auto under = d.display.open_window({.row = 0, .col = 0, .width = 20, .height = 3});
  auto over = d.display.open_window({.row = 0, .col = 10, .width = 10, .height = 5});
  under->write(1, 0, "0123456789ABCDEFGHIJ");
  EXPECT_TRUE(text_is(d.screen(), 2, 1, "012345678║"));
  // The hidden part is still held in the window's own cells, even while the screen shows over.
  EXPECT_EQ(under->cell(1, 15).ch, 'F');
  over->close();
  // Closing over shows the text written while it was covered, followed by under's right border at
  // column 21.
  EXPECT_TRUE(text_is(d.screen(), 2, 1, "0123456789ABCDEFGHIJ║"));
}

TEST(Window, ToFrontShowsTheWholeWindowAgain) {
  ScriptedDisplay d;
  auto first = d.display.open_window({.row = 0, .col = 0, .width = 10, .height = 1});
  first->write(0, 0, "first");
  auto second = d.display.open_window({.row = 0, .col = 3, .width = 10, .height = 1});
  EXPECT_TRUE(text_is(d.screen(), 1, 1, "fi║"));
  // to_front redraws all of first above second, covering second's left border and part of its
  // inside.
  first->to_front();
  EXPECT_TRUE(text_is(d.screen(), 1, 0, "║first     ║"));
  first->close();
  // Where the two overlapped, closing first uncovers second rather than the blank screen: columns
  // 0 to 2 blank, then second's frame.
  EXPECT_TRUE(text_is(d.screen(), 1, 0, "   ║          ║"));
}

TEST(Window, TitleIsCentredOnTheTopBorderAndReplacedOrRemovedWhole) {
  ScriptedDisplay d;
  auto w = d.display.open_window(
      {.row = 4, .col = 10, .width = 20, .height = 2, .text_attr = 0x07, .border_attr = 0x1F});
  w->set_title("[ Long title ]");  // 14 cells: 3 border cells each side
  EXPECT_TRUE(cells_are(d.screen(), 4, 10, "╔═══[ Long title ]═══╗", 0x1F));
  w->set_title("[ Odd ]");  // 7 cells: (20 - 7) / 2 = 6 border cells before it
  EXPECT_TRUE(cells_are(d.screen(), 4, 10, "╔══════[ Odd ]═══════╗", 0x1F));
  w->clear_title();
  EXPECT_TRUE(cells_are(d.screen(), 4, 10, "╔" + repeat("═", 20) + "╗", 0x1F));
  // A title longer than the inside is cut to the 20 inside cells, leaving no border cells around
  // it.
  w->set_title("[ A title far too long for it ]");
  EXPECT_TRUE(cells_are(d.screen(), 4, 10, "╔[ A title far too lo╗", 0x1F));
}

TEST(Window, MainWindowTitleWithItsBorderPaddingCoversTheOneBefore) {
  ScriptedDisplay d;
  auto main = d.display.open_window({.row = 0, .col = 0, .width = 78, .height = 23});
  // The 41-cell title, with five padding cells on each side, starts (78 - 41) / 2 = 18 cells in,
  // which gives 23 border cells before the bracket and 24 after. The earlier title, one cell
  // shorter, lies entirely under it.
  main->set_title(text::to_cp437("═════[ VENTRELLO-SHOWKIT Compress ]═════"));
  main->set_title(text::to_cp437("═════[ VENTRELLO-SHOWKIT Companion ]═════"));
  EXPECT_TRUE(
      text_is(d.screen(), 0, 0,
              "╔" + repeat("═", 23) + "[ VENTRELLO-SHOWKIT Companion ]" + repeat("═", 24) + "╗"));
}

TEST(Window, BottomBorderTextsStandLeftCentredAndRightUntilCleared) {
  ScriptedDisplay d;
  auto w = d.display.open_window(
      {.row = 7, .col = 30, .width = 24, .height = 1, .text_attr = 0x1E, .border_attr = 0x1E});
  // With no alignment given, the text is centred: 16 cells in 24 leaves four border cells on each
  // side.
  w->set_bottom_text("[ F2 To Search ]");
  EXPECT_TRUE(cells_are(d.screen(), 9, 30, "╚════[ F2 To Search ]════╝", 0x1E));
  w->clear_bottom_texts();
  w->set_bottom_text("L", Align::left);
  w->set_bottom_text("R", Align::right, 0x69);
  w->set_bottom_text("C", Align::centre, 0x70);
  // Left and right texts stand one cell from the corners. C lands (24 - 1) / 2 = 11 cells into the
  // inside, at column 42.
  EXPECT_TRUE(text_is(d.screen(), 9, 30, "╚═L═════════C══════════R═╝"));
  // A text given no attribute takes the border's.
  EXPECT_EQ(d.screen().at(9, 32).attr, 0x1E);
  EXPECT_EQ(d.screen().at(9, 42).attr, 0x70);
  EXPECT_EQ(d.screen().at(9, 53).attr, 0x69);
  w->clear_bottom_texts();
  EXPECT_TRUE(cells_are(d.screen(), 9, 30, "╚" + repeat("═", 24) + "╝", 0x1E));
}

TEST(Window, TextGoesToInsidePositionsAndIsCutAtTheRightEdge) {
  ScriptedDisplay d;
  auto w = d.display.open_window(
      {.row = 1, .col = 1, .width = 10, .height = 3, .text_attr = 0x17, .border_attr = 0x1F});
  w->write(0, 0, "Hello");
  w->write(1, 6, "Overflowing", 0x4E);
  // Rows 3 and -1 lie outside the three-row inside and are dropped whole; Overflowing is cut
  // before the right border, which keeps its own attribute.
  w->write(3, 0, "below the inside");
  w->write(-1, 0, "above");
  EXPECT_TRUE(cells_are(d.screen(), 2, 2, "Hello     ", 0x17));
  EXPECT_TRUE(cells_are(d.screen(), 3, 8, "Ove", 0x4E));
  EXPECT_TRUE(cells_are(d.screen(), 3, 12, "║", 0x1F));
  EXPECT_TRUE(text_is(d.screen(), 1, 1, "╔══════════╗"));
  EXPECT_TRUE(text_is(d.screen(), 5, 1, "╚══════════╝"));
  // write places text without moving the cursor.
  EXPECT_EQ(w->cursor_row(), 0);
  EXPECT_EQ(w->cursor_col(), 0);

  w->set_text_attr(0x70);
  // clear_line from column 2 blanks the rest of the row in the current attribute, 0x70, and keeps
  // the cells before it.
  w->clear_line(0, 2);
  EXPECT_TRUE(cells_are(d.screen(), 2, 2, "He", 0x17));
  EXPECT_TRUE(cells_are(d.screen(), 2, 4, std::string(8, ' '), 0x70));
  w->clear();
  for (int row = 2; row <= 4; ++row) {
    EXPECT_TRUE(cells_are(d.screen(), row, 2, std::string(10, ' '), 0x70));
  }
}

TEST(Window, TeletypeOutputWrapsAtTheRightEdgeAndScrollsOnlyTheInside) {
  ScriptedDisplay d;
  auto w = d.display.open_window(
      {.row = 0, .col = 0, .width = 6, .height = 3, .text_attr = 0x1E, .border_attr = 0x1F});
  w->put_text("abcdefgh");  // wraps after "abcdef"
  EXPECT_TRUE(text_is(d.screen(), 1, 1, "abcdef"));
  EXPECT_TRUE(text_is(d.screen(), 2, 1, "gh    "));
  EXPECT_EQ(w->cursor_row(), 1);
  EXPECT_EQ(w->cursor_col(), 2);
  w->print("%d\r\n%s", 42, "xyz");  // "42" on row 1, then row 2
  // A bare \n also returns to column 0, as last starting its row shows, and on the last row it
  // scrolls only the inside, leaving both borders in place.
  w->put_text("\nlast");            // from the last row: scrolls up one row
  EXPECT_TRUE(text_is(d.screen(), 0, 0, "╔══════╗"));
  EXPECT_TRUE(cells_are(d.screen(), 1, 1, "gh42  ", 0x1E));
  EXPECT_TRUE(cells_are(d.screen(), 2, 1, "xyz   ", 0x1E));
  EXPECT_TRUE(cells_are(d.screen(), 3, 1, "last  ", 0x1E));
  EXPECT_TRUE(text_is(d.screen(), 4, 0, "╚══════╝"));
  // The scroll leaves the right border cell in place.
  EXPECT_EQ(d.screen().at(1, 7).ch, 186);

  // \r returns to column 0 and L is written there; \b steps back onto it, so M overwrites it,
  // giving Mast.
  w->put_text("\rL\bM");  // back to column 0, then one column back
  EXPECT_TRUE(text_is(d.screen(), 3, 1, "Mast  "));
  w->put_text("\tT");  // a tab to column 8 is past the edge: next row, which scrolls
  EXPECT_TRUE(text_is(d.screen(), 1, 1, "xyz   "));
  EXPECT_TRUE(text_is(d.screen(), 2, 1, "Mast  "));
  EXPECT_TRUE(text_is(d.screen(), 3, 1, "T     "));
}

TEST(Window, FormattedPriceAtTheLastRowScrollsTheWindowUpALine) {
  ScriptedDisplay d;
  auto main = d.display.open_window({.row = 0, .col = 0, .width = 78, .height = 23});
  main->write(22, 0, "A-100");
  main->move_cursor(22, 68);
  // On the last inside row, \r\n scrolls the inside up one row. Both texts move from screen row 23
  // to row 22, and the cursor stays on inside row 22 at column 0.
  main->print("%8.2f\r\n", 12.5);
  EXPECT_TRUE(text_is(d.screen(), 22, 1, "A-100"));
  EXPECT_TRUE(text_is(d.screen(), 22, 69, "   12.50"));
  EXPECT_TRUE(text_is(d.screen(), 23, 1, std::string(78, ' ')));
  EXPECT_EQ(main->cursor_row(), 22);
  EXPECT_EQ(main->cursor_col(), 0);
}

TEST(Window, ShadowStripsLieRightOfAndBelowTheFrame) {
  ScriptedDisplay d;
  auto background = d.display.open_window(
      {.row = 0, .col = 0, .width = 78, .height = 23, .text_attr = 0x17, .border_attr = 0x17});
  Screen before = d.screen();
  // The strips are drawn in shadow_attr, offset two columns right of and one row below the frame;
  // the cells next to them keep the background's 0x17.
  auto shadowed = open_with_shadow(
      d.display,
      {.row = 11, .col = 25, .width = 28, .height = 1, .text_attr = 0x1E, .border_attr = 0x1E});
  ASSERT_TRUE(shadowed);
  const Screen& s = d.screen();
  // Frame rows 11-13, columns 25-54. Right strip: columns 55-56, rows 12-14. Bottom strip:
  // row 14, columns 27-54.
  EXPECT_TRUE(cells_are(s, 11, 55, "  ", 0x17));
  EXPECT_TRUE(cells_are(s, 12, 55, "  ", shadow_attr));
  EXPECT_TRUE(cells_are(s, 13, 55, "  ", shadow_attr));
  EXPECT_TRUE(cells_are(s, 14, 55, "  ", shadow_attr));
  EXPECT_TRUE(cells_are(s, 15, 55, "  ", 0x17));
  EXPECT_TRUE(cells_are(s, 14, 25, "  ", 0x17));
  EXPECT_TRUE(cells_are(s, 14, 27, std::string(28, ' '), shadow_attr));
  shadowed->close();
  // Closing takes the strips away along with the window.
  EXPECT_EQ(d.screen(), before);
}

TEST(Window, ShadowThatDoesNotFitFailsTheOpeningAndLeavesTheScreen) {
  ScriptedDisplay d;
  Screen before = d.screen();
  // The window fits exactly; its strips would run off the right edge and the bottom.
  EXPECT_FALSE(open_with_shadow(d.display, {.row = 22, .col = 70, .width = 8, .height = 1}));
  // When the shadow fails, nothing opens, not even the window, which would have fitted.
  EXPECT_EQ(d.screen(), before);
  EXPECT_EQ(d.display.open_windows(), 0);
}

TEST(Window, DestroyedByAnEndingProgramItLeavesItsPicture) {
  ScriptedDisplay d;
  try {
    auto w = d.display.open_window({.row = 3, .col = 3, .width = 10, .height = 2});
    w->write(0, 0, "last word");
    // Leaving the block by ProgramExit destroys w during the unwinding; the display then forgets
    // the window but leaves its cells drawn.
    throw program::ProgramExit{1, true};
  } catch (const program::ProgramExit&) {
  }
  EXPECT_EQ(d.display.open_windows(), 0);
  EXPECT_TRUE(text_is(d.screen(), 4, 3, "║last word ║"));
  // What it left is part of the screen now: a window over it puts it back on closing.
  auto over = d.display.open_window({.row = 0, .col = 0, .width = 20, .height = 10});
  over->close();
  EXPECT_TRUE(text_is(d.screen(), 4, 3, "║last word ║"));

  // Destroyed in the normal course, a window closes.
  { auto w = d.display.open_window({.row = 15, .col = 0, .width = 5, .height = 1}); }
  // Destroyed normally at the end of the block, the window closes and its seven-cell frame row is
  // blank again.
  EXPECT_TRUE(text_is(d.screen(), 15, 0, "       "));
}

TEST(Window, HandlesOutliveTheirDisplayHarmlessly) {
  std::optional<Window> survivor;
  {
    ScriptedDisplay d;
    survivor = d.display.open_window({.row = 0, .col = 0, .width = 5, .height = 1});
  }
  // The display is gone, yet writing to and closing the handle must do no harm, and the handle
  // reports itself closed.
  survivor->write(0, 0, "x");
  survivor->close();
  EXPECT_FALSE(survivor->is_open());
}

TEST(Display, StartsTheTerminalWithTheFirstDrawingNotBefore) {
  ScriptedDisplay d;
  EXPECT_FALSE(d.keys.started());
  // shut_down and release before any drawing reach no terminal and count nothing.
  d.display.shut_down();
  d.display.release();
  EXPECT_EQ(d.keys.shut_downs() + d.keys.releases(), 0);
  // The first drawing starts the terminal and shows the frame at once.
  auto w = d.display.open_window({.row = 0, .col = 0, .width = 5, .height = 1});
  EXPECT_TRUE(d.keys.started());
  EXPECT_TRUE(text_is(d.keys.shown(), 0, 0, "╔═════╗"));
}

TEST(Display, KeyWaitsShowTheScreenAsItStandsWithTheCursorWhereAsked) {
  ScriptedDisplay d({keys::enter, keys::esc});
  auto w = d.display.open_window({.row = 0, .col = 0, .width = 20, .height = 2});
  w->write(0, 0, "first");
  // Every key wait records the screen as it stands; a wait on the display itself hides the cursor.
  EXPECT_EQ(d.display.read_key(), keys::enter);
  w->write(1, 0, "second");
  // read_key_at places the cursor at inside row 1, column 6, which is screen row 2, column 7.
  EXPECT_EQ(w->read_key_at(1, 6), keys::esc);
  ASSERT_EQ(d.keys.waits().size(), 2u);
  EXPECT_TRUE(text_is(d.keys.waits()[0], 1, 1, "first "));
  EXPECT_FALSE(d.keys.waits()[0].cursor.visible);
  EXPECT_TRUE(text_is(d.keys.waits()[1], 2, 1, "second"));
  EXPECT_EQ(d.keys.waits()[1].cursor, (Cursor{2, 7, true}));
  // Once the scripted keys run out, a further wait throws ScriptExhausted.
  EXPECT_THROW(d.display.read_key(), ScriptExhausted);
}

TEST(Display, ReleaseShowsTheLastPictureFirstAndOnlyKeysOrRefreshRestart) {
  ScriptedDisplay d({keys::enter});
  // With an hour between refreshes, only the first drawing reaches the terminal until something
  // forces a refresh.
  d.display.set_refresh_interval(std::chrono::hours(1));  // only the first drawing is shown
  auto w = d.display.open_window({.row = 0, .col = 0, .width = 20, .height = 2});
  w->write(0, 0, "final");
  // The write is held back by the refresh interval.
  EXPECT_FALSE(text_is(d.keys.shown(), 1, 1, "final"));
  d.display.release();
  EXPECT_EQ(d.keys.releases(), 1);
  EXPECT_TRUE(text_is(d.keys.shown(), 1, 1, "final"));
  // After the first release, a second release and a shut_down do nothing.
  d.display.release();
  d.display.shut_down();
  EXPECT_EQ(d.keys.releases(), 1);
  EXPECT_EQ(d.keys.shut_downs(), 0);

  int shows = d.keys.shows();
  // Drawing while released changes the screen but reaches no terminal.
  w->close();  // drawing while released reaches no terminal
  EXPECT_EQ(d.keys.shows(), shows);
  EXPECT_FALSE(d.keys.started());
  // A key wait restarts the terminal and shows the screen as it now is, blank after the close;
  // only then does shut_down count.
  d.display.read_key();
  EXPECT_TRUE(d.keys.started());
  EXPECT_EQ(d.keys.shown(), Screen{});
  d.display.shut_down();
  EXPECT_EQ(d.keys.shut_downs(), 1);
}

TEST(Display, APendingCtrlCEndsTheProgramAtTheKeyWait) {
  struct sigaction saved[3];
  const int signals[3] = {SIGINT, SIGTERM, SIGHUP};
  for (int i = 0; i < 3; ++i) sigaction(signals[i], nullptr, &saved[i]);
  program::install_signal_handlers();
  ScriptedDisplay d({keys::enter});
  // The pending SIGINT must end the program before the scripted key is read.
  std::raise(SIGINT);
  try {
    d.display.read_key();
    ADD_FAILURE() << "the key wait returned";
  } catch (const program::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 2);
    EXPECT_TRUE(exit.error_exit);
  }
  // The scripted Enter is still unread, so the wait ended before reading a key.
  EXPECT_EQ(d.keys.keys_left(), 1u);
  program::clear_pending_signal();
  for (int i = 0; i < 3; ++i) sigaction(signals[i], &saved[i], nullptr);
}

}  // namespace
}  // namespace ventax::screen
