/*
 * Checks how catalog items become delimited text records and how layouts are numbered.
 * write_record, wrapped by record, sets the bytes of one CRLF-ended record for each of the eight
 * layouts and for the one-description-field form. layout_switches and layout_number turn a layout
 * number into its three switches and back, and layout_rows holds the text rows of the layout list.
 * LayoutRecords takes the same items in pieces (begin_record, description parts, end_description
 * for each line, end_record) and passes them to a sink. Once flush has been called, the sink must
 * hold the records that classic_records builds for the same layout.
 */
#include "delimited/delimited_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/layout_model.h"

namespace ventax::delimited {
namespace {

using Lines = std::vector<std::string>;

// write_record appends to out, so starting from an empty string yields exactly one record.
std::string record(const LayoutSwitches& switches, std::string_view order_number,
                   std::string_view title, std::string_view price, const Lines& lines) {
  std::string out;
  write_record(out, switches, order_number, title, price, lines);
  return out;
}

// Keeps the layout number but puts all description lines into one field; layout_number ignores
// this switch, as the Layouts test checks.
LayoutSwitches one_field(int layout) {
  LayoutSwitches switches = layout_switches(layout);
  switches.one_description_field = true;
  return switches;
}

// The item 1234 / Text / 12.95 with the description lines "Text" and "" in every layout.
TEST(WriteRecord, SampleItemInEveryLayout) {
  struct Case {
    LayoutSwitches switches;
    std::string expected;
  };
  // Two lines are given, the second empty. Layouts 1 to 4 still write all twelve description
  // fields, the missing ones as "", and close with a blank; layouts 5 to 8 write empty and missing
  // ones as nothing between commas.
  const Lines lines = {"Text", ""};
  // The first switch leaves order numbers bare (layouts 2, 4, 6, 8) and the second leaves prices
  // bare (3, 4, 7, 8). In one field each line is followed by one blank, so "Text" and "" become
  // "Text  ".
  const Case cases[] = {
      {layout_switches(1),
       R"("1234", "Text", "12.95", "Text", "", "", "", "", "", "", "", "", "", "", "" )"
       "\r\n"},
      {layout_switches(2),
       R"(1234, "Text", "12.95", "Text", "", "", "", "", "", "", "", "", "", "", "" )"
       "\r\n"},
      {layout_switches(3),
       R"("1234", "Text", 12.95, "Text", "", "", "", "", "", "", "", "", "", "", "" )"
       "\r\n"},
      {layout_switches(4),
       R"(1234, "Text", 12.95, "Text", "", "", "", "", "", "", "", "", "", "", "" )"
       "\r\n"},
      {layout_switches(5), R"("1234", "Text", "12.95", "Text",,,,,,,,,,,,)"
                           "\r\n"},
      {layout_switches(6), R"(1234, "Text", "12.95", "Text",,,,,,,,,,,,)"
                           "\r\n"},
      {layout_switches(7), R"("1234", "Text", 12.95, "Text",,,,,,,,,,,,)"
                           "\r\n"},
      {layout_switches(8), R"(1234, "Text", 12.95, "Text",,,,,,,,,,,,)"
                           "\r\n"},
      {one_field(1), R"("1234", "Text", "12.95", "Text  ")"
                     "\r\n"},
      {one_field(8), R"(1234, "Text", 12.95, "Text  ")"
                     "\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(record(c.switches, "1234", "Text", "12.95", lines), c.expected)
        << "layout " << layout_number(c.switches)
        << (c.switches.one_description_field ? " one field" : "");
  }
}

TEST(WriteRecord, EmptyFieldsMissingLinesAndLongItems) {
  const Lines twelve = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
  Lines thirteen = twelve;
  thirteen.push_back("m");
  Lines twelfth_empty = twelve;
  twelfth_empty[11] = "";
  struct Case {
    const char* name;
    LayoutSwitches switches;
    std::string order_number, title, price;
    Lines lines;
    std::string expected;
  };
  // An empty field never gets quotation marks: layout 5 writes an empty order number and title as
  // bare commas. In the comma layouts a written last line ends with a blank and an empty last line
  // with a comma, as in "k",,. Lines past the twelfth are dropped in both forms, and the one-field
  // form ends with no trailing blank.
  const Case cases[] = {
      {"empty order number and title, commas",
       layout_switches(5),
       "",
       "",
       "12.95",
       {"Text", ""},
       R"(,,"12.95", "Text",,,,,,,,,,,,)"
       "\r\n"},
      {"empty order number, bare order numbers",
       layout_switches(2),
       "",
       "Text",
       "12.95",
       {"Text"},
       R"(, "Text", "12.95", "Text", "", "", "", "", "", "", "", "", "", "", "" )"
       "\r\n"},
      {"empty price, commas",
       layout_switches(7),
       "1",
       "T",
       "",
       {},
       R"("1", "T", ,,,,,,,,,,,,,)"
       "\r\n"},
      {"empty price, bare prices",
       layout_switches(3),
       "1",
       "T",
       "",
       {},
       R"("1", "T", , "", "", "", "", "", "", "", "", "", "", "", "" )"
       "\r\n"},
      {"no description lines",
       layout_switches(1),
       "1",
       "T",
       "2",
       {},
       R"("1", "T", "2", "", "", "", "", "", "", "", "", "", "", "", "" )"
       "\r\n"},
      {"twelve lines, commas: no comma after the last", layout_switches(5), "1", "T", "2", twelve,
       R"("1", "T", "2", "a","b","c","d","e","f","g","h","i","j","k","l" )"
       "\r\n"},
      {"line twelve empty, commas", layout_switches(5), "1", "T", "2", twelfth_empty,
       R"("1", "T", "2", "a","b","c","d","e","f","g","h","i","j","k",,)"
       "\r\n"},
      {"twelve lines, default", layout_switches(1), "1", "T", "2", twelve,
       R"("1", "T", "2", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l" )"
       "\r\n"},
      {"a thirteenth line is not written", layout_switches(5), "1", "T", "2", thirteen,
       R"("1", "T", "2", "a","b","c","d","e","f","g","h","i","j","k","l" )"
       "\r\n"},
      {"a thirteenth line is not written, one field", one_field(1), "1", "T", "2", thirteen,
       R"("1", "T", "2", "a b c d e f g h i j k l ")"
       "\r\n"},
      {"empty lines still take a blank in one field",
       one_field(5),
       "",
       "",
       "",
       {"", "x", ""},
       R"(,,," x  ")"
       "\r\n"},
      {"no lines, one field",
       one_field(1),
       "1",
       "T",
       "2",
       {},
       R"("1", "T", "2", "")"
       "\r\n"},
      {"quotation marks and commas are written unchanged",
       layout_switches(4),
       R"(1"2)",
       R"(a "b", c)",
       R"(3,5)",
       {R"(say "hi", ok)"},
       R"(1"2, "a "b", c", 3,5, "say "hi", ok", "", "", "", "", "", "", "", "", "", "", "" )"
       "\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(record(c.switches, c.order_number, c.title, c.price, c.lines), c.expected) << c.name;
  }
}

TEST(Layouts, NumbersMapToSwitchesAndBack) {
  struct Case {
    int layout;
    bool o, p, q;
  };
  // The table gives layout = 1 + o + 2p + 4q; layout 6, for example, is o and q, that is 1 + 1 +
  // 4.
  const Case cases[] = {{1, false, false, false}, {2, true, false, false}, {3, false, true, false},
                        {4, true, true, false},   {5, false, false, true}, {6, true, false, true},
                        {7, false, true, true},   {8, true, true, true}};
  for (const Case& c : cases) {
    const LayoutSwitches switches = layout_switches(c.layout);
    // The fourth member, the one-field switch, comes back false in each case.
    EXPECT_EQ(switches, (LayoutSwitches{c.o, c.p, c.q, false})) << "layout " << c.layout;
    EXPECT_EQ(layout_number(switches), c.layout);
    LayoutSwitches with_one_field = switches;
    with_one_field.one_description_field = true;
    // Setting the one-field switch leaves the number unchanged.
    EXPECT_EQ(layout_number(with_one_field), c.layout);
  }
  // Anything the layout list returns besides rows 2 to 8 means layout 1.
  for (int other : {0, -1, 9, 99, 0x011B})
    EXPECT_EQ(layout_switches(other), LayoutSwitches{}) << other;
}

TEST(Layouts, RowsAreSixtyFiveCharactersAndNumbered) {
  // Each row is exactly layout_row_width characters long and begins with its own digit: '1' for
  // row 0, '2' for row 1 and so on.
  for (std::size_t i = 0; i < layout_count; ++i) {
    EXPECT_EQ(layout_rows[i].size(), layout_row_width) << "row " << i;
    EXPECT_EQ(layout_rows[i][0], static_cast<char>('1' + i));
  }
  EXPECT_EQ(layout_rows[0], R"(1 Default Reg:     "1234", "Text", "12.95", "Text", "", ""       )");
  EXPECT_EQ(layout_rows[7], R"(8 Commas Both:     1234, "Text","Text",12.95,,,                  )");
}

// Records handed over in parts reach the sink whole, in order, and only up to the last flush;
// the bytes are the independent model's.
TEST(LayoutRecords, SinkGetsTheRecordsWholeAndInOrderOnlyUpToTheLastFlush) {
  for (int layout = 1; layout <= 8; ++layout) {
    files::VectorSink sink;
    const LayoutSwitches switches = layout_switches(layout);
    // The writer gets the sink, the layout's switches and 1000. With 51 records written, some but
    // not all must reach the sink before flush.
    LayoutRecords writer(&sink, switches, 1000);
    std::string expected;
    std::vector<std::size_t> record_ends;
    const Lines lines = {"one", "", "three"};
    for (int i = 0; i < 51; ++i) {
      const std::string number = std::to_string(i);
      writer.begin_record(number, "Title", "9.95");
      for (const std::string& line : lines) {
        // A line may come in several parts.
        if (!line.empty()) writer.description_part(line.substr(0, 1));
        if (line.size() > 1) writer.description_part(line.substr(1));
        writer.end_description();
      }
      writer.end_record();
      // The expected bytes come from the model one record at a time, in the model's form of the
      // same layout number.
      expected += testing::classic_records({{number, "Title", "9.95", lines}},
                                           testing::model_layout(layout));
      // Holds the running end of each record, so the check below can tell whether the sink stopped
      // at a record boundary.
      record_ends.push_back(expected.size());
    }
    // Taken before flush: it must be nonempty, short of the whole, and end exactly where one
    // record ends.
    const std::string before_flush(sink.data.begin(), sink.data.end());
    EXPECT_GT(before_flush.size(), 0u) << layout;
    EXPECT_LT(before_flush.size(), expected.size()) << layout;
    EXPECT_NE(std::find(record_ends.begin(), record_ends.end(), before_flush.size()),
              record_ends.end())
        << layout;
    // flush hands over the rest, after which the sink holds every record in order.
    writer.flush();
    EXPECT_EQ(std::string(sink.data.begin(), sink.data.end()), expected) << layout;
  }
}

}  // namespace
}  // namespace ventax::delimited
