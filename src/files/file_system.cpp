/*
 * Implements the file system interface with POSIX calls, each reporting errno through
 * Status::reading or Status::writing. It also provides read_file and read_whole_file, which read
 * through any FileSystem. Opens create FileSource objects that share the before_reading_ callback.
 * Replacements create AtomicFile objects, which are given this object and the set of directories
 * already swept. read_file fills a string in 64 KiB chunks until it reaches the limit or a read
 * gives zero, then asks the file's status to tell the end from a failure. read_whole_file asks for
 * one byte more than the limit to detect a larger file.
 */
#include "files/file_system.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

#include "files/atomic_file.h"
#include "files/file_source.h"
#include "text/text.h"

namespace ventax::files {

OpenedFile DiskFileSystem::open_for_reading(const std::string& path) {
  auto file = std::make_unique<FileSource>(before_reading_);
  Status status = file->open(path);
  if (!status.ok()) return {nullptr, status};
  return {std::move(file), {}};
}

StartedFile DiskFileSystem::start_replacing(const std::string& path) {
  auto file = std::make_unique<AtomicFile>(*this, &swept_directories_);
  Status status = file->open(path);
  if (!status.ok()) return {nullptr, status};
  return {std::move(file), {}};
}

PathStatus DiskFileSystem::status(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {std::nullopt, Status::reading(errno)};
  if (S_ISREG(status.st_mode)) return {FileKind::regular, {}};
  if (S_ISDIR(status.st_mode)) return {FileKind::directory, {}};
  return {FileKind::other, {}};
}

FoundName DiskFileSystem::find_ignoring_case(const std::string& path) {
  if (path.empty()) return {};
  struct stat status {};
  // lstat is used rather than stat, so a name that exists as a dangling link is still returned as
  // written.
  if (::lstat(path.c_str(), &status) == 0) return {path, {}};

  const text::PathParts parts = text::split_path(path);
  // With no last component there is nothing to match.
  if (parts.name.empty()) return {};
  std::unique_ptr<DIR, int (*)(DIR*)> listing(
      ::opendir(parts.directory.empty() ? "." : parts.directory.c_str()), ::closedir);
  if (!listing) return {std::nullopt, Status::reading(errno)};
  // readdir returns null both at the end and on failure; only errno, cleared first, tells the two
  // apart.
  errno = 0;
  while (const dirent* entry = ::readdir(listing.get())) {
    if (text::equals_ignore_case(entry->d_name, parts.name)) {
      return {parts.directory + entry->d_name, {}};
    }
  }
  if (errno != 0) return {std::nullopt, Status::reading(errno)};
  return {};
}

bool DiskFileSystem::same_file(const std::string& first, const std::string& second) {
  struct stat one {};
  struct stat other {};
  // Device and inode together identify a file, so two hard links, or a link and its target,
  // compare equal.
  return ::stat(first.c_str(), &one) == 0 && ::stat(second.c_str(), &other) == 0 &&
         one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

LinkedFile DiskFileSystem::link_aside(const std::string& path, const std::string& prefix) {
  const std::string directory = text::split_path(path).directory;
  // sizeof letters counts the terminating null, so the last valid index is sizeof letters - 2,
  // which is 61 for these 62 characters.
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
  // A random six-character name is drawn on each attempt; EEXIST means that name is taken and
  // another is tried, while any other failure ends the attempts.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = directory + prefix;
    for (int k = 0; k < 6; ++k) name += letters[pick(random)];
    if (::link(path.c_str(), name.c_str()) == 0) return {name, {}};
    if (errno != EEXIST) return {{}, Status::writing(errno)};
  }
  return {{}, Status::writing(EEXIST)};
}

Status DiskFileSystem::rename_file(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? Status() : Status::writing(errno);
}

Status DiskFileSystem::remove_file(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? Status() : Status::writing(errno);
}

DirectoryListing DiskFileSystem::list_directory(const std::string& directory) {
  DirectoryListing result;
  std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(directory.c_str()), ::closedir);
  if (!listing) {
    result.status = Status::reading(errno);
    return result;
  }
  errno = 0;
  while (const dirent* entry = ::readdir(listing.get())) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") result.names.emplace_back(name);
  }
  if (errno != 0) result.status = Status::reading(errno);
  return result;
}

bool DiskFileSystem::same_name(const std::string& first, const std::string& second) {
  // realpath resolves every link, '.' and '..' to an absolute name, so a symbolic link and its
  // target compare equal while two hard links stay distinct; a path that can't be resolved gives
  // null and thus false.
  std::unique_ptr<char, void (*)(void*)> first_path(::realpath(first.c_str(), nullptr), std::free);
  std::unique_ptr<char, void (*)(void*)> second_path(::realpath(second.c_str(), nullptr),
                                                     std::free);
  return first_path && second_path && std::strcmp(first_path.get(), second_path.get()) == 0;
}

WholeFile read_file(FileSystem& file_system, const std::string& path, std::size_t limit) {
  WholeFile whole;
  OpenedFile opened = file_system.open_for_reading(path);
  if (!opened.file) {
    whole.status = opened.status;
    return whole;
  }
  constexpr std::size_t chunk = 1 << 16;
  // Each pass grows the string by at most one chunk, reads into the new tail and shrinks the
  // string to what arrived. For example, a limit of 100000 reads 65536 bytes, then at most 34464.
  while (whole.bytes.size() < limit) {
    const std::size_t before = whole.bytes.size();
    whole.bytes.resize(before + std::min(chunk, limit - before));
    const std::size_t count = opened.file->read(std::span(
        reinterpret_cast<std::uint8_t*>(whole.bytes.data()) + before, whole.bytes.size() - before));
    whole.bytes.resize(before + count);
    // A zero count means the end of the file, a read error or an interrupt; the status check below
    // tells which.
    if (count == 0) break;
  }
  if (Status read = opened.file->status(); !read.ok()) {
    // The partial contents are dropped, so a caller never takes a truncated read for the whole
    // file.
    whole.bytes.clear();
    whole.status = read;
  }
  return whole;
}

WholeFile read_whole_file(FileSystem& file_system, const std::string& path, std::size_t limit) {
  // Asking for limit + 1 bytes reveals a larger file: with a limit of 10, an 11-byte result means
  // the file holds more than 10 bytes.
  WholeFile whole = read_file(file_system, path, limit + 1);
  if (whole.status.ok() && whole.bytes.size() > limit) {
    whole.bytes.clear();
    whole.status = Status::reading(Status::Refusal::too_large);
  }
  return whole;
}

}  // namespace ventax::files
