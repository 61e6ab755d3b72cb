// The compressed catalog encoder: LZSS with a binary search tree per first byte over a ring
// of 4096 bytes, matches of 3 to 18 bytes.
//
// encode reads `input` to its end and writes the compressed stream to `output`. It cannot fail
// on its own: a read error of the source ends the input like its end, and write errors are the
// sink's to keep. On `console` it prints "\nCompressing: .", then one more dot as soon as
// anything is read and one each time the count of bytes read passes a further multiple of
// 1024, then "\nOriginal File: <read> bytes\n" and "Compressed File: <written> bytes\n".
// An empty input writes nothing and prints only "\nCompressing: .".
//
// The output is fully determined by the input: for each position the longest match is the
// first one met on the search path from the tree's root, the older position wins a tie of
// full length, and the ring starts as spaces (positions from 4078 on start as zero bytes).
// Memory is a fixed ~160 KB allocated once per call, whatever the size of the input.
#pragma once

#include <cstdint>
#include <ostream>

#include "files/byte_stream.h"

namespace ventax::compress {

struct EncodeTotals {
  std::uint64_t bytes_read;
  std::uint64_t bytes_written;
};

EncodeTotals encode(files::ByteSource& input, files::ByteSink& output, std::ostream& console);

}  // namespace ventax::compress
