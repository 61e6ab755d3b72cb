#include "catalog/tab_expansion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "catalog/catalog_check.h"
#include "support/memory_file.h"

namespace ventax::catalog {
namespace {

// The long form's copy pass stops at exactly the bytes that the check reports as control bytes,
// on the same line, whatever byte it is and whether the line so far read as UTF-8 or as code
// page 437.
TEST(TabExpansion, TheCopyPassRefusesExactlyWhatTheCheckReportsAsAControlByte) {
  const CatalogNames names = catalog_names("P.TXT");
  for (const std::string line_start : {"x\t",
                                       "Gr\xC3\xB6\xC3\x9F"
                                       "e\t",
                                       "\xB0\t"}) {
    for (int value = 0; value < 256; ++value) {
      const std::string text =
          "Lamps\r\n~A-1 Lamp 9.95\r\n" + line_start + static_cast<char>(value) + "y\r\nz\r\n";
      SCOPED_TRACE(::testing::PrintToString(text));

      char expected[24];
      std::snprintf(expected, sizeof expected, "control byte 0x%02X", static_cast<unsigned>(value));
      bool reported = false;
      files::SpanSource checked(
          std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
      check_catalog(checked, names, 0, [&](const CatalogProblem& problem) {
        if (problem.message.starts_with("control byte")) {
          reported = true;
          EXPECT_EQ(problem.line, 3u);
          EXPECT_EQ(problem.message, expected);
        }
      });

      testing::MemoryFile source(text);
      files::VectorSink copy;
      const CopyResult copied =
          copy_expanding_tabs(source, copy, names, {.refuse_control = true}, {});
      EXPECT_EQ(copied.control_byte.has_value(), reported);
      if (copied.control_byte) {
        EXPECT_EQ(*copied.control_byte, value);
        EXPECT_EQ(copied.lines + 1, 3);
      }
    }
  }
}

}  // namespace
}  // namespace ventax::catalog
