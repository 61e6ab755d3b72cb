/*
 * Checks read_items, which reads a catalog that has been passed through the sample encoder and
 * reports its title, item headings and description lines to an ItemHandler through callbacks.
 * Collector records those calls as Found values and asserts their order as they arrive. read_text
 * packs a text, runs the reader on it and checks that the title was ended exactly once. Fixed
 * cases cover heading splitting, line clean-up, the limit on kept lines and when items exist at
 * all. items_from_line_store rebuilds the expected items from a whole-text line store, so that
 * random catalogs can be compared against it.
 */
#include "catalog/item_reader.h"

#include "support/memory_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "catalog/sample_data.h"
#include "text/text.h"

namespace ventax::catalog {
namespace {

// An item as the tests compare it.
struct Found {
  // order_number, description_title and price are the heading's three parts as split. kept holds
  // the cleaned description lines that were passed on. description_count is the count item_end
  // reports, which can be larger: the first test expects 14 against 12 kept.
  std::string order_number, description_title, price;
  int description_count = 0;
  std::vector<std::string> kept;
  friend bool operator==(const Found&, const Found&) = default;
};

// Prints a Found as one bracketed, bar-separated line, so a gtest failure message shows which part
// differs.
std::ostream& operator<<(std::ostream& out, const Found& f) {
  out << '[' << f.order_number << '|' << f.description_title << '|' << f.price << '|'
      << f.description_count;
  for (const std::string& line : f.kept) out << '|' << line;
  return out << ']';
}

// Gathers the items from the reader's calls, checking their order on the way.
struct Collector final : ItemHandler {
  // The title may arrive in several parts, and every part must come before title_end.
  Flow title_part(std::string_view part) override {
    EXPECT_EQ(title_calls, 0);
    title += part;
    return Flow::go_on;
  }
  Flow title_end() override {
    ++title_calls;
    // The title has to be ended before any item starts.
    EXPECT_TRUE(items.empty());
    return Flow::go_on;
  }
  // Each call opens a Found from the split heading and records the heading's line number. A second
  // item_begin before item_end, or one that comes without a single ended title, fails the checks.
  Flow item_begin(const HeadingParts& heading, std::uint64_t line_number) override {
    EXPECT_FALSE(in_item);
    EXPECT_EQ(title_calls, 1);
    in_item = true;
    items.push_back({heading.order_number, heading.description_title, heading.price, 0, {}});
    heading_lines.push_back(line_number);
    return Flow::go_on;
  }
  Flow description_part(std::string_view text) override {
    EXPECT_TRUE(in_item);
    // Text arrives in non-empty pieces that are joined into one line, so a line the clean-up
    // empties reaches the item through description_end alone, as the "" entries in the first test
    // show.
    EXPECT_FALSE(text.empty());
    line += text;
    return Flow::go_on;
  }
  Flow description_end() override {
    EXPECT_TRUE(in_item);
    // The moved-from string is cleared so the next line starts empty and item_end's emptiness
    // check holds.
    items.back().kept.push_back(std::move(line));
    line.clear();
    return Flow::go_on;
  }
  Flow item_end(std::uint64_t description_count) override {
    EXPECT_TRUE(in_item);
    EXPECT_TRUE(line.empty());
    in_item = false;
    // The count covers every description line of the item, including those past the kept ones.
    items.back().description_count = static_cast<int>(description_count);
    return Flow::go_on;
  }
  Flow line_too_long(std::uint64_t line_number) override {
    // Returning stop makes the reader quit at the first over-long line, so the rest of the text is
    // never read.
    too_long.push_back(line_number);
    return Flow::stop;
  }
  Flow progress_mark() override {
    ++marks;
    return Flow::go_on;
  }

