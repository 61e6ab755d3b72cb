/*
 * Checks SheetNames::take, which turns a wanted name into a sheet name. Forbidden characters and
 * quotes become '_', an empty name becomes 'Sheet', and names are cut to 31 characters, counting
 * UTF-8 characters rather than bytes.
 */
#include "workbook/sheet_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ventax::workbook {
namespace {

TEST(SheetNames, KeepsToWhatSpreadsheetsAccept) {
  // One SheetNames serves every case, so repeats are caught regardless of case. The ' (2)' suffix
  // still fits in 31 characters: 27 + 4 in the second long name.
  SheetNames names;
  struct Case {
    std::string wanted;
    std::string name;
  };
  const Case cases[] = {
      {"LAMPS", "LAMPS"},
      {"lamps", "lamps (2)"},
      {"a[b]c:d*e?f/g\\h", "a_b_c_d_e_f_g_h"},
      {"'quoted'", "_quoted_"},
      {"", "Sheet"},
      {"tab\there", "tab_here"},
      {"A very long catalog name past 31 characters", "A very long catalog name past 3"},
      {"A very long catalog name past 31 characters", "A very long catalog name pa (2)"},
      {"caf\xC3\xA9 \xE2\x94\x80 thirty-one characters long!!",
       "caf\xC3\xA9 \xE2\x94\x80 thirty-one characters lo"},
  };
  for (const Case& c : cases) EXPECT_EQ(names.take(c.wanted), c.name) << c.wanted;
}

}  // namespace
}  // namespace ventax::workbook
