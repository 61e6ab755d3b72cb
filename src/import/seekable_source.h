// Byte sources the import reads more than once: a first pass over the whole input decides its
// encoding, the sample record is read, and then every record from the start.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "files/byte_stream.h"

namespace ventax::import {

// A byte source that can move to any offset from its start.
class SeekableSource : public files::ByteSource {
 public:
  // Moves so that the next read starts at the given offset (an offset past the end reads
  // nothing). False, and failed() from then on, when the source can't move.
  virtual bool seek(std::uint64_t offset) = 0;
  // True once a read or a seek has failed; reads then return 0 as at the end.
  virtual bool failed() const = 0;
};

// Reads a byte span that outlives it.
class MemoryInput final : public SeekableSource {
 public:
  explicit MemoryInput(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  explicit MemoryInput(const std::string& bytes)
      : bytes_(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()) {}
  explicit MemoryInput(std::string&&) = delete;  // the bytes must outlive the source

  std::size_t read(std::span<std::uint8_t> buffer) override;
  bool seek(std::uint64_t offset) override;
  bool failed() const override { return false; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

// Reads an ordinary file. The hook, when set, runs before every read of a chunk (the command
// checks for a pending Ctrl-C there).
class FileInput final : public SeekableSource {
 public:
  FileInput() = default;
  FileInput(const FileInput&) = delete;
  FileInput& operator=(const FileInput&) = delete;
  ~FileInput() override;

  // Opens an ordinary file for reading; false when it can't be opened or is no ordinary file
  // (error() then holds the errno value).
  bool open(const std::string& path);
  void set_read_hook(std::function<void()> hook) { read_hook_ = std::move(hook); }

  std::size_t read(std::span<std::uint8_t> buffer) override;
  bool seek(std::uint64_t offset) override;
  bool failed() const override { return error_ != 0; }
  int error() const { return error_; }

 private:
  int descriptor_ = -1;
  int error_ = 0;
  std::function<void()> read_hook_;
};

}  // namespace ventax::import
