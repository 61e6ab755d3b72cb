#include "files/file_system.h"

#include <dirent.h>

#include <cerrno>
#include <cstring>

#include "files/atomic_file.h"
#include "files/file_source.h"

namespace ventax::files {

bool FileFault::missing() const { return error == ENOENT; }

std::string FileFault::reason() const {
  if (not_regular) return "not a regular file";
  return std::strerror(error);
}

OpenedFile DiskFileSystem::open_for_reading(const std::string& path) {
  auto file = std::make_unique<FileSource>();
  FileFault fault = file->open(path);
  if (fault.failed()) return {nullptr, fault};
  return {std::move(file), {}};
}

StartedFile DiskFileSystem::start_replacing(const std::string& path) {
  auto file = std::make_unique<AtomicFile>();
  if (!file->open(path)) return {nullptr, file->error()};
  return {std::move(file), 0};
}

std::optional<std::vector<std::string>> DiskFileSystem::list_directory(
    const std::string& directory) {
  std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(directory.c_str()), ::closedir);
  if (!listing) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(listing.get())) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  return names;
}

WholeFile read_file(FileSystem& file_system, const std::string& path, std::size_t limit) {
  WholeFile whole;
  OpenedFile opened = file_system.open_for_reading(path);
  if (!opened.file) {
    whole.fault = opened.fault;
    return whole;
  }
  constexpr std::size_t chunk = 1 << 16;
  while (whole.bytes.size() < limit) {
    const std::size_t before = whole.bytes.size();
    whole.bytes.resize(before + std::min(chunk, limit - before));
    const std::size_t count = opened.file->read(
        std::span(reinterpret_cast<std::uint8_t*>(whole.bytes.data()) + before,
                  whole.bytes.size() - before));
    whole.bytes.resize(before + count);
    if (count == 0) break;
  }
  if (opened.file->error() != 0) {
    whole.bytes.clear();
    whole.fault.error = opened.file->error();
  }
  return whole;
}

}  // namespace ventax::files
