#include "catalog/encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "catalog/decoder.h"
#include "catalog/reference_encoder.h"
#include "catalog/sample_data.h"
#include "support/trickle_input.h"

namespace ventax::catalog {
namespace {

using samples::Bytes;
using samples::encode_bytes;
using samples::Encoded;

std::string totals_text(std::size_t read, std::size_t written) {
  return "\nOriginal File: " + std::to_string(read) +
         " bytes\nCompressed File: " + std::to_string(written) + " bytes\n";
}

TEST(Encode, KnownInputsGiveExactBytesAndMessages) {
  struct Case {
    const char* name;
    std::string input;
    Bytes output;
    std::string console;
  };
  const Case cases[] = {
      {"empty", "", {}, "\nCompressing: ."},
      {"one letter", "A", {0x01, 0x41}, "\nCompressing: .." + totals_text(1, 2)},
      // The match at 4078 reads the bytes it is producing.
      {"nineteen letters",
       std::string(19, 'A'),
       {0x01, 0x41, 0xEE, 0xFF},
       "\nCompressing: .." + totals_text(19, 4)},
      {"repeated triple",
       "abcabcabcabc",
       {0x07, 0x61, 0x62, 0x63, 0xEE, 0xF6},
       "\nCompressing: .." + totals_text(12, 6)},
      // Matches into the blank ring: 4060 length 18, 4095 length 18 (wrapping to 0), 17 length 4.
      {"forty blanks",
       std::string(40, ' '),
       {0x00, 0xDC, 0xFF, 0xFF, 0xFF, 0x11, 0x01},
       "\nCompressing: .." + totals_text(40, 7)},
      // Eight literals fill the group exactly: no further flag byte follows.
      {"full last group",
       "abcdefgh",
       {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'},
       "\nCompressing: .." + totals_text(8, 9)},
      {"one item more",
       "abcdefghi",
       {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x01, 'i'},
       "\nCompressing: .." + totals_text(9, 11)},
      {"bytes 0 and 255",
       std::string("\0\xFF\0", 3),
       {0x07, 0x00, 0xFF, 0x00},
       "\nCompressing: .." + totals_text(3, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes input = samples::bytes_of(c.input);
    const Encoded encoded = encode_bytes(input);
    EXPECT_EQ(encoded.bytes, c.output);
    EXPECT_EQ(encoded.console, c.console);
    EXPECT_EQ(encoded.totals.bytes_read, input.size());
    EXPECT_EQ(encoded.totals.bytes_written, c.output.size());
    EXPECT_EQ(decode_bytes(c.output), input);
  }
}

TEST(Encode, PrintsOneDotAsSoonAsAnythingIsReadAndOneMorePerFurtherKilobyte) {
  std::mt19937 rng(7);
  const struct {
    std::size_t size;
    std::size_t dots;
  } cases[] = {{1, 1}, {1024, 1}, {1025, 2}, {2048, 2}, {3000, 3}, {10240, 10}, {10241, 11}};
  for (const auto& c : cases) {
    const Encoded encoded = encode_bytes(samples::text_like(rng, c.size));
    EXPECT_EQ(encoded.console, "\nCompressing: ." + std::string(c.dots, '.') +
                                   totals_text(c.size, encoded.bytes.size()))
        << c.size << " bytes";
    // Call k ends the item that takes the count past 1024 k; an item is at most 18 bytes and
    // the first one follows the 18 bytes read ahead.
    for (std::size_t k = 0; k < encoded.progress.size(); ++k) {
      const std::size_t latest = k == 0 ? 36 : 1024 * k + 18;
      EXPECT_GT(encoded.progress[k], 1024 * k) << c.size << " bytes, call " << k;
      EXPECT_LE(encoded.progress[k], std::min(latest, c.size)) << c.size << " bytes, call " << k;
    }
  }
}

// The production encoder is tuned for speed; its output must stay byte for byte that of the
// plain tree algorithm, on inputs that exercise every path of the trees.
TEST(Encode, GivesTheSameBytesAsThePlainTreeAlgorithm) {
  std::mt19937 rng(2024);
  std::vector<std::pair<std::string, Bytes>> inputs;
  for (std::size_t size = 0; size <= 40; ++size) {
    inputs.emplace_back("short blanks and letters " + std::to_string(size),
                        samples::random_bytes(rng, size, 3, ' '));
    inputs.emplace_back("short zeros " + std::to_string(size),
                        samples::random_bytes(rng, size, 2, 0));
  }
  for (const std::size_t size : {4095u, 4096u, 4097u, 4114u, 9000u}) {
    inputs.emplace_back("text " + std::to_string(size), samples::text_like(rng, size));
  }
  inputs.emplace_back("long text", samples::text_like(rng, 200000));
  inputs.emplace_back("random, 256 values", samples::random_bytes(rng, 60000));
  inputs.emplace_back("random, 2 values", samples::random_bytes(rng, 60000, 2, 'x'));
  inputs.emplace_back("random, 5 values with blank", samples::random_bytes(rng, 60000, 5, ' ' - 2));
  inputs.emplace_back("runs", samples::runs(rng, 100000));
  inputs.emplace_back("period 7, rare changes", samples::periodic(rng, 60000, 7, 50));
  inputs.emplace_back("period 19, rare changes", samples::periodic(rng, 60000, 19, 200));
  inputs.emplace_back("one value", Bytes(50000, 0x41));
  inputs.emplace_back("all zero bytes", Bytes(20000, 0));
  for (const auto& [name, input] : inputs) {
    SCOPED_TRACE(name);
    const reference::Result expected = reference::encode(input);
    const Encoded encoded = encode_bytes(input);
    ASSERT_EQ(encoded.bytes, expected.bytes);
    ASSERT_EQ(encoded.console, expected.console);
  }
}

// The encoder skips most walks down the trees: an insertion that follows a full match, or whose
// neighbours follow from those of the string before, changes the tree without one. Faults in
// those shortcuts show on short inputs over two or three values, where equal and nearly equal
// strings abound, and where the ring wraps (sizes near 4096 and 8192), not on long text.
TEST(Encode, GivesTheSameBytesAsThePlainTreeAlgorithmOnSmallAlphabets) {
  std::mt19937 rng(31337);
  std::uniform_int_distribution<std::size_t> short_size(1, 300);
  std::vector<Bytes> inputs;
  for (int round = 0; round < 3000; ++round) {
    const unsigned alphabet = 2 + round % 2;
    const unsigned first =
        round % 3 == 0 ? ' ' - 1 : 'a';  // with the blank: matches into the starting ring
    inputs.push_back(samples::random_bytes(rng, short_size(rng), alphabet, first));
  }
  for (const std::size_t size :
       {4077u, 4078u, 4095u, 4096u, 4097u, 4113u, 4114u, 4115u, 8191u, 8192u, 8193u, 8210u}) {
    for (const unsigned alphabet : {2u, 3u})
      inputs.push_back(samples::random_bytes(rng, size, alphabet, 'a'));
    inputs.push_back(samples::periodic(rng, size, 5, 40));
  }
  for (const Bytes& input : inputs) {
    ASSERT_EQ(encode_bytes(input).bytes, reference::encode(input).bytes)
        << input.size() << " bytes: "
        << std::string(input.begin(), input.begin() + std::min<std::size_t>(input.size(), 60));
  }
}

TEST(Encode, DecodingGivesBackEveryInput) {
  std::mt19937 rng(99);
  for (const std::size_t size :
       {1u, 2u, 3u, 17u, 18u, 19u, 255u, 4078u, 4096u, 4097u, 70000u, 140001u}) {
    const Bytes inputs[] = {samples::random_bytes(rng, size), samples::text_like(rng, size),
                            samples::runs(rng, size), samples::periodic(rng, size, 3, 1000)};
    for (const Bytes& input : inputs) {
      const Encoded encoded = encode_bytes(input);
      ASSERT_EQ(decode_bytes(encoded.bytes), input) << size << " bytes";
      EXPECT_EQ(encoded.totals.bytes_read, input.size());
      EXPECT_EQ(encoded.totals.bytes_written, encoded.bytes.size());
    }
  }
}

TEST(Encode, OutputDoesNotDependOnHowTheInputArrives) {
  std::mt19937 rng(5);
  const Bytes input = samples::text_like(rng, 30000);
  testing::TrickleInput source(input, testing::TrickleInput::varying);
  const Encoded chunked = encode_bytes(input, &source);
  const Encoded whole = encode_bytes(input);
  EXPECT_EQ(chunked.bytes, whole.bytes);
  EXPECT_EQ(chunked.console, whole.console);
}

}  // namespace
}  // namespace ventax::catalog
