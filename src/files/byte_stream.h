// Byte streams that the format code reads from and writes to, so that encoders and decoders
// work the same over files, memory and test doubles.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace ventax::files {

// A source of bytes read in chunks.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills up to buffer.size() bytes; returns how many were read, 0 only at the end
  // (a read error also ends the stream).
  virtual std::size_t read(std::span<std::uint8_t> buffer) = 0;
};

// A sink of bytes written in chunks. Write errors are kept by the sink and asked for by its
// owner at the end; writers never need to check after every chunk.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(std::span<const std::uint8_t> bytes) = 0;
  void write_text(std::string_view text) {
    write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }
};

// Reads bytes held in memory (a whole file read before, a text), without copying them; the
// bytes must outlive the source.
class SpanSource final : public ByteSource {
 public:
  explicit SpanSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::size_t read(std::span<std::uint8_t> buffer) override {
    const std::size_t count = std::min(buffer.size(), bytes_.size());
    std::copy_n(bytes_.begin(), count, buffer.begin());
    bytes_ = bytes_.subspan(count);
    return count;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

// Appends everything written to a vector.
class VectorSink final : public ByteSink {
 public:
  void write(std::span<const std::uint8_t> bytes) override {
    data.insert(data.end(), bytes.begin(), bytes.end());
  }
  std::vector<std::uint8_t> data;
};

}  // namespace ventax::files
