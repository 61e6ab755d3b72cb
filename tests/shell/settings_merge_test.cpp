/*
 * Checks the three-way settings merge: words changed only by the other run come through, and where
 * both runs changed something this run's change wins.
 */
#include <gtest/gtest.h>

#include "shell/settings.h"

namespace ventax::shell {
namespace {

TEST(SettingsMerge, TakesWhatThisRunChangedAndKeepsWhatAnotherRunChanged) {
  SettingsRecord base;
  base.set(Setting::currency_char, '$');
  base.set_help_bar_text("old help");
  SettingsRecord mine = base;
  mine.set(Setting::tax_all_states, 1);
  mine.set(Setting::currency_char, 0x100 | '$');  // only the high byte of the word changed
  SettingsRecord theirs = base;
  theirs.set(Setting::tax_shipping, 1);
  theirs.set(Setting::currency_char, '#');
  theirs.set_help_bar_text("their help");
  theirs.bytes[700] = 7;  // a reserved byte

  SettingsRecord merged = merge_settings(base, mine, theirs);
  EXPECT_EQ(merged.get(Setting::tax_all_states), 1);
  EXPECT_EQ(merged.get(Setting::tax_shipping), 1);
  // Both runs changed the currency word, mine only in its high byte; the merge keeps mine's whole
  // 0x124 instead of mixing in theirs' low byte '#'.
  EXPECT_EQ(merged.get(Setting::currency_char), 0x100 | '$');  // a changed word is taken whole
  EXPECT_EQ(merged.help_bar_text(), "their help");
  EXPECT_EQ(merged.bytes[700], 7);

  mine.set_help_bar_text("my help");
  EXPECT_EQ(merge_settings(base, mine, theirs).help_bar_text(), "my help");
  // With mine equal to base nothing counts as changed by this run, so every byte, reserved ones
  // included, is theirs.
  EXPECT_EQ(merge_settings(base, base, theirs).bytes, theirs.bytes);
}

}  // namespace
}  // namespace ventax::shell
