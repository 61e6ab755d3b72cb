/*
 * Drives StandardReader over fixed inputs and compares each outcome, with its starting line and
 * kept field texts, against an expected list. Each case is read twice: from memory with the
 * default buffer, and through TrickleInput at three bytes per read into a 16-byte buffer. Both
 * reads must give the same result however the bytes split. A second test checks the FieldTable
 * flags for text past the slots, overlong fields and control characters.
 */
#include "delimited/standard_reader.h"

#include <gtest/gtest.h>

#include "support/memory_file.h"
#include "support/trickle_input.h"

namespace ventax::delimited {
namespace {

// One read's outcome. The defaulted operator== lets whole vectors be compared, and fields stays
// empty for any status other than record.
struct Got {
  ReadStatus status;
  std::uint64_t line;
  std::vector<std::string> fields = {};  // the slots up to the last field's
  bool operator==(const Got&) const = default;
};

// Lets gtest print a mismatched Got readably.
void PrintTo(const Got& got, std::ostream* out) {
  *out << static_cast<int>(got.status) << " line " << got.line << " {";
  for (const std::string& field : got.fields) *out << " [" << field << "]";
  *out << " }";
}

Got record(std::uint64_t line, std::vector<std::string> fields) {
  return {ReadStatus::record, line, std::move(fields)};
}
Got end(std::uint64_t line) { return {ReadStatus::end, line}; }

// Reads until the first status that is not record, copying fields 0 through last_field_index of
// each record. The guard of 50 reads stops a reader that never reports an end from looping
// forever.
std::vector<Got> read_all(files::InputFile& input, char delimiter, std::size_t buffer_size) {
  StandardReader reader(input, start_input(input), delimiter, buffer_size);
  FieldTable table;
  std::vector<Got> all;
  for (int guard = 0; guard < 50; ++guard) {
    ReadResult result = reader.read(table);
    Got got{result.status, result.line};
    if (result.status == ReadStatus::record) {
      // last_field_index is inclusive, so a one-field record copies fields[0] alone.
      for (int f = 0; f <= table.last_field_index; ++f) got.fields.push_back(table.fields[f]);
    }
    all.push_back(got);
    if (result.status != ReadStatus::record) break;
  }
  return all;
}

TEST(StandardReader, ReadsTheStandardForm) {
  struct Case {
    const char* name;
    std::string input;
    std::vector<Got> expected;
    char delimiter = ',';
  };
  const Case cases[] = {
      {"a curly quotation mark opens no quoted field, a decomposed accent is its letter",
       "\xE2\x80\x9C"
       "Desk\xE2\x80\x9D lamp,e\xCC\x81,\"a\xE2\x80\x9D,b\"\n",
       {record(1, {"\"Desk\" lamp", "\x82", "a\",b"}), end(2)}},
      {"doubled marks and a delimiter inside quotes",
       "A1,\"He said \"\"hi\"\", then left\",5.00\r\n",
       {record(1, {"A1", "He said \"hi\", then left", "5.00"}), end(2)}},
      {"line breaks inside a field are each one LF; the record keeps its first line",
       "1,\"two\r\nlines\",\"and\nmore\rstill\"\n2,x\n",
       {record(1, {"1", "two\nlines", "and\nmore\nstill"}), record(5, {"2", "x"}), end(6)}},
      {"empty lines are no records; CR alone ends a line",
       "\r\n1,a\r\r\n\n2,b",
       {record(2, {"1", "a"}), record(5, {"2", "b"}), end(5)}},
      {"empty fields, quoted and bare; trailing blanks go, leading ones stay; a TAB is a blank",
       ",\"\", x ,\"\ty\t\",\n",
       {record(1, {"", "", " x", " y", ""}), end(2)}},
      {"a mark inside a bare field is text; text after a closing mark is kept",
       "12\" rule,\"ab\"cd,e\n",
       {record(1, {"12\" rule", "abcd", "e"}), end(2)}},
      {"semicolons", "1;\"a;b\";2,5\n", {record(1, {"1", "a;b", "2,5"}), end(2)}, ';'},
      {"a byte-order mark and UTF-8",
       "\xEF\xBB\xBF\"Caf\xC3\xA9\",1\r\n",
       {record(1, {"Caf\x82", "1"}), end(2)}},
      {"a Ctrl-Z at the end, before or after the line end",
       "a\r\n\x1A\r\n",
       {record(1, {"a"}), end(2)}},
      {"a Ctrl-Z inside a quoted field is kept out as a control character",
       "\"a\x1A\"\n",
       {record(1, {"a"}), end(2)}},
      {"the end inside a quoted field",
       "1,a\n2,\"b\nc\n",
       {record(1, {"1", "a"}), {ReadStatus::unclosed_quotation, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ventax::testing::MemoryFile memory(c.input);
    EXPECT_EQ(read_all(memory, c.delimiter, RecordReader::default_buffer_size), c.expected);
    // Three bytes per read can split CRLF pairs, doubled marks and multi-byte sequences across
    // reads, which the 16-byte buffer must then join.
    ventax::testing::TrickleInput trickle(c.input, 3);
    EXPECT_EQ(read_all(trickle, c.delimiter, 16), c.expected);
  }
}

TEST(StandardReader, CountsEveryFieldAndMarksWhatItCouldNotKeep) {
  std::string input;
  // Builds twenty empty fields except index 18, which holds "late". last_field_index is expected
  // to be 14, so "late" lies past the kept slots and sets text_past_slots, while field_count still
  // counts all 20.
  for (int f = 0; f < 20; ++f) input += (f ? "," : "") + std::string(f == 18 ? "late" : "");
  // The second line's quoted first field is kept_length + 5 long, so it is expected cut to
  // kept_length and marked overlong. Its second field has a control byte between a and b, which is
  // dropped and flagged.
  input += "\n\"" + std::string(FieldTable::kept_length + 5, 'x') +
           "\",a\x01"
           "b\n";
  ventax::testing::MemoryFile memory(input);
  StandardReader reader(memory, start_input(memory), ',');
  FieldTable table;
  ASSERT_EQ(reader.read(table).status, ReadStatus::record);
  EXPECT_EQ(table.field_count, 20u);
  EXPECT_EQ(table.last_field_index, 14);
  EXPECT_TRUE(table.text_past_slots);
  ASSERT_EQ(reader.read(table).status, ReadStatus::record);
  EXPECT_EQ(table.field_count, 2u);
  EXPECT_FALSE(table.text_past_slots);
  EXPECT_EQ(table.fields[0].size(), FieldTable::kept_length);
  EXPECT_TRUE(table.overlong[0]);
  EXPECT_EQ(table.fields[1], "ab");
  EXPECT_TRUE(table.control_character[1]);
  EXPECT_FALSE(table.control_character[0]);
}

}  // namespace
}  // namespace ventax::delimited
