// The parts of a zip archive (an .xlsx workbook is one), read through libzip from a
// files::InputFile, each part streamed so that none is held whole.
//
// Decompression is bounded: a part larger than Limits::part_size, one that inflates more than
// Limits::ratio times its compressed size (past the first MiB), one that holds more than its
// directory says, and reading more than Limits::total_size in all are refused
// (Status::refused) before their bytes are taken in: a decompression bomb costs neither
// memory nor a long wait. Encrypted parts are refused too.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "files/file_system.h"

struct zip;
struct zip_file;

namespace ventax::workbook {

struct ZipLimits {
  std::uint64_t part_size = std::uint64_t{1} << 30;
  std::uint64_t total_size = std::uint64_t{4} << 30;
  std::uint64_t ratio = 100;
  std::uint64_t ratio_free = std::uint64_t{1} << 20;  // a smaller part may inflate more
};

class ZipArchive;

// One part, read from its start. A failure ends it (read gives 0); status() tells.
class ZipPart {
 public:
  ~ZipPart();
  ZipPart(const ZipPart&) = delete;
  ZipPart& operator=(const ZipPart&) = delete;
  std::size_t read(std::span<std::uint8_t> buffer);
  const files::Status& status() const { return status_; }
  const std::string& name() const { return name_; }

 private:
  friend class ZipArchive;
  ZipPart(ZipArchive& archive, std::string name) : archive_(archive), name_(std::move(name)) {}
  ZipArchive& archive_;
  std::string name_;
  zip_file* file_ = nullptr;
  std::uint64_t size_ = 0;  // as the directory says
  std::uint64_t read_ = 0;
  files::Status status_;
};

class ZipArchive {
 public:
  // The input must outlive the archive.
  explicit ZipArchive(files::InputFile& input, const ZipLimits& limits = {});
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Reads the archive's directory: read_fault when the input is no zip archive or can't be
  // read.
  files::Status open();
  bool has(const std::string& name) const;
  // The part of that name, or nothing when there is none. A part refused by the limits comes
  // with its status set and reads nothing.
  std::unique_ptr<ZipPart> part(const std::string& name);

 private:
  friend class ZipPart;
  struct Source;
  files::InputFile& input_;
  ZipLimits limits_;
  std::unique_ptr<Source> source_;
  zip* archive_ = nullptr;
  std::uint64_t total_read_ = 0;
};

}  // namespace ventax::workbook
