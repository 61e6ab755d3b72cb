#include "commands/import_screens.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ventax::commands