  int title_calls = 0;
  std::string title;
  std::vector<Found> items;
  std::vector<std::uint64_t> heading_lines;
  std::vector<std::uint64_t> too_long;
  std::string line;
  bool in_item = false;
  int marks = 0;
};

// The text is packed by the sample encoder first, so read_items is given encoded bytes. When count
// is given, it receives the item total that read_items returns.
Collector read_text(const std::string& text, std::uint64_t* count = nullptr) {
  const samples::Bytes packed = samples::encode_bytes(samples::bytes_of(text)).bytes;
  testing::MemoryFile source(packed);
  Collector collector;
  const std::uint64_t items = read_items(source, collector);
  if (count != nullptr) *count = items;
  EXPECT_EQ(collector.title_calls, 1);
  // A reader stopped by line_too_long may leave an item open, so the closing check applies only
  // when nothing was reported.
  if (collector.too_long.empty()) {
    EXPECT_FALSE(collector.in_item);
  }
  return collector;
}

TEST(ReadItems, SplitsHeadingsCleansAndKeepsTwelveDescriptionLines) {
  std::string text =
      "Lamps | secret\r\n"
      "~  A-1 Brass desk lamp 49.95\r\n"
      "first line  \r\n"
      "   \r\n"         // the clean-up empties it: present, empty
      "\x01hidden\r\n"  // so does a leading control byte
      " ~ not a heading \r\n"
      "~B-2 Shade 9.95 \r\n";  // ends in a blank: empty price
  // Fourteen description lines for B-2, two more than are kept, so its count and its kept list
  // differ.
  for (int i = 1; i <= 14; ++i) text += "d" + std::to_string(i) + "\r\n";
  text += "~C-3 Never 1.00";  // last line without LF: no item

  std::uint64_t count = 0;
  const Collector c = read_text(text, &count);
  EXPECT_EQ(c.title, "Lamps | secret\r\n");
  // For A-1 the blanks after '~' are skipped and the last word is the price. B-2's heading ends in
  // a blank, so its price is empty and "9.95" stays in the title. Description lines lose their
  // leading and trailing blanks.
  const std::vector<Found> expected = {
      {"A-1", "Brass desk lamp", "49.95", 4, {"first line", "", "", "~ not a heading"}},
      {"B-2",
       "Shade 9.95",
       "",
       14,
       {"d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8", "d9", "d10", "d11", "d12"}},
  };
  EXPECT_EQ(c.items, expected);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(c.marks, 1);  // 21 complete lines
}

TEST(ReadItems, ItemsOnlyWhenLineOneIsAHeading) {
  struct Case {
    const char* name;
    std::string text;
    std::string title;
    std::vector<Found> items;
  };
  const Case cases[] = {
      {"empty catalog", "", "", {}},
      {"title only, no LF", "Lamps", "Lamps", {}},
      {"unended heading on line 1 is an item", "T\r\n~A 1", "T\r\n", {{"A", "", "1", 0, {}}}},
      {"blank line after the title", "T\r\n\r\n~A 1\r\n", "T\r\n", {}},
      {"mark not in the first column", "T\r\n ~A 1\r\n~B 2\r\n", "T\r\n", {}},
      {"heading without a blank",
       "T\r\n~\r\n~ABC\r\nx\r\n",
       "T\r\n",
       {{"", "", "", 0, {}}, {"ABC", "", "", 1, {"x"}}}},
      {"LF alone", "T\n~A lamp 2\nd\n", "T\n", {{"A", "lamp", "2", 1, {"d"}}}},
  };
  for (const Case& c : cases) {
    const Collector r = read_text(c.text);
    EXPECT_EQ(r.title, c.title) << c.name;
    EXPECT_EQ(r.items, c.items) << c.name;
  }
}

// The items of a whole line store, found by index_items and split by split_heading.
std::vector<Found> items_from_line_store(const std::string& text, std::string& title) {
  // Each stored line keeps its LF. line_count counts only lines ended by an LF, and an unended
  // tail is stored without being counted.
  LineStore store;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t lf = text.find('\n', start);
    if (lf == std::string::npos) {
      store.lines.push_back(text.substr(start));
      break;
    }
    store.lines.push_back(text.substr(start, lf + 1 - start));
    ++store.line_count;
    start = lf + 1;
  }
  title = store.lines.empty() ? std::string() : store.lines[0];
  std::vector<Found> found;
  for (const ItemEntry& entry : index_items(store)) {
    const HeadingParts parts = split_heading(store.lines[entry.heading_line]);
    Found f{parts.order_number, parts.description_title, parts.price, entry.description_count, {}};
    // At most description_line_limit lines are cleaned and kept, while the count stays the entry's
    // full one.
    for (int i = 0; i < entry.description_count && i < description_line_limit; ++i) {
      std::string line = store.lines[entry.heading_line + 1 + i];
      text::clean_text(line);
      f.kept.push_back(line);
    }
    found.push_back(std::move(f));
  }
  return found;
}

std::string random_catalog(std::mt19937& rng) {
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> byte(0, 255);
  auto pick = [&](std::initializer_list<const char*> options) {
    return std::string(*(options.begin() +
                         std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(rng)));
  };
  auto end = [&] {
    return percent(rng) < 85 ? std::string("\r\n") : pick({"\n", "\r\r\n", " \r\n"});
  };
  auto words = [&](int most) {
    std::string out;
    for (int n = std::uniform_int_distribution<int>(0, most)(rng); n > 0; --n) {
      out += pick({"lamp", "oak", " ", "  ", "12.95", "~", "\"q\"", "a,b", "\t", "\f", "\x01",
                   "\xE9t\xE9", "|", "lampshade\x7fx"});
    }
    return out;
  };
  auto heading = [&] {
    return "~" + pick({"", " ", "   "}) + words(1) + pick({"A-1", "77", ""}) + words(6) +
           pick({"", " 9.95", " "});
  };

  std::string text = words(4) +
                     (percent(rng) < 50 ? "|" + std::string(1, static_cast<char>(byte(rng))) : "") +
                     end();
  text += (percent(rng) < 85 ? heading() : pick({"", " ~A 1", "text"})) + end();
  for (int n = std::uniform_int_distribution<int>(0, 60)(rng); n > 0; --n) {
    const int kind = percent(rng);
    if (kind < 12) {
      text += heading();
    } else if (kind < 20) {
      text += std::string(static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 300)(rng)),
                          'w');
    } else if (kind < 25) {
      text += std::string(1, static_cast<char>(byte(rng)));
    } else {
      text += words(8);
    }
    text += end();
  }
  // Cut anywhere in the last few bytes: an unended last line, or an unended heading.
  const int cut = percent(rng);
  // 30% of the time the last 0 to 6 bytes are dropped, and the min keeps the drop within the
  // text's size.
  if (cut < 30)
    text.resize(
        text.size() -
        std::min<std::size_t>(text.size(), std::uniform_int_distribution<std::size_t>(0, 6)(rng)));
  // 10% of the time the text is cut to at most 40 bytes, which often leaves only a title or an
  // unended heading.
  if (cut >= 90)
    text.resize(
        std::min<std::size_t>(text.size(), std::uniform_int_distribution<std::size_t>(0, 40)(rng)));
  return text;
}

