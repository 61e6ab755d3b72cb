// Throughput of the catalog encoder and decoder on generated catalog-like text. Set
// VENTAX_BENCH_FILE to a file to measure on that file instead.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "catalog/decoder.h"
#include "catalog/encoder.h"
#include "files/byte_stream.h"
#include "support/memory_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Lines of words drawn with a skewed frequency, prices and CR LF line ends: close to a
// catalog in how often strings repeat.
Bytes generated_text(std::size_t size) {
  // The table holds 33 words; a draw from the geometric distribution is taken modulo its size, so
  // rare large draws wrap back into the table instead of indexing past it.
  static const char* const words[] = {
      "the",       "and",   "with",      "for",     "lamp",         "brass", "shade",
      "table",     "floor", "Victorian", "solid",   "oak",          "glass", "finish",
      "inch",      "tall",  "white",     "black",   "cord",         "bulb",  "included",
      "set",       "of",    "two",       "antique", "reproduction", "hand",  "painted",
      "porcelain", "base",  "pleated",   "fabric",  "switch"};
  // A fixed seed makes every run generate the same text, so results from different runs can be
  // compared.
  std::mt19937 rng(42);
  // With p = 0.12 the first word is drawn about 12% of the time and each later one about 0.88
  // times as often as the one before, which gives the skewed repetition the encoder is meant to
  // exploit.
  std::geometric_distribution<unsigned> word(0.12);
  std::uniform_int_distribution<unsigned> price(1, 999);
  std::uniform_int_distribution<unsigned> words_per_line(4, 11);
  std::string text;
  while (text.size() < size) {
    // The order number is 100000 plus a value below 900000, so it always has six digits, from
    // 100000 to 999999.
    text += std::to_string(100000 + rng() % 900000) + " ";
    const unsigned count = words_per_line(rng);
    for (unsigned i = 0; i < count; ++i) {
      text += words[word(rng) % std::size(words)];
      text += ' ';
    }
    // Prices run from $1.95 to $999.95, and each line ends with CR LF as catalog lines do.
    text += "$" + std::to_string(price(rng)) + ".95\r\n";
  }
  // The last line is cut mid-way so the sample is exactly `size` bytes, for example 8388608 for
  // the 8 MiB default.
  text.resize(size);
  return Bytes(text.begin(), text.end());
}

const Bytes& sample() {
  // A static lambda builds the sample once, shared by both benchmarks, before any timing starts.
  static const Bytes bytes = [] {
    if (const char* path = std::getenv("VENTAX_BENCH_FILE")) {
      std::ifstream in(path, std::ios::binary);
      // The file is read whole and in binary mode, so CR LF pairs reach the encoder unchanged.
      return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    return generated_text(8 * 1024 * 1024);
  }();
  return bytes;
}

// Compresses once, outside any timed loop, to give the decoder benchmark its input.
Bytes encoded(const Bytes& text) {
  ventax::testing::MemoryFile source(text);
  ventax::files::VectorSink sink;
  ventax::catalog::encode(source, sink);
  return sink.data;
}

void encoder_throughput(benchmark::State& state) {
  const Bytes& text = sample();
  for (auto _ : state) {
    ventax::testing::MemoryFile source(text);
    ventax::files::VectorSink sink;
    // Reserving the text's size keeps vector growth out of the measurement as long as the output
    // is no larger than the input.
    sink.data.reserve(text.size());
    const auto totals = ventax::catalog::encode(source, sink);
    benchmark::DoNotOptimize(totals);
    // The ratio is compressed size over text size: 8 MiB in and 3 MiB out gives 0.375. It is set
    // on every iteration, with the same value each time.
    state.counters["ratio"] =
        static_cast<double>(totals.bytes_written) / static_cast<double>(totals.bytes_read);
  }
  // Throughput counts text bytes rather than compressed bytes, so both benchmarks report on the
  // same scale.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(encoder_throughput)->Unit(benchmark::kMillisecond);

// Bytes of text produced per second, the measure that matters to the expander.
void decoder_throughput(benchmark::State& state) {
  const Bytes& text = sample();
  const Bytes compressed = encoded(text);
  for (auto _ : state) {
    std::size_t produced = 0;
    unsigned checksum = 0;
    ventax::testing::MemoryFile source(compressed);
    // The decoder calls back once per byte; the checksum gives DoNotOptimize a result that depends
    // on every byte.
    ventax::catalog::decode(source, [&](std::uint8_t c) {
      ++produced;
      checksum += c;
    });
    benchmark::DoNotOptimize(checksum);
    // A decoded length that differs from the sample marks the benchmark as failed instead of
    // reporting a meaningless speed.
    if (produced != text.size()) state.SkipWithError("decoded size differs");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(decoder_throughput)->Unit(benchmark::kMillisecond);

}  // namespace
