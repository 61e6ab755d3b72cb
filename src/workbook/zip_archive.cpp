/*
 * Opens a zip archive through libzip with a function source that reads a files::InputFile, and
 * hands out its entries as ZipParts that stream their inflated bytes. Source answers libzip's
 * commands, keeping apart where libzip wants to read and where the input stands, so it seeks only
 * when the two differ. part() checks an entry's directory sizes against ZipLimits before opening
 * it. Each ZipPart::read adds to the part's own count and to the archive's total, so the total
 * limit covers every part read so far, and a part that gives more than its directory entry says is
 * stopped.
 */
#include "workbook/zip_archive.h"

#include <zip.h>

#include <vector>

namespace ventax::workbook {

// libzip reads the archive through this: the input, moved about as libzip asks.
struct ZipArchive::Source {
  files::InputFile& input;
  std::uint64_t size = 0;
  std::uint64_t position = 0;                 // where libzip reads next
  // All ones stands for an unknown position, so the first go_to always seeks.
  std::uint64_t file_at = ~std::uint64_t{0};  // where the input stands: unknown at first
  zip_error_t error{};

  explicit Source(files::InputFile& file) : input(file) { zip_error_init(&error); }
  ~Source() { zip_error_fini(&error); }

  // Sequential reads leave file_at equal to position, so a run of reads costs one seek at most.
  bool go_to(std::uint64_t offset) {
    if (offset == file_at) return true;
    if (!input.seek(offset).ok()) return false;
    file_at = offset;
    return true;
  }

  zip_int64_t read(std::uint8_t* data, std::uint64_t length) {
    if (!go_to(position)) return -1;
    std::uint64_t done = 0;
    // input.read may return fewer bytes than asked, so reading goes on until the length is filled
    // or a zero read comes; a zero read is either the end or a failure, told apart by the status
    // check below.
    while (done < length) {
      const std::size_t got = input.read(std::span(data + done, length - done));
      if (got == 0) break;
      done += got;
    }
    if (!input.status().ok()) return -1;
    position += done;
    file_at += done;
    return static_cast<zip_int64_t>(done);
  }

  zip_int64_t command(void* data, zip_uint64_t length, zip_source_cmd_t cmd);