TEST(ReadItems, AgreesWithTheWholeLineStoreOnRandomCatalogs) {
  // The fixed seed makes every run see the same 1500 catalogs, and ASSERT stops at the first
  // mismatch and names its round.
  std::mt19937 rng(21);
  int with_items = 0;
  for (int round = 0; round < 1500; ++round) {
    const std::string text = random_catalog(rng);
    std::string title;
    const std::vector<Found> expected = items_from_line_store(text, title);
    const Collector c = read_text(text);
    ASSERT_EQ(c.title, title) << "round " << round;
    ASSERT_EQ(c.items, expected) << "round " << round;
    with_items += !expected.empty();
  }
  EXPECT_GT(with_items, 1000);  // the generator mostly makes catalogs with items
}

// Lines beyond what the reader holds: a description line of any length streams through whole
// and cleaned; a heading line past its limit, or a streamed last line without LF, is reported
// with its line number instead of being read as something it is not.
TEST(ReadItems, LongLinesStreamOrAreReported) {
  // huge is over three hold limits long, so one line crosses the limit several times. blanks spans
  // two limits of spaces, so trimming has to work across held pieces.
  const std::string huge(3 * description_hold_limit + 5, 'x');
  const std::string blanks(2 * description_hold_limit, ' ');
  const std::string long_heading(heading_line_limit, 'h');
  struct Case {
    const char* name;
    std::string text;
    std::vector<Found> items;
    std::vector<std::uint64_t> too_long;
  };
  const Case cases[] = {
      {"a long description line, blanks inside and around it",
       "T\r\n~A 1\r\n" + blanks + huge + blanks + "y" + blanks + "\r\n" + huge + "\r\n",
       {{"A", "", "1", 2, {huge + blanks + "y", huge}}},
       {}},
      {"a heading line past the limit",
       "T\r\n~" + long_heading + " 2\r\n",
       {{"", "", "", 0, {}}},
       {1}},
      {"a heading line just within the limit",
       "T\r\n~" + long_heading.substr(10) + " 2\r\n",
       {{long_heading.substr(10), "", "2", 0, {}}},
       {}},
      {"a long unended last line is reported",
       "T\r\n~A 1\r\n" + huge,
       {{"A", "", "1", 0, {}}},
       {2}},
      {"a short unended last line is no description line",
       "T\r\n~A 1\r\nshort",
       {{"A", "", "1", 0, {}}},
       {}},
  };
  for (const Case& c : cases) {
    const Collector r = read_text(c.text);
    EXPECT_EQ(r.too_long, c.too_long) << c.name;
    if (!c.too_long.empty()) continue;  // the reader stopped there
    EXPECT_EQ(r.items, c.items) << c.name;
  }
}

}  // namespace
}  // namespace ventax::catalog
