// Generated inputs for the compression tests: seeded, so every run sees the same bytes.
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "catalog/encoder.h"
#include "files/byte_stream.h"
#include "support/memory_file.h"

namespace ventax::catalog::samples {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// What the encoder made of an input held in memory. `console` is what the compress command
// prints around it: "\nCompressing: .", a dot for each progress call, then the totals when
// anything was read.
struct Encoded {
  Bytes bytes;
  std::string console;
  EncodeTotals totals;
  std::vector<std::uint64_t> progress;  // the count given to each progress call
};

inline Encoded encode_bytes(std::span<const std::uint8_t> input,
                            files::ByteSource* source = nullptr) {
  testing::MemoryFile memory(input);
  files::VectorSink sink;
  std::vector<std::uint64_t> progress;
  const EncodeTotals totals = encode(source ? *source : memory, sink,
                                     [&progress](std::uint64_t read) { progress.push_back(read); });
  std::string console = "\nCompressing: ." + std::string(progress.size(), '.');
  if (totals.bytes_read > 0) {
    console += "\nOriginal File: " + std::to_string(totals.bytes_read) +
               " bytes\nCompressed File: " + std::to_string(totals.bytes_written) + " bytes\n";
  }
  return {std::move(sink.data), std::move(console), totals, std::move(progress)};
}

// Uniform bytes drawn from the first `alphabet` values starting at `first`; a small alphabet
// makes long matches and deep trees, 256 values from 0 make almost none.
inline Bytes random_bytes(std::mt19937& rng, std::size_t size, unsigned alphabet = 256,
                          unsigned first = 0) {
  std::uniform_int_distribution<unsigned> pick(0, alphabet - 1);
  Bytes out(size);
  for (auto& b : out) b = static_cast<std::uint8_t>(first + pick(rng));
  return out;
}

// Catalog-like text: words from a small vocabulary, prices, blanks and CR LF line ends.
inline Bytes text_like(std::mt19937& rng, std::size_t size) {
  static const char* const words[] = {
      "lamp",  "brass",  "shade", "table", "floor", "Victorian", "oak",  "with", "and",      "the",
      "glass", "finish", "inch",  "tall",  "white", "black",     "cord", "bulb", "included", "set"};
  std::uniform_int_distribution<unsigned> word(0, std::size(words) - 1);
  std::uniform_int_distribution<unsigned> kind(0, 19);
  std::uniform_int_distribution<unsigned> digits(0, 9999);
  std::string out;
  std::size_t line_start = 0;
  while (out.size() < size) {
    const unsigned k = kind(rng);
    if (k == 0) {
      out += "\r\n";
      line_start = out.size();
    } else if (k == 1) {
      out += std::to_string(digits(rng)) + ".95";
    } else {
      out += words[word(rng)];
    }
    out += ' ';
    if (out.size() - line_start > 70) {
      out += "\r\n";
      line_start = out.size();
    }
  }
  out.resize(size);
  return bytes_of(out);
}

// Runs of one byte, of random lengths up to 60, with every byte value possible.
inline Bytes runs(std::mt19937& rng, std::size_t size) {
  std::uniform_int_distribution<unsigned> value(0, 255);
  std::uniform_int_distribution<std::size_t> length(1, 60);
  Bytes out;
  while (out.size() < size)
    out.insert(out.end(), length(rng), static_cast<std::uint8_t>(value(rng)));
  out.resize(size);
  return out;
}

// A random pattern repeated with its period, one byte in `rarity` changed: many strings agree
// in 17 of their 18 bytes.
inline Bytes periodic(std::mt19937& rng, std::size_t size, std::size_t period, unsigned rarity) {
  const Bytes pattern = random_bytes(rng, period, 4, 'a');
  std::uniform_int_distribution<unsigned> change(0, rarity - 1);
  Bytes out(size);
  for (std::size_t i = 0; i < size; ++i) {
    out[i] =
        change(rng) == 0 ? static_cast<std::uint8_t>('a' + change(rng) % 4) : pattern[i % period];
  }
  return out;
}

}  // namespace ventax::catalog::samples
