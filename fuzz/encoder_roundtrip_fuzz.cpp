// Encodes arbitrary bytes and decodes the result: the text must come back unchanged and the
// totals must count what was read and written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "catalog/decoder.h"
#include "catalog/encoder.h"
#include "files/byte_stream.h"
#include "support/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  ventax::testing::MemoryFile source(input);
  ventax::files::VectorSink sink;
  const auto totals = ventax::catalog::encode(source, sink);
  if (totals.bytes_read != size || totals.bytes_written != sink.data.size()) std::abort();
  const auto text = ventax::catalog::decode_bytes(sink.data);
  if (text.size() != size || !std::equal(text.begin(), text.end(), input.begin())) std::abort();
  return 0;
}
