// An ordinary file open for reading. Each read checks for a pending interrupt (the signal stays
// recorded for the command): from then on reads give nothing and the status is
// Status::stopped, so long passes over large files stop promptly and the command ends them.
#pragma once

#include <functional>
#include <string>

#include "files/file_system.h"

namespace ventax::files {

class FileSource final : public InputFile {
 public:
  FileSource() = default;
  // `before_reading` is called before the open and before each read, which may wait on a slow
  // disk: the screens show what was drawn first.
  explicit FileSource(std::function<void()> before_reading)
      : before_reading_(std::move(before_reading)) {}
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  ~FileSource() override;

  // Opens an ordinary file for reading without blocking on a device or a pipe; the failure when
  // it can't be opened or is no ordinary file.
  Status open(const std::string& path);
  // Reads from the current position; 0 at the end, on a read error or once an interrupt is
  // pending (status() tells).
  std::size_t read(std::span<std::uint8_t> buffer) override;
  Status seek(std::uint64_t offset) override;
  Status status() const override;
  std::optional<std::uint64_t> size() const override { return size_; }

 private:
  // True once an interrupt is pending.
  bool stop_asked();

  std::uint64_t size_ = 0;
  int descriptor_ = -1;
  int error_ = 0;
  bool stopped_ = false;  // an interrupt stopped the reading
  std::function<void()> before_reading_;
};

}  // namespace ventax::files
