// The progress bar's line at a given terminal width: the bar shrinks, then the label is cut,
// then left out, and below the narrowest line nothing is drawn.
#include "commands/progress_bar.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ventax::commands {
namespace {

// What the bar writes for 33% after its first drawing, at `columns`.
std::string line_at(int columns, const std::string& label) {
  std::ostringstream out;
  ProgressBar bar(out, true, columns);
  bar.start(label, 100);
  out.str("");
  bar.update(33);
  return out.str();
}

TEST(ProgressBar, FitsTheWidthLeavingTheLastColumnFree) {
  struct Case {
    int columns;
    const char* label;
    const char* line;
  };
  const Case cases[] = {
      {80, "LAMPS.TXT: compressing",
       "\rLAMPS.TXT: compressing [#########                     ]  33%"},
      {50, "LAMPS.TXT: compressing", "\rLAMPS.TXT: compressing [######             ]  33%"},
      {30, "LAMPS.TXT: compressing", "\rLAMPS.TX... [###       ]  33%"},
      {30, "CAFÉ.TXT: compressing", "\rCAFÉ.TXT... [###       ]  33%"},  // columns, not bytes
      {22, "LAMPS.TXT: compressing", "\r[###       ]  33%"},
      {18, "LAMPS.TXT: compressing", "\r[###       ]  33%"},
      {17, "LAMPS.TXT: compressing", ""},
      {1, "LAMPS.TXT: compressing", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(line_at(c.columns, c.label), c.line) << c.columns << " columns";
  }
}

TEST(ProgressBar, AWipeBlanksTheWholeLine) {
  std::ostringstream out;
  {
    ProgressBar bar(out, true, 30);
    bar.start("LAMPS.TXT: compressing", 100);
    out.str("");
  }
  EXPECT_EQ(out.str(), "\r" + std::string(29, ' ') + "\r");
}

}  // namespace
}  // namespace ventax::commands
