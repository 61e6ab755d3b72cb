// A plain, unoptimised model of the catalog encoder, written step by step from its algorithm
// (byte-wise input, one comparison per byte, separate lson/rson/dad tables). Tests compare the
// production encoder against it; it is not used by the program.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ventax::catalog::reference {

struct Result {
  std::vector<std::uint8_t> bytes;
  std::string console;
};

Result encode(std::span<const std::uint8_t> input);

}  // namespace ventax::catalog::reference
