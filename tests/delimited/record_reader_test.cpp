/*
 * Checks how RecordReader splits delimited lines into a FieldTable, along with the status and line
 * number of each read. Most cases go through expect_records. It reads the input once from a
 * MemoryFile with the default buffer, then again from TrickleInput sources that pair small buffers
 * with short reads. Every run must yield the same list of Got values. Got keeps only what got_from
 * copies out of the table, and got_from also checks that slots past the last field are empty.
 * Other tests cover the loss flags in table.classic, price_split_at_comma over a parse_marks map,
 * rewind, going back by seeking, a failing input, and a disk file read twice.
 */
#include "delimited/record_reader.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/memory_file.h"
#include "support/scratch_dir.h"
#include "support/trickle_input.h"

namespace ventax::delimited {
namespace {

using testing::TrickleInput;

// What one call of read gave: the status, the record's line and, for a record, its fields up to
// the last one that has a slot, and the last field index.
struct Got {
  ReadStatus status;
  std::uint64_t line;
  // Defaults to 0, as fields defaults to empty, because got_from leaves both untouched for any
  // status but record, so an end or error Got built from status and line alone compares equal.
  int last = 0;
  std::vector<std::string> fields = {};
  // The defaulted comparison checks all four members, so EXPECT_EQ can compare whole vectors of
  // Got; PrintTo below supplies the text shown when they differ.
  bool operator==(const Got&) const = default;
};

// Found by googletest through argument-dependent lookup in this namespace. The name array is
// indexed by the status's integer value, so it depends on ReadStatus listing its values in this
// order starting at zero.
void PrintTo(const Got& got, std::ostream* out) {
  static const char* const names[] = {"record", "end", "too_many_fields", "unclosed_quotation",
                                      "input_failed"};
  *out << names[static_cast<int>(got.status)] << " line " << got.line;
  // Errors and end carry no fields, so only the status and line are printed.
  if (got.status != ReadStatus::record) return;
  *out << " last " << got.last << " {";
  for (const std::string& field : got.fields) *out << " [" << field << "]";
  *out << " }";
}

Got record(std::uint64_t line, std::vector<std::string> fields) {
  // The last field index is one less than the count: three fields give 2, and an empty list would
  // give -1.
  int last = static_cast<int>(fields.size()) - 1;
  return {ReadStatus::record, line, last, std::move(fields)};
}
// A record of sixteen fields: the fifteen with slots are given.
Got record16(std::uint64_t line, std::vector<std::string> fields) {
  // The last index is 15 though only fifteen texts are given, because the sixteenth field is
  // counted but has no slot to hold its text.
  return {ReadStatus::record, line, 15, std::move(fields)};
}
Got end(std::uint64_t line) { return {ReadStatus::end, line}; }
// Like end, this leaves last at 0 and fields empty, matching what got_from produces for a
// non-record.
Got error(ReadStatus status, std::uint64_t line) { return {status, line}; }

Got got_from(const ReadResult& result, const FieldTable& table) {
  Got got{result.status, result.line};
  if (result.status != ReadStatus::record) return got;
  got.last = table.last_field_index;
  // Clamps the highest slot copied: with last 15 the copy stops at slot_count - 1, so record16's
  // fifteen texts line up with what was kept.
  int slots = std::min(table.last_field_index, FieldTable::slot_count - 1);
  for (int f = 0; f <= slots; ++f) got.fields.push_back(table.fields[f]);
  // Slots past the last field must have been cleared, so a short record read after a long one
  // cannot show stale text.
  for (int f = slots + 1; f < FieldTable::slot_count; ++f) EXPECT_EQ(table.fields[f], "");
  return got;
}

// Reads every record (going on after errors) until the end.
std::vector<Got> read_all(files::InputFile& source, std::size_t buffer_size) {
  // The encoding is decided on the source before the reader is built; the byte-order-mark cases
  // depend on this step.
  InputEncoding encoding = start_input(source);
  RecordReader reader(source, encoding, buffer_size);
  FieldTable table;
  std::vector<Got> all;
  // The guard stops a reader that never reports end after 100 reads, instead of looping forever.
  for (int guard = 0; guard < 100; ++guard) {
    ReadResult result = reader.read(table);
    all.push_back(got_from(result, table));
    // Only end and input_failed stop the loop; too_many_fields and unclosed_quotation go on, so
    // the lines after a bad one are checked too.
    if (result.status == ReadStatus::end || result.status == ReadStatus::input_failed) break;
  }
  return all;
}

// The records of an input, the same whatever the buffer size and however the source splits
// its reads (a look-ahead then goes back inside the buffer or by seeking).
void expect_records(const std::string& name, const std::string& input,
                    const std::vector<Got>& expected) {
  testing::MemoryFile memory(input);
  EXPECT_EQ(read_all(memory, RecordReader::default_buffer_size), expected) << name;
  struct Split {
    std::size_t buffer, most_per_read;
  };
  // Buffers of 16, 17 and 23 bytes with reads of 1 to 5 bytes force fields, quotation marks and
  // look-aheads to straddle refills. The 40-byte buffer with reads of up to 64 makes one read
  // overfill it.
  for (Split split : {Split{16, 3}, Split{17, 1}, Split{23, 5}, Split{40, 64}}) {
    TrickleInput trickle(input, split.most_per_read);
    EXPECT_EQ(read_all(trickle, split.buffer), expected)
        << name << " (buffer " << split.buffer << ", reads of " << split.most_per_read << ")";
  }
}

struct Case {
  const char* name;
  std::string input;
  std::vector<Got> expected;
};

// Gives an empty string when times is zero or less.
std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(RecordReader, ReadsBareAndQuotedFields) {
  // Across these cases, trailing blanks and a CR are cut only from the field that ends the line; a
  // bare field ended by a comma keeps them, while leading blanks, tabs and CRs are skipped before
  // any field.
  const Case cases[] = {
      {"quoted fields separated by a comma and a blank",
       "\"1234\", \"Text\", \"12.95\", \"Text\", \"\", \"\"\r\n",
       {record(1, {"1234", "Text", "12.95", "Text", "", ""}), end(2)}},
      {"bare fields, the last one cleaned",
       "1234,Brass lamp,12.95 \r\n",
       {record(1, {"1234", "Brass lamp", "12.95"}), end(2)}},
      {"a bare field ended by a comma keeps its blank and its CR",
       "ab ,c\r,d\n",
       {record(1, {"ab ", "c\r", "d"}), end(2)}},
      {"blanks, tabs and CRs before a field are skipped",
       " \t\r abc, \"x\"\n",
       {record(1, {"abc", "x"}), end(2)}},
      {"a comma inside quotation marks is text",
       "\"Lamp, brass\",\"5\"\r\n",
       {record(1, {"Lamp, brass", "5"}), end(2)}},
      {"empty fields between, before and after commas",
       ",a,,b,\r\n",
       {record(1, {"", "a", "", "b", ""}), end(2)}},
      {"a quoted field ends at a TAB after the clean-up",
       "\"ab\tcd\",x\r\n",
       {record(1, {"ab", "x"}), end(2)}},
      {"a NUL byte ends the text of a bare field",
       std::string("ab\0cd,x\n", 8),
       {record(1, {"ab", "x"}), end(2)}},
      {"the bare last field running to the line end is read",
       "1234,\"Lamp\",12.95\r\n",
       {record(1, {"1234", "Lamp", "12.95"}), end(2)}},
      {"the same with LF alone",
       "1234,\"Lamp\",12.95\n5,\"Desk\",1\n",
       {record(1, {"1234", "Lamp", "12.95"}), record(2, {"5", "Desk", "1"}), end(3)}},
  };
  for (const Case& c : cases) expect_records(c.name, c.input, c.expected);
}

TEST(RecordReader, LooksPastAQuotationMark) {
  // Forty blanks are longer than the 16-, 17- and 23-byte buffers used by expect_records, so the
  // look-ahead past a closing mark cannot stay inside one buffer.
  const std::string blanks(40, ' ');
  // The rule these cases pin down: after a quotation mark the reader skips blanks and looks at
  // what follows. A word means the mark was text and it is dropped, while a comma or the line end
  // means it closed the field.
  const Case cases[] = {
      {"a mark followed by a blank and a word is dropped",
       "\"5\" Widget\",x\r\n",
       {record(1, {"5 Widget", "x"}), end(2)}},
      {"the byte right after a closing mark is not looked at",
       "\"abc\"d,e\r\n",
       {record(1, {"abc", "e"}), end(2)}},
      {"a closing mark before the line end, blanks and CR between",
       "\"a\" \t \r\n\"b\"\n",
       {record(1, {"a"}), record(2, {"b"}), end(3)}},
      {"doubled quotation marks as Python's csv module writes them",
       "1234,\"Lamp, brass\",\"He said \"\"hi\"\"\",12.95\r\n5,Plain,,3\r\n",
       {record(1, {"1234", "Lamp, brass", "He said hi", "12.95"}),
        record(2, {"5", "Plain", "", "3"}), end(3)}},
      {"an inch mark inside a bare field",
       "A-1,12\" Ruler,4.95\r\n",
       {record(1, {"A-1", "12 Ruler", "4.95"}), end(2)}},
      {"after a quoted part closes a bare field, bare text up to the next comma is dropped",
       "ab\"cd\",ef,gh\n",
       {record(1, {"abcd", "", "gh"}), end(2)}},
      {"a long run of blanks after a mark, then a word",
       "\"a\"" + blanks + "b\",c\n",
       {record(1, {"a" + blanks + "b", "c"}), end(2)}},
      {"a long run of blanks after a mark, then a comma",
       "\"a\"" + blanks + ",c\n",
       {record(1, {"a", "c"}), end(2)}},
      {"a long run of blanks after a mark, then the line end",
       "\"a\"" + blanks + "\r\nz\n",
       {record(1, {"a"}), record(2, {"z"}), end(3)}},
  };
  for (const Case& c : cases) expect_records(c.name, c.input, c.expected);
}

TEST(RecordReader, BreaksLongTextsAtABlank) {
  // Ten words of nine letters and a blank each, so blanks fall at positions 10, 20, ... 100.
  const std::string words = repeat("abcdefghi ", 10);  // 100 characters
  const std::string x77(77, 'x');
  // A field holds at most 77 characters. In the 100-character text the last blank within 77 is at
  // position 70, so the first field gets 69 characters and the next gets the remaining 29 after
  // that blank. A 90-character word has no blank and is cut into 77 and 13.
  const Case cases[] = {
      {"a quoted text of 100 characters gives one field more",
       "\"" + words + "\",x\r\n",
       {record(1, {repeat("abcdefghi ", 6) + "abcdefghi", "abcdefghi abcdefghi abcdefghi", "x"}),
        end(2)}},
      {"a word of 90 characters is cut after 77",
       std::string(90, 'x') + "\r\n",
       {record(1, {x77, std::string(13, 'x')}), end(2)}},
      {"77 characters fit one field", "\"" + x77 + "\"\r\n", {record(1, {x77}), end(2)}},
      {"a blank as the 78th character begins the next field",
       x77 + " yz\n",
       {record(1, {x77, "yz"}), end(2)}},
  };
  for (const Case& c : cases) expect_records(c.name, c.input, c.expected);
}

TEST(RecordReader, KeepsFifteenFieldsCountsTheSixteenthAndRefusesASeventeenth) {
  std::vector<std::string> a_to_o;
  // Fifteen one-letter texts, a to o, for the slots a sixteen-field line fills.
  for (char c = 'a'; c <= 'o'; ++c) a_to_o.emplace_back(1, c);
  // A sixteenth field raises the last index to 15 but its text is not kept. A seventeenth, whether
  // from a comma or from breaking a long text, turns the whole line into too_many_fields, and
  // reading resumes on the next line. Seventy-eight letters with no blank break into 77 and 1,
  // giving that seventeenth field.
  const Case cases[] = {
      {"sixteen fields, the last dropped",
       "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p\r\n",
       {record16(1, a_to_o), end(2)}},
      {"a seventeenth field from a comma; the next line is read",
       "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q\r\nz\r\n",
       {error(ReadStatus::too_many_fields, 1), record(2, {"z"}), end(3)}},
      {"a seventeenth field from breaking a long text",
       std::string(15, ',') + "\"" + repeat("abcdefghi ", 10) + "\"\r\nz\n",
       {error(ReadStatus::too_many_fields, 1), record(2, {"z"}), end(3)}},
      {"a long sixteenth field of one word still breaks into a seventeenth",
       std::string(15, ',') + std::string(78, 'w') + "\n",
       {error(ReadStatus::too_many_fields, 1), end(2)}},
  };
  for (const Case& c : cases) expect_records(c.name, c.input, c.expected);
}

TEST(RecordReader, RefusesALineThatEndsInsideAQuotedField) {
  // The error carries the line number where the quoted field opened. The line after it is read as
  // a record of its own and is not joined to the bad line.
  const Case cases[] = {
      {"an opening mark, text and the line end",
       "a\nb\n\"c\nd\n",
       {record(1, {"a"}), record(2, {"b"}), error(ReadStatus::unclosed_quotation, 3),
        record(4, {"d"}), end(5)}},
      {"the same with a blank before the line end passes",
       "\"abc \r\n",
       {record(1, {"abc"}), end(2)}},
      {"a line end inside a quoted text (a cell of two lines); the rest is a line of its own",
       "1,\"first\nsecond\",2\n",
       {error(ReadStatus::unclosed_quotation, 1), record(2, {"second", ""}), end(3)}},
      {"a word after a closing mark and a blank",
       "\"abc\" x\r\n",
       {error(ReadStatus::unclosed_quotation, 1), end(2)}},
      {"a last record that ends with its closing mark and no line end",
       "\"a\"\n\"abc\"",
       {record(1, {"a"}), error(ReadStatus::unclosed_quotation, 2), end(2)}},
  };
  for (const Case& c : cases) expect_records(c.name, c.input, c.expected);
}

TEST(RecordReader, EndsAtTheEndOfTheFile) {
  // The line number of end is one past the last line that ended with a line end. A last line
  // without one, or ended by a Ctrl-Z, leaves it at that line's own number.
  const Case cases[] = {
      {"an empty file", "", {end(1)}},
      {"an empty line is a record of one empty field",
       "\r\nA\r\n",
       {record(1, {""}), record(2, {"A"}), end(3)}},
      {"a last line without a line end",
       "a\r\nb,c",
       {record(1, {"a"}), record(2, {"b", "c"}), end(2)}},
      {"a Ctrl-Z after the last line", "a\r\n\x1A", {record(1, {"a"}), end(2)}},
      {"a Ctrl-Z before a last line end", "a\r\n\x1A\r\n", {record(1, {"a"}), end(2)}},
      {"a Ctrl-Z ending a last line", "a,b\x1A\r\n", {record(1, {"a", "b"}), end(1)}},
      {"a Ctrl-Z inside the file is an ordinary byte",
       "a\n\x1A\nb\n",
       {record(1, {"a"}), record(2, {""}), record(3, {"b"}), end(4)}},
      {"a last line whose first field is blank is no record", "a\n   ", {record(1, {"a"}), end(2)}},
  };
  for (const Case& c : cases) expect_records(c.name, c.input, c.expected);
}

TEST(RecordReader, TranslatesUtf8AndSkipsTheByteOrderMark) {
  // Two bytes but one character. Seventy-seven of them are 154 bytes yet fill one field, because
  // each becomes a single code page 437 byte before the 77-character limit is applied.
  const std::string e_acute_utf8 = "\xC3\xA9";
  const Case cases[] = {
      {"UTF-8 behind a byte-order mark",
       "\xEF\xBB\xBF\"Caf\xC3\xA9\",12\r\n",
       {record(1, {"Caf\x82", "12"}), end(2)}},
      {"code page 437 is taken byte for byte",
       "\"Caf\x82\",12\r\n",
       {record(1, {"Caf\x82", "12"}), end(2)}},
      {"a byte-order mark before code page 437 bytes is skipped too",
       "\xEF\xBB\xBF"
       "Caf\x82,1\n",
       {record(1, {"Caf\x82", "1"}), end(2)}},
      {"a character without a code page 437 byte becomes '?'",
       "\"5 \xE2\x82\xAC\",\xE2\x80\xA2x\n",
       {record(1, {"5 ?", "?x"}), end(2)}},
      {"decomposed accents are the letters; curly quotation marks are text, not quotes",
       "\xE2\x80\x9C"
       "Cre\xCC\x80me\xE2\x80\x9D br\xC3\xBBle\xCC\x81"
       "e,\"\xE2\x80\x9Cx\"\n",
       {record(1, {"\"Cr\x8Ame\" br\x96l\x82"
                   "e",
                   "\"x"}),
        end(2)}},
      {"77 accented letters fill one field, not two",
       "\"" + repeat(e_acute_utf8, 77) + "\",x\n",
       {record(1, {std::string(77, '\x82'), "x"}), end(2)}},
      {"a byte-order mark alone", "\xEF\xBB\xBF", {end(1)}},
  };
  for (const Case& c : cases) expect_records(c.name, c.input, c.expected);
}

// The records the export writes for an item 1234 / Text / 12.95 with the description lines
// "Text" and "", in each layout, read back.
TEST(RecordReader, ReadsBackEveryExportLayout) {
  // The fifteen kept fields: order number, title, price, the description line "Text", and eleven
  // empty lines.
  const std::vector<std::string> fields15 = {"1234", "Text", "12.95", "Text", "", "", "", "",
                                             "",     "",     "",      "",     "", "", ""};
  // Eleven quoted empties after "Text" bring layouts 1 to 4 to fifteen fields. Layouts 5 to 8
  // instead end in twelve bare commas, which make sixteen fields and so expect record16.
  const std::string quoted_empties = repeat(", \"\"", 11) + " \r\n";
  const Case cases[] = {
      {"layout 1",
       "\"1234\", \"Text\", \"12.95\", \"Text\"" + quoted_empties,
       {record(1, fields15), end(2)}},
      {"layout 2",
       "1234, \"Text\", \"12.95\", \"Text\"" + quoted_empties,
       {record(1, fields15), end(2)}},
      {"layout 3",
       "\"1234\", \"Text\", 12.95, \"Text\"" + quoted_empties,
       {record(1, fields15), end(2)}},
      {"layout 4",
       "1234, \"Text\", 12.95, \"Text\"" + quoted_empties,
       {record(1, fields15), end(2)}},
      {"layout 5",
       "\"1234\", \"Text\", \"12.95\", \"Text\",,,,,,,,,,,,\r\n",
       {record16(1, fields15), end(2)}},
      {"layout 6",
       "1234, \"Text\", \"12.95\", \"Text\",,,,,,,,,,,,\r\n",
       {record16(1, fields15), end(2)}},
      {"layout 7",
       "\"1234\", \"Text\", 12.95, \"Text\",,,,,,,,,,,,\r\n",
       {record16(1, fields15), end(2)}},
      {"layout 8",
       "1234, \"Text\", 12.95, \"Text\",,,,,,,,,,,,\r\n",
       {record16(1, fields15), end(2)}},
      {"one description field",
       "\"1234\", \"Text\", \"12.95\", \"Text  \"\r\n",
       {record(1, {"1234", "Text", "12.95", "Text"}), end(2)}},
      {"empty order number and title in layout 5",
       ",,\"12.95\", \"Text\",,,,,,,,,,,,\r\n",
       {record16(1, {"", "", "12.95", "Text", "", "", "", "", "", "", "", "", "", "", ""}),
        end(2)}},
      {"empty order number in layout 2",
       ", \"Text\", \"12.95\", \"Text\"" + quoted_empties,
       {record(1, {"", "Text", "12.95", "Text", "", "", "", "", "", "", "", "", "", "", ""}),
        end(2)}},
      {"twelve description lines in layout 5",
       "\"1\", \"T\", \"2\", "
       "\"L1\",\"L2\",\"L3\",\"L4\",\"L5\",\"L6\",\"L7\",\"L8\",\"L9\",\"L10\","
       "\"L11\",\"L12\" \r\n",
       {record(1, {"1", "T", "2", "L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L10",
                   "L11", "L12"}),
        end(2)}},
      {"a quotation mark and a comma inside fields, written unchanged",
       "\"12\" rule\", \"A, B\", \"1\"\r\n",
       {record(1, {"12 rule", "A, B", "1"}), end(2)}},
  };
  for (const Case& c : cases) expect_records(c.name, c.input, c.expected);
}

TEST(RecordReader, MarksWhatItDropsOrSplits) {
  struct LossCase {
    const char* name;
    std::string input;
    // Each flag is compared with the same-named member of table.classic after one read.
    bool split, sixteenth, doubled, dropped;
  };
  // Doubled marks set both doubled and dropped, single marks set only dropped, and an empty
  // sixteenth field sets no flag.
  const LossCase cases[] = {
      {"nothing lost", "1,\"Lamp, brass\",\"\",2\r\n", false, false, false, false},
      {"nothing lost in a layout with blanks", "\"1\", \"Lamp\", 2, \"Text\", \"\" \r\n", false,
       false, false, false},
      {"a closing mark before the end of the input", "\"1\", \"Lamp\" ", false, false, false,
       false},
      {"a text over 77 characters", "\"" + repeat("abcdefghi ", 10) + "\"\n", true, false, false,
       false},
      {"a sixteenth field with text", std::string(15, ',') + "p\n", false, true, false, false},
      {"an empty sixteenth field", std::string(15, ',') + "\n", false, false, false, false},
      {"doubled quotation marks", "\"He said \"\"hi\"\"\",1\n", false, false, true, true},
      {"single marks inside a quoted field", "\"Makes the \"perfect\" jam.\",x\n", false, false,
       false, true},
      {"a mark inside a bare field", "12\" ruler,x\n", false, false, false, true},
  };
  for (const LossCase& c : cases) {
    SCOPED_TRACE(c.name);
    ventax::testing::MemoryFile input(c.input);
    // No buffer size is given, so the reader uses its default.
    RecordReader reader(input, start_input(input));
    FieldTable table;
    // Only the first record is read; the flags describe that record alone.
    ASSERT_EQ(reader.read(table).status, ReadStatus::record);
    EXPECT_EQ(table.classic.text_split, c.split);
    EXPECT_EQ(table.classic.sixteenth_field, c.sixteenth);
    EXPECT_EQ(table.classic.doubled_marks, c.doubled);
    EXPECT_EQ(table.classic.marks_dropped, c.dropped);
  }
}

// A price with a thousands separator (or a decimal comma) written without quotation marks
// comes back as two fields.
TEST(PriceSplitAtComma, TellsAPriceThatACommaSplit) {
  struct PriceCase {
    std::string line;
    const char* marks;
    bool split;
  };
  // As the cases show, a split is reported only when the field marked P and the field after it are
  // both bare and shaped like one number cut at a comma. A tail of two or three digits counts, but
  // a single digit, as in 1249,5, does not.
  const PriceCase cases[] = {
      {"\"A-1\", \"Lamp\", 1,249.00, \"Tall\"\r\n", "N,D,P,1", true},
      {"\"A-1\", \"Lamp\", $12,500\r\n", "N,D,P,1", true},
      {"\"A-1\", \"Lamp\", 1.249,95\r\n", "N,D,P,1", true},
      {"\"A-1\", \"Lamp\", 41,50, \"Tall\"\r\n", "N,D,P,1", true},
      {"P,1\r\n", "P,1", false},  // not numbers
      {"\"A-1\", \"Lamp\", 1249.00, \"Tall\"\r\n", "N,D,P,1", false},
      {"\"A-1\", \"Lamp\", \"1,249.00\", \"Tall\"\r\n", "N,D,P,1", false},  // quoted
      {"\"A-1\", \"Lamp\", 1, \"249\"\r\n", "N,D,P,1", false},              // next field quoted
      {"\"A-1\", \"Lamp\", 1249,5\r\n", "N,D,P,1", false},
      {"\"A-1\", \"Lamp\", 1249,50\r\n", "N,D,P,1", true},  // a decimal comma
      {"\"A-1\", \"Lamp\", 1,24\r\n", "N,D,P,1", true},
      {"\"A-1\", \"Lamp\", 1a,249\r\n", "N,D,P,1", false},
      {"\"A-1\", \"Lamp\", 1,249.00\r\n", "N,D,X,P", false},  // the price is elsewhere
      {"\"A-1\", \"Lamp\", 1\r\n", "N,D,P", false},           // no field after it
  };
  for (const PriceCase& c : cases) {
    SCOPED_TRACE(c.line + " " + c.marks);
    ventax::testing::MemoryFile input(c.line);
    RecordReader reader(input, start_input(input));
    FieldTable table;
    ASSERT_EQ(reader.read(table).status, ReadStatus::record);
    std::optional<std::vector<std::string>> marks = split_marks_option(c.marks);
    ASSERT_TRUE(marks);
    // Marks are parsed against the record's last field index, so a mark past the record's fields
    // is not looked at.
    std::optional<FieldMap> map = parse_marks(*marks, table.last_field_index);
    ASSERT_TRUE(map);
    EXPECT_EQ(price_split_at_comma(table, *map), c.split);
  }
}

TEST(RecordReader, RewindsToTheFirstRecord) {
  // The byte-order mark before the first record checks that rewind returns to the first record,
  // not to byte zero of the file.
  const std::string bytes =
      "\xEF\xBB\xBF"
      "a,b\r\nc\r\n";
  testing::MemoryFile input(bytes);
  RecordReader reader(input, start_input(input));
  FieldTable table;
  ASSERT_EQ(reader.read(table).status, ReadStatus::record);
  ASSERT_EQ(reader.read(table).status, ReadStatus::record);
  ASSERT_TRUE(reader.rewind());
  ReadResult first = reader.read(table);
  EXPECT_EQ(got_from(first, table), record(1, {"a", "b"}));
  EXPECT_EQ(reader.read(table).line, 2u);
  EXPECT_EQ(reader.read(table).status, ReadStatus::end);
}

TEST(RecordReader, GoesBackBySeekingWhenALookAheadOutgrowsTheBuffer) {
  // The 40 blanks after the first closing mark exceed the 16-byte buffer, so that look-ahead must
  // seek back. The two blanks in the second line fit inside the buffer.
  const std::string input = "\"a\"" + std::string(40, ' ') + "b\"\n\"c\"  d\"\n";
  TrickleInput trickle(input, 64);
  // A default InputEncoding stands in for start_input here, so nothing reads the source before the
  // reader does.
  RecordReader reader(trickle, InputEncoding{}, 16);
  FieldTable table;
  EXPECT_EQ(got_from(reader.read(table), table), record(1, {"a" + std::string(40, ' ') + "b"}));
  EXPECT_EQ(trickle.seeks, 2);  // the start, and back after the 40 blanks
  EXPECT_EQ(got_from(reader.read(table), table), record(2, {"c  d"}));
  EXPECT_EQ(trickle.seeks, 2);  // a short look-ahead goes back inside the buffer
}

TEST(RecordReader, ReportsAFailingInput) {
  // One line of 251 bytes handed out at most 4 bytes per read, so the read set to fail comes well
  // before the line ends.
  TrickleInput input(repeat("word,", 50) + "\n", 4);
  input.fail_at_read = 5;
  RecordReader reader(input, InputEncoding{}, 16);
  FieldTable table;
  // The failure is reported as the status of this read instead of a record made of the bytes read
  // so far.
  EXPECT_EQ(reader.read(table).status, ReadStatus::input_failed);
}

TEST(RecordReader, ReadsAFileOfTheFileSystemAgainAfterARewind) {
  ventax::testing::ScratchDir dir;
  std::string content;
  // Two thousand lines are far more than one 4096-byte buffer holds, so both passes go through
  // many refills.
  for (int i = 1; i <= 2000; ++i)
    content += std::to_string(i) + ",\"Item " + std::to_string(i) + "\",1.00\r\n";
  dir.write("items.asc", content);
  files::DiskFileSystem disk;
  files::OpenedFile opened = disk.open_for_reading(dir.file("items.asc"));
  ASSERT_TRUE(opened.file);
  RecordReader reader(*opened.file, start_input(*opened.file), 4096);
  FieldTable table;
  // Each pass must give all 2000 records in order, checked by the title field. The rewind at the
  // end of the first pass must let the second pass read the same records again.
  for (int pass = 0; pass < 2; ++pass) {
    int records = 0;
    ReadResult result;
    while ((result = reader.read(table)).status == ReadStatus::record) {
      ++records;
      ASSERT_EQ(table.fields[1], "Item " + std::to_string(records));
    }
    EXPECT_EQ(result.status, ReadStatus::end);
    EXPECT_EQ(records, 2000);
    ASSERT_TRUE(reader.rewind());
  }
}

}  // namespace
}  // namespace ventax::delimited
