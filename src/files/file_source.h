// A ByteSource over an open file. Each read checks for a pending Ctrl-C, so long passes over
// large files end promptly through the error exit.
#pragma once

#include <string>

#include "files/byte_stream.h"

namespace ventax::files {

class FileSource final : public ByteSource {
 public:
  FileSource() = default;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  ~FileSource() override;

  // Opens an ordinary file for reading; false when it can't be opened or is no ordinary file.
  bool open(const std::string& path);
  // Reads from the current position; 0 at the end or on a read error (error() tells).
  std::size_t read(std::span<std::uint8_t> buffer) override;
  int error() const { return error_; }

 private:
  int descriptor_ = -1;
  int error_ = 0;
};

}  // namespace ventax::files
