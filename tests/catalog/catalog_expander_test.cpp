#include "catalog/catalog_expander.h"

#include "support/memory_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "catalog/decoder.h"
#include "catalog/sample_data.h"
#include "support/trickle_input.h"

namespace ventax::catalog {
namespace {

using samples::Bytes;

// Everything the expander reported, in order: lines (gathered from their parts), their flags
// and where the marks fell. `stop_after_lines` makes it say stop at that line's end.
struct Recorder final : LineHandler {
  Flow line_part(std::string_view part) override {
    EXPECT_FALSE(part.empty());
    EXPECT_FALSE(stopped) << "a part after stop";
    // An LF only at the end of a part, and then the line ends.
    const std::size_t lf = part.find('\n');
    EXPECT_TRUE(lf == std::string_view::npos || lf == part.size() - 1);
    EXPECT_FALSE(current.ends_with('\n'));
    current += part;
    ++parts;
    return Flow::go_on;
  }
  Flow line_end(bool complete) override {
    EXPECT_FALSE(stopped) << "a line end after stop";
    EXPECT_FALSE(current.empty());
    EXPECT_EQ(current.ends_with('\n'), complete);
    lines.push_back(std::move(current));
    current.clear();
    flags.push_back(complete);
    stopped = lines.size() == stop_after_lines;
    return stopped ? Flow::stop : Flow::go_on;
  }
  Flow progress_mark() override {
    marks_after.push_back(lines.size());
    return Flow::go_on;
  }

  std::string joined() const {
    std::string all;
    for (const std::string& l : lines) all += l;
    return all;
  }

  std::vector<std::string> lines;
  std::string current;
  std::size_t parts = 0;
  std::vector<bool> flags;
  std::vector<std::size_t> marks_after;  // number of lines delivered when each mark came
  std::size_t stop_after_lines = 0;      // 0: never
  bool stopped = false;
};

Recorder expand(std::span<const std::uint8_t> compressed, std::uint64_t* count = nullptr) {
  testing::MemoryFile source(compressed);
  Recorder recorder;
  const std::uint64_t lines = expand_lines(source, recorder);
  if (count != nullptr) *count = lines;
  return recorder;
}

Recorder expand_text(const std::string& text, std::uint64_t* count = nullptr) {
  return expand(samples::encode_bytes(samples::bytes_of(text)).bytes, count);
}

std::string numbered_lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

TEST(ExpandLines, DeliversEachLineWithItsEndAndTheLastUnendedLineUncounted) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
    std::uint64_t count;
  };
  const Case cases[] = {
      {"empty", "", {}, 0},
      {"CR LF lines", "Title\r\n~A 1\r\ndesc\r\n", {"Title\r\n", "~A 1\r\n", "desc\r\n"}, 3},
      {"LF alone and empty lines", "a\n\n\r\nb\n", {"a\n", "\n", "\r\n", "b\n"}, 4},
      {"last line without LF", "a\r\nb\r\ntail", {"a\r\n", "b\r\n", "tail"}, 2},
      {"only a line without LF", "T | pw", {"T | pw"}, 0},
      {"a lone CR at the end is a line", "a\r\n\r", {"a\r\n", "\r"}, 1},
  };
  for (const Case& c : cases) {
    std::uint64_t count = 99;
    const Recorder r = expand_text(c.text, &count);
    EXPECT_EQ(r.lines, c.lines) << c.name;
    EXPECT_EQ(count, c.count) << c.name;
  }
}

