// The compressed catalog encoder: LZSS with a binary search tree per first byte over a ring
// of 4096 bytes, matches of 3 to 18 bytes.
//
// encode reads `input` to its end and writes the compressed stream to `output`. It cannot fail
// on its own: a read error of the source ends the input like its end, and write errors are the
// sink's to keep. It prints nothing: the counts of bytes read and written come back in
// EncodeTotals, and `progress`, when given, is called with the count of bytes read so far as
// soon as anything is read and again each time that count passes a further multiple of 1024,
// so ceil(read / 1024) calls in all. A call comes at the end of the item during which the
// count passed the multiple: the count it gets is past it by at most 18 bytes (36 for the
// first call, whose item follows the 18 bytes read ahead). An empty input writes nothing and
// makes no call.
//
// The output is fully determined by the input: for each position the longest match is the
// first one met on the search path from the tree's root, the older position wins a tie of
// full length, and the ring starts as spaces (positions from 4078 on start as zero bytes).
// Memory is a fixed ~180 KB allocated once per call, whatever the size of the input.
#pragma once

#include <cstdint>
#include <functional>

#include "files/byte_stream.h"

namespace ventax::catalog {

struct EncodeTotals {
  std::uint64_t bytes_read;
  std::uint64_t bytes_written;
};

// Called with the count of bytes read so far; about once per 1024 bytes, never per byte.
using EncodeProgress = std::function<void(std::uint64_t bytes_read)>;

EncodeTotals encode(files::ByteSource& input, files::ByteSink& output,
                    const EncodeProgress& progress = {});

}  // namespace ventax::catalog
