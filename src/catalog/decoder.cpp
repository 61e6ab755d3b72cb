#include "catalog/decoder.h"

namespace ventax::catalog {

std::vector<std::uint8_t> decode_bytes(std::span<const std::uint8_t> compressed) {
  std::vector<std::uint8_t> text;
  text.reserve(compressed.size() * 2);
  std::size_t next = 0;
  detail::decode_from([&]() -> int { return next < compressed.size() ? compressed[next++] : -1; },
                      [&text](std::uint8_t c) { text.push_back(c); });
  return text;
}

}  // namespace ventax::catalog
