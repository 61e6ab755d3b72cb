/*
 * Maps PC text attributes onto terminal colour pairs: a mode chosen from what the terminal
 * reports, a plan of which combination each pair stands for, and a style per attribute.
 */
#include "screen/terminal_colours.h"

namespace ventax::screen {

ColourMode choose_colour_mode(bool has_colours, int colours, int pairs) {
  if (!has_colours) return ColourMode::none;
  // Sixteen colours need 128 combinations on pairs 1 to 128, hence 129 pairs.
  if (colours >= 16 && pairs >= 129) return ColourMode::sixteen;
  if (colours >= 8 && pairs >= 64) return ColourMode::eight;
  return ColourMode::none;
}

int ansi_colour(int pc_colour) {
  static constexpr int ansi_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // PC colour bits run blue, green, red while ANSI runs red, green, blue, so the low three bits
  // are reordered and the bright bit kept: PC 9 gives 4 + 8 = 12.
  return ansi_of_pc[pc_colour & 7] + (pc_colour & 8);
}

PairPlan plan_pairs(ColourMode mode, int pairs) {
  return PairPlan{mode, mode == ColourMode::eight && pairs < 65};
}

int PairPlan::first_pair() const { return 1; }

int PairPlan::last_pair() const {
  switch (mode) {
    case ColourMode::sixteen: return 128;
    case ColourMode::eight: return pair_zero_is_grey_on_black ? 63 : 64;
    case ColourMode::none: return 0;
  }
  return 0;
}

namespace {

// The combination (background * colours + foreground) a pair stands for.
int combination(const PairPlan& plan, int pair) {
  // With only 64 pairs, pair 0 stands for grey on black (combination 7) and pair 7 for black on
  // black (combination 0); otherwise pair n is combination n - 1.
  if (plan.pair_zero_is_grey_on_black) return pair == 7 ? 0 : pair == 0 ? 7 : pair;
  return pair - 1;
}

}  // namespace

int PairPlan::foreground(int pair) const {
  int per_row = mode == ColourMode::sixteen ? 16 : 8;
  return ansi_colour(combination(*this, pair) % per_row);
}

int PairPlan::background(int pair) const {
  int per_row = mode == ColourMode::sixteen ? 16 : 8;
  return ansi_colour(combination(*this, pair) / per_row);
}

CellStyle style_for(Attr attr, const PairPlan& plan) {
  int foreground = attr & 15;
  int background = (attr >> 4) & 7;
  CellStyle style;
  style.blink = blinks(attr);
  switch (plan.mode) {
    // Attribute 0x1E gives foreground 14 and background 1, so pair 1 + 16 + 14 = 31.
    case ColourMode::sixteen: style.pair = 1 + background * 16 + foreground; break;
    case ColourMode::eight: {
      style.bold = (foreground & 8) != 0;
      int index = background * 8 + (foreground & 7);
      if (!plan.pair_zero_is_grey_on_black) {
        style.pair = index + 1;
      } else {
        style.pair = index == 7 ? 0 : index == 0 ? 7 : index;
      }
      break;
    }
    case ColourMode::none:
      style.bold = (foreground & 8) != 0;
      style.reverse = background != 0;
      style.blank = (foreground & 7) == background && !style.bold;
      break;
  }
  return style;
}

}  // namespace ventax::screen
