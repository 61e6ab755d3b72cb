// How PC attributes become terminal colours. The eight PC colours map onto the eight ANSI
// colours (PC blue 1 is ANSI 4, PC red 4 is ANSI 1, brown is ANSI yellow). A terminal with 16
// colours and room for 129 colour pairs shows a bright foreground as colours 8-15; one with 8
// shows it bold. Without colours, a background other than black is shown in reverse video and
// a bright foreground bold. Blink is blink everywhere.
#pragma once

#include "screen/screen.h"

namespace ventax::screen {

enum class ColourMode { none, eight, sixteen };

ColourMode choose_colour_mode(bool has_colours, int colours, int pairs);

// The ANSI colour number of a PC colour 0-15 (8-15 give 8-15 plus the ANSI order).
int ansi_colour(int pc_colour);

// Colour pairs the mode uses: numbers first_pair() to last_pair(). In the eight-colour mode on
// a terminal with only 64 pairs, light grey on black uses pair 0, the terminal's own colours.
struct PairPlan {
  ColourMode mode = ColourMode::none;
  bool pair_zero_is_grey_on_black = false;
  int first_pair() const;
  int last_pair() const;
  int foreground(int pair) const;  // ANSI colour of a pair
  int background(int pair) const;
};

PairPlan plan_pairs(ColourMode mode, int pairs);

struct CellStyle {
  int pair = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool blank = false;  // the character cannot be seen: draw a blank
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

CellStyle style_for(Attr attr, const PairPlan& plan);

}  // namespace ventax::screen
