#include "catalog/decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "catalog/encoder.h"
#include "catalog/sample_data.h"
#include "support/memory_file.h"
#include "support/trickle_input.h"

namespace ventax::catalog {
namespace {

using samples::Bytes;

TEST(Decode, StopsCleanlyWhereverTheInputEnds) {
  struct Case {
    const char* name;
    Bytes input;
    std::string text;
  };
  const Case cases[] = {
      {"empty", {}, ""},
      {"flag byte only", {0x01}, ""},
      {"between the two bytes of a match", {0x01, 0x41, 0xEE}, "A"},
      {"between the bytes of the second match", {0x00, 0xDC, 0xFF, 0xFF}, std::string(18, ' ')},
      {"after a full group", {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}, "abcdefgh"},
      {"flag byte of a group with nothing in it",
       {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x01},
       "abcdefgh"},
      // Position 4077 holds a blank; the two bytes after it are the ones this match writes.
      {"match into the start ring", {0x00, 0xED, 0xF0}, "   "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode_bytes(c.input), samples::bytes_of(c.text)) << c.name;
  }
}

TEST(Decode, EveryPrefixOfAStreamGivesAPrefixOfTheText) {
  std::mt19937 rng(11);
  const Bytes text = samples::text_like(rng, 6000);
  const Bytes packed = samples::encode_bytes(text).bytes;
  std::size_t previous = 0;
  for (std::size_t cut = 0; cut <= packed.size(); ++cut) {
    const Bytes part = decode_bytes(std::span(packed).first(cut));
    ASSERT_LE(part.size(), text.size());
    ASSERT_TRUE(std::equal(part.begin(), part.end(), text.begin())) << "cut at " << cut;
    ASSERT_GE(part.size(), previous) << "cut at " << cut;
    previous = part.size();
  }
  EXPECT_EQ(previous, text.size());
}

TEST(Decode, EmitsTheSameBytesInOrderFromAChunkedSource) {
  std::mt19937 rng(3);
  const Bytes text = samples::runs(rng, 20000);
  const Bytes packed = samples::encode_bytes(text).bytes;
  testing::TrickleInput chunked(packed, testing::TrickleInput::varying);
  Bytes emitted;
  decode(chunked, [&emitted](std::uint8_t c) { emitted.push_back(c); });
  EXPECT_EQ(emitted, text);
}

// The whole-text decoder copies matches in blocks whose size depends on how far back they
// reach; every distance and length must give what the plain byte-at-a-time decoder gives,
// also right at the start, where matches reach into the starting ring.
TEST(Decode, BlockCopiesGiveWhatTheByteDecoderGives) {
  for (unsigned literals : {0u, 8u, 40u}) {
    Bytes packed;
    unsigned text_length = 0;
    for (unsigned k = 0; k < literals; ++k, ++text_length) {
      if (k % 8 == 0) packed.push_back(0xFF);  // a group of eight literals
      packed.push_back(static_cast<std::uint8_t>('a' + k % 26));
    }
    unsigned matches = 0;
    for (unsigned distance = 1; distance <= 24; ++distance) {
      for (unsigned count = THRESHOLD + 1; count <= F; count += 5, ++matches) {
        if (matches % 8 == 0) packed.push_back(0x00);  // a group of eight matches
        const unsigned position = (initial_ring_position + text_length - distance) & ring_mask;
        packed.push_back(static_cast<std::uint8_t>(position & 0xFF));
        packed.push_back(
            static_cast<std::uint8_t>(((position >> 4) & 0xF0) | (count - THRESHOLD - 1)));
        text_length += count;
      }
    }
    ventax::testing::MemoryFile source(packed);
    Bytes plain;
    decode(source, [&plain](std::uint8_t c) { plain.push_back(c); });
    ASSERT_EQ(plain.size(), text_length);
    EXPECT_EQ(decode_bytes(packed), plain) << literals << " literals first";
  }
}

TEST(Decode, AcceptsArbitraryBytes) {
  std::mt19937 rng(17);
  for (int round = 0; round < 200; ++round) {
    const Bytes noise = samples::random_bytes(rng, 1 + round * 7);
    const Bytes text = decode_bytes(noise);
    // A group of n bytes stands for at most 18 bytes of text per two bytes after its flag byte.
    EXPECT_LE(text.size(), noise.size() * 9) << "round " << round;
  }
}

}  // namespace
}  // namespace ventax::catalog
