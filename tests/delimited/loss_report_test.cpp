#include "delimited/loss_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ventax::delimited {
namespace {

using Lines = std::vector<std::string>;

// An item counts once per kind however often it has it; the count is grouped by thousands, the
// first three items are named and "..." tells of more; one item is singular.
TEST(LossReport, SummaryCountsItemsPerKind) {
  LossReport report("BIG.vx", "item");
  for (std::uint64_t item = 0; item < 20000; ++item) {
    const std::uint64_t line = 2 + 2 * item;
    report.note(line, {.kind = LossKind::leading_blanks, .number = 1});
    report.note(line, {.kind = LossKind::leading_blanks, .number = 2});
  }
  report.note(50000, {.kind = LossKind::title_marks});
  report.note(50000, {.kind = LossKind::lines_past_twelve, .number = 14});
  report.note(50003, {.kind = LossKind::price_not_number}, "ten");
  report.note(50009, {.kind = LossKind::price_not_number}, "eleven");
  EXPECT_EQ(report.lossy_units(), 20003u);
  EXPECT_EQ(report.summary(),
            (Lines{"BIG.vx: 1 item loses the quotation marks in the title (line 50000); "
                   "--csv keeps them",
                   "BIG.vx: 20,000 items lose the leading blanks of description lines "
                   "(lines 2, 4, 6, ...); --csv keeps them",
                   "BIG.vx: 1 item loses description lines past the twelfth (line 50000); "
                   "no form keeps them",
                   "BIG.vx: 2 items have a price that is not a number (lines 50003, 50009); "
                   "written as it stands"}));
  report.clear();
  EXPECT_FALSE(report.any());
  EXPECT_EQ(report.summary(), Lines{});
}

TEST(LossReport, CountsOfThreeAndOfMillions) {
  LossReport report("N", "record");
  for (std::uint64_t line = 1; line <= 3; ++line) {
    report.note(line, {.kind = LossKind::line_breaks});
  }
  for (std::uint64_t line = 10; line < 1234577; ++line) {
    report.note(line, {.kind = LossKind::joined_long});
  }
  EXPECT_EQ(report.summary(),
            (Lines{"N: 3 records lose the line breaks between description lines (lines 1, 2, "
                   "3); --csv keeps them",
                   "N: 1,234,567 records lose the description beyond 77 characters (lines 10, "
                   "11, 12, ...); --csv keeps them"}));
}

// Every loss one line each, with its column when it has one; the blocks come whole lines at a
// time, and the text a loss quotes is escaped.
TEST(LossReport, VerboseTellsEveryLoss) {
  LossReport report("A.vx", "item");
  std::string told;
  std::size_t blocks = 0;
  report.tell_every_loss([&](std::string_view block) {
    EXPECT_EQ(block.back(), '\n');
    told += block;
    ++blocks;
    return true;
  });
  report.note(2, {.kind = LossKind::empty_line, .number = 1});
  report.note(2, {.kind = LossKind::lines_past_twelve, .number = 13});
  report.note(7, {.kind = LossKind::lines_past_twelve, .number = 20});
  report.note(9, {.kind = LossKind::price_not_number, .column = 4}, "1\x1b[2J");
  report.note(11, {.kind = LossKind::line_long, .number = 12});
  EXPECT_EQ(blocks, 0u);
  EXPECT_TRUE(report.flush());
  EXPECT_EQ(told,
            "A.vx:2: the export loses the empty description line 1\n"
            "A.vx:2: the export loses description line 13\n"
            "A.vx:7: the export loses description lines 13 to 20\n"
            "A.vx:9:4: the price \"1\\e[2J\" is not a number\n"
            "A.vx:11: the export loses description line 12 beyond 77 characters\n");
  // Many losses go in blocks of about 64 KiB, not one write each.
  told.clear();
  blocks = 0;
  for (std::uint64_t line = 1; line <= 100000; ++line) {
    report.note(line, {.kind = LossKind::leading_blanks, .number = 1});
  }
  report.flush();
  const std::string one =
      "A.vx:100000: the export loses the leading blanks of description line 1\n";
  EXPECT_EQ(told.substr(told.size() - one.size()), one);
  EXPECT_GT(blocks, 50u);
  EXPECT_LT(blocks, 120u);
}

// A block that can't be written is remembered: every later flush says so, and nothing more is
// handed on.
TEST(LossReport, AFailedBlockFailsEveryLaterFlush) {
  LossReport report("A.vx", "item");
  int calls = 0;
  report.tell_every_loss([&](std::string_view) {
    ++calls;
    return false;
  });
  report.note(2, {.kind = LossKind::title_marks});
  EXPECT_FALSE(report.flush());
  report.note(3, {.kind = LossKind::title_marks});
  EXPECT_FALSE(report.flush());
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace ventax::delimited
