/*
 * Refills the buffer with one source read; an empty read ends the reader for good.
 */
#include "files/byte_reader.h"

namespace ventax::files {

int ByteReader::refill() {
  if (ended_) return -1;
  end_ = source_.read(buffer_);
  next_ = 0;
  if (end_ == 0) {
    ended_ = true;
    return -1;
  }
  return buffer_[next_++];
}

}  // namespace ventax::files
