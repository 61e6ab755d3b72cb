#include "delimited/marks.h"

#include <gtest/gtest.h>

namespace ventax::delimited {
namespace {

// A field map written as its 15 entries, '-' for none and a field number otherwise.
std::string show(const std::optional<FieldMap>& map) {
  if (!map) return "refused";
  std::string text;
  for (const std::optional<int>& entry : *map) {
    if (!text.empty()) text += ' ';
    text += entry ? std::to_string(*entry) : "-";
  }
  return text;
}

TEST(ParseMarks, MapsFieldsOntoHeadingAndDescriptionLines) {
  struct Case {
    std::vector<std::string> marks;
    int last_field_index;
    const char* map;  // entries N D P 1..12
  };
  const Case cases[] = {
      // N, D, P and empty marks: the rest become lines 1, 2, ... in field order.
      {{"N", "D", "P", "", "", ""}, 5, "0 1 2 3 4 5 - - - - - - - - -"},
      // Free fields come after the highest line a mark names.
      {{"N", "D", "P", "2", "", ""}, 5, "0 1 2 - 3 4 5 - - - - - - - -"},
      {{"", "12", " ", "n"}, 3, "3 - - - - - - - - - - - - - 1"},
      // Lower case and outer blanks; X: unused, on any number of fields.
      {{" d", "p ", "N", "x", "X", "1"}, 5, "2 0 1 5 - - - - - - - - - - -"},
      // Marks past the last field index are not looked at, missing marks are empty.
      {{"P", "Q"}, 0, "- - 0 - - - - - - - - - - - -"},
      {{"N"}, 2, "0 - - 1 2 - - - - - - - - - -"},
      // Free fields past line 12 feed nothing; a sixteenth field is never marked.
      {{"11", "", "", ""}, 3, "- - - - - - - - - - - - - 0 1"},
      {std::vector<std::string>(16, "X"), 15, "- - - - - - - - - - - - - - -"},
      // Refused: any field up to the last index with a code that is not a mark.
      {{"N", "13"}, 1, "refused"},
      {{"01"}, 0, "refused"},
      {{"N", "D", "Q"}, 2, "refused"},
      {{"0"}, 0, "refused"},
      {{"NN"}, 0, "refused"},
      // Refused: two fields for one entry, which would lose one of them.
      {{"N", "D", "n"}, 2, "refused"},
      {{"N", "1", "P", " 1"}, 3, "refused"},
      // ... but only among the fields the record has.
      {{"N", "D", "N"}, 1, "0 1 - - - - - - - - - - - - -"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(show(parse_marks(c.marks, c.last_field_index)), c.map)
        << ::testing::PrintToString(c.marks) << " last " << c.last_field_index;
  }
}

TEST(SplitMarksOption, GivesFifteenMarksOrRefusesTheList) {
  std::optional<std::vector<std::string>> marks = split_marks_option("N,d, P ,,3,x");
  ASSERT_TRUE(marks);
  const std::vector<std::string> expected = {"N", "d", " P ", "", "3", "x", "", "",
                                             "",  "",  "",    "", "",  "",  ""};
  EXPECT_EQ(*marks, expected);
  EXPECT_EQ(show(parse_marks(*marks, 5)), "0 1 2 - - 4 3 - - - - - - - -");

  EXPECT_EQ(split_marks_option(",,"), std::vector<std::string>(15));
  EXPECT_TRUE(split_marks_option("1,2,3,4,5,6,7,8,9,10,11,12,N,D,P"));
  EXPECT_TRUE(split_marks_option("N,D,P,,,,,,,,,,,,"));
  EXPECT_FALSE(split_marks_option("N,D,13"));
}

TEST(MarksOptionProblem, NamesTheMarkAndTheRule) {
  const std::string rule =
      "N (order number), D (description title), P (price), 1-12 (a description line), X (not "
      "used) or nothing (the next free description line)";
  const std::pair<const char*, std::string> cases[] = {
      {"",
       "--marks is empty: give the marks of fields 1, 2, 3 ... separated by commas, each one "
       "of " +
           rule},
      {"N,D,P,1,2,3,4,5,6,7,8,9,10,11,12,X",
       "--marks holds 16 marks, more than the 15 fields a record can have marked"},
      {"N, Q ,P", "--marks: 'Q' (field 2) is no mark; each mark is one of " + rule},
      {"N;D", "--marks: 'N;D' (field 1) is no mark; each mark is one of " + rule},
      {"N,D,13", "--marks: '13' (field 3) is no mark; each mark is one of " + rule},
      {"N,N,P",
       "--marks: 'N' marks fields 1 and 2, so one of them would be lost; N, D, P and each of "
       "1-12 mark one field"},
      {"N,D,P,1,x,X,1",
       "--marks: '1' marks fields 4 and 7, so one of them would be lost; N, D, P and each of "
       "1-12 mark one field"},
      {"p,D,P",
       "--marks: 'P' marks fields 1 and 3, so one of them would be lost; N, D, P and "
       "each of 1-12 mark one field"},
      {"N,D,P,11,,",
       "--marks: the empty mark of field 6 would be description line 13, past the 12th; mark "
       "the field X or number its lines"},
  };
  for (const auto& [list, problem] : cases) {
    EXPECT_EQ(marks_option_problem(list), problem) << list;
    EXPECT_FALSE(split_marks_option(list)) << list;
  }
  for (const char* list :
       {"N,D,P,1,2", "X,X,X", ",,,", "N,D,P,11,", "12,X,X", "N,D,P,,,,,,,,,,,,"}) {
    EXPECT_EQ(marks_option_problem(list), std::nullopt) << list;
  }
}

}  // namespace
}  // namespace ventax::delimited

namespace ventax::delimited {
namespace {

FieldTable header_of(std::vector<std::string> names) {
  FieldTable table;
  for (std::size_t i = 0; i < names.size() && i < table.fields.size(); ++i) {
    table.fields[i] = names[i];
  }
  table.field_count = names.size();
  table.last_field_index = static_cast<int>(std::min<std::size_t>(names.size(), 15)) - 1;
  return table;
}

TEST(MarksFromHeader, TakesTheNamesOfTheStandardExportInAnyOrderAndCase) {
  struct Case {
    std::vector<std::string> names;
    std::string marks;  // the 15 marks joined by commas, or the problem
  };
  const Case cases[] = {
      {{"order_number", "title", "price", "description_1", "description_2", "description_12"},
       "N,D,P,1,2,12,,,,,,,,,"},
      {{"Price", "TITLE", "catalog", "Order_Number", "description"}, "P,D,X,N,1,,,,,,,,,,"},
      {{" order_number", "title  ", " price "}, "N,D,P,,,,,,,,,,,,"},
      {{"order_number", "title", "Number"},
       "its header row names 'Number' (field 3), which --export --csv does not write"},
      {{"order_number", "description_13"},
       "its header row names 'description_13' (field 2), which --export --csv does not write"},
      {{"order_number", "description_01"},
       "its header row names 'description_01' (field 2), which --export --csv does not write"},
      {{"title", "price", "Title"},
       "its header row names 'title' (field 1) and 'Title' (field 3) for one place"},
      {{"description", "description_1"},
       "its header row names 'description' (field 1) and 'description_1' (field 2) for one "
       "place"},
      {std::vector<std::string>(16, "catalog"),
       "its header row has 16 fields, more than the 15 a record can have marked"},
  };
  for (const Case& c : cases) {
    HeaderMarks header = marks_from_header(header_of(c.names));
    std::string got = header.problem;
    if (!header.marks.empty()) {
      EXPECT_EQ(header.problem, "");
      for (std::size_t i = 0; i < header.marks.size(); ++i) {
        got += (i == 0 ? "" : ",") + header.marks[i];
      }
    }
    EXPECT_EQ(got, c.marks) << ::testing::PrintToString(c.names);
  }
}

}  // namespace
}  // namespace ventax::delimited
