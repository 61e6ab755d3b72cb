/*
 * Checks the colour planning functions. choose_colour_mode is tried on a terminal's colour and
 * pair counts, plan_pairs with style_for maps each of the 128 low attributes to a pair whose
 * stored colours must match, and style_for gives the reduced styles used when no colours are
 * available.
 */
#include "screen/terminal_colours.h"

#include <gtest/gtest.h>

#include <set>

namespace ventax::screen {
namespace {

TEST(TerminalColours, ModeFollowsColoursAndPairs) {
  struct Case {
    bool has;
    int colours, pairs;
    ColourMode mode;
  };
  // 16 colours with 64 pairs drop to eight, and 8 colours with 32 pairs to none. Without colour
  // support the mode is none whatever the counts.
  const Case cases[] = {
      {true, 256, 65536, ColourMode::sixteen}, {true, 16, 256, ColourMode::sixteen},
      {true, 16, 64, ColourMode::eight},       {true, 8, 64, ColourMode::eight},
      {true, 8, 32, ColourMode::none},         {false, 256, 65536, ColourMode::none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(choose_colour_mode(c.has, c.colours, c.pairs), c.mode)
        << c.colours << " colours, " << c.pairs << " pairs";
  }
}

// Every attribute's pair, read back, gives the attribute's colours; distinct colours never share
// a pair; pairs stay in the range the plan sets up (pair 0 only where it is light grey on black).
TEST(TerminalColours, PairsGiveBackTheColoursOfEveryAttribute) {
  const PairPlan plans[] = {plan_pairs(ColourMode::sixteen, 65536),
                            plan_pairs(ColourMode::eight, 256), plan_pairs(ColourMode::eight, 64)};
  for (const PairPlan& plan : plans) {
    std::set<int> pairs_of_distinct_colours;
    // Only bits 0-6 are walked here; blink from bit 7 is checked at the end of the next test.
    for (int attr = 0; attr < 128; ++attr) {
      CellStyle style = style_for(static_cast<Attr>(attr), plan);
      bool sixteen = plan.mode == ColourMode::sixteen;
      // In eight mode bit 3 leaves the foreground and becomes bold instead; the background is bits
      // 4-6 in every mode.
      int foreground = sixteen ? attr & 15 : attr & 7;
      int background = (attr >> 4) & 7;
      EXPECT_EQ(style.bold, !sixteen && (attr & 8) != 0) << attr;
      EXPECT_FALSE(style.blank);
      if (style.pair == 0) {
        EXPECT_TRUE(plan.pair_zero_is_grey_on_black);
        EXPECT_EQ(foreground, 7);
        EXPECT_EQ(background, 0);
        continue;
      }
      EXPECT_GE(style.pair, plan.first_pair());
      EXPECT_LE(style.pair, plan.last_pair());
      EXPECT_EQ(plan.foreground(style.pair), ansi_colour(foreground)) << attr;
      EXPECT_EQ(plan.background(style.pair), ansi_colour(background)) << attr;
      // In eight mode an attribute with bit 3 set shares the pair of its twin without it, so only
      // those with bit 3 clear are counted.
      if (sixteen || (attr & 8) == 0) pairs_of_distinct_colours.insert(style.pair);
    }
    // Sixteen foregrounds by eight backgrounds give 128 pairs and eight by eight give 64, one
    // fewer when light grey on black is left to pair 0.
    std::size_t expected = plan.mode == ColourMode::sixteen  ? 128
                           : plan.pair_zero_is_grey_on_black ? 63
                                                             : 64;
    EXPECT_EQ(pairs_of_distinct_colours.size(), expected);
  }
  EXPECT_EQ(ansi_colour(1), 4);    // blue
  EXPECT_EQ(ansi_colour(6), 3);    // brown shows as yellow
  EXPECT_EQ(ansi_colour(14), 11);  // yellow
}

TEST(TerminalColours, WithoutColoursBackgroundsShowReversedAndBrightBold) {
  PairPlan plan = plan_pairs(ColourMode::none, 0);
  struct Case {
    Attr attr;
    CellStyle style;
  };
  // Worked case: 0x1E has a background and bit 3, so it is both bold and reversed. 0x00 alone is
  // blank, and 0x87 blinks from bit 7.
  const Case cases[] = {
      {0x07, {0, false, false, false, false}}, {0x70, {0, false, false, true, false}},
      {0x1E, {0, true, false, true, false}},   {0x00, {0, false, false, false, true}},
      {0x08, {0, true, false, false, false}},  {0x87, {0, false, true, false, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(style_for(c.attr, plan), c.style) << int(c.attr);
  // Bit 7 gives blink in sixteen-colour mode too.
  EXPECT_TRUE(style_for(0x8F, plan_pairs(ColourMode::sixteen, 256)).blink);
}

}  // namespace
}  // namespace ventax::screen
