// Decodes arbitrary bytes as a compressed catalog: must never fault, read or write outside
// its storage, or produce more text than the items of the input can stand for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "catalog/decoder.h"
#include "files/byte_stream.h"
#include "support/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  const auto text = ventax::catalog::decode_bytes(input);
  // At most 18 bytes of text for every two bytes of input.
  if (text.size() > size * 9) std::abort();

  // The streaming form must emit the very same bytes.
  ventax::testing::MemoryFile source(input);
  std::size_t index = 0;
  ventax::catalog::decode(source, [&](std::uint8_t c) {
    if (index >= text.size() || text[index] != c) std::abort();
    ++index;
  });
  if (index != text.size()) std::abort();
  return 0;
}
