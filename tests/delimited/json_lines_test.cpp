#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "delimited/json_lines_reader.h"
#include "delimited/json_lines_writer.h"
#include "support/memory_file.h"
#include "support/programs.h"
#include "support/scratch_dir.h"

namespace ventax::delimited {
namespace {

using testing::MemoryFile;
using testing::ScratchDir;

struct Item {
  std::string order_number, title, price;
  std::vector<std::string> description;
};

// The writer's output for a header and items; each description line goes in two parts, so
// that a line split between calls is tested everywhere.
std::string write_items(std::string_view name, std::string_view title,
                        const std::vector<Item>& items) {
  JsonLinesRecords records(nullptr);
  records.begin_file(name, title);
  for (const Item& item : items) {
    records.begin_record(item.order_number, item.title, item.price);
    for (const std::string& line : item.description) {
      const std::size_t half = line.size() / 2;
      records.description_part(std::string_view(line).substr(0, half));
      records.description_part(std::string_view(line).substr(half));
      records.end_description();
    }
    records.end_record();
  }
  return records.take();
}

// Catalog texts that the other delimited forms found hard: quotation marks, commas, leading
// blanks, empty lines, a backslash, code page 437 letters and box drawing, control bytes.
const std::vector<Item> hard_items = {
    {"L-100",
     "Brass \"Tall\" lamp",
     "1,249.00",
     {"  Two blanks, then \"quotes\".", "",
      "Back\\slash; caf\x82 \xB0\xB1\xB2 \x9C"
      "5"}},
    {"", "", "", {}},
    {"T\t1", "Bell\x07", "x\x7F", {"\x01\x1F"}},
};

const std::string hard_json =
    "{\"catalog\":\"LAMPS\",\"title\":\"Desk lamps \xE2\x95\x90 \xC3\xA9t\xC3\xA9\"}\n"
    "{\"order_number\":\"L-100\",\"title\":\"Brass \\\"Tall\\\" lamp\",\"price\":\"1,249.00\","
    "\"description\":[\"  Two blanks, then \\\"quotes\\\".\",\"\","
    "\"Back\\\\slash; caf\xC3\xA9 \xE2\x96\x91\xE2\x96\x92\xE2\x96\x93 \xC2\xA3"
    "5\"]}\n"
    "{\"order_number\":\"\",\"title\":\"\",\"price\":\"\",\"description\":[]}\n"
    "{\"order_number\":\"T\\t1\",\"title\":\"Bell\\u0007\",\"price\":\"x\\u007F\","
    "\"description\":[\"\\u0001\\u001F\"]}\n";

TEST(JsonLinesWriter, WritesEveryTextEscapedInUtf8) {
  EXPECT_EQ(write_items("LAMPS", "Desk lamps \xCD \x82t\x82", hard_items), hard_json);
}

TEST(JsonLinesWriter, KeepsTwelveDescriptionLinesAndNamesAsGiven) {
  std::vector<std::string> lines;
  for (int k = 1; k <= 14; ++k) lines.push_back(std::to_string(k));
  // The name: valid UTF-8 stays as it is; a byte that is no UTF-8 is taken as code page 437.
  const std::string got = write_items("Caf\xC3\xA9\x82\"", "", {{"A", "B", "C", lines}});
  EXPECT_EQ(got,
            "{\"catalog\":\"Caf\xC3\xA9\xC3\xA9\\\"\",\"title\":\"\"}\n"
            "{\"order_number\":\"A\",\"title\":\"B\",\"price\":\"C\",\"description\":"
            "[\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"11\",\"12\"]}\n");
}

// --price=number: a price the price reader takes for a number is a JSON number, any other
// (no number, or one that may be either of two) the string it is.
TEST(JsonLinesWriter, WritesPricesAsNumbersWhenAsked) {
  JsonLinesRecords records(nullptr);
  records.prices_as_numbers(true);
  for (const char* price : {"1,249.95", "-3.50", "+5", ".99", "012.345", "1,249", "call", ""}) {
    records.begin_record("A", "B", price);
    records.end_record();
  }
  std::string prices;
  const std::string out = records.take();
  for (std::size_t at = out.find("\"price\":"); at != std::string::npos;
       at = out.find("\"price\":", at + 1)) {
    prices += out.substr(at + 8, out.find(",\"description\"", at) - at - 8) + " ";
  }
  EXPECT_EQ(prices, "1249.95 -3.50 5 0.99 12.345 \"1,249\" \"call\" \"\" ");
}

std::string shell_output(const ScratchDir& dir, const std::string& command) {
  std::string out;
  std::FILE* pipe = ::popen(("cd '" + dir.path() + "' && " + command).c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// jq and Python's json module read every line and find the texts as the catalog holds them
// (shown here in UTF-8, each field ended by '|').
TEST(JsonLinesWriter, JqAndPythonReadItsOutput) {
  if (!testing::have_program("jq") || !testing::have_program("python3"))
    GTEST_SKIP() << "jq or python3 is missing";
  ScratchDir dir;
  dir.write("lamps.jsonl", hard_json);
  const std::string expected =
      "LAMPS|Desk lamps \xE2\x95\x90 \xC3\xA9t\xC3\xA9|\n"
      "L-100|Brass \"Tall\" lamp|1,249.00|  Two blanks, then \"quotes\".||"
      "Back\\slash; caf\xC3\xA9 \xE2\x96\x91\xE2\x96\x92\xE2\x96\x93 \xC2\xA3"
      "5|\n"
      "|||\n"
      "T\t1|Bell\x07|x\x7F|\x01\x1F|\n";
  EXPECT_EQ(shell_output(dir,
                         "jq -j 'if .catalog then \"\\(.catalog)|\\(.title)|\\n\" else "
                         "([.order_number, .title, .price] + .description | "
                         "map(. + \"|\") | add) + \"\\n\" end' lamps.jsonl"),
            expected);
  dir.write("read.py",
            "import json, sys\n"
            "for line in open('lamps.jsonl', encoding='utf-8'):\n"
            "  v = json.loads(line)\n"
            "  fields = [v['catalog'], v['title']] if 'catalog' in v else "
            "[v['order_number'], v['title'], v['price']] + v['description']\n"
            "  sys.stdout.buffer.write((''.join(f + '|' for f in fields) + '\\n').encode())\n");
  EXPECT_EQ(shell_output(dir, "python3 read.py"), expected);
}

// What the reader gives: the header, then each item or the first refusal, with its line.
std::string read_all(const std::string& bytes, std::size_t line_limit = 1024) {
  MemoryFile input(bytes);
  JsonLinesReader reader(input, line_limit);
  std::string got;
  JsonHeader header;
  JsonRead read = reader.read_header(header);
  if (read.status == JsonStatus::read) {
    got += "header [" + header.catalog + "][" + header.title + "]\n";
    JsonItem item;
    while ((read = reader.read_item(item)).status == JsonStatus::read) {
      got += std::to_string(read.line) + ": [" + item.order_number + "][" + item.title + "][" +
             item.price + "]";
      for (const std::string& line : item.description) got += " [" + line + "]";
      got += "\n";
    }
  }
  const char* const ends[] = {"read", "end", "refused", "input failed"};
  return got + ends[static_cast<int>(read.status)] + " at line " + std::to_string(read.line) +
         (read.reason.empty() ? "" : ": " + read.reason);
}

TEST(JsonLinesReader, GivesBackWhatTheWriterWrote) {
  // Every byte code page 437 text can hold: ASCII from the blank on, and 128 to 255.
  std::string every;
  for (int byte = 0x20; byte <= 0xFF; ++byte)
    if (byte != 0x7F) every += static_cast<char>(byte);
  const std::vector<Item> items = {
      {every, " ,\"", "12.95", {"", "  lead", every, ""}},
      {"A", "B", "C", {}},
  };
  const std::string written = write_items("LAMPS", every, items);
  MemoryFile input(written);
  JsonLinesReader reader(input);
  JsonHeader header;
  ASSERT_EQ(reader.read_header(header).status, JsonStatus::read);
  EXPECT_EQ(header.catalog, "LAMPS");
  EXPECT_EQ(header.title, every);
  for (std::size_t k = 0; k < items.size(); ++k) {
    JsonItem item;
    const JsonRead read = reader.read_item(item);
    ASSERT_EQ(read.status, JsonStatus::read) << read.reason;
    EXPECT_EQ(read.line, k + 2);
    EXPECT_EQ(item.order_number, items[k].order_number);
    EXPECT_EQ(item.title, items[k].title);
    EXPECT_EQ(item.price, items[k].price);
    EXPECT_EQ(item.description, items[k].description);
  }
  JsonItem item;
  EXPECT_EQ(reader.read_item(item).status, JsonStatus::end);
}

const std::string head = "{\"catalog\":\"K\",\"title\":\"T\"}\n";

TEST(JsonLinesReader, TakesStrictJsonInAnyOrderAndLayout) {
  const struct {
    std::string input;
    std::string expected;
  } cases[] = {
      {"", "end at line 1"},
      {head, "header [K][T]\nend at line 2"},
      // A byte-order mark at the start, CR LF line ends, blanks, members in any order, escapes
      // of every kind, a surrogate pair's character outside code page 437 is refused below.
      {"\xEF\xBB\xBF{ \"title\" : \"T\\u00e9\" , \"catalog\" : \"K\\/2\" }\r\n"
       "{\"description\":[ \"a\" , \"\" ],\"price\":12.5e+3,\"title\":\"\\\"\\\\\","
       "\"order_number\":\"\\u2591\"}\r\n"
       "\t{\"order_number\":\"1\",\"title\":\"2\",\"price\":-0,\"description\":[]}",
       "header [K/2][T\x82]\n2: [\xB0][\"\\][12.5e+3] [a] []\n3: [1][2][-0]\nend at line 4"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_all(c.input), c.expected) << c.input;
}

TEST(JsonLinesReader, RefusesWhatIsNotTheFormatWithItsLine) {
  const std::string item = "{\"order_number\":\"1\",\"title\":\"2\",\"price\":\"3\",";
  const std::string good = item + "\"description\":[]}\n";
  const struct {
    std::string input;
    std::string reason;
  } cases[] = {
      // the header
      {"{\"catalog\":\"K\"}\n", "line 1: the header has no \"title\""},
      {"{\"catalog\":\"K\",\"title\":\"T\",\"title\":\"T\"}\n", "line 1: \"title\" appears twice"},
      {"\n" + head, "line 1: an empty line (each line holds one JSON object)"},
      {"[]\n", "line 1: not valid JSON at column 1: expected '{'"},
      // JSON syntax
      {head + good + "\n" + good, "line 3: an empty line (each line holds one JSON object)"},
      {head + item + "\"description\":[],}\n",
       "line 2: not valid JSON at column 62: expected a member name"},
      {head + item + "\"description\":[\"a\",]}\n",
       "line 2: not valid JSON at column 64: expected a string"},
      {head + item + "\"description\":[]} x\n",
       "line 2: not valid JSON at column 63: text after the object"},
      {head + "{\"order_number\":\"1\x82\"}\n",
       "line 2: not valid JSON at column 19: bytes that are not UTF-8"},
      {head + "{\"order_number\":\"a\tb\"}\n",
       "line 2: not valid JSON at column 19: a control character inside a string must be "
       "escaped"},
      {head + "{\"order_number\":\"\\x\"}\n",
       "line 2: not valid JSON at column 19: an unknown escape"},
      {head + "{\"order_number\":\"\\ud800\"}\n",
       "line 2: not valid JSON at column 24: a high surrogate without a low one"},
      {head + "{\"order_number\":\"\\udc00\"}\n",
       "line 2: not valid JSON at column 24: a low surrogate without a high one"},
      {head + "{\"order_number\":\"ab\n",
       "line 2: not valid JSON at column 20: the line ends "
       "inside a string"},
      {head + "{\"price\":012}\n", "line 2: not valid JSON at column 11: expected ',' or '}'"},
      {head + "{\"price\":1.}\n",
       "line 2: not valid JSON at column 12: expected a digit after '.'"},
      {head + "{\"price\":true}\n", "line 2: \"price\" must be a string, a number or null"},
      // the item's members and texts
      {head + item + "\"price\":\"3\"}\n", "line 2: \"price\" appears twice"},
      {head + item + "\"description\":1}\n",
       "line 2: \"description\" must be an array of strings, or a string"},
      {head + item + "\"description\":[],\"description_1\":\"a\"}\n",
       "line 2: the item has both \"description\" and \"description_1\" to \"description_12\""},
      {head + "{\"order_number\":\"1\"}\n", "line 2: the item has no \"title\""},
      {head + item +
           "\"description\":[\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\","
           "\"10\",\"11\",\"12\",\"13\"]}\n",
       "line 2: \"description\" holds more than 12 lines, which an item cannot hold"},
      {head + "{\"title\":\"a\\u0000b\"}\n",
       "line 2: \"title\" holds a control character (U+0000), which catalog text cannot hold"},
      {head + "{\"title\":\"\\n\"}\n",
       "line 2: \"title\" holds a control character (U+000A), which catalog text cannot hold"},
      // A byte-order mark anywhere but at the start.
      {head + "\xEF\xBB\xBF" + good, "line 2: not valid JSON at column 1: expected '{'"},
  };
  for (const auto& c : cases) {
    const std::string got = read_all(c.input);
    const std::size_t at = got.rfind("refused at ");
    EXPECT_EQ(at == std::string::npos ? got : got.substr(at + 11), c.reason) << c.input;
  }
}

// What other tools write: no header line, numbers and null for texts, the standard form's
// description columns, one text for the description, members of their own (skipped and named,
// a name from the file never reaching a terminal as a command); control characters a catalog
// line holds are kept, characters without a code page form replaced and told.
TEST(JsonLinesReader, TakesWhatOtherToolsWrite) {
  const std::string input =
      "{\"order_number\":7,\"title\":\"Lamp\",\"price\":null,\"description_1\":\"a\","
      "\"description_2\":null,\"description_3\":\"c\",\"description_4\":null,\"x\":[1,{\"y\":"
      "null}]}\n"
      "{\"order_number\":\"B\",\"title\":\"ab\\u001bcd \xE2\x82\xAC\",\"price\":-3.5,"
      "\"description\":\"one\\ntwo\",\"\\u001b[2J\":1,\"\\u009b2J\":true}\n";
  MemoryFile file(input);
  JsonLinesReader reader(file);
  JsonHeader header;
  const JsonRead first = reader.read_header(header);
  EXPECT_EQ(first.status, JsonStatus::read);
  EXPECT_TRUE(header.absent);
  JsonItem item;
  ASSERT_EQ(reader.read_item(item).status, JsonStatus::read);
  EXPECT_EQ(item.order_number, "7");
  EXPECT_EQ(item.price, "");
  EXPECT_EQ(item.description, (std::vector<std::string>{"a", "", "c"}));
  EXPECT_EQ(item.unknown_members, (std::vector<std::string>{"\"x\""}));
  const JsonRead second = reader.read_item(item);
  ASSERT_EQ(second.status, JsonStatus::read) << second.reason;
  EXPECT_EQ(second.line, 2u);
  EXPECT_EQ(item.title,
            "ab\x1B"
            "cd ?");
  EXPECT_EQ(item.price, "-3.5");
  EXPECT_EQ(item.description, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(item.unknown_members, (std::vector<std::string>{"\"?[2J\"", "\"?2J\""}));
  ASSERT_EQ(item.replaced.size(), 1u);
  EXPECT_EQ(item.replaced[0].column, 41u);
  EXPECT_EQ(item.replaced[0].replacement.character, U'\u20AC');
  EXPECT_EQ(reader.read_item(item).status, JsonStatus::end);
}

// A line over the limit is refused by its number and skipped, and the reader goes on at the
// next line; the limit counts the line without its LF.
TEST(JsonLinesReader, RefusesALineOverTheLimitAndGoesOn) {
  const std::string item =
      "{\"order_number\":\"1\",\"title\":\"2\",\"price\":\"3\",\"description\":[]}";
  const std::string bytes = head + item + "\n" + item + " \n" + item;
  MemoryFile input(bytes);
  JsonLinesReader reader(input, item.size());
  JsonHeader header;
  JsonItem got;
  ASSERT_EQ(reader.read_header(header).status, JsonStatus::read);
  EXPECT_EQ(reader.read_item(got).status, JsonStatus::read);
  const JsonRead refused = reader.read_item(got);
  EXPECT_EQ(refused.status, JsonStatus::refused);
  EXPECT_EQ(refused.line, 3u);
  EXPECT_EQ(refused.reason, "the line is longer than 61 bytes, the most a line may hold");
  const JsonRead last = reader.read_item(got);
  EXPECT_EQ(last.status, JsonStatus::read);
  EXPECT_EQ(last.line, 4u);
}

// A source of `size` bytes of 'a' and then a line end, made up as it is read.
class EndlessLine final : public files::InputFile {
 public:
  explicit EndlessLine(std::uint64_t size) : left_(size) {}
  std::size_t read(std::span<std::uint8_t> buffer) override {
    if (left_ == 0) {
      if (ended_) return 0;
      ended_ = true;
      buffer[0] = '\n';
      return 1;
    }
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uint64_t>(left_, buffer.size()));
    std::memset(buffer.data(), 'a', count);
    left_ -= count;
    return count;
  }
  // A failure that leaves no errno.
  files::Status seek(std::uint64_t) override { return files::Status::reading(0); }
  files::Status status() const override { return {}; }

 private:
  std::uint64_t left_;
  bool ended_ = false;
};

// A 1 GB line is refused by its number within 64 MB of data, so it was never held.
TEST(JsonLinesReader, RefusesAGigabyteLineInFlatMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's own memory does not fit a data limit";
#endif
  const pid_t child = ::fork();
  if (child == 0) {
    rlimit tight{64 << 20, 64 << 20};
    ::setrlimit(RLIMIT_DATA, &tight);
    EndlessLine input(std::uint64_t{1} << 30);
    JsonLinesReader reader(input);
    JsonHeader header;
    const JsonRead read = reader.read_header(header);
    ::_exit(read.status == JsonStatus::refused && read.line == 1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(JsonLinesReader, FillsTheFieldTableInTheStandardOrder) {
  JsonItem item{"1", std::string(FieldTable::kept_length + 1, 'x'), "3", {"a", ""}, {}, {}, {}};
  FieldTable table;
  fill_fields(item, table);
  EXPECT_EQ(table.last_field_index, 4);
  EXPECT_EQ(table.field_count, 5u);
  EXPECT_EQ(table.fields[0], "1");
  EXPECT_EQ(table.fields[1], std::string(FieldTable::kept_length, 'x'));
  EXPECT_TRUE(table.overlong[1]);
  EXPECT_FALSE(table.overlong[0]);
  EXPECT_EQ(table.fields[3], "a");
  EXPECT_EQ(table.fields[4], "");
}

}  // namespace
}  // namespace ventax::delimited