  static zip_int64_t call(void* self, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    return static_cast<Source*>(self)->command(data, length, cmd);
  }
};

zip_int64_t ZipArchive::Source::command(void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
  switch (cmd) {
    // Only libzip's position is reset; the input is moved by the next read.
    case ZIP_SOURCE_OPEN: position = 0; return 0;
    case ZIP_SOURCE_READ: {
      const zip_int64_t got = read(static_cast<std::uint8_t*>(data), length);
      if (got < 0) zip_error_set(&error, ZIP_ER_READ, 0);
      return got;
    }
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE: return 0;
    // Only the size is given, the one counted in open().
    case ZIP_SOURCE_STAT: {
      auto* stat = static_cast<zip_stat_t*>(data);
      zip_stat_init(stat);
      stat->size = size;
      stat->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&error, data, length);
    // The helper resolves the offset and whence that libzip passes in data against the current
    // position and the size, and sets error when it cannot.
    case ZIP_SOURCE_SEEK: {
      const zip_int64_t to = zip_source_seek_compute_offset(position, size, data, length, &error);
      if (to < 0) return -1;
      position = static_cast<std::uint64_t>(to);
      return 0;
    }
    case ZIP_SOURCE_TELL: return static_cast<zip_int64_t>(position);
    // The list includes SEEK and TELL, so libzip can move about the archive and does not have to
    // read it straight through.
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(
          ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
          ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
    default: zip_error_set(&error, ZIP_ER_OPNOTSUPP, 0); return -1;
  }
}

namespace {

// The input's size: as it says, or counted by reading it through once.
std::optional<std::uint64_t> size_of(files::InputFile& input) {
  // An input that cannot tell its size is read through once to count it, then rewound to 0; a
  // failed read or rewind gives nothing.
  if (const std::optional<std::uint64_t> size = input.size()) return size;
  std::vector<std::uint8_t> buffer(64 * 1024);
  std::uint64_t size = 0;
  while (const std::size_t got = input.read(buffer)) size += got;
  if (!input.status().ok() || !input.seek(0).ok()) return std::nullopt;
  return size;
}

}  // namespace

ZipArchive::ZipArchive(files::InputFile& input, const ZipLimits& limits)
    : input_(input), limits_(limits) {}

ZipArchive::~ZipArchive() {
  if (archive_ != nullptr) zip_discard(archive_);
}

files::Status ZipArchive::open() {
  const std::optional<std::uint64_t> size = size_of(input_);
  if (!size) return files::Status::read_fault("the file can't be read", input_.status());
  source_ = std::make_unique<Source>(input_);
  source_->size = *size;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_function_create(&Source::call, source_.get(), &error);
  if (source != nullptr) {
    archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    // zip_open_from_source takes the source only when it succeeds, so on failure it is freed here.
    if (archive_ == nullptr) zip_source_free(source);
  }
  files::Status status;
  if (archive_ == nullptr) {
    // libzip's message is used only when the input read without a fault; otherwise the input's own
    // failure is the cause given.
    status = input_.status().ok()
                 ? files::Status::read_fault(std::string("not a workbook (") +
                                             zip_error_strerror(&error) + ")")
                 : files::Status::read_fault("the file can't be read", input_.status());
  }
  zip_error_fini(&error);
  return status;
}

bool ZipArchive::has(const std::string& name) const {
  return archive_ != nullptr && zip_name_locate(archive_, name.c_str(), 0) >= 0;
}

std::unique_ptr<ZipPart> ZipArchive::part(const std::string& name) {
  if (archive_ == nullptr) return nullptr;
  const zip_int64_t index = zip_name_locate(archive_, name.c_str(), 0);
  if (index < 0) return nullptr;
  // The part is created before the checks, so a refused part still comes back carrying its status
  // instead of nothing.
  std::unique_ptr<ZipPart> part(new ZipPart(*this, name));
  zip_stat_t stat;
  zip_stat_init(&stat);
  // Every limit below rests on both sizes, so an entry that lacks either cannot be read.
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
      !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE)) {
    part->status_ = files::Status::read_fault(name + " can't be read");
    return part;
  }
  const auto refuse = [&](const std::string& why) {
    part->status_ = files::Status::refused(name + " " + why);
    return std::move(part);
  };
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
    return refuse("is encrypted");
  if (stat.size > limits_.part_size)
    return refuse("would inflate to " + std::to_string(stat.size) + " bytes, more than " +
                  std::to_string(limits_.part_size));
  // With the defaults, a 2 MiB entry compressed to 10 KiB is refused (2097152 / 100 = 20971 >
  // 10240), while a 512 KiB entry passes at any ratio because it is under ratio_free; dividing
  // avoids the overflow that comp_size times ratio could reach.
  if (stat.size > limits_.ratio_free && stat.size / limits_.ratio > stat.comp_size)
    return refuse("would inflate more than " + std::to_string(limits_.ratio) +
                  " times its compressed size");
  // total_read_ holds what every part has inflated so far, so this compares that plus this entry's
  // full size against the total.
  if (total_read_ + stat.size > limits_.total_size)
    return refuse("would take the workbook past " + std::to_string(limits_.total_size) +
                  " bytes inflated");
  part->size_ = stat.size;
  // The entry is opened only after every check has passed; a refused part keeps a null file_, and
  // read gives 0.
  part->file_ = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
  if (part->file_ == nullptr)
    part->status_ = files::Status::read_fault(name + " can't be read: " + zip_strerror(archive_));
  return part;
}

ZipPart::~ZipPart() {
  if (file_ != nullptr) zip_fclose(file_);
}

std::size_t ZipPart::read(std::span<std::uint8_t> buffer) {
  if (!status_.ok() || file_ == nullptr) return 0;
  const zip_int64_t got = zip_fread(file_, buffer.data(), buffer.size());
  if (got < 0) {
    status_ = files::Status::read_fault(name_ + " can't be read: " + zip_file_strerror(file_));
    return 0;
  }
  // Both counts rise before the check, so bytes from a part refused here still count toward the
  // archive's total.
  read_ += static_cast<std::uint64_t>(got);
  archive_.total_read_ += static_cast<std::uint64_t>(got);
  // More bytes than the directory gave would undo the size checks made in part(), so the part ends
  // here and the bytes just read are not returned.
  if (read_ > size_) {
    status_ = files::Status::refused(name_ + " inflates past the " + std::to_string(size_) +
                                     " bytes its directory gives");
    return 0;
  }
  return static_cast<std::size_t>(got);
}

}  // namespace ventax::workbook