TEST(ExpandLines, MarksComeAfterEveryFifteenthLineEnd) {
  struct Case {
    std::string text;
    std::vector<std::size_t> marks_after;
  };
  const Case cases[] = {
      {numbered_lines(14), {}},       {numbered_lines(14) + "no end", {}},
      {numbered_lines(15), {15}},     {numbered_lines(29), {15}},
      {numbered_lines(30), {15, 30}}, {numbered_lines(44) + "no end", {15, 30}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(expand_text(c.text).marks_after, c.marks_after) << c.text.size();
}

TEST(ProgressMarks, MovesRightFromColumnOneAndRestartsAtZeroAfterColumnThirtySeven) {
  ProgressMarks marks;
  std::vector<MarkStep> steps;
  for (int i = 0; i < 80; ++i) steps.push_back(marks.next());
  auto expect_step = [&](int mark, bool clear, int column, bool visible) {
    const MarkStep& s = steps[static_cast<std::size_t>(mark - 1)];
    EXPECT_EQ(s.clear_row, clear) << "mark " << mark;
    EXPECT_EQ(s.column, column) << "mark " << mark;
    EXPECT_EQ(s.visible, visible) << "mark " << mark;
  };
  expect_step(1, false, 1, true);
  expect_step(2, false, 2, true);
  expect_step(36, false, 36, true);
  expect_step(37, false, 37, false);  // falls just outside the 37-column row
  expect_step(38, true, 0, true);
  expect_step(39, false, 1, true);
  expect_step(75, false, 37, false);
  expect_step(76, true, 0, true);
  int clears = 0;
  for (const MarkStep& s : steps) clears += s.clear_row;
  EXPECT_EQ(clears, 2);
}

// A cut anywhere in a compressed catalog gives exactly the lines of the text decoded so far:
// whole lines stay whole, the rest comes as one unended line.
TEST(ExpandLines, TruncatedInputGivesTheLinesDecodedSoFar) {
  std::mt19937 rng(5);
  const Bytes text = samples::text_like(rng, 3000);
  const Bytes packed = samples::encode_bytes(text).bytes;
  for (std::size_t cut = 0; cut <= packed.size(); ++cut) {
    const std::span<const std::uint8_t> part = std::span(packed).first(cut);
    const Bytes decoded = decode_bytes(part);
    std::uint64_t count = 0;
    const Recorder r = expand(part, &count);
    ASSERT_EQ(r.joined(), std::string(decoded.begin(), decoded.end())) << "cut at " << cut;
    ASSERT_EQ(count, static_cast<std::uint64_t>(std::count(decoded.begin(), decoded.end(), '\n')));
  }
  // Hand-made ends: between the two bytes of a match, and after a flag byte alone.
  EXPECT_EQ(expand(Bytes{0x01, 'A', 0xEE}).lines, std::vector<std::string>{"A"});
  EXPECT_EQ(expand(Bytes{0x03, 'A', '\n', 0x01}).lines, std::vector<std::string>{"A\n"});
}

// Any bytes at all decode as the plain decoder decodes them, including matches that reach
// into the starting ring (spaces, and zero bytes from position 4078 on).
TEST(ExpandLines, ArbitraryInputGivesWhatTheDecoderGives) {
  std::mt19937 rng(13);
  for (int round = 0; round < 300; ++round) {
    const Bytes noise = samples::random_bytes(rng, 1 + static_cast<std::size_t>(round) * 37);
    const Bytes decoded = decode_bytes(noise);
    testing::TrickleInput chunked(noise, testing::TrickleInput::varying);
    Recorder r;
    expand_lines(chunked, r);
    ASSERT_EQ(r.joined(), std::string(decoded.begin(), decoded.end())) << "round " << round;
  }
  EXPECT_EQ(expand(Bytes{0x00, 0xED, 0xF0, 0xF1, 0xF0}).lines,
            std::vector<std::string>{std::string("   \0\0\0", 6)});
}

// Lines of every length, including ones far longer than the expander's buffers and line ends
// that fall on a buffer boundary, come back exactly.
TEST(ExpandLines, GivesBackTheEncodedTextLineByLine) {
  std::mt19937 rng(9);
  std::vector<Bytes> texts = {
      samples::text_like(rng, 200000), samples::runs(rng, 150000),
      samples::random_bytes(rng, 100000, 12, 5)};  // LF is one byte of twelve
  Bytes long_lines;
  for (std::size_t length : {65535u, 65536u, 65537u, 200000u, 1u}) {
    long_lines.insert(long_lines.end(), length - 1, 'x');
    long_lines.push_back('\n');
  }
  texts.push_back(long_lines);
  Bytes boundary(65535, 'y');
  boundary.push_back('\n');
  boundary.insert(boundary.end(), 70000, 'z');  // ends without LF, across a boundary
  texts.push_back(boundary);

  for (const Bytes& text : texts) {
    const Bytes packed = samples::encode_bytes(text).bytes;
    testing::TrickleInput chunked(packed, testing::TrickleInput::varying);
    Recorder r;
    const std::uint64_t count = expand_lines(chunked, r);
    ASSERT_EQ(r.joined(), std::string(text.begin(), text.end())) << "text of " << text.size();
    EXPECT_EQ(count, static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n')));
    EXPECT_EQ(r.marks_after.size(), count / lines_per_progress_mark);
    for (std::size_t i = 0; i + 1 < r.flags.size(); ++i) ASSERT_TRUE(r.flags[i]);
  }
}

// A handler that says stop hears nothing more, wherever the line ends in the decoded text; a
// long line comes in parts no larger than the expander's buffers.
TEST(ExpandLines, StopsWhereTheHandlerSaysAndStreamsLongLines) {
  std::string text = "Title\r\n";
  for (int k = 0; k < 5000; ++k) text += "line " + std::to_string(k) + "\r\n";
  text += std::string(1 << 20, 'w') + "\r\nlast\r\n";
  const Bytes packed = samples::encode_bytes(samples::bytes_of(text)).bytes;
  for (std::size_t stop_at : {1u, 2u, 1000u, 5001u, 5002u}) {
    testing::TrickleInput chunked(packed, testing::TrickleInput::varying);
    Recorder r;
    r.stop_after_lines = stop_at;
    const std::uint64_t count = expand_lines(chunked, r);
    EXPECT_EQ(count, stop_at);
    ASSERT_EQ(r.lines.size(), stop_at);
    EXPECT_EQ(r.lines.back(), stop_at == 1       ? "Title\r\n"
                              : stop_at == 5002u ? std::string(1 << 20, 'w') + "\r\n"
                                                 : "line " + std::to_string(stop_at - 2) + "\r\n");
  }
  testing::TrickleInput chunked(packed, testing::TrickleInput::varying);
  Recorder whole;
  expand_lines(chunked, whole);
  EXPECT_EQ(whole.joined(), text);
  EXPECT_GE(whole.parts, whole.lines.size() + (1 << 20) / (64 * 1024));
}

}  // namespace
}  // namespace ventax::catalog
