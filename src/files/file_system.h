// The file operations the commands use, behind one small interface so that tests can put a
// fault at any read or write and show that nothing is lost.
//
// Only "no such file" (ENOENT) means a file is missing. Any other failure to open or read a
// file is a failure of its own, which a command reports ("Can't read NAME: reason") instead of
// taking the file for missing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "files/byte_stream.h"
#include "files/status.h"

namespace ventax::files {

// A file open for reading. A read error ends the stream like its end; status() then tells.
class InputFile : public ByteSource {
 public:
  // The first read or seek failure (Status::reading, with its errno), ok when none.
  virtual Status status() const = 0;
  // Moves so that the next read starts at `offset` from the file's start (past the end, reads
  // give nothing). The failure when the file can't move; status() then tells it too and reads
  // give nothing.
  virtual Status seek(std::uint64_t offset) = 0;
  // The file's size when it was opened, when known (for progress shown to the user).
  virtual std::optional<std::uint64_t> size() const { return std::nullopt; }
};

// A new version of a file, written beside it and put in its place in one step by commit().
// Until then the old file stays whole; destroying an uncommitted one removes the new file.
class OutputFile : public ByteSink {
 public:
  // Writes out what is buffered, syncs and closes the new file, ready to be put in place; the
  // first failure of any step (Status::writing, with its errno), and the new file is then
  // removed. Lets a command that replaces two files make both complete before either is
  // renamed. commit() calls it when it was not called.
  virtual Status finish() = 0;
  // Writes out what is buffered, syncs, and renames the new file over the target. The first
  // failure of any step; the new file is then removed and the target is untouched.
  virtual Status commit() = 0;
  // Removes the new file if it is still there.
  virtual void discard() = 0;
  // The first failure, ok when none.
  virtual Status status() const = 0;
  // True when everything was written and only the final rename failed.
  virtual bool rename_failed() const = 0;
};

// What an open, a whole read or the start of a replacement came to: the file, or the file
// system's failure (Status::reading or Status::writing) that kept it from being had.
struct OpenedFile {
  std::unique_ptr<InputFile> file;  // null when the open failed
  Status status;
};

struct StartedFile {
  std::unique_ptr<OutputFile> file;  // null when the new file could not be created
  Status status;
};

// The names in a directory (without "." and ".."), in the directory's order, or the failure that
// kept it from being listed.
struct DirectoryListing {
  std::vector<std::string> names;
  Status status;
};

// An existing directory entry found without regard to case, or nothing; `status` tells when the
// directory could not be read, so that a read failure is never taken for a missing name.
struct FoundName {
  std::optional<std::string> path;
  Status status;
};

// What a path names, following links: nothing when it can't be looked at, and then `status`
// tells why (only status.missing() means there is no such path).
enum class FileKind { regular, directory, other };
struct PathStatus {
  std::optional<FileKind> kind;
  Status status;
};

struct LinkedFile {
  std::string name;  // the new name, empty when the link failed
  Status status;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens an ordinary file for reading, never blocking on a device or a pipe.
  virtual OpenedFile open_for_reading(const std::string& path) = 0;
  // Creates the new version of `path` in its directory. A link is followed to the file it names
  // unless it lies in a shared directory (sticky or writable by all) and belongs to someone
  // other than the user and the directory's owner (Refusal::foreign_link). A path that names
  // something other than an ordinary file is refused (Refusal::not_regular).
  virtual StartedFile start_replacing(const std::string& path) = 0;
  // What `path` names, following links (stat(2)).
  virtual PathStatus status(const std::string& path) = 0;
  // True when `path` names an ordinary file, following links.
  bool is_regular_file(const std::string& path) { return status(path).kind == FileKind::regular; }
  // The path of the existing entry whose last component equals that of `path` without regard to
  // case (the directory part is taken as written): `path` itself when it exists (even as a
  // dangling link), else the first match in directory order. No path and no failure when there is
  // none; a failure when the directory can't be listed.
  virtual FoundName find_ignoring_case(const std::string& path) = 0;
  // True when both paths name one file (following links); false when either can't be looked at.
  virtual bool same_file(const std::string& first, const std::string& second) = 0;
  // True when both paths exist and lead, through any links, to the same name of the same file.
  // Two hard links are two names: replacing one leaves the other whole.
  virtual bool same_name(const std::string& first, const std::string& second) = 0;
  // Gives the ordinary file `path` a second name (a hard link) in its directory, hidden and
  // unique, starting with `prefix`.
  virtual LinkedFile link_aside(const std::string& path, const std::string& prefix) = 0;
  // rename(2) and unlink(2): ok, or the failure with its errno.
  virtual Status rename_file(const std::string& from, const std::string& to) = 0;
  virtual Status remove_file(const std::string& path) = 0;
  // The names in `directory` ("." for the current one).
  virtual DirectoryListing list_directory(const std::string& directory) = 0;
};

// The file system of the machine.
class DiskFileSystem final : public FileSystem {
 public:
  DiskFileSystem() = default;
  // `before_reading` is called before each open for reading and each read of a file opened
  // here (the screens show what was drawn before the program waits on the disk).
  explicit DiskFileSystem(std::function<void()> before_reading)
      : before_reading_(std::move(before_reading)) {}
  OpenedFile open_for_reading(const std::string& path) override;
  StartedFile start_replacing(const std::string& path) override;
  DirectoryListing list_directory(const std::string& directory) override;
  PathStatus status(const std::string& path) override;
  FoundName find_ignoring_case(const std::string& path) override;
  bool same_file(const std::string& first, const std::string& second) override;
  bool same_name(const std::string& first, const std::string& second) override;
  LinkedFile link_aside(const std::string& path, const std::string& prefix) override;
  Status rename_file(const std::string& from, const std::string& to) override;
  Status remove_file(const std::string& path) override;

 private:
  std::function<void()> before_reading_;
  // The directories whose leftover new files this run has removed already.
  std::set<std::string> swept_directories_;
};

struct WholeFile {
  std::string bytes;
  Status status;
};

// Reads at most `limit` bytes from the start of an ordinary file. A failure to open or read is
// in `status`; bytes read before a read error are dropped.
WholeFile read_file(FileSystem& file_system, const std::string& path, std::size_t limit);

// Reads a whole ordinary file of at most `limit` bytes; a larger one is refused
// (Refusal::too_large) with no bytes.
WholeFile read_whole_file(FileSystem& file_system, const std::string& path, std::size_t limit);

}  // namespace ventax::files
